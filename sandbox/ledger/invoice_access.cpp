/*
 * Maps an invoice to the rights area of its kind, and hands out the invoice a request names once
 * the member's right in that area is checked.
 */
#include "ledger/invoice_access.h"

#include "ledger/amounts.h"
#include "http/fields.h"
#include "ledger/invoices.h"
#include "storage/record_store.h"
#include "http/router.h"

QString invoiceArea(const Json &invoice)
{
    return Invoices::isSalesKind(textOf(invoice.value("kind", Json()))) ? QStringLiteral("sales") : QStringLiteral("purchases");
}

Json invoiceOfCall(const Call &call, RecordStore &records, bool write)
{
    std::optional<Json> invoice = records.find(call.company(), QStringLiteral("invoices"), call.id());
    if (!invoice)
        throw HttpError::recordNotFound();
    // The record is loaded first because its kind decides which right is asked for.
    write ? call.requireWrite(invoiceArea(*invoice)) : call.requireRead(invoiceArea(*invoice));
    return std::move(*invoice);
}

bool isOpenInvoice(const Json &invoice)
{
    return invoice.value("status", Json()) == "posted" && decimalOf(invoice.value("balance", Json())) > Decimal();
}
