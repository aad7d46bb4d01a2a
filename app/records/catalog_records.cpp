/*
 * Converts item and contact records between their JSON form and the texts a form edits, and
 * prepares the lists a form chooses from. typedItem() and typedContact() read a record into typed
 * values; itemBody() and contactBody() check those values and write the body to send. The body
 * builders also take the stored record, if there is one, to carry over its id and its names in
 * other languages. No state is kept between calls, so callers must hold on to the stored record
 * themselves.
 */
#include "catalog_records.h"

#include "common/decimal.h"
#include "core/app_state.h"
#include "core/format.h"
#include "resource_spec.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString textOf(const Json &record, const char *key)
{
    return json::text(json::member(record, key));
}

// A stored figure as a form shows it; a missing one leaves the box empty
// rather than showing a 0 nobody typed.
QString figureOf(const Json &record, const char *key)
{
    const Json &value = json::member(record, key);
    return value.is_null() ? QString() : qty(value);
}

// A typed figure, or nothing when the text is not a plain decimal number.
std::optional<double> typedNumber(const QString &text)
{
    // The parse serves only as a test of the text; its result is dropped and toNum() supplies the
    // figure.
    if (!Decimal::parse(text.trimmed().toStdString()))
        return std::nullopt;
    return toNum(Json(text));
}

// A number as the body carries it: whole numbers without a fraction.
Json bodyFigure(double value)
{
    // The limit lies just under 2^53, so each whole double that passes is exact and fits a qint64.
    // Thus 3.0 is written as 3 and 2.5 stays 2.5, while larger values, infinity and NaN fail the
    // first test and remain doubles.
    if (std::abs(value) < 9e15 && value == std::floor(value))
        return Json(static_cast<qint64>(value));
    return Json(value);
}

// The stored per-language name with the typed language's entry replaced;
// a plain text name is not a map of languages and is not kept.
Json namesWith(const Json &stored, const QString &lang, const QString &name)
{
    // With {"en": "Box", "fr": "Boite"} stored and "Case" typed in "en", the result is {"en":
    // "Case", "fr": "Boite"}.
    Json names = stored.is_object() ? stored : Json::object();
    names[lang.toStdString()] = name;
    return names;
}

// Text of nothing but spaces counts as empty and becomes null.
Json textOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json() : Json(trimmed);
}

bool active(const Json &record)
{
    // Only an explicit false or 0 makes a record inactive; without the flag it counts as active.
    // Both tests are needed because JSON false and 0 do not compare equal.
    const Json &flag = json::member(record, "is_active");
    return flag != false && flag != 0;
}

QList<Json> byName(const AppState &state, QList<Json> records)
{
    // Records with equal names keep the order they came in.
    std::stable_sort(records.begin(), records.end(), [&state](const Json &a, const Json &b) {
        return state.t(json::member(a, "name")) < state.t(json::member(b, "name"));
    });
    return records;
}

} // namespace

TypedItem typedItem(const AppState &state, const Json &item)
{
    TypedItem typed{.kind = textOf(item, "kind"),
                    .name = state.t(json::member(item, "name")),
                    .sku = textOf(item, "sku"),
                    .barcode = textOf(item, "barcode"),
                    .salePrice = figureOf(item, "sale_price"),
                    .purchasePrice = figureOf(item, "purchase_price"),
                    .trackBatches = isTrue(json::member(item, "track_batches")),
                    .trackSerials = isTrue(json::member(item, "track_serials"))};
    // A record without a kind is handled as stock, so itemBody() later writes its units and
    // tracking flags.
    if (typed.kind.isEmpty())
        typed.kind = ItemKinds::stock;
    // Each unit keeps its stored name next to the shown one, because itemBody() needs the full map
    // to preserve the other languages.
    const Json &units = json::member(item, "units");
    if (units.is_array())
        for (const Json &unit : units)
            typed.units << TypedUnit{.id = json::member(unit, "id"),
                                     .storedName = json::member(unit, "name"),
                                     .name = state.t(json::member(unit, "name")),
                                     .factor = figureOf(unit, "factor"),
                                     .barcode = textOf(unit, "barcode"),
                                     .salePrice = figureOf(unit, "sale_price")};
    const Json &components = json::member(item, "components");
    if (components.is_array())
        for (const Json &component : components)
            typed.components << TypedComponent{.itemId = json::member(component, "component_id"),
                                               .qty = figureOf(component, "qty")};
    return typed;
}

ItemBody itemBody(const TypedItem &typed, const std::optional<Json> &stored, const QString &lang)
{
    // The name is checked before the components, so a bundle lacking both is refused with NoName.
    const QString name = typed.name.trimmed();
    if (name.isEmpty())
        return {.refusal = ItemRefusal::NoName};
    const QString &kind = typed.kind;

    // Rows without an item or without a quantity above zero are skipped, not refused: of two
    // chosen items with quantities "2" and "0", only the first is sent.
    Json components = Json::array();
    for (const TypedComponent &row : typed.components) {
        const std::optional<double> qty = typedNumber(row.qty);
        if (!row.itemId.is_null() && qty && *qty > 0)
            components.push_back(Json{{"component_id", row.itemId}, {"qty", bodyFigure(*qty)}});
    }
    // Tested after the filtering, so a bundle whose rows were all skipped is refused just like one
    // with no rows.
    if (kind == ItemKinds::bundle && components.empty())
        return {.refusal = ItemRefusal::NoComponents};

    // Other kinds still send the key, with an empty array.
    Json units = Json::array();
    if (kind == ItemKinds::stock)
        for (const TypedUnit &row : typed.units) {
            const std::optional<double> factor = typedNumber(row.factor);
            if (row.name.trimmed().isEmpty() || !factor || *factor <= 0)
                continue;
            Json unit = Json::object();
            // A unit without an id is a new one, and its entry goes out without the key.
            if (!row.id.is_null())
                unit["id"] = row.id;
            unit["name"] = namesWith(row.storedName, lang, row.name.trimmed());
            unit["factor"] = bodyFigure(*factor);
            if (!row.barcode.trimmed().isEmpty())
                unit["barcode"] = row.barcode.trimmed();
            // An empty price leaves the key out, so the unit does not get a figure nobody typed.
            if (!row.salePrice.trimmed().isEmpty())
                unit["sale_price"] = bodyFigure(toNum(Json(row.salePrice)));
            units.push_back(std::move(unit));
        }

    Json item = Json::object();
    if (stored)
        item["id"] = json::member(*stored, "id");
    item["name"] = namesWith(stored ? json::member(*stored, "name") : Json(), lang, name);
    // The kind is sent only when the item is created; an edit never carries it.
    if (!stored)
        item["kind"] = kind;
    // An emptied sku is left out of the body, whereas an emptied barcode is sent as null.
    if (!typed.sku.trimmed().isEmpty())
        item["sku"] = typed.sku.trimmed();
    item["barcode"] = textOrNull(typed.barcode);
    item["sale_price"] = bodyFigure(toNum(Json(typed.salePrice)));
    item["purchase_price"] = bodyFigure(toNum(Json(typed.purchasePrice)));
    item["units"] = std::move(units);
    if (kind == ItemKinds::stock) {
        item["track_batches"] = typed.trackBatches;
        item["track_serials"] = typed.trackSerials;
    }
    if (kind == ItemKinds::bundle)
        item["components"] = std::move(components);
    return {.item = std::move(item)};
}

Json newItemRow(const Json &body)
{
    Json row = body;
    // itemBody() writes no stock figure, so the row of a new item gets its zero here.
    row["qty_on_hand"] = 0;
    return row;
}

QList<Json> componentChoices(const AppState &state, const QList<Json> &items, const std::optional<Json> &bundle)
{
    // Items already in the bundle stay on offer even if they are now inactive or no longer stock;
    // otherwise the form could not show what the bundle holds. Ids are compared as text.
    QSet<QString> held;
    if (bundle)
        for (const Json &component : json::member(*bundle, "components"))
            held.insert(textOf(component, "component_id"));
    QList<Json> choices;
    for (const Json &item : items)
        if ((textOf(item, "kind") == ItemKinds::stock && active(item)) || held.contains(textOf(item, "id")))
            choices << item;
    return byName(state, std::move(choices));
}

TypedContact typedContact(const AppState &state, const Json &contact)
{
    return {.name = state.t(json::member(contact, "name")),
            .phone = textOf(contact, "phone"),
            .taxNumber = textOf(contact, "tax_number"),
            .email = textOf(contact, "email"),
            .address = textOf(contact, "address"),
            .city = textOf(contact, "city"),
            .creditLimit = figureOf(contact, "credit_limit"),
            .paymentTerms = textOf(contact, "payment_terms_days"),
            .customer = isTrue(json::member(contact, "is_customer")),
            .supplier = isTrue(json::member(contact, "is_supplier")),
            .priceListId = json::member(contact, "price_list_id")};
}

// Returns nothing when the name is blank, which is the only refusal here.
std::optional<Json> contactBody(const TypedContact &typed, const std::optional<Json> &stored, const QString &lang)
{
    const QString name = typed.name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    Json contact = Json::object();
    if (stored)
        contact["id"] = json::member(*stored, "id");
    contact["name"] = namesWith(stored ? json::member(*stored, "name") : Json(), lang, name);
    // Emptied texts are sent as null and not left out, so the body states that they were cleared.
    contact["phone"] = textOrNull(typed.phone);
    contact["tax_number"] = textOrNull(typed.taxNumber);
    contact["email"] = textOrNull(typed.email);
    contact["address"] = textOrNull(typed.address);
    contact["city"] = textOrNull(typed.city);
    const std::optional<double> limit = typedNumber(typed.creditLimit);
    // A limit that is empty or not a plain number is sent as null, while a typed 0 stays 0.
    contact["credit_limit"] = limit ? bodyFigure(*limit) : Json();
    // Terms that are not a whole number of days are left out, so the stored
    // terms stay as they were.
    bool whole = false;
    // "30" gives 30 and "0" is accepted as 0, but "7.5", "-5" and an empty text fail the
    // conversion.
    const uint days = typed.paymentTerms.trimmed().toUInt(&whole);
    if (whole)
        contact["payment_terms_days"] = days;
    contact["is_customer"] = typed.customer;
    contact["is_supplier"] = typed.supplier;
    // Only a customer keeps a price list; with the customer mark off, null replaces the earlier
    // choice.
    contact["price_list_id"] = typed.customer ? typed.priceListId : Json();
    return contact;
}

std::optional<Json> editedRecordOf(const Json &data)
{
    // A null id marks data that does not belong to a stored record yet, so the caller gets nothing
    // to edit.
    if (json::member(data, "id").is_null())
        return std::nullopt;
    return data;
}

QList<Json> priceListChoices(const AppState &state, const QList<Json> &lists, const Json &chosen)
{
    QList<Json> choices;
    // The list already chosen remains on offer after it turns inactive. The null test comes first
    // so that having no choice cannot match a list by its text.
    for (const Json &list : lists)
        if (active(list) || (!chosen.is_null() && textOf(list, "id") == json::text(chosen)))
            choices << list;
    return byName(state, std::move(choices));
}
