/*
 * Hands out invoice addresses that open without signing in, and draws the page behind them.
 * Sharing stores the token's hash with the company, the invoice and an expiry; opening hashes the
 * token from the path and looks for a row still in time. That row, not a signed-in user, then
 * decides which company's invoice is drawn.
 */
#include "documents/invoice_share_routes.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "documents/document_page.h"
#include "ledger/invoice_access.h"
#include "storage/record_store.h"
#include "auth/secrets.h"
#include "http/server_address.h"

#include <QDateTime>

namespace {

// Expiry is compared as text in SQL, which works because both sides are written here, in UTC and
// with the same field widths: on one day 09:59:59.000Z sorts before 10:00:00.000Z.
QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

void InvoiceShareRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("invoices/{id}/share"), Access::Member, [this](Call &call) { return _share(call); });
    // The bare address shows the A4 page as well, for whoever opens it as it is.
    router.page("GET", QStringLiteral("share/{token}"), [this](Call &call) { return _page(call, false); });
    router.page("GET", QStringLiteral("share/{token}/print"), [this](Call &call) { return _page(call, false); });
    router.page("GET", QStringLiteral("share/{token}/pdf"), [this](Call &call) { return _page(call, true); });
}

Response InvoiceShareRoutes::_share(Call &call)
{
    // Drafts are real documents too, and people print them to check them.
    invoiceOfCall(call, _records);
    // The plain token leaves only in this reply, so the address cannot be rebuilt from the table.
    // Sharing again adds a row, and earlier addresses keep working until their own expiry.
    const QString token = secrets::newToken();
    _database.exec(QStringLiteral("INSERT INTO shared_invoices (token_hash, company_id, invoice_id, expires_at, created_at)"
                                  " VALUES (?, ?, ?, ?, ?)"),
                   {secrets::hashOf(token), call.company(), call.id(),
                    utcText(QDateTime::currentDateTimeUtc().addDays(validDays)), _clock.next()});
    return Response::json({{"url", _address.link(QStringLiteral("share/") + token)}});
}

// `pdf` produces no PDF file: it draws the same HTML and has the print dialog open with it.
Response InvoiceShareRoutes::_page(Call &call, bool pdf)
{
    const std::optional<QSqlRecord> shared = _database.one(
        QStringLiteral("SELECT company_id, invoice_id FROM shared_invoices WHERE token_hash = ? AND expires_at > ?"),
        {secrets::hashOf(call.captures[0]), utcText(QDateTime::currentDateTimeUtc())});
    if (!shared)
        throw HttpError::notFound();
    const Request &request = call.request;
    const std::optional<QString> drawn = _pages.draw(
        {.company = shared->value(0).toLongLong(),
         .path = QStringLiteral("invoices/%1").arg(shared->value(1).toLongLong()),
         .lang = langFromCode(request.param(QStringLiteral("lang"))).value_or(request.lang),
         .format = request.param(QStringLiteral("format")) == u"80mm" ? PaperFormat::Receipt80mm : PaperFormat::A4,
         .openPrintDialog = pdf});
    if (!drawn)
        throw HttpError::notFound();
    return Response::html(*drawn);
}
