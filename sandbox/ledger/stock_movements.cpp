/*
 * Keeps stock as a journal of signed quantities per item and warehouse, from which the quantity on
 * hand is a sum. Writing a movement, or mirroring those of a document, is followed by _setOnHand,
 * which adds up the journal again and copies the result onto the item's record. The quantity
 * queries go to the journal and not to that copy. Quantities are stored as whole millionths, so
 * the sums in SQL are exact.
 */
#include "ledger/stock_movements.h"

#include "common/decimal_json.h"
#include "http/json.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QVariant>

namespace {

constexpr int microDigits = 6;

// "-12.500000" read without its point is exactly the millionths.
qint64 toMicro(Decimal qty)
{
    // Six digits follow the point, which makes it the seventh character from the end: 0.25 is
    // written "0.250000", becomes "0250000" and reads as 250000.
    std::string digits = qty.fixed(microDigits);
    digits.erase(digits.size() - microDigits - 1, 1);
    return std::stoll(digits);
}

Decimal fromMicro(qint64 micro)
{
    return Decimal::parse(std::to_string(micro)).value_or(Decimal()) / Decimal(1'000'000);
}

// Stored as text to keep the cost's decimals exact. A movement without a cost gets NULL, which
// stays distinct from a cost of 0.
QVariant costOf(const std::optional<Decimal> &cost)
{
    return cost ? QVariant(QString::fromStdString(cost->plain())) : QVariant();
}

} // namespace

void StockMovements::record(qint64 company, const StockMovement &movement)
{
    const qint64 micro = toMicro(movement.qty);
    // The test is on the millionths, so a quantity that comes to 0 at six decimals leaves no row
    // either.
    if (micro == 0)
        return;
    _database.exec(QStringLiteral("INSERT INTO stock_movements (company_id, item_id, warehouse_id, date, qty_micro,"
                                  " document_type, document_id, line, unit_cost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {company, movement.itemId, movement.warehouseId, movement.date, micro, movement.documentType,
                    movement.documentId, movement.line, costOf(movement.unitCost)});
    // Has to follow the insert, since it sums the rows that are stored by then.
    _setOnHand(company, movement.itemId);
}

// Undoes a document's movements by adding their opposites: -3000000 for three units sold is
// answered by +3000000 in the same warehouse, with the same line and unit cost. Rows already
// marked as reversals are not picked up.
void StockMovements::mirror(qint64 company, const QString &type, qint64 id, const QString &date)
{
    const QList<QSqlRecord> moved = _database.all(
        QStringLiteral("SELECT item_id, warehouse_id, qty_micro, line, unit_cost FROM stock_movements"
                       " WHERE company_id = ? AND document_type = ? AND document_id = ? AND reversal = 0 ORDER BY id"),
        {company, type, id});
    for (const QSqlRecord &row : moved) {
        const qint64 item = row.value(0).toLongLong();
        _database.exec(QStringLiteral("INSERT INTO stock_movements (company_id, item_id, warehouse_id, date, qty_micro,"
                                      " document_type, document_id, line, unit_cost, reversal)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                       {company, item, row.value(1), date, -row.value(2).toLongLong(), type, id, row.value(3), row.value(4)});
        _setOnHand(company, item);
    }
}

// Recomputes the figure instead of adding to it, so an earlier difference does not carry on. It
// covers the item's warehouses together.
void StockMovements::_setOnHand(qint64 company, qint64 itemId)
{
    std::optional<Json> item = _records.find(company, QStringLiteral("items"), itemId);
    if (!item)
        return;  // an item deleted since keeps its movements, but has no record to show them on
    (*item)["qty_on_hand"] = bookQuantity(company, itemId).toDouble();
    _records.replace(company, QStringLiteral("items"), std::move(*item));
}

// The sum of movements in and out, 0 when there are none; nothing here keeps it from being
// negative.
Decimal StockMovements::bookQuantity(qint64 company, qint64 itemId, qint64 warehouseId)
{
    return fromMicro(_database
                         .scalar(QStringLiteral("SELECT COALESCE(SUM(qty_micro), 0) FROM stock_movements"
                                                " WHERE company_id = ? AND item_id = ? AND warehouse_id = ?"),
                                 {company, itemId, warehouseId})
                         .toLongLong());
}

Decimal StockMovements::bookQuantity(qint64 company, qint64 itemId)
{
    return fromMicro(_database
                         .scalar(QStringLiteral("SELECT COALESCE(SUM(qty_micro), 0) FROM stock_movements"
                                                " WHERE company_id = ? AND item_id = ?"),
                                 {company, itemId})
                         .toLongLong());
}

// Items that never moved in the warehouse are absent, while one whose movements cancel out is
// present with 0.
QHash<qint64, Decimal> StockMovements::held(qint64 company, qint64 warehouseId)
{
    QHash<qint64, Decimal> quantities;
    for (const QSqlRecord &row :
         _database.all(QStringLiteral("SELECT item_id, SUM(qty_micro) FROM stock_movements"
                                      " WHERE company_id = ? AND warehouse_id = ? GROUP BY item_id"),
                       {company, warehouseId}))
        quantities.insert(row.value(0).toLongLong(), fromMicro(row.value(1).toLongLong()));
    return quantities;
}

// The warehouse with the lowest id, or 0 when the company has none, which callers need to allow
// for.
qint64 StockMovements::defaultWarehouse(qint64 company)
{
    return _database
        .scalar(QStringLiteral("SELECT COALESCE(MIN(id), 0) FROM records WHERE company_id = ? AND tbl = ?"),
                {company, QStringLiteral("warehouses")})
        .toLongLong();
}

// A named id is returned as it is, without checking that such a warehouse exists.
qint64 StockMovements::warehouseOf(qint64 company, std::optional<qint64> named)
{
    return named ? *named : defaultWarehouse(company);
}
