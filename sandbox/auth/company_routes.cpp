/*
 * Registers the signed-in endpoints for listing templates, creating a company and answering
 * invitations. Creation gathers and checks every field before it writes, then stores the company,
 * its owner and the starter records inside one transaction. Both invitation handlers start from
 * the same lookup by id and the caller's email, and replies that carry a company are built from
 * the membership read back after the commit.
 */
#include "auth/company_routes.h"

#include "auth/companies.h"
#include "auth/company_templates.h"
#include "storage/database.h"
#include "http/fields.h"
#include "http/router.h"

#include <QRegularExpression>

void CompanyRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("templates"), Access::Signed,
               [](Call &call) { return Response::json(templateNames(call.lang())); });

    router.api("POST", QStringLiteral("companies"), Access::Signed, [this](Call &call) {
        static const QRegularExpression currencyCode(QStringLiteral("^[A-Z]{3}$"));
        Fields fields(call.request.json());
        const std::optional<Json> name = fields.translated("name", Fields::Required);
        // Taken from the same table that "templates" lists, so a new entry there is accepted here
        // without another change.
        QStringList templateKeys;
        for (const CompanyTemplate &companyTemplate : companyTemplates())
            templateKeys.append(companyTemplate.key);
        const QString templateKey = fields.choice("template", templateKeys).value_or(QStringLiteral("generic"));
        const QString chart =
            fields.choice("chart", {QStringLiteral("template"), QStringLiteral("empty")}).value_or(QStringLiteral("template"));
        const QString locale = fields.choice("default_locale", {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("tr")})
                                   .value_or(langCode(call.lang()));
        // Upper-cased before the check, so "usd" is stored as "USD". Only the shape is checked:
        // "GBP" passes too and gets the fallback record in addCurrencies().
        const QString currency = fields.text("base_currency").value_or(QStringLiteral("USD")).toUpper();
        if (!currencyCode.match(currency).hasMatch())
            fields.fail(QStringLiteral("base_currency"), {Msg::FieldChoice, {QStringLiteral("base_currency")}});
        // Must stay ahead of the first write and of `*name`, which relies on a missing required
        // name not getting past this call.
        fields.check();

        Database::Transaction transaction(_database);
        const Json company = _companies.create(
            {{"name", *name}, {"base_currency", currency}, {"default_locale", locale}, {"template", templateKey}});
        const qint64 companyId = company["id"].get<qint64>();
        _companies.addMember(companyId, call.user().id, QStringLiteral("owner"));
        applyTemplate(_records, companyId, templateKey, chart == u"template", currency);
        transaction.commit();
        // Dereferencing the membership relies on addMember() above having stored the owner.
        return Response::json(Companies::listed(*_companies.membership(companyId, call.user())), 201);
    });

    router.api("POST", QStringLiteral("invitations/{id}/accept"), Access::Signed, [this](Call &call) {
        const std::optional<Invitation> invitation = _companies.pendingInvitation(call.id(), call.user().email);
        if (!invitation)
            throw HttpError::recordNotFound();
        Database::Transaction transaction(_database);
        // An existing member keeps the present role: an accountant accepting an invitation as
        // "viewer" stays an accountant, and the invitation is closed all the same.
        if (!_companies.membership(invitation->companyId, call.user()))
            _companies.addMember(invitation->companyId, call.user().id, invitation->role);
        _companies.closeInvitation(invitation->id, QStringLiteral("accepted"));
        transaction.commit();
        return Response::json({{"message", translate(Msg::InvitationAccepted, call.lang())},
                               {"company", Companies::listed(*_companies.membership(invitation->companyId, call.user()))}});
    });

    router.api("POST", QStringLiteral("invitations/{id}/decline"), Access::Signed, [this](Call &call) {
        const std::optional<Invitation> invitation = _companies.pendingInvitation(call.id(), call.user().email);
        if (!invitation)
            throw HttpError::recordNotFound();
        // Declining makes a single change, so it opens no transaction, unlike accepting, which may
        // also add a member.
        _companies.closeInvitation(invitation->id, QStringLiteral("declined"));
        return Response::json({{"message", translate(Msg::InvitationDeclined, call.lang())}});
    });
}
