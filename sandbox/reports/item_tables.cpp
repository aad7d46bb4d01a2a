/*
 * Builds three tables of goods from the digests of posted invoices. Sales and purchases by item
 * share _sums, which groups the lines by item, converts their values to the base currency and
 * keeps the largest; the two handlers differ in the side they ask for and the columns they show.
 * Batches follow a path of their own: they take no period, and add up stock movements by item and
 * batch number over the posted invoices. In each table keepFirst orders the rows and tells whether
 * some were dropped.
 */
#include "reports/item_tables.h"

#include "http/router.h"
#include "reports/document_rates.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"

#include <QDate>

using namespace reports;

namespace {

// One batch of one item. The quantity is in base units and may fall to zero or below while the
// invoices are being added up.
struct Batch {
    qint64 item = 0;
    QString number;
    QString expiry;
    Decimal qty;
};

} // namespace

// The handlers capture this object, so it must outlive the routes.
void ItemTables::addRoutes(Router &router)
{
    addReport(router, "reports/sales-by-item", [this](const Call &call) { return _salesByItem(call); });
    addReport(router, "reports/purchases-by-item", [this](const Call &call) { return _purchasesByItem(call); });
    addReport(router, "reports/batches", [this](const Call &call) { return _batches(call); });
}

// Returns count against the side they belong to through sign(). Five sold for 100,000 thousandths
// and two returned for 40,000 leave a quantity of 3 and a value of 60,000.
ItemTables::ItemSums ItemTables::_sums(const Call &call, bool sales)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    const QHash<qint64, ItemFacts> &items = _digests.items.of(company);
    // One instance serves the whole run, so invoices sharing a currency and day share one rate
    // lookup.
    DocumentRates rates(_entries, call.member());
    const PostedWithin within(period);
    QHash<qint64, ItemSum> byItem;
    for (const InvoiceFacts &invoice : _digests.invoices.of(company)) {
        if (invoice.sales() != sales || !within(invoice))
            continue;
        for (const InvoiceLine &line : invoice.lines) {
            if (!line.itemId)
                continue;  // a line of free text is no goods
            // operator[] creates a zeroed sum at an item's first line, so the item id has to be
            // filled in here.
            ItemSum &sum = byItem[*line.itemId];
            sum.item = *line.itemId;
            sum.qty += Decimal(invoice.sign()) * baseQty(line, items);
            sum.value += invoice.sign() * rates.inBase(invoice, line.net);
        }
    }
    ItemSums sums;
    // The totals must be added up before keepFirst, which may drop rows; they stand for the items
    // not listed too.
    for (const ItemSum &sum : std::as_const(byItem)) {
        sums.total.qty += sum.qty;
        sums.total.value += sum.value;
        sums.rows.append(sum);
    }
    // Equal values fall back on the lower item id, which gives a fixed order whatever order the
    // hash yields.
    sums.truncated = keepFirst(sums.rows, [](const ItemSum &a, const ItemSum &b) {
        return a.value != b.value ? a.value > b.value : a.item < b.item;
    });
    return sums;
}

Json ItemTables::_salesByItem(const Call &call)
{
    const ItemSums sums = _sums(call, true);
    // An item absent from the digests yields default facts, so its row still appears, with its id
    // and amounts.
    const QHash<qint64, ItemFacts> &items = _digests.items.of(call.company());
    Json rows = Json::array();
    for (const ItemSum &sum : sums.rows)
        rows.push_back({{"item_id", sum.item},
                        {"name", nameIn(items.value(sum.item).name, call.lang())},
                        {"qty", sum.qty.toDouble()},
                        {"net", money(sum.value)}});
    return {{"rows", rows}, {"total", money(sums.total.value)}, {"truncated", sums.truncated}};
}

Json ItemTables::_purchasesByItem(const Call &call)
{
    const ItemSums sums = _sums(call, false);
    const QHash<qint64, ItemFacts> &items = _digests.items.of(call.company());
    Json rows = Json::array();
    for (const ItemSum &sum : sums.rows)
        rows.push_back({{"item_id", sum.item},
                        {"name", nameIn(items.value(sum.item).name, call.lang())},
                        {"qty", sum.qty.toDouble()},
                        {"avg_cost", money(decimalOfMilli(sum.value) / sum.qty)},
                        {"value", money(sum.value)}});
    return {{"rows", rows},
            {"totals", {{"qty", sums.total.qty.toDouble()}, {"value", money(sums.total.value)}}},
            {"truncated", sums.truncated}};
}

// The stock of a batch is what came in less what went out: 10 bought, 4 sold and 1 returned to the
// supplier leave 5. Quantities are brought to base units first, so lines in different units can be
// added.
Json ItemTables::_batches(const Call &call)
{
    // Batches are known by the invoice lines that name them: bills and
    // returns from customers bring a batch in (with its expiry date), sales
    // and returns to suppliers take it out.
    const qint64 company = call.company();
    const QHash<qint64, ItemFacts> &items = _digests.items.of(company);
    // The key joins item and number, because two items may carry the same batch number.
    QHash<std::pair<qint64, QString>, Batch> batches;
    for (const InvoiceFacts &invoice : _digests.invoices.of(company)) {
        if (!invoice.posted)
            continue;
        for (const InvoiceLine &line : invoice.lines) {
            if (!line.itemId || line.batchNo.isEmpty())
                continue;
            Batch &batch = batches[{*line.itemId, line.batchNo}];
            batch.item = *line.itemId;
            batch.number = line.batchNo;
            // The first expiry date met is kept, and lines without one do not clear it.
            if (batch.expiry.isEmpty())
                batch.expiry = line.expiryDate;
            batch.qty += invoice.stockSign() * baseQty(line, items);
        }
    }
    QList<Batch> inStock;
    // A batch sold out, or with more taken out than brought in, is not listed.
    for (const Batch &batch : std::as_const(batches))
        if (batch.qty > Decimal())
            inStock.append(batch);
    // What expires first comes first; batches without a date last.
    const bool truncated = keepFirst(inStock, [](const Batch &a, const Batch &b) {
        // When just one of the two has a date, the dated one goes first, which is the case where b
        // is empty. Comparing the empty text directly would put undated batches at the top.
        if (a.expiry.isEmpty() != b.expiry.isEmpty())
            return b.expiry.isEmpty();
        return std::tie(a.expiry, a.item, a.number) < std::tie(b.expiry, b.item, b.number);
    });
    const QDate today = QDate::currentDate();
    Json rows = Json::array();
    for (const Batch &batch : inStock) {
        // The day count is negative once the date has passed: -1 for a batch that expired
        // yesterday. Text that is no ISO date gives null for both the date and the days left.
        const QDate expiry = QDate::fromString(batch.expiry, Qt::ISODate);
        // Invoices name no warehouse: where a batch lies is not known.
        rows.push_back({{"item_id", batch.item},
                        {"name", nameIn(items.value(batch.item).name, call.lang())},
                        {"warehouse", nullptr},
                        {"batch_no", batch.number},
                        {"expiry_date", expiry.isValid() ? Json(batch.expiry) : Json()},
                        {"days_left", expiry.isValid() ? Json(today.daysTo(expiry)) : Json()},
                        {"qty", batch.qty.toDouble()}});
    }
    return {{"rows", rows}, {"truncated", truncated}};
}
