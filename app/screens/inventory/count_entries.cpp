/*
 * Keeps the typed texts of a stock count in hashes keyed by item id, apart from the sheet lines
 * that load() replaces. Setters for batches and serial numbers store their text first and then
 * derive the item's counted text from it, so a widget can show the returned value at once. Texts
 * become numbers when batches are summed and when countLines() builds the lines to send.
 */
#include "count_entries.h"

#include "core/format.h"
#include "screens/resources/form_values.h"
#include "records/resource_spec.h"
#include "typed_figures.h"

namespace {

QString batchKey(const QString &itemId, const QString &batchNo)
{
    // The separator keeps pairs apart: without it item "1" with batch "23" and item "12" with
    // batch "3" would share the key "123".
    return itemId + u'\n' + batchNo;
}

const Json &bookBatches(const Json &line)
{
    // Static, because a reference to it is returned and must outlive the call.
    static const Json none = Json::array();
    const Json &batches = json::member(line, "batches");
    return batches.is_array() ? batches : none;
}

} // namespace

QString CountEntries::idOf(const Json &line)
{
    return json::text(json::member(line, "item_id"));
}

bool CountEntries::tracksBatches(const Json &line)
{
    return isTrue(json::member(line, "track_batches"));
}

bool CountEntries::tracksSerials(const Json &line)
{
    return isTrue(json::member(line, "track_serials"));
}

void CountEntries::load(const Json &sheet)
{
    _lines.clear();
    if (!sheet.is_array())
        return;
    for (const Json &line : sheet) {
        if (!line.is_object())
            continue;
        _lines << line;
        const QString id = idOf(line);
        // Loading again keeps what was entered, even a text that was cleared, since the key is
        // still there.
        if (!_counted.contains(id))
            _counted[id] = qty(json::member(line, "system_qty"));
    }
}

const Json *CountEntries::_line(const QString &itemId) const
{
    // The pointer returned leads into _lines and holds until the next load().
    for (const Json &line : _lines)
        if (idOf(line) == itemId)
            return &line;
    return nullptr;
}

QString CountEntries::batchCounted(const QString &itemId, const QString &batchNo) const
{
    return _batchCounted.value(batchKey(itemId, batchNo));
}

QString CountEntries::setBatchCounted(const QString &itemId, const QString &batchNo, const QString &text)
{
    _batchCounted[batchKey(itemId, batchNo)] = text;
    const Json *line = _line(itemId);
    // For an item that is not on the sheet the text is kept, but there is nothing to sum.
    return line ? _sumBatches(*line) : counted(itemId);
}

QString CountEntries::setNewBatchQty(const QString &itemId, const QString &text)
{
    _newBatchQty[itemId] = text;
    const Json *line = _line(itemId);
    return line ? _sumBatches(*line) : counted(itemId);
}

QString CountEntries::setSerials(const QString &itemId, const QString &text)
{
    _serials[itemId] = text;
    _counted[itemId] = QString::number(serialNumbersIn(text).size());
    return _counted[itemId];
}

bool CountEntries::_batchesUsed(const Json &line) const
{
    // A typed "0" makes the batches used; blanks do not.
    const QString id = idOf(line);
    for (const Json &batch : bookBatches(line))
        if (!batchCounted(id, json::text(json::member(batch, "batch_no"))).trimmed().isEmpty())
            return true;
    return !newBatchQty(id).trimmed().isEmpty();
}

Json CountEntries::_batchLines(const Json &line) const
{
    const QString id = idOf(line);
    Json batches = Json::array();
    for (const Json &batch : bookBatches(line)) {
        const QString number = json::text(json::member(batch, "batch_no"));
        // Book batches left blank are listed too, as 0. With A at "3", B blank and 2 found in a
        // new batch, the list holds 3, 0 and 2, and the item's sum is 5.
        batches.push_back({{"batch_no", number.toStdString()},
                           {"counted_qty", bodyNumber(typedNumber(batchCounted(id, number)).value_or(0))}});
    }
    const double found = typedNumber(newBatchQty(id)).value_or(0);
    // The new batch is listed only with a quantity above zero, whatever number was typed for it.
    if (found > 0)
        batches.push_back({{"batch_no", newBatchNo(id).trimmed().toStdString()}, {"counted_qty", bodyNumber(found)}});
    return batches;
}

QString CountEntries::_sumBatches(const Json &line)
{
    const QString id = idOf(line);
    // With no batch text left, the counted text stays as it last was and does not fall to 0.
    if (!_batchesUsed(line))
        return counted(id);
    double sum = 0;
    for (const Json &batch : _batchLines(line))
        sum += toNum(batch["counted_qty"]);
    _counted[id] = qty(Json(sum));
    return _counted[id];
}

Json CountEntries::countLines() const
{
    Json lines = Json::array();
    for (const Json &line : _lines) {
        const QString id = idOf(line);
        const QString text = counted(id).trimmed();
        // A blank count leaves the item out of the result, whereas "0" is sent as a count of zero.
        if (text.isEmpty())
            continue;
        // The id is copied as JSON, so it keeps the type it has on the sheet.
        Json entry = {{"item_id", json::member(line, "item_id")}, {"counted_qty", bodyNumber(typedNumber(text).value_or(0))}};
        if (tracksSerials(line)) {
            Json serials = Json::array();
            for (const QString &number : serialNumbersIn(this->serials(id)))
                serials.push_back(number.toStdString());
            entry["serials"] = std::move(serials);
        }
        // When no batch was counted the item goes with its total alone, not with a list of zeros.
        if (tracksBatches(line) && _batchesUsed(line))
            entry["batches"] = _batchLines(line);
        lines.push_back(std::move(entry));
    }
    return lines;
}
