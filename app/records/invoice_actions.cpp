/*
 * Derives from an invoice's JSON which actions its detail offers, and builds the payment data that
 * settles it. No function keeps state. isOpenDocument() is the base rule: isOverdue() and most of
 * the offers build on it, and settlementFor() takes the direction of the money from
 * settlementKind().
 */
#include "invoice_actions.h"

#include "core/format.h"
#include "invoice_kinds.h"

bool isOpenDocument(const Json &invoice)
{
    // A balance of exactly zero, or below it, is not open.
    return json::text(json::member(invoice, "status")) == u"posted" && toDecimal(json::member(invoice, "balance")) > Decimal();
}

bool isOverdue(const Json &invoice, const QString &today)
{
    const QString due = json::text(json::member(invoice, "due_date"));
    // Year-first dates sort correctly as text: "2026-02-28" comes before "2026-03-01". A document
    // due today is not yet overdue.
    return isOpenDocument(invoice) && !due.isEmpty() && due < today;
}

InvoiceOffers offersFor(const Json &invoice, bool canWrite, const QString &role)
{
    const QString kind = json::text(json::member(invoice, "kind"));
    const bool posted = json::text(json::member(invoice, "status")) == u"posted";
    const bool open = isOpenDocument(invoice);
    // Returns are excluded, so a return can't be written against another return.
    const bool original = kind == InvoiceKinds::salesInvoice || kind == InvoiceKinds::purchaseBill;
    const bool cashier = role == u"cashier";
    const Json &icv = json::member(invoice, "icv");
    return {
        .returnNote = posted && original && canWrite && !cashier,
        .settle = open && canWrite,
        .applyAdvance = open && canWrite && !cashier && original,
        .eInvoiceXml = !icv.is_null() && !json::text(icv).isEmpty(),
        .paymentLink = open && kind == InvoiceKinds::salesInvoice
                       && (role == u"owner" || role == u"admin" || role == u"accountant"),
    };
}

QString returnKindFor(const QString &kind)
{
    // Every kind but a sales invoice gives a purchase return, so pass only kinds that offersFor()
    // lets be returned.
    return kind == InvoiceKinds::salesInvoice ? InvoiceKinds::salesReturn : InvoiceKinds::purchaseReturn;
}

Decimal advanceAmount(Decimal balance, Decimal available)
{
    // With a balance of 100 and 30 available the result is 30; with 150 available it is 100.
    return balance < available ? balance : available;
}

QString settlementKind(const QString &invoiceKind)
{
    return invoiceKind == InvoiceKinds::salesInvoice || invoiceKind == InvoiceKinds::purchaseReturn
               ? QStringLiteral("receipt")
               : QStringLiteral("payment");
}

Json settlementFor(const Json &invoice, const Json &cashBox, Decimal amount, const QString &date)
{
    const Json sent = Json::parse(amount.plain());  // 120 stays an integer, 80.5 a number
    // Stays an empty array, and is still sent, when the currencies differ.
    Json allocations = Json::array();
    if (json::text(json::member(cashBox, "currency")) == json::text(json::member(invoice, "currency")))
        allocations.push_back({{"invoice_id", json::member(invoice, "id")}, {"amount", sent}});
    return {{"kind", settlementKind(json::text(json::member(invoice, "kind")))},
            {"contact_id", json::member(invoice, "contact_id")},
            {"cash_box_id", json::member(cashBox, "id")},
            {"date", date},
            {"amount", sent},
            {"allocations", std::move(allocations)}};
}

int defaultCashBox(const QList<Json> &cashBoxes, const QString &currency)
{
    for (int index = 0; index < cashBoxes.size(); ++index)
        if (json::text(json::member(cashBoxes[index], "currency")) == currency)
            return index;
    return cashBoxes.isEmpty() ? -1 : 0;
}
