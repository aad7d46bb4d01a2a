/*
 * Turns the JSON members that a digest reads into typed facts about invoices, items and payments.
 * For each kind of record, shape names the paths to read, the constructor takes the row's own
 * members and add takes one element of its list at a time; RecordDigest calls them in that order.
 * The helpers at the end work on those facts or complete them: they select invoices by period,
 * resolve names, convert quantities to base units and fill the digests ahead of the first request.
 */
#include "reports/record_facts.h"

#include "http/fields.h"
#include "http/json.h"
#include "storage/database.h"

namespace {

// The members in the order the shapes below name them.
enum InvoiceMember { Kind, Status, Number, Date, DueDate, Currency, ContactId, ContactName, SalespersonId, BranchId,
                     Subtotal, TaxTotal, Total, Balance };
// These number the elementMembers of a shape, which count from 0 again, so they go with the
// element readers of DigestRow and not with text or milli.
enum LineMember { LineItem, LineUnit, LineQty, LineNet, LineUnitCost, LineBatch, LineExpiry };
enum ItemMember { ItemKind, ItemName, ItemQty, ItemAverage, ItemPurchasePrice, ItemReorderLevel };
enum UnitMember { UnitId, UnitFactor };
enum PaymentMember { PaymentStatus, PaymentDate };
enum AllocationMember { AllocatedInvoice, AllocatedAmount };

// A text that matches none of the four gives Other, for which sales() and isReturn() are both
// false.
InvoiceKind kindNamed(const QString &kind)
{
    if (kind == u"sales_invoice")
        return InvoiceKind::SalesInvoice;
    if (kind == u"sales_return")
        return InvoiceKind::SalesReturn;
    if (kind == u"purchase_bill")
        return InvoiceKind::PurchaseBill;
    if (kind == u"purchase_return")
        return InvoiceKind::PurchaseReturn;
    return InvoiceKind::Other;
}

// Text that is no ISO date gives an invalid QDate, which sorts before every valid one and so fails
// the lower bound of a period.
QDate dateOf(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

DigestShape InvoiceFacts::shape()
{
    // Columns are found by position alone. A path inserted here without its enum member in the
    // same place would shift every later column, and the facts would read the wrong values without
    // an error.
    return {.table = QStringLiteral("invoices"),
            .members = {QStringLiteral("$.kind"), QStringLiteral("$.status"), QStringLiteral("$.number"),
                        QStringLiteral("$.date"), QStringLiteral("$.due_date"), QStringLiteral("$.currency"),
                        QStringLiteral("$.contact_id"), QStringLiteral("$.contact_name"),
                        QStringLiteral("$.salesperson_id"), QStringLiteral("$.branch_id"), QStringLiteral("$.subtotal"),
                        QStringLiteral("$.tax_total"), QStringLiteral("$.total"), QStringLiteral("$.balance")},
            .list = QStringLiteral("$.lines"),
            .elementMembers = {QStringLiteral("$.item_id"), QStringLiteral("$.unit_id"), QStringLiteral("$.qty"),
                               QStringLiteral("$.net"), QStringLiteral("$.unit_cost"), QStringLiteral("$.batch_no"),
                               QStringLiteral("$.expiry_date")}};
}

// The due date falls back to the member date, which is already set because the struct declares it
// first; keep that order. Amounts become thousandths, so 12.34 is held as 12340, and a missing one
// reads as 0.
InvoiceFacts::InvoiceFacts(const DigestRow &row)
    : kind(kindNamed(row.text(Kind))), posted(row.text(Status) == u"posted"), number(row.text(Number)),
      date(dateOf(row.text(Date))), dueDate(row.has(DueDate) ? dateOf(row.text(DueDate)) : date),
      currency(row.text(Currency)), contactId(row.id(ContactId)),
      contactName(row.text(ContactName)), salespersonId(row.id(SalespersonId)), branchId(row.id(BranchId)),
      subtotal(row.milli(Subtotal)), tax(row.milli(TaxTotal)), total(row.milli(Total)), balance(row.milli(Balance))
{
}

void InvoiceFacts::add(const DigestRow &row)
{
    // A missing unit cost stays empty, because the decimal reader alone would give 0 and hide the
    // difference from a cost of zero.
    lines.append({.itemId = row.elementId(LineItem),
                  .unitId = row.elementId(LineUnit),
                  .qty = row.elementDecimal(LineQty),
                  .net = row.elementMilli(LineNet),
                  .unitCost = row.elementHas(LineUnitCost) ? std::optional(row.elementDecimal(LineUnitCost)) : std::nullopt,
                  .batchNo = row.elementText(LineBatch),
                  .expiryDate = row.elementText(LineExpiry)});
}

DigestShape ItemFacts::shape()
{
    return {.table = QStringLiteral("items"),
            .members = {QStringLiteral("$.kind"), QStringLiteral("$.name"), QStringLiteral("$.qty_on_hand"),
                        QStringLiteral("$.avg_cost"), QStringLiteral("$.purchase_price"), QStringLiteral("$.reorder_level")},
            .list = QStringLiteral("$.units"),
            .elementMembers = {QStringLiteral("$.id"), QStringLiteral("$.factor")}};
}

// An average cost that is present is kept even when it is 0; only a missing one lets averageCost()
// fall back to the purchase price.
ItemFacts::ItemFacts(const DigestRow &row)
    : name(row.text(ItemName)), stocked(row.text(ItemKind) == u"stock"), qtyOnHand(row.decimal(ItemQty)),
      avgCost(row.has(ItemAverage) ? std::optional(row.decimal(ItemAverage)) : std::nullopt),
      purchasePrice(row.decimal(ItemPurchasePrice)), reorderLevel(row.decimal(ItemReorderLevel))
{
}

void ItemFacts::add(const DigestRow &row)
{
    // A unit without an id is skipped, since no line could refer to it. One without a factor
    // counts as a single base unit, and a repeated id keeps the last factor read.
    if (const std::optional<qint64> unit = row.elementId(UnitId))
        unitFactors.insert(*unit, row.elementHas(UnitFactor) ? row.elementDecimal(UnitFactor) : Decimal(1));
}

Decimal ItemFacts::factor(const std::optional<qint64> &unit) const
{
    // No unit and a unit the item does not list both give 1, so multiplying by the result leaves
    // the quantity as written.
    return unit ? unitFactors.value(*unit, Decimal(1)) : Decimal(1);
}

DigestShape PaymentFacts::shape()
{
    return {.table = QStringLiteral("payments"),
            .members = {QStringLiteral("$.status"), QStringLiteral("$.date")},
            .list = QStringLiteral("$.allocations"),
            .elementMembers = {QStringLiteral("$.invoice_id"), QStringLiteral("$.amount")}};
}

PaymentFacts::PaymentFacts(const DigestRow &row)
    : posted(row.text(PaymentStatus) == u"posted"), date(dateOf(row.text(PaymentDate)))
{
}

void PaymentFacts::add(const DigestRow &row)
{
    // Each allocation keeps its own entry, so an invoice named twice by one payment appears twice
    // and its amounts have to be added by the reader.
    if (const std::optional<qint64> invoice = row.elementId(AllocatedInvoice))
        allocations.append({*invoice, row.elementMilli(AllocatedAmount)});
}

// The bounds are parsed once here, so that testing an invoice compares dates without reading text
// again.
PostedWithin::PostedWithin(const reports::Period &period)
    : _from(dateOf(period.from)), _to(dateOf(period.to)), _branch(period.branch)
{
}

QString nameIn(const QString &stored, Lang lang)
{
    // SQLite gives a member that is an object as its JSON text, and a text as it is.
    const Json names = stored.startsWith(u'{') ? Json::parse(stored.toStdString(), nullptr, false) : Json();
    // Parsing runs without exceptions: a plain name that merely begins with a brace fails to
    // parse, is no object and comes back unchanged.
    return names.is_object() ? localized(names, lang) : stored;
}

QHash<qint64, QString> namesOf(Database &database, qint64 company, const QString &table, const QList<qint64> &ids, Lang lang)
{
    QHash<qint64, QString> names;
    // The ids are bound as one JSON array, so the statement is the same for any number of them. An
    // empty list matches nothing, and an id without a row is absent from the result.
    for (const QSqlRecord &row : database.all(
             QStringLiteral("SELECT id, json_extract(body, '$.name') FROM records"
                            " WHERE company_id = ? AND tbl = ? AND id IN (SELECT value FROM json_each(?))"),
             {company, table, reports::idList(ids)}))
        names.insert(row.value(0).toLongLong(), nameIn(row.value(1).toString(), lang));
    return names;
}

Decimal baseQty(const InvoiceLine &line, const QHash<qint64, ItemFacts> &items)
{
    if (!line.unitId)
        return line.qty;
    // A line without an item, or whose item is not in the digest, has no factor to use and keeps
    // its quantity. Otherwise 3 of a unit with factor 12 make 36 base units.
    const auto item = line.itemId ? items.constFind(*line.itemId) : items.constEnd();
    return item == items.constEnd() ? line.qty : line.qty * item->factor(line.unitId);
}

void RecordDigests::warm()
{
    for (const QSqlRecord &company : _database.all(QStringLiteral("SELECT id FROM companies"))) {
        const qint64 id = company.value(0).toLongLong();
        // Called for what it leaves behind: of() fills the digest held for the company, and the
        // rows it returns are not needed here.
        invoices.of(id);
        items.of(id);
        payments.of(id);
    }
}
