#pragma once

// The figures an invoice editor shows while the user types, computed on the
// device from its lines and the local reference records: the running subtotal,
// tax and total, and the unit price proposed when an item or a unit is chosen.
// The service computes the authoritative amounts with the same rules.

#include "common/decimal.h"
#include "json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What a line contributes to the totals, as the user typed it.
struct LineFigures {
    QString qty;
    QString price;
    QString discount;       // percent
    QSet<QString> taxIds;   // json::text of the tax ids
};

struct InvoiceTotals {
    Decimal subtotal;  // sum of the lines' amounts net of included taxes
    Decimal tax;       // withheld taxes count negative
    Decimal total;     // subtotal + tax
};

// Unrounded sums; a text that is empty or not a number counts as 0, and a
// tax id without a record in `taxes` is ignored.
InvoiceTotals invoiceTotals(const QList<LineFigures> &lines, const QList<Json> &taxes);

// The special price of `item` (in `unit`, or its base unit when null) on a
// price list: nothing for a missing or switched-off list; the list's own price
// for the item and unit; else the regular price adjusted by the list's
// percentage, unrounded.
std::optional<Decimal> listPrice(const Json *list, const Json &item, const Json *unit);

// The unit price proposed for `item` in `unit` (null: the base unit). Sales
// documents take the customer's price list first (`priceList`, may be null);
// purchases never consult one.
Decimal defaultPrice(const Json &item, const Json *unit, bool sales, const Json *priceList);
