#include "ledger/serial_numbers.h"

#include "ledger/amounts.h"
#include "ledger/books.h"
#include "http/fields.h"
#include "storage/record_store.h"

#include <QSet>

namespace {

const QString serialsTable = QStringLiteral("serials");
const QString inStockStatus = QStringLiteral("in_stock");
const QString soldStatus = QStringLiteral("sold");

} // namespace

void SerialNumbers::receive(qint64 company, qint64 itemId, const QString &serial, const Json &invoiceId)
{
    Json row = _find(company, itemId, serial).value_or(Json{{"serial", serial}, {"item_id", itemId}});
    row["status"] = inStockStatus;
    row["in_invoice_id"] = invoiceId;
    row.erase("out_invoice_id");
    if (row.contains("id"))
        _records.replace(company, serialsTable, std::move(row));
    else
        _records.insert(company, serialsTable, std::move(row));
}

void SerialNumbers::receiveLines(qint64 company, const Json &invoice)
{
    for (const Json &line : invoice.value("lines", Json::array())) {
        const std::optional<Json> item = _trackedItem(company, line);
        if (!item)
            continue;
        for (const Json &serial : line.value("serials", Json::array()))
            if (const QString number = textOf(serial).trimmed(); !number.isEmpty())
                receive(company, item->at("id").get<qint64>(), number, invoice.at("id"));
    }
}

void SerialNumbers::checkSale(qint64 company, const Json &lines, Fields &fields)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Json &line = lines[index];
        const std::optional<Json> item = _trackedItem(company, line);
        if (!item)
            continue;
        // Numbers count base units: a box of two needs two.
        const Decimal units = decimalOf(line.value("qty", Json())) * Books::unitFactor(*item, line);
        const Json serials = line.value("serials", Json::array());
        if (units <= Decimal() || !serials.is_array())
            continue;  // the invoice writer names what a quantity and a list are
        const QString key = QStringLiteral("lines.%1.serials").arg(index);
        if (serials.empty()) {
            fields.fail(key, {Msg::SerialsRequired});
            continue;
        }
        if (Decimal(int(serials.size())) != units)
            fields.fail(key, {Msg::SerialsCount, {QString::number(serials.size()), QString::fromStdString(units.plain())}});
        QSet<QString> seen;
        for (const Json &serial : serials) {
            const QString number = textOf(serial).trimmed();
            if (seen.contains(number)) {
                fields.fail(key, {Msg::SerialRepeated, {number}});
                continue;
            }
            seen.insert(number);
            const std::optional<Json> known = _find(company, item->at("id").get<qint64>(), number);
            if (known && known->value("status", Json()) == soldStatus.toStdString())
                fields.fail(key, {Msg::SerialSold, {number}});
            else if (!known || known->value("status", Json()) != inStockStatus.toStdString())
                fields.fail(key, {Msg::SerialUnknown, {number}});
        }
    }
}

void SerialNumbers::markSold(qint64 company, const Json &invoice)
{
    for (const Json &line : invoice.value("lines", Json::array())) {
        const std::optional<Json> item = _trackedItem(company, line);
        if (!item)
            continue;
        for (const Json &serial : line.value("serials", Json::array())) {
            std::optional<Json> row = _find(company, item->at("id").get<qint64>(), textOf(serial).trimmed());
            if (!row)
                continue;
            (*row)["status"] = soldStatus;
            (*row)["out_invoice_id"] = invoice.at("id");
            _records.replace(company, serialsTable, std::move(*row));
        }
    }
}

qint64 SerialNumbers::inStock(qint64 company, qint64 itemId)
{
    ListQuery query;
    query.equals = {{QStringLiteral("item_id"), QString::number(itemId)}, {QStringLiteral("status"), inStockStatus}};
    query.limit = 0;
    return _records.list(company, serialsTable, query).total;
}

std::optional<Json> SerialNumbers::_trackedItem(qint64 company, const Json &line)
{
    if (!line.is_object())
        return std::nullopt;
    const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
    std::optional<Json> item = itemId ? _records.find(company, QStringLiteral("items"), *itemId) : std::nullopt;
    if (!item || !isTrue(item->value("track_serials", Json())))
        return std::nullopt;
    return item;
}

std::optional<Json> SerialNumbers::_find(qint64 company, qint64 itemId, const QString &serial)
{
    ListQuery query;
    query.equals = {{QStringLiteral("item_id"), QString::number(itemId)}, {QStringLiteral("serial"), serial}};
    query.limit = 1;
    const ListPage found = _records.list(company, serialsTable, query);
    return found.rows.isEmpty() ? std::nullopt : std::optional<Json>(found.rows.first());
}
