/*
 * Works out stock levels from the item digests on each call. The list and the low count share
 * _onHand and _isLow, so they agree on which items are low.
 */
#include "reports/stock_levels.h"

#include "reports/record_facts.h"

QList<StockLevel> StockLevels::of(qint64 company)
{
    QList<StockLevel> levels;
    const QHash<qint64, ItemFacts> &items = _digests.items.of(company);
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
        if (!item->stocked)
            continue;
        const Decimal qty = _onHand(*item);
        // Rounded item by item: 3 at 1.333 make 3.999, kept as 4.00, and sums over the list add
        // these rounded values.
        levels.append({.itemId = item.key(), .name = item->name, .qty = qty, .value = (qty * item->averageCost()).rounded(2),
                       .low = _isLow(*item, qty)});
    }
    return levels;
}

int StockLevels::lowCount(qint64 company)
{
    int low = 0;
    for (const ItemFacts &item : _digests.items.of(company))
        if (item.stocked && _isLow(item, _onHand(item)))
            ++low;
    return low;
}

bool StockLevels::_isLow(const ItemFacts &item, Decimal qty)
{
    return item.reorderLevel > Decimal() && qty <= item.reorderLevel;
}

Decimal StockLevels::_onHand(const ItemFacts &item)
{
    return item.qtyOnHand;
}
