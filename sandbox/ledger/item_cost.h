#pragma once

// What the ledger's rules read of an item's stock and cost.

#include "common/decimal_json.h"
#include "http/json.h"

inline bool holdsStock(const Json &item)
{
    return item.value("kind", Json()) == "stock";
}

// An item's moving average cost; one never received costs its purchase price.
inline Decimal averageCost(const Json &item)
{
    return item.contains("avg_cost") ? decimalOf(item["avg_cost"]) : decimalOf(item.value("purchase_price", Json(0)));
}

// The quantity on hand, as far as it carries value: stock counted below zero
// holds none.
inline Decimal valuedOnHand(const Json &item)
{
    return std::max(decimalOf(item.value("qty_on_hand", Json(0))), Decimal());
}

// Stores an average cost as the rules keep it, to the ten-thousandth.
inline void setAverageCost(Json &item, Decimal cost)
{
    item["avg_cost"] = cost.rounded(4).toDouble();
}
