#pragma once

// The goods, services and trading partners of the demo company: a general
// trading business that sells groceries, household goods and electronics.
namespace demo {

struct Names {
    const char *en;
    const char *ar;
    const char *tr;
};

enum class ItemKind { Stock, Service, Bundle };
enum class Tracking { None, Serials, Batches };

struct PackUnit {
    Names name;
    double factor;  // 0: the item has no extra unit
};

struct ItemLine {
    Names name;
    ItemKind kind;
    const char *sku;
    double salePrice;
    double purchasePrice;
    int category;   // index into categories
    Tracking tracking;
    PackUnit pack;
    const char *components;  // bundles: "sku:qty sku:qty"
};

struct ContactLine {
    Names name;
    bool customer;
    bool supplier;
    const char *phone;
    const char *email;
    const char *city;
    const char *currency;  // "" for the base currency
    int paymentTermsDays;
};

extern const Names categories[4];
extern const ItemLine items[40];
extern const ContactLine contacts[30];
extern const Names salespeople[3];

} // namespace demo
