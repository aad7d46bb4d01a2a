/*
 * Turns one extra cost into shares for the stock lines of posted purchase bills. allocate loads
 * the bills, weighs their lines, splits the amount with spread and notes the result on the cost
 * record as "lines". takeBack reads those "lines" again later, so they must be kept as written.
 * Both add up the amounts by item and hand one signed figure per item to _revalue, which rewrites
 * the item's average cost.
 */
#include "ledger/landed_costs.h"

#include "http/fields.h"
#include "ledger/amounts.h"
#include "ledger/books.h"
#include "ledger/item_cost.h"
#include "storage/record_store.h"

#include <QHash>
#include <QSet>

namespace {

const QString items = QStringLiteral("items");

// A stock line of one of the bills, with what it weighs in the allocation.
struct GoodsLine {
    // Points into the list of bills in allocate, which must not change once goods have been
    // gathered.
    const Json *bill;
    Json item;
    Decimal qty;  // in the item's base unit
    Decimal weight;
};

// An unknown id, an unposted bill and bills without goods to weigh all get this same answer.
[[noreturn]] void refuseBills()
{
    throw HttpError::invalid(QStringLiteral("invoice_ids"), {Msg::FieldReference, {QStringLiteral("invoice_ids")}});
}

// For stored rows: unlike toId, it has no empty result for a missing id.
qint64 idOf(const Json &record)
{
    return record.at("id").get<qint64>();
}

} // namespace

QList<LandedCosts::Share> LandedCosts::allocate(qint64 company, Json &landedCost, const BillRate &rateOf)
{
    // Any other method, or none, weighs the lines by net value.
    const bool byQty = landedCost.value("method", Json()) == "qty";
    QList<Json> bills;
    QSet<qint64> named;
    for (const Json &listed : landedCost.value("invoice_ids", Json::array())) {
        const std::optional<qint64> id = toId(listed);
        const std::optional<Json> bill = id ? _records.find(company, QStringLiteral("invoices"), *id) : std::nullopt;
        if (!bill || bill->value("kind", Json()) != "purchase_bill" || bill->value("status", Json()) != "posted")
            refuseBills();
        // A bill named twice carries the cost once.
        if (!named.contains(*id)) {
            named.insert(*id);
            bills.append(*bill);
        }
    }

    QList<GoodsLine> goods;
    QList<Decimal> weights;
    Decimal totalWeight;
    QHash<qint64, Decimal> received;  // by item, over all the bills
    for (const Json &bill : std::as_const(bills)) {
        const Decimal rate = rateOf(bill);
        for (const Json &line : bill.value("lines", Json::array())) {
            const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
            std::optional<Json> item = itemId ? _records.find(company, items, *itemId) : std::nullopt;
            if (!item || !holdsStock(*item))
                continue;
            const Decimal qty = decimalOf(line.value("qty", Json(0))) * Books::unitFactor(*item, line);
            // Net values are brought to the base currency so that bills in different currencies
            // compare: 100 at a rate of 1.5 weighs 150. A negative line weighs 0.
            const Decimal weight = std::max(byQty ? qty : decimalOf(line.value("net", Json(0))) * rate, Decimal());
            goods.append({&bill, std::move(*item), qty, weight});
            weights.append(weight);
            totalWeight += weight;
            received[*itemId] += qty;
        }
    }
    // spread divides by this total. Zero also covers an empty bill list and bills with nothing but
    // services.
    if (totalWeight <= Decimal())
        refuseBills();

    const QList<Decimal> shares = spread(decimalOf(landedCost.value("amount", Json(0))), weights);
    QList<Share> allocated;
    QHash<qint64, Decimal> intoStock;
    Json lines = Json::array();
    for (qsizetype index = 0; index < goods.size(); ++index) {
        const GoodsLine &line = goods[index];
        const qint64 itemId = idOf(line.item);
        // The part of what these bills brought in that is still on the shelf.
        const Decimal bought = received.value(itemId);
        // With 10 bought and 4 on hand, 0.4 is kept: a share of 50.00 puts 20.00 into stock and
        // 30.00 into cost of sales. Stock from other purchases can exceed what was bought, so the
        // part is capped at 1.
        const Decimal kept = bought > Decimal() ? std::min(valuedOnHand(line.item), bought) / bought : Decimal();
        const Decimal toInventory = (shares[index] * kept).rounded(2);
        // Subtracted, not rounded separately, so that both parts add up to the share.
        const Decimal toCostOfSales = shares[index] - toInventory;
        allocated.append({itemId, toInventory, toCostOfSales});
        intoStock[itemId] += toInventory;
        lines.push_back({{"invoice_id", idOf(*line.bill)},
                         {"invoice_number", line.bill->value("number", Json())},
                         {"item_id", itemId},
                         {"name", line.item.value("name", Json(""))},
                         {"qty", line.qty.toDouble()},
                         {"share", storedMoney(shares[index])},
                         {"to_inventory", storedMoney(toInventory)},
                         {"to_cogs", storedMoney(toCostOfSales)}});
    }
    for (auto value = intoStock.cbegin(); value != intoStock.cend(); ++value)
        _revalue(company, value.key(), value.value());
    // Changes only the caller's object; storing it is left to the caller.
    landedCost["lines"] = lines;
    return allocated;
}

void LandedCosts::takeBack(qint64 company, const Json &landedCost)
{
    QHash<qint64, Decimal> outOfStock;
    for (const Json &line : landedCost.value("lines", Json::array()))
        if (const std::optional<qint64> itemId = toId(line.value("item_id", Json())))
            outOfStock[*itemId] -= decimalOf(line.value("to_inventory", Json(0)));
    for (auto value = outOfStock.cbegin(); value != outOfStock.cend(); ++value)
        _revalue(company, value.key(), value.value());
}

// 100.00 over three equal weights gives 33.33, 33.33 and 33.34. Several weights must not add up to
// zero, as their sum is the divisor.
QList<Decimal> LandedCosts::spread(Decimal amount, const QList<Decimal> &weights)
{
    Decimal total;
    for (const Decimal &weight : weights)
        total += weight;
    QList<Decimal> shares;
    // 0.03 over five equal weights gives 0.01 three times and then 0 twice, because nothing is
    // left.
    Decimal left = amount;
    for (qsizetype index = 0; index < weights.size(); ++index) {
        // Shares rounded up one after another could pass the amount; none
        // takes more than is left, so the last is never below zero.
        const Decimal share =
            index + 1 == weights.size() ? left : std::min((amount * weights[index] / total).rounded(2), left);
        shares.append(share);
        left -= share;
    }
    return shares;
}

void LandedCosts::_revalue(qint64 company, qint64 itemId, Decimal value)
{
    std::optional<Json> item = _records.find(company, items, itemId);
    if (!item || value.isZero())
        return;
    // Nothing on hand is left to carry the value: it went out with the goods.
    const Decimal onHand = valuedOnHand(*item);
    if (onHand.isZero())
        return;
    // 4 on hand at 10.00 with a value of 20.00 gives 10 + 20 / 4 = 15.00. The floor keeps a value
    // taken back from leaving a negative average.
    setAverageCost(*item, std::max(averageCost(*item) + value / onHand, Decimal()));
    _records.replace(company, items, std::move(*item));
}
