/*
 * Hands out one-hour signed addresses for the XML of issued invoices and serves the XML at them.
 * _link works for a signed-in member and refuses an invoice without a counter value. _document has
 * only the signature to go by, so it takes the company from the path, gathers the invoice,
 * customer, taxes and company record and passes them to ublInvoice.
 */
#include "documents/einvoice_routes.h"

#include "auth/companies.h"
#include "documents/einvoice.h"
#include "http/fields.h"
#include "ledger/invoice_access.h"
#include "storage/record_store.h"
#include "http/server_address.h"
#include "auth/url_signer.h"

#include <QDateTime>
#include <QUrl>

namespace {

constexpr qint64 linkSeconds = 3600;

// Used for both signing and verifying, and must match the route pattern. Company 3 and invoice 12
// give "einvoices/3/12"; the company is part of the signed text, so one signature does not open
// another company's invoice.
QString documentPath(qint64 company, qint64 invoice)
{
    return QStringLiteral("einvoices/%1/%2").arg(company).arg(invoice);
}

} // namespace

void EInvoiceRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("invoices/{id}/ubl"), Access::Member, [this](Call &call) { return _link(call); });
    router.page("GET", QStringLiteral("einvoices/{company}/{id}"), [this](Call &call) { return _document(call); });
}

Response EInvoiceRoutes::_link(Call &call)
{
    const Json invoice = invoiceOfCall(call, _records);
    // Only posted sales documents are issued, and the counter value is given then.
    if (!invoice.contains("icv"))
        throw HttpError(422, "not_issued", {Msg::EInvoiceNotIssued});
    const QString path = documentPath(call.company(), call.id());
    QUrl url(_address.link(path));
    url.setQuery(_signer.sign(path, QDateTime::currentSecsSinceEpoch() + linkSeconds));
    return Response::json({{"url", url.toString(QUrl::FullyEncoded)}});
}

Response EInvoiceRoutes::_document(Call &call)
{
    // Captures follow the order in the route: company first, then invoice.
    const qint64 company = call.id(0);
    const qint64 id = call.id(1);
    if (!_signer.verify(documentPath(company, id), call.request.query, QDateTime::currentSecsSinceEpoch()))
        throw HttpError(403, "link_expired", {Msg::LinkExpired});
    const std::optional<Json> invoice = _records.find(company, QStringLiteral("invoices"), id);
    // The record is read afresh at each fetch, so it may have gone since the address was issued.
    if (!invoice || !invoice->contains("icv"))
        throw HttpError::recordNotFound();
    const std::optional<qint64> contactId = toId(invoice->value("contact_id", Json()));
    // Without a contact id, the name typed on the invoice stands in for the customer. A contact
    // that can no longer be found becomes an empty object, and the party is then written with an
    // empty name.
    const Json customer = contactId ? _records.find(company, QStringLiteral("contacts"), *contactId).value_or(Json::object())
                                    : Json{{"name", invoice->value("contact_name", Json(""))}};
    QHash<qint64, Json> taxes;
    // Keyed by id, because invoice lines name their taxes by id only.
    for (const Json &tax : _records.list(company, QStringLiteral("taxes"), {}).rows)
        taxes.insert(tax.at("id").get<qint64>(), tax);
    return Response{.status = 200,
                    .contentType = "application/xml; charset=utf-8",
                    .body = ublInvoice(*invoice, _companies.find(company).value_or(Json::object()), customer, taxes),
                    .headers = {{"Content-Disposition", "inline; filename=\"" + QByteArray::fromStdString(invoice->value("number", std::string("invoice"))) + ".xml\""}}};
}
