#pragma once

#include "common/decimal.h"
#include "http/json.h"

#include <QList>

class Call;
class DocumentEntries;
class Router;
struct RecordDigests;

// Tables of goods over the posted invoices: what each item sold and was
// bought for over a period, returns taken off, and the batches still in
// stock with the days left before they expire.
class ItemTables {
public:
    ItemTables(RecordDigests &digests, DocumentEntries &entries) : _digests(digests), _entries(entries) {}

    void addRoutes(Router &router);

private:
    struct ItemSum {
        qint64 item = 0;
        Decimal qty;    // base units
        qint64 value = 0;  // net of the lines, thousandths of the base currency
    };
    // Each item's lines on the sales (`sales`) or purchases of the period, the
    // largest amounts first, with the sums of every item.
    struct ItemSums {
        QList<ItemSum> rows;
        bool truncated = false;
        ItemSum total;
    };
    ItemSums _sums(const Call &call, bool sales);
    Json _salesByItem(const Call &call);
    Json _purchasesByItem(const Call &call);
    Json _batches(const Call &call);

    RecordDigests &_digests;
    DocumentEntries &_entries;
};
