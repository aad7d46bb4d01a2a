/*
 * Keeps what was typed for each contact and item, keyed by the text of the row's id, and turns it
 * into the lines of a request. An entry is created the first time its row is looked up, whether to
 * show the row or to build lines. Amounts and quantities stay as typed text and are read as
 * numbers only when lines are built, where rows without a figure above 0 drop out.
 */
#include "opening_entries.h"

#include "core/format.h"
#include "screens/resources/form_values.h"
#include "records/resource_spec.h"
#include "typed_figures.h"

namespace {

std::optional<double> positive(const QString &text)
{
    const std::optional<double> number = typedNumber(text);
    return number && *number > 0 ? number : std::nullopt;
}

} // namespace

QString OpeningEntries::defaultSide(const Json &contact)
{
    const Json &customer = json::member(contact, "is_customer");
    // JSON false and JSON 0 are different values, so the flag is tested in both forms.
    return customer == false || customer == 0 ? QStringLiteral("payable") : QStringLiteral("receivable");
}

ContactEntry &OpeningEntries::contact(const Json &contact)
{
    return _contacts[idOf(contact)];
}

StockEntry &OpeningEntries::item(const Json &item)
{
    const QString id = idOf(item);
    // The cost is filled in only when the entry is created, so one the person cleared stays
    // cleared on later lookups.
    if (!_items.contains(id)) {
        const Json &price = json::member(item, "purchase_price");
        _items[id].cost = price.is_null() ? QString() : qty(price);
    }
    return _items[id];
}

QString OpeningEntries::sideOf(const Json &contact)
{
    const QString chosen = this->contact(contact).side;
    return chosen.isEmpty() ? defaultSide(contact) : chosen;
}

QString OpeningEntries::setSerials(const Json &item, const QString &text)
{
    StockEntry &entry = this->item(item);
    entry.serials = text;
    if (const qsizetype count = serialNumbersIn(text).size(); count > 0)
        entry.qty = QString::number(count);
    return entry.qty;
}

Json OpeningEntries::contactLines(const QList<Json> &contacts)
{
    Json lines = Json::array();
    for (const Json &row : contacts) {
        const std::optional<double> amount = positive(contact(row).amount);
        if (!amount)
            continue;
        lines.push_back({{"contact_id", json::member(row, "id")},
                         {"amount", bodyNumber(*amount)},
                         {"side", sideOf(row).toStdString()}});
    }
    return lines;
}

Json OpeningEntries::stockLines(const QList<Json> &items)
{
    Json lines = Json::array();
    for (const Json &row : items) {
        // The reference points into the hash, so no other entry may be created while it is in use.
        const StockEntry &entry = item(row);
        const std::optional<double> quantity = positive(entry.qty);
        if (!quantity)
            continue;
        Json line = {{"item_id", json::member(row, "id")}, {"qty", bodyNumber(*quantity)}};
        // Without a readable cost the key is left out, while an item that tracks serials gets a
        // "serials" array even when it is empty.
        if (const std::optional<double> cost = typedNumber(entry.cost))
            line["unit_cost"] = bodyNumber(*cost);
        if (isTrue(json::member(row, "track_serials"))) {
            Json serials = Json::array();
            for (const QString &number : serialNumbersIn(entry.serials))
                serials.push_back(number.toStdString());
            line["serials"] = std::move(serials);
        }
        if (isTrue(json::member(row, "track_batches"))) {
            if (const QString batch = entry.batchNo.trimmed(); !batch.isEmpty())
                line["batch_no"] = batch.toStdString();
            if (!entry.expiry.isEmpty())
                line["expiry_date"] = entry.expiry.toStdString();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
