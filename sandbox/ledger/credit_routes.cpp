#include "ledger/credit_routes.h"

#include "company/company_settings.h"
#include "ledger/amounts.h"
#include "http/fields.h"
#include "storage/record_store.h"
#include "http/router.h"

void CreditRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("contacts/{id}/credit"), Access::Member, [this](Call &call) {
        // The limit is the contact's, the exposure comes from sales documents.
        call.requireRead(QStringLiteral("contacts"));
        call.requireRead(QStringLiteral("sales"));
        const std::optional<Json> contact = _records.find(call.company(), QStringLiteral("contacts"), call.id());
        if (!contact)
            throw HttpError::recordNotFound();
        return Response::json(_credit(call.member(), *contact));
    });
}

Json CreditRoutes::_credit(const Membership &member, const Json &contact)
{
    const Json limit = contact.value("credit_limit", Json());
    const Json contactCurrency = contact.value("currency", Json());
    const QString currency = contactCurrency.is_string() && !contactCurrency.get<std::string>().empty()
                                 ? contactCurrency.get<QString>()
                                 : member.baseCurrency();

    // What the customer owes on posted documents of that currency: invoices
    // add their open balance, returns take theirs off. Amounts in another
    // currency cannot be added to the limit's.
    ListQuery query;
    query.equals = {{QStringLiteral("contact_id"), textOf(contact.value("id", Json()))},
                    {QStringLiteral("status"), QStringLiteral("posted")},
                    {QStringLiteral("currency"), currency}};
    Decimal exposure;
    for (const Json &document : _records.list(member.companyId, QStringLiteral("invoices"), query).rows) {
        const QString kind = textOf(document.value("kind", Json()));
        if (kind != u"sales_invoice" && kind != u"sales_return")
            continue;
        const Decimal open = std::max(decimalOf(document.value("total", Json())) - decimalOf(document.value("paid", Json())), Decimal());
        exposure += kind == u"sales_invoice" ? open : -open;
    }
    return {{"limit", limit.is_number() ? limit : Json()},
            {"mode", companySettings::creditModeOf(member.company)},
            {"currency", currency},
            {"exposure", storedMoney(std::max(exposure, Decimal()))}};
}
