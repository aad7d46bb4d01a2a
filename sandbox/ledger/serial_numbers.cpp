/*
 * Follows single units of tracked items through purchase, sale and return, with one stored row per
 * item and number. checkReceipt and checkSale examine the lines and report problems without
 * changing a row; receiveLines, markSold and returnLines take the written invoice, whose id they
 * need, and move its units. Those three share _numbersOf to read the numbers and _record to set
 * the status and extend the history. The checks have to come first, because receiving and selling
 * do not test a unit's current status themselves. The look-up route reads the rows back together
 * with their items and documents.
 */
#include "ledger/serial_numbers.h"

#include "ledger/amounts.h"
#include "ledger/books.h"
#include "storage/record_store.h"
#include "http/router.h"

#include <QSet>

namespace {

const QString serialsTable = QStringLiteral("serials");
const QString inStockStatus = QStringLiteral("in_stock");
const QString soldStatus = QStringLiteral("sold");
// The status of a unit sent back to its supplier. A customer's return uses the same word for its
// history event, yet leaves the unit in_stock.
const QString returnedStatus = QStringLiteral("returned");
constexpr qsizetype lookUpPage = 100;
constexpr qsizetype lookUpMaxPage = 200;

Json named(const Json &record)
{
    return {{"id", record.at("id")}, {"name", record.value("name", Json(""))}};
}

} // namespace

// A known number keeps its row and history and gets a new document in, so a unit that was sold or
// sent back can be bought again. An unknown number starts a row without an id, which _record then
// inserts. The number is stored as given, so callers trim it first.
void SerialNumbers::receive(qint64 company, qint64 itemId, const QString &serial, const Json &invoiceId)
{
    Json row = _find(company, itemId, serial).value_or(Json{{"serial", serial}, {"item_id", itemId}});
    row["in_invoice_id"] = invoiceId;
    // A unit in stock has no current document out; the earlier sale can still be read from the
    // history.
    row.erase("out_invoice_id");
    _record(company, std::move(row), inStockStatus, QStringLiteral("received"), invoiceId);
}

void SerialNumbers::checkReceipt(qint64 company, const Json &lines, Fields &fields)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::optional<Json> item = _trackedItem(company, lines[index]);
        const Json serials = lines[index].value("serials", Json::array());
        if (!item || !serials.is_array())
            continue;
        // The index counts from 0, so problems on the first line go under "lines.0.serials".
        const QString key = QStringLiteral("lines.%1.serials").arg(index);
        QSet<QString> seen;
        for (const Json &serial : serials) {
            const QString number = textOf(serial).trimmed();
            if (number.isEmpty())
                continue;
            if (seen.contains(number))
                fields.fail(key, {Msg::SerialRepeated, {number}});
            seen.insert(number);
            // Two units cannot carry one number: the one on the shelf and
            // the one on the bill would be told apart by nothing.
            const std::optional<Json> known = _find(company, item->at("id").get<qint64>(), number);
            // A number that is sold or back at its supplier passes, since receive can reuse its
            // row.
            if (known && known->value("status", Json()) == inStockStatus.toStdString())
                fields.fail(key, {Msg::SerialInStock, {number}});
        }
    }
}

void SerialNumbers::receiveLines(qint64 company, const Json &invoice)
{
    for (const auto &[itemId, number] : _numbersOf(company, invoice))
        receive(company, itemId, number, invoice.at("id"));
}

void SerialNumbers::returnLines(qint64 company, const Json &invoice)
{
    // A customer gives back what was sold; a supplier takes back what is on
    // the shelf. Numbers in any other state stay as they are: the return's
    // quantities are bounded by its original already.
    const bool fromCustomer = invoice.value("kind", Json()) == "sales_return";
    for (const auto &[itemId, number] : _numbersOf(company, invoice)) {
        std::optional<Json> row = _find(company, itemId, number);
        // The status test also makes a second run over the same return harmless: the first run
        // moved the unit out of the state that is asked for here, so it is skipped.
        if (!row || row->value("status", Json()) != (fromCustomer ? soldStatus : inStockStatus).toStdString())
            continue;
        if (fromCustomer) {
            row->erase("out_invoice_id");
            _record(company, std::move(*row), inStockStatus, QStringLiteral("returned"), invoice.at("id"));
        } else {
            (*row)["out_invoice_id"] = invoice.at("id");
            _record(company, std::move(*row), returnedStatus, QStringLiteral("returned_to_supplier"), invoice.at("id"));
        }
    }
}

// The status is filtered by the store and the number in the loop, so the limit counts matches, not
// rows read. An empty search matches every number, and an empty status leaves that filter out.
QList<Json> SerialNumbers::lookUp(qint64 company, const QString &search, const QString &status, qsizetype limit)
{
    ListQuery query;
    if (!status.isEmpty())
        query.equals = {{QStringLiteral("status"), status}};
    query.newestFirst = true;
    QList<Json> found;
    // The table holds one row per tracked unit ever received: small enough
    // to match the number here rather than through the search index.
    for (const Json &row : _records.list(company, serialsTable, query).rows) {
        // Tested before the item and documents are fetched, so those reads are spent on at most
        // limit rows.
        if (found.size() >= limit)
            break;
        const QString number = textOf(row.value("serial", Json()));
        if (!number.contains(search, Qt::CaseInsensitive))
            continue;
        const std::optional<qint64> itemId = toId(row.value("item_id", Json()));
        // An item that is no longer stored shows as null; the serial itself stays in the list.
        const std::optional<Json> item = itemId ? _records.find(company, QStringLiteral("items"), *itemId) : std::nullopt;
        Json history = Json::array();
        for (const Json &event : row.value("history", Json::array()))
            history.push_back({{"event", event.value("event", Json())},
                               {"date", event.value("date", Json())},
                               {"invoice", _document(company, event.value("invoice_id", Json()))}});
        found.append(Json{{"id", row.at("id")},
                          {"serial", number},
                          {"status", row.value("status", Json())},
                          {"item_id", row.value("item_id", Json())},
                          {"item", item ? named(*item) : Json()},
                          {"in_invoice", _document(company, row.value("in_invoice_id", Json()))},
                          {"out_invoice", _document(company, row.value("out_invoice_id", Json()))},
                          {"history", std::move(history)}});
    }
    return found;
}

void SerialNumbers::checkSale(qint64 company, const Json &lines, Fields &fields, Fields::Need need)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Json &line = lines[index];
        const std::optional<Json> item = _trackedItem(company, line);
        if (!item)
            continue;
        // Numbers count base units: a box of two needs two.
        const Decimal units = decimalOf(line.value("qty", Json())) * Books::unitFactor(*item, line);
        // A missing list counts as an empty one, so whether leaving the numbers out is a problem
        // depends on need alone.
        const Json serials = line.value("serials", Json::array());
        if (units <= Decimal() || !serials.is_array())
            continue;  // the invoice writer names what a quantity and a list are
        const QString key = QStringLiteral("lines.%1.serials").arg(index);
        if (serials.empty()) {
            if (need == Fields::Required)
                fields.fail(key, {Msg::SerialsRequired});
            continue;
        }
        // Three boxes of two make 6 base units and need 6 numbers. The comparison is in decimals,
        // so 1.5 units match no list, whatever its length.
        if (Decimal(int(serials.size())) != units)
            fields.fail(key, {Msg::SerialsCount, {QString::number(serials.size()), QString::fromStdString(units.plain())}});
        QSet<QString> seen;
        for (const Json &serial : serials) {
            const QString number = textOf(serial).trimmed();
            // Skipping the rest keeps a repeated number from being reported a second time for its
            // status.
            if (seen.contains(number)) {
                fields.fail(key, {Msg::SerialRepeated, {number}});
                continue;
            }
            seen.insert(number);
            const std::optional<Json> known = _find(company, item->at("id").get<qint64>(), number);
            // A sold number gets its own message. The unknown one covers both a number without a
            // row and one that went back to its supplier.
            if (known && known->value("status", Json()) == soldStatus.toStdString())
                fields.fail(key, {Msg::SerialSold, {number}});
            else if (!known || known->value("status", Json()) != inStockStatus.toStdString())
                fields.fail(key, {Msg::SerialUnknown, {number}});
        }
    }
}

// Sets the status without looking at the current one, so checkSale must have passed for these
// lines. A number without a row is skipped instead of created, because units enter stock through
// receive.
void SerialNumbers::markSold(qint64 company, const Json &invoice)
{
    for (const auto &[itemId, number] : _numbersOf(company, invoice)) {
        std::optional<Json> row = _find(company, itemId, number);
        if (!row)
            continue;
        (*row)["out_invoice_id"] = invoice.at("id");
        _record(company, std::move(*row), soldStatus, QStringLiteral("sold"), invoice.at("id"));
    }
}

// The answer is the total the store reports for the query, not the number of rows it hands back.
qint64 SerialNumbers::inStock(qint64 company, qint64 itemId)
{
    ListQuery query;
    query.equals = {{QStringLiteral("item_id"), QString::number(itemId)}, {QStringLiteral("status"), inStockStatus}};
    query.limit = 0;
    return _records.list(company, serialsTable, query).total;
}

// Trims numbers just as the checks do, so the text that was checked is the text looked up later.
// Blank entries are dropped, and lines whose item is gone or not tracked add nothing.
QList<std::pair<qint64, QString>> SerialNumbers::_numbersOf(qint64 company, const Json &invoice)
{
    QList<std::pair<qint64, QString>> numbers;
    for (const Json &line : invoice.value("lines", Json::array())) {
        const std::optional<Json> item = _trackedItem(company, line);
        if (!item)
            continue;
        for (const Json &serial : line.value("serials", Json::array()))
            if (const QString number = textOf(serial).trimmed(); !number.isEmpty())
                numbers.append({item->at("id").get<qint64>(), number});
    }
    return numbers;
}

// Callers set the documents in and out on the row before passing it; what changes here is the
// status and the history, which gains one event at its end.
void SerialNumbers::_record(qint64 company, Json row, const QString &status, const QString &event, const Json &invoiceId)
{
    row["status"] = status;
    Json history = row.value("history", Json::array());
    // The event keeps its own copy of the invoice's date, so the invoice must be stored before
    // this runs. With a null id, as for stock without a document, or an invoice that is not found,
    // the date is null.
    const std::optional<Json> document =
        toId(invoiceId) ? _records.find(company, QStringLiteral("invoices"), *toId(invoiceId)) : std::nullopt;
    history.push_back({{"event", event}, {"invoice_id", invoiceId}, {"date", document ? document->value("date", Json()) : Json()}});
    row["history"] = std::move(history);
    // A row that came from _find has its id and is replaced; one that receive has just built has
    // none and is inserted.
    if (row.contains("id"))
        _records.replace(company, serialsTable, std::move(row));
    else
        _records.insert(company, serialsTable, std::move(row));
}

// Cuts an invoice down to what the look-up shows. The contact is reduced to its name, and the key
// is left out when the invoice holds no contact object.
Json SerialNumbers::_document(qint64 company, const Json &invoiceId)
{
    const std::optional<qint64> id = toId(invoiceId);
    const std::optional<Json> invoice = id ? _records.find(company, QStringLiteral("invoices"), *id) : std::nullopt;
    if (!invoice)
        return nullptr;
    Json document = {{"id", invoice->at("id")},
                     {"kind", invoice->value("kind", Json())},
                     {"number", invoice->value("number", Json())},
                     {"date", invoice->value("date", Json())}};
    const Json contact = invoice->value("contact", Json());
    if (contact.is_object())
        document["contact"] = {{"name", contact.value("name", Json(""))}};
    return document;
}

void SerialRoutes::addRoutes(Router &router)
{
    // The handler keeps a pointer to this object, which therefore has to live as long as the
    // router can call it.
    router.api("GET", QStringLiteral("items/serials"), Access::Member, [this](Call &call) {
        call.requireRead(QStringLiteral("inventory"));
        bool ok = false;
        const qsizetype asked = call.request.param(QStringLiteral("per_page")).toLongLong(&ok);
        // Asking for 50 gives 50 and 500 is cut to 200, while a missing value, 0, a negative
        // number or text falls back to 100.
        const qsizetype limit = ok && asked > 0 ? std::min(asked, lookUpMaxPage) : lookUpPage;
        const QList<Json> found = _serials.lookUp(call.company(), call.request.param(QStringLiteral("serial")).trimmed(),
                                                  call.request.param(QStringLiteral("status")), limit);
        Json data = Json::array();
        for (const Json &serial : found)
            data.push_back(serial);
        return Response::json({{"data", std::move(data)}});
    });
}

// Gives nothing for a line that is no object, has no usable item id, names an item that is not
// stored, or whose item does not track serials. The flag is read from the stored item at the time
// of the call, not from the line.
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

// Numbers are told apart per item: the same serial under two items means two rows, so both values
// belong in the query.
std::optional<Json> SerialNumbers::_find(qint64 company, qint64 itemId, const QString &serial)
{
    ListQuery query;
    query.equals = {{QStringLiteral("item_id"), QString::number(itemId)}, {QStringLiteral("serial"), serial}};
    query.limit = 1;
    const ListPage found = _records.list(company, serialsTable, query);
    return found.rows.isEmpty() ? std::nullopt : std::optional<Json>(found.rows.first());
}
