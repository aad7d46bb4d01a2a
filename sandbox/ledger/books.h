#pragma once

#include "common/decimal.h"
#include "http/fields.h"
#include "http/json.h"

#include <QString>

class Counters;
class RecordStore;

// Amounts of one document's lines as the service computes them.
struct LineTotals {
    Json lines = Json::array();
    double subtotal = 0;
    double tax = 0;
    double total = 0;
};

// What every business writer shares: the company's records, document numbers,
// reference checks and the computation of line totals.
class Books {
public:
    Books(RecordStore &records, Counters &counters) : _records(records), _counters(counters) {}

    RecordStore &records() { return _records; }

    // "PREFIX-000042", numbered per company and prefix.
    QString nextNumber(qint64 company, const QString &prefix);
    // The company's e-invoice counter (1, 2, 3 …): every issued e-invoice
    // takes the next value, so a gap shows that one is missing.
    qint64 nextInvoiceCounter(qint64 company);

    // The row of `table` named by the id in `key`, or nothing (with a field
    // problem when the id names no row). Absent ids give nothing, no problem.
    std::optional<Json> reference(qint64 company, const QString &table, Fields &fields, const char *key,
                                  Fields::Need need = Fields::Optional);
    // Whether a currency code belongs to the company.
    bool knowsCurrency(qint64 company, const QString &code);
    // {"id", "name"} of a contact, for embedding in documents.
    static Json contactSummary(const Json &contact);
    // How many base units one of the line's units holds (1 for the base unit).
    static Decimal unitFactor(const Json &item, const Json &line);

    // The price list named on a contact (switched off or not), if any.
    std::optional<Json> priceListOf(qint64 company, const Json &contact);
    // Item lines with quantity, price, discount and taxes. A line without a
    // price takes the item's (or unit's) price for sales or purchases; sales
    // ask `priceList` first. Amounts are exact until stored: lines and sums
    // are rounded to cents each on their own, never summed from rounded parts.
    LineTotals saleLines(qint64 company, const Json &lines, Fields &fields, bool sales,
                         const std::optional<Json> &priceList = std::nullopt);
    // Account-and-amount lines; the total is their sum.
    LineTotals accountLines(qint64 company, const Json &lines, Fields &fields);
    // Debit-and-credit lines, which must balance; the total is the debit side.
    LineTotals journalLines(qint64 company, const Json &lines, Fields &fields);
    // Item-and-quantity lines.
    LineTotals quantityLines(qint64 company, const Json &lines, Fields &fields);

private:
    RecordStore &_records;
    Counters &_counters;
};
