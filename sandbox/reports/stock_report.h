#pragma once

#include "http/json.h"

class Call;
class Router;
class StockLevels;

// The stock on hand of every stock-kept item, at its average cost; those at
// or below their reorder level first.
class StockReport {
public:
    explicit StockReport(StockLevels &levels) : _levels(levels) {}

    void addRoutes(Router &router);

private:
    Json _stock(const Call &call);

    StockLevels &_levels;
};
