#pragma once

#include "common/decimal.h"
#include "http/json.h"

#include <QList>

#include <functional>

class RecordStore;

// A landed cost (freight, customs, clearing) spread over the goods of the
// purchase bills it belongs to. Each goods line takes a share of the amount,
// by value or by quantity, to the cent, with the rounding left on the last
// line so that the shares add up to the amount exactly. What of an item is
// still on hand takes its share into stock and raises its average cost; the
// share of what has been sold since goes to cost of sales, where those goods'
// cost went.
class LandedCosts {
public:
    // One goods line's part of the cost, in the base currency.
    struct Share {
        qint64 itemId = 0;
        Decimal toInventory;
        Decimal toCostOfSales;
    };
    // Base currency per unit of a bill's currency on the bill's date.
    using BillRate = std::function<Decimal(const Json &bill)>;

    explicit LandedCosts(RecordStore &records) : _records(records) {}

    // Spreads the cost over its bills' goods lines, notes the allocation on
    // it as "lines" and raises the items' average costs. Refuses
    // "invoice_ids" that are not posted purchase bills, or hold no goods.
    QList<Share> allocate(qint64 company, Json &landedCost, const BillRate &rateOf);
    // A voided landed cost takes back from the averages what it put into stock.
    void takeBack(qint64 company, const Json &landedCost);

    // `amount` in parts as the weights stand to each other (none negative),
    // each rounded to the cent and the last taking what the others leave.
    static QList<Decimal> spread(Decimal amount, const QList<Decimal> &weights);

private:
    // Adds `value` to an item's stock value, over the quantity on hand.
    void _revalue(qint64 company, qint64 itemId, Decimal value);

    RecordStore &_records;
};
