#include "reports/stock_levels.h"

#include "reports/record_facts.h"

QList<StockLevel> StockLevels::of(qint64 company)
{
    QList<StockLevel> levels;
    const QHash<qint64, ItemFacts> &items = _digests.items.of(company);
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
        if (!item->stocked())
            continue;
        const Decimal qty = _onHand(*item);
        // An item without a reorder level is never low, however little is left.
        levels.append({.itemId = item.key(), .name = item->name, .qty = qty, .value = (qty * item->averageCost()).rounded(2),
                       .low = item->reorderLevel > Decimal() && qty <= item->reorderLevel});
    }
    return levels;
}

Decimal StockLevels::_onHand(const ItemFacts &item)
{
    return item.qtyOnHand;
}
