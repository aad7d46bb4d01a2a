/*
 * Lets a member hand out a contact's statement as a link. One route, for members, signs a path
 * until an expiry; the other draws the page for whoever opens that path. The page handler rebuilds
 * the path from the address it was opened by and checks the signature before it reads a record.
 * Neither handler stores a link, so what a link opens rests on its own text and signature.
 */
#include "reports/statement_share.h"

#include "auth/companies.h"
#include "auth/url_signer.h"
#include "http/fields.h"
#include "http/html.h"
#include "http/server_address.h"
#include "ledger/account_roles.h"
#include "reports/account_statements.h"
#include "reports/report_basis.h"
#include "storage/record_store.h"

#include <QDate>
#include <QDateTime>
#include <QUrl>

using namespace reports;

namespace {

// Both the signing and the checking build their text here, for instance
// "statements/7/42/2024-01-01/2024-03-31". The shape has to match the page route in addRoutes, and
// a change to it makes links already sent out fail their check.
QString pagePath(qint64 company, qint64 contact, const QString &from, const QString &to)
{
    return QStringLiteral("statements/%1/%2/%3/%4").arg(company).arg(contact).arg(from, to);
}

QString amountCell(const Json &amount)
{
    return QStringLiteral("<td class=\"ltr\">%1</td>").arg(html::escaped(moneyText(amount.get<double>())));
}

// A row of the statement's table: the date, number and description as
// given, then debit, credit and balance (empty amounts stay blank).
QString tableRow(const QString &date, const QString &number, const QString &memo, const Json &debit, const Json &credit,
                 const Json &balance)
{
    // Null leaves the cell blank, while a zero is still printed as an amount.
    const auto amount = [](const Json &value) { return value.is_null() ? QStringLiteral("<td></td>") : amountCell(value); };
    // The amounts arrive as finished cells, so only the texts are escaped here. All six values go
    // in by a single arg call: a "%5" typed in a memo then stays text instead of being taken for a
    // placeholder.
    return QStringLiteral("<tr><td class=\"ltr\">%1</td><td class=\"ltr\">%2</td><td>%3</td>%4%5%6</tr>")
        .arg(html::escaped(date), html::escaped(number), html::escaped(memo), amount(debit), amount(credit), amount(balance));
}

} // namespace

void StatementShare::addRoutes(Router &router)
{
    addReport(router, "reports/statement/{id}/share-link", [this](const Call &call) { return _link(call); });
    // Registered as a page and not through addReport, as its reader has no membership to check;
    // the signature takes that place.
    router.page("GET", QStringLiteral("statements/{company}/{contact}/{from}/{to}"), [this](Call &call) { return _page(call); });
}

Json StatementShare::_link(const Call &call)
{
    const Period period = periodOf(call);
    const std::optional<Json> contact = _records.find(call.company(), QStringLiteral("contacts"), call.id());
    if (!contact)
        throw HttpError::recordNotFound();
    // Without "days" the object stays empty, so the default applies below.
    Fields fields(call.request.hasParam(QStringLiteral("days")) ? Json{{"days", call.request.param(QStringLiteral("days"))}}
                                                                : Json::object());
    const qint64 days = fields.integer("days").value_or(defaultDays);
    if (days < 1)
        fields.fail(QStringLiteral("days"), {Msg::FieldPositive, {QStringLiteral("days")}});
    else if (days > maxDays)
        fields.fail(QStringLiteral("days"), {Msg::FieldTooLarge, {QStringLiteral("days"), QString::number(maxDays)}});
    // Has to come before the signing, so that no link is made for a number of days outside 1 to
    // 90.
    fields.check();

    const QString path = pagePath(call.company(), call.id(), period.from, period.to);
    // In seconds: the default of 30 days adds 2,592,000.
    const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + days * 24 * 3600;
    QUrl url(_address.link(path));
    // The path alone is signed, without the server's address, because the path is all that _page
    // can put together again.
    url.setQuery(_signer.sign(path, expiresAt));
    const QString link = url.toString(QUrl::FullyEncoded);
    const QString company = localized(call.member().company.value("name", Json("")), call.lang());
    const QString text = Text{Msg::StatementShareText, {company, link}}.in(call.lang());
    // The chat opens on the contact's number when it has one, else on a chooser.
    QString phone = textOf(contact->value("phone", Json()));
    // wa.me takes bare digits, so "+20 100-555" becomes "20100555".
    phone.removeIf([](QChar c) { return !c.isDigit(); });
    return {{"url", link},
            {"whatsapp_url", QStringLiteral("https://wa.me/%1?text=%2").arg(phone, QString::fromLatin1(QUrl::toPercentEncoding(text)))},
            {"expires_at", QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC).toString(Qt::ISODate)}};
}

Response StatementShare::_page(const Call &call)
{
    const Request &request = call.request;
    // Settled before the signature is checked, since the refusal is shown in this language too.
    // The language is no part of the signed path.
    const Lang lang = langFromCode(request.param(QStringLiteral("lang"))).value_or(request.lang);
    const qint64 companyId = call.id(0);
    const qint64 contactId = call.id(1);
    const QString &from = call.captures[2];
    const QString &to = call.captures[3];
    // The ids and dates come straight from the address, and only this check ties them to a link
    // that _link made. It has to stay ahead of the lookups below.
    if (!_signer.verify(pagePath(companyId, contactId, from, to), request.query, QDateTime::currentSecsSinceEpoch()))
        return Response::html(html::page(lang, translate(Msg::LinkInvalid, lang),
                                         QStringLiteral("<p>%1</p>").arg(html::escaped(translate(Msg::LinkInvalid, lang)))),
                              403);
    const std::optional<Json> contact = _records.find(companyId, QStringLiteral("contacts"), contactId);
    const std::optional<Json> company = _companies.find(companyId);
    // Either record may have gone since the link was signed.
    if (!contact || !company)
        throw HttpError::notFound();

    const RoleAccounts roles(_records, companyId);
    // Receivable and payable are read together, so a contact who both buys and sells gets one
    // running balance. The path carries no branch, so none is passed.
    const Json statement = _statements.of(companyId, {roles(AccountRole::Receivable), roles(AccountRole::Payable)}, contactId,
                                          {from, to, {}});
    const QString title = translate(Msg::StatementTitle, lang);
    QString body = QStringLiteral("<header><div class=\"muted\">%1</div><h1>%2</h1><p>%3</p><p class=\"muted\">%4</p></header>")
                       .arg(html::escaped(localized(company->value("name", Json("")), lang)), html::escaped(title),
                            html::escaped(localized(contact->value("name", Json("")), lang)),
                            html::escaped(Text{Msg::StatementPeriod, {from, to}}.in(lang)));
    body += QStringLiteral("<table><tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th><th>%5</th><th>%6</th></tr>")
                .arg(html::escaped(translate(Msg::StatementDate, lang)), html::escaped(translate(Msg::StatementNumber, lang)),
                     html::escaped(translate(Msg::StatementMemo, lang)), html::escaped(translate(Msg::StatementDebit, lang)),
                     html::escaped(translate(Msg::StatementCredit, lang)), html::escaped(translate(Msg::StatementBalance, lang)));
    body += tableRow(from, {}, translate(Msg::StatementOpening, lang), Json(), Json(), statement.at("opening"));
    for (const Json &row : statement.at("rows"))
        body += tableRow(textOf(row.at("date")), textOf(row.at("number")), textOf(row.at("memo")), row.at("debit"),
                         row.at("credit"), row.at("balance"));
    body += tableRow(to, {}, translate(Msg::StatementClosing, lang), Json(), Json(), statement.at("closing"));
    body += QStringLiteral("</table>");
    // The notice names rowLimit, so it holds only while the statement cuts its rows at that same
    // constant.
    if (statement.at("truncated").get<bool>())
        body += QStringLiteral("<p class=\"muted\">%1</p>")
                    .arg(html::escaped(Text{Msg::StatementTruncated, {QString::number(rowLimit)}}.in(lang)));
    return Response::html(html::page(lang, title, body));
}
