#pragma once

#include "http/json.h"

#include <QString>

#include <optional>

class Fields;
class RecordStore;

// The serial numbers of items that track them, one row each: which item it
// belongs to, whether it is in stock or sold, and the documents it came in and
// went out on. Posted purchase bills bring numbers into stock; the counter
// sells only numbers that are in stock.
class SerialNumbers {
public:
    explicit SerialNumbers(RecordStore &records) : _records(records) {}

    // Takes the item's `serial` into stock; `invoiceId` is the document it came
    // in on, null for stock that was there before any document.
    void receive(qint64 company, qint64 itemId, const QString &serial, const Json &invoiceId);
    // Takes the serial numbers on a posted purchase document into stock.
    void receiveLines(qint64 company, const Json &invoice);
    // Each line of an item that tracks serial numbers must name one number in
    // stock for every base unit it sells, none twice. Problems go to `fields`
    // under "lines.N.serials"; lines the invoice writer will refuse anyway
    // (unknown items, quantities that are no numbers) are left to it.
    void checkSale(qint64 company, const Json &lines, Fields &fields);
    // Marks the serial numbers of a written sale as sold by it.
    void markSold(qint64 company, const Json &invoice);
    qint64 inStock(qint64 company, qint64 itemId);

private:
    // The stored item of a line when it tracks serial numbers.
    std::optional<Json> _trackedItem(qint64 company, const Json &line);
    std::optional<Json> _find(qint64 company, qint64 itemId, const QString &serial);

    RecordStore &_records;
};
