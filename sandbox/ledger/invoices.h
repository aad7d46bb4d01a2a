#pragma once

#include "common/decimal.h"
#include "http/json.h"

#include <QHash>

class Books;
class DocumentEntries;
class Fields;
class SerialNumbers;
class StockMovements;
struct LineTotals;
struct Membership;

// Sales invoices, sales returns, purchase bills and purchase returns. The
// server numbers them, computes their amounts and, once posted, moves stock
// (and the serial numbers a purchase bill brings in).
class Invoices {
public:
    Invoices(Books &books, SerialNumbers &serials, DocumentEntries &entries, StockMovements &stock)
        : _books(books), _serials(serials), _entries(entries), _stock(stock)
    {
    }

    // `walkInCustomer` lets a sale without a contact through, for the counter;
    // `settledInto` is the account that takes a sale paid at once (the
    // counter's cash box) in place of the customer's receivable.
    Json create(const Membership &member, const Json &data, bool walkInCustomer = false,
                std::optional<qint64> settledInto = std::nullopt);

    static bool isSalesKind(const QString &kind) { return kind.startsWith(u"sales_"); }

private:
    // Quantities of the lines' items in base units, by item id.
    QHash<qint64, Decimal> _baseQuantities(qint64 company, const Json &lines);
    // A return may give back no more of an item than the original holds after
    // the returns posted before it, nor more money than the original's total.
    void _checkReturn(qint64 company, const Json &original, const LineTotals &totals, Fields &fields);
    // The goods of a posted document leave or enter the warehouse it names,
    // else the company's default one.
    void _moveStock(const Membership &member, const Json &invoice);
    void _noteReturn(qint64 company, Json original, const Json &invoice);
    void _requireWithinCredit(const Membership &member, const Json &contact, const QString &documentCurrency,
                              Decimal amount);

    Books &_books;
    SerialNumbers &_serials;
    DocumentEntries &_entries;
    StockMovements &_stock;
};
