#pragma once

// The counter's cart: quantities by item and unit in the order they were
// first added, and the serial numbers of items that track them. It lives in
// memory only; a sale leaves it through the outbox.

#include "common/decimal.h"
#include "core/json.h"
#include "pos_catalogue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct CartKey {
    QString item;
    QString unit;  // empty: the base unit

    bool operator==(const CartKey &) const = default;
};

struct CartLine {
    CartKey key;
    Decimal qty;
};

class PosCart {
public:
    bool empty() const { return _lines.isEmpty(); }
    const QList<CartLine> &lines() const { return _lines; }
    Decimal quantity(const CartKey &key) const;
    QStringList serials(const QString &item) const { return _serials.value(item); }

    // One more of `key`.
    void add(const CartKey &key);
    // A serial-tracked item is sold in its base unit, one per serial: false,
    // and nothing changes, for an empty or repeated serial.
    bool addSerial(const QString &item, const QString &serial);
    // One less; the line leaves at zero. The last serial entered goes with it.
    void less(const CartKey &key);
    // Sets a line's quantity (a weighed or counted amount); zero or less
    // removes it. Serial-tracked lines follow their serials instead.
    void setQuantity(const CartKey &key, Decimal qty);
    void remove(const CartKey &key);
    void clear();

private:
    qsizetype _find(const CartKey &key) const;

    QList<CartLine> _lines;
    QHash<QString, QStringList> _serials;
};

// The price of one of `unit` of `item`: the unit's own sale price, else the
// item's times the unit's factor; the item's for the base unit.
Decimal unitPrice(const Json &item, const QString &unit);
// The unit record of `item` with that id; null when there is none.
const Json &unitOf(const Json &item, const QString &unit);
bool tracksSerials(const Json &item);

Decimal cartTotal(const PosCart &cart, const PosCatalogue &catalogue);

struct SaleDetails {
    Json shiftId = nullptr;
    QString date{};
    Decimal received{};
    Json salespersonId = nullptr;  // none
};

// The "pos.sale" operation for what the cart holds.
Json salePayload(const PosCart &cart, const PosCatalogue &catalogue, const SaleDetails &sale);
