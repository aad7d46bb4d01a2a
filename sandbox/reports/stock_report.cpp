/*
 * Answers the stock report from the levels of the company's items. The total is added up before
 * keepFirst drops rows, so it also covers items that a truncated list leaves out.
 */
#include "reports/stock_report.h"

#include "http/router.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"
#include "reports/stock_levels.h"

using namespace reports;

void StockReport::addRoutes(Router &router)
{
    addReport(router, "reports/stock", [this](const Call &call) { return _stock(call); });
}

Json StockReport::_stock(const Call &call)
{
    QList<StockLevel> levels = _levels.of(call.company());
    Decimal total;
    for (const StockLevel &level : levels)
        total += level.value;
    // What needs buying comes first, then what holds the most money.
    const bool truncated = keepFirst(levels, [](const StockLevel &a, const StockLevel &b) {
        // A low item worth 10 comes before one worth 900 that is not low.
        if (a.low != b.low)
            return a.low;
        // The id settles equal values: the levels come in hash order and partial_sort is not
        // stable, so ties could otherwise change places between calls.
        return a.value != b.value ? a.value > b.value : a.itemId < b.itemId;
    });
    Json rows = Json::array();
    for (const StockLevel &level : levels)
        rows.push_back({{"item_id", level.itemId},
                        {"name", nameIn(level.name, call.lang())},
                        {"qty", level.qty.toDouble()},
                        {"value", money(level.value)},
                        {"low", level.low}});
    return {{"rows", rows}, {"total", money(total)}, {"truncated", truncated}};
}
