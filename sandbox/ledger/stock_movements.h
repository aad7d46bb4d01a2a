#pragma once

#include "common/decimal.h"

#include <QHash>
#include <QString>

#include <optional>

class Database;
class RecordStore;

// One change of an item's stock in one warehouse, in the item's base unit:
// positive into the warehouse, negative out of it.
struct StockMovement {
    qint64 itemId = 0;
    qint64 warehouseId = 0;
    QString date;  // yyyy-MM-dd
    Decimal qty;
    QString documentType;  // the table of the document that moves it
    qint64 documentId = 0;
    qint64 line = 0;                     // the document's line it comes from
    std::optional<Decimal> unitCost = {};  // a receipt's, in the base currency
};

// The one writer and reader of stock. Quantities are the sums of movements;
// the on-hand figure the item record carries for the client is set from that
// sum each time one of the item's movements is written, and by nothing else.
class StockMovements {
public:
    StockMovements(Database &database, RecordStore &records) : _database(database), _records(records) {}

    // Writes a movement and sets its item's on-hand figure. Run it inside the
    // document's transaction. Movements of nothing are left out.
    void record(qint64 company, const StockMovement &movement);
    // The mirror of every movement the document wrote (same warehouses,
    // quantities turned round), dated `date`, for a void.
    void mirror(qint64 company, const QString &type, qint64 id, const QString &date);

    // What the books hold of an item in one warehouse, and in all of them.
    Decimal bookQuantity(qint64 company, qint64 itemId, qint64 warehouseId);
    Decimal bookQuantity(qint64 company, qint64 itemId);
    // What the books hold in one warehouse, by item; items it never held are missing.
    QHash<qint64, Decimal> held(qint64 company, qint64 warehouseId);

    // Where a document that names no warehouse moves its goods: the
    // company's first warehouse by id (the one every company starts with),
    // 0 for a company without any.
    qint64 defaultWarehouse(qint64 company);
    qint64 warehouseOf(qint64 company, std::optional<qint64> named);

private:
    // The figure the client reads, from the sum of the item's movements.
    void _setOnHand(qint64 company, qint64 itemId);

    Database &_database;
    RecordStore &_records;
};
