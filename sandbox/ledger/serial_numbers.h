#pragma once

#include "http/fields.h"
#include "http/json.h"

#include <QString>

#include <optional>

class RecordStore;
class Router;

// The serial numbers of items that track them, one row each: which item it
// belongs to, whether it is in stock, sold or returned to its supplier, the
// documents it came in and went out on, and its history ("received", "sold",
// "returned" by a customer, "returned_to_supplier"), each event with its
// document. Posted purchase bills bring numbers into stock, never one that is
// in stock already; sales and returns to suppliers take out only numbers that
// are in stock; a customer's return puts a sold number back.
class SerialNumbers {
public:
    explicit SerialNumbers(RecordStore &records) : _records(records) {}

    // Takes the item's `serial` into stock; `invoiceId` is the document it came
    // in on, null for stock that was there before any document.
    void receive(qint64 company, qint64 itemId, const QString &serial, const Json &invoiceId);
    // A purchase may not bring in a number that is in stock already, nor one
    // twice. Problems go to `fields` under "lines.N.serials".
    void checkReceipt(qint64 company, const Json &lines, Fields &fields);
    // Takes the serial numbers on a posted purchase document into stock.
    void receiveLines(qint64 company, const Json &invoice);
    // A posted return: a customer's puts its numbers back in stock, one to a
    // supplier takes them out.
    void returnLines(qint64 company, const Json &invoice);
    // The serials whose number holds `search` (any case) and, when given,
    // whose status is `status`, as the look-up shows them: the item, the
    // documents in and out, and the history with its documents.
    QList<Json> lookUp(qint64 company, const QString &search, const QString &status, qsizetype limit);
    // Each line of an item that tracks serial numbers names one number in
    // stock for every base unit it sells, none twice. The counter must name
    // them (`need` Required); an invoice may leave them out, but what it names
    // is held to the same rules. Problems go to `fields` under
    // "lines.N.serials"; lines the invoice writer will refuse anyway (unknown
    // items, quantities that are no numbers) are left to it.
    void checkSale(qint64 company, const Json &lines, Fields &fields, Fields::Need need = Fields::Required);
    // Marks the serial numbers of a written sale as sold by it.
    void markSold(qint64 company, const Json &invoice);
    qint64 inStock(qint64 company, qint64 itemId);

private:
    // Each number of a line of a serial-tracked item, with the item's id.
    QList<std::pair<qint64, QString>> _numbersOf(qint64 company, const Json &invoice);
    // Sets the row's status, and its out document when given, and notes the event.
    void _record(qint64 company, Json row, const QString &status, const QString &event, const Json &invoiceId);
    // The document of an id as the look-up shows it, or null.
    Json _document(qint64 company, const Json &invoiceId);
    // The stored item of a line when it tracks serial numbers.
    std::optional<Json> _trackedItem(qint64 company, const Json &line);
    std::optional<Json> _find(qint64 company, qint64 itemId, const QString &serial);

    RecordStore &_records;
};

// GET items/serials: the serial numbers by part of their number ("serial")
// and by status ("status"), at most "per_page" of them (100 unless asked).
class SerialRoutes {
public:
    explicit SerialRoutes(SerialNumbers &serials) : _serials(serials) {}

    void addRoutes(Router &router);

private:
    SerialNumbers &_serials;
};
