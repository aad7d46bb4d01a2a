#pragma once

#include "common/decimal.h"

#include <QList>
#include <QString>

struct ItemFacts;
struct RecordDigests;

// What each stock-kept item has on the shelf, what it is worth at its
// average cost, and whether it has come down to its reorder level.
struct StockLevel {
    qint64 itemId = 0;
    QString name;  // a text, or the JSON of one per language
    Decimal qty;
    Decimal value;
    bool low = false;
};

class StockLevels {
public:
    explicit StockLevels(RecordDigests &digests) : _digests(digests) {}

    QList<StockLevel> of(qint64 company);
    // How many of them are at or below their reorder level.
    int lowCount(qint64 company);

private:
    // An item without a reorder level is never low, however little is left.
    static bool _isLow(const ItemFacts &item, Decimal qty);
    // The quantity on hand: for now the figure every stock move keeps on the
    // item, later the sum of its stock movements.
    static Decimal _onHand(const ItemFacts &item);

    RecordDigests &_digests;
};
