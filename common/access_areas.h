#pragma once

// Which permission area of custom roles guards each collection of the service
// and each menu entry that opens a screen of its own. The service checks a
// request against the area of its collection; the client's menu shows an
// entry to a custom role only when the role may read the area of that entry
// (a list of records: the area of its collection). Both read this one table,
// so a custom role is never shown an entry whose records the service refuses.
//
// Header-only and free of Qt and of either side's types, so that the client
// and the sandbox share it without sharing a library.

#include <optional>
#include <string_view>

namespace access_areas {

inline constexpr std::string_view adminArea = "admin";

struct Guard {
    std::string_view name;  // a collection's path, or a menu entry's key
    std::string_view area;
};

// Collections by their path below the interface's root.
inline constexpr Guard collections[] = {
    {"invoices", "sales"},           {"quotes", "sales"},
    {"recurring-invoices", "sales"}, {"contracts", "sales"},
    {"incomes", "sales"},            {"salespeople", "sales"},
    {"message-templates", "sales"},  {"price-lists", "sales"},
    {"purchase-orders", "purchases"}, {"landed-costs", "purchases"},
    {"expenses", "expenses"},
    {"payments", "cash"},            {"cash-boxes", "cash"},
    {"cash-transfers", "cash"},      {"cheques", "cash"},
    {"exchange-rates", "accounting"}, {"journals", "accounting"},
    {"periods", "accounting"},       {"taxes", "accounting"},
    {"budgets", "accounting"},       {"cost-centers", "accounting"},
    {"branches", "accounting"},      {"opening-balances", "accounting"},
    {"goals", "accounting"},         {"accounts", "accounting"},
    {"currencies", "accounting"},
    {"items", "inventory"},          {"warehouses", "inventory"},
    {"item-categories", "inventory"}, {"stock-transfers", "inventory"},
    {"stock-counts", "inventory"},
    {"contacts", "contacts"},
    {"pos/sessions", "pos"},
    {"employees", "hr"},             {"payrolls", "hr"},
    {"assets", "assets"},            {"asset-maintenances", "assets"},
    {"team", adminArea},             {"audit-logs", adminArea},
    {"store-connections", adminArea}, {"webhooks", adminArea},
};

// Menu entries that open a screen of their own, by key, with the area of the
// records that screen reads and writes. Purchase bills are the service's
// purchase documents, which it guards by "purchases". Entries in neither
// table are shown to a custom role only when the menu always shows them.
inline constexpr Guard screens[] = {
    {"sales", "sales"},
    {"purchases", "purchases"},
    {"pos", "pos"},
    {"contacts", "contacts"},
    {"items", "inventory"},
    {"serials", "inventory"},
    {"accounts", "accounting"},
    {"bankReconciliation", "cash"},
    {"trialBalance", "reports"},
    {"incomeStatement", "reports"},
    {"balanceSheet", "reports"},
    {"cashFlow", "reports"},
    {"comparativeIncome", "reports"},
    {"generalJournal", "reports"},
    {"aging", "reports"},
    {"stockReport", "reports"},
    {"batchesReport", "reports"},
    {"statement", "reports"},
    {"ledger", "reports"},
    {"salesByItem", "reports"},
    {"invoiceProfit", "reports"},
    {"salesByCustomer", "reports"},
    {"purchasesBySupplier", "reports"},
    {"purchasesByItem", "reports"},
    {"costCenterReport", "reports"},
    {"taxReport", "reports"},
};

template <std::size_t N>
constexpr std::optional<std::string_view> areaIn(const Guard (&table)[N], std::string_view name)
{
    for (const Guard &guard : table)
        if (guard.name == name)
            return guard.area;
    return std::nullopt;
}

constexpr std::optional<std::string_view> collectionArea(std::string_view path)
{
    return areaIn(collections, path);
}

constexpr std::optional<std::string_view> screenArea(std::string_view key)
{
    return areaIn(screens, key);
}

} // namespace access_areas
