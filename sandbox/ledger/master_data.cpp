/*
 * Checks the request data for a contact or an item and lays it over the stored row. Both upserts
 * take the same path: the write permission is checked, _existing fetches the row, the members are
 * read through Fields and copied in, and fields.check() stands between the collected failures and
 * the store. An empty row from _existing marks a creation, which makes the name required and fills
 * in defaults at the end.
 */
#include "ledger/master_data.h"

#include "ledger/books.h"
#include "storage/record_store.h"
#include "http/router.h"

namespace {

// Ten years: due dates stay real dates.
constexpr qint64 maxTermsDays = 3650;

// Copies a checked member into the row: a value when one was read, null when
// the data cleared it, nothing when the data did not mention it.
template <typename T>
void put(Json &row, const Json &data, const char *key, const std::optional<T> &value)
{
    // An empty value alone does not tell a cleared member from one left out, so the raw data is
    // asked for an explicit null.
    if (value)
        row[key] = *value;
    else if (data.contains(key) && data.at(key).is_null())
        row[key] = nullptr;
}

} // namespace

// A null id counts as no id and leads to a creation. An id that cannot be read gets the same
// answer as one that is not found.
Json MasterData::_existing(qint64 company, const QString &table, const Json &data)
{
    if (!data.contains("id") || data.at("id").is_null())
        return Json::object();
    const std::optional<qint64> id = toId(data.at("id"));
    std::optional<Json> row = id ? _books.records().find(company, table, *id) : std::nullopt;
    if (!row)
        throw HttpError::recordNotFound();
    return *row;
}

// The changes are made on a copy of the row, which reaches the store only in the last statement,
// so a refused request leaves the stored contact as it was.
Json MasterData::upsertContact(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    requireWrite(member, QStringLiteral("contacts"));
    Json row = _existing(company, QStringLiteral("contacts"), data);
    const bool creating = row.empty();
    // At the counter contacts are added, not changed.
    if (!creating && member.role == u"cashier")
        throw HttpError(403, "forbidden", {Msg::CannotWrite});

    Fields fields(data);
    put(row, data, "name", fields.translated("name", creating ? Fields::Required : Fields::Optional));
    for (const char *key : {"code", "phone", "email", "tax_number", "address", "city"})
        put(row, data, key, fields.text(key));
    put(row, data, "credit_limit", fields.number("credit_limit"));
    const std::optional<qint64> termsDays = fields.integer("payment_terms_days");
    // Both ends are allowed: 0 and 3650 pass, -1 and 3651 fail.
    if (termsDays && (*termsDays < 0 || *termsDays > maxTermsDays)) {
        const QString key = QStringLiteral("payment_terms_days");
        fields.fail(key, *termsDays < 0 ? Text{Msg::FieldNegative, {key}}
                                        : Text{Msg::FieldTooLarge, {key, QString::number(maxTermsDays)}});
    }
    // A figure out of range is copied as well, but fields.check() stops the request before the row
    // is stored.
    put(row, data, "payment_terms_days", termsDays);
    put(row, data, "is_customer", fields.boolean("is_customer"));
    put(row, data, "is_supplier", fields.boolean("is_supplier"));
    // The lookup answers with the whole price list, of which the contact keeps just the id. That
    // does not fit put, so an explicit null is handled separately.
    if (const std::optional<Json> list = _books.reference(company, QStringLiteral("price_lists"), fields, "price_list_id"))
        row["price_list_id"] = list->at("id");
    else if (data.contains("price_list_id") && data.at("price_list_id").is_null())
        row["price_list_id"] = nullptr;
    const std::optional<QString> currency = fields.text("currency");
    if (currency && !_books.knowsCurrency(company, *currency))
        fields.fail(QStringLiteral("currency"), {Msg::FieldReference, {QStringLiteral("currency")}});
    put(row, data, "currency", currency);
    fields.check();

    if (creating) {
        // emplace fills in a member only when the row lacks it, so an is_supplier of true from the
        // data survives. The balance is not read from the data and starts at 0.
        row.emplace("is_customer", true);
        row.emplace("is_supplier", false);
        row.emplace("currency", member.baseCurrency());
        row.emplace("balance", 0);
        return _books.records().insert(company, QStringLiteral("contacts"), std::move(row));
    }
    return _books.records().replace(company, QStringLiteral("contacts"), std::move(row));
}

// Works on a copy of the row like upsertContact. The quantity on hand and the average cost are not
// taken from the data, so editing an item leaves both as they were.
Json MasterData::upsertItem(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    requireWrite(member, QStringLiteral("inventory"));
    Json row = _existing(company, QStringLiteral("items"), data);
    const bool creating = row.empty();

    Fields fields(data);
    put(row, data, "name", fields.translated("name", creating ? Fields::Required : Fields::Optional));
    const std::optional<QString> kind =
        fields.choice("kind", {QStringLiteral("stock"), QStringLiteral("service"), QStringLiteral("bundle")},
                      creating ? Fields::Required : Fields::Optional);
    // An item keeps its kind: its stock and documents depend on it.
    if (creating)
        put(row, data, "kind", kind);
    put(row, data, "sku", fields.text("sku"));
    // The base unit's name, which stock is counted in ("piece", "kg").
    put(row, data, "unit", fields.translated("unit"));
    put(row, data, "barcode", fields.text("barcode"));
    for (const char *key : {"sale_price", "purchase_price", "reorder_level"})
        put(row, data, key, fields.number(key));
    for (const char *key : {"track_batches", "track_serials", "is_active"})
        put(row, data, key, fields.boolean(key));
    // Pairs each member with the table its id has to exist in.
    for (const auto &[key, table] : {std::pair{"sales_tax_id", "taxes"}, std::pair{"purchase_tax_id", "taxes"},
                                     std::pair{"category_id", "item_categories"}}) {
        if (const std::optional<Json> target = _books.reference(company, QString::fromUtf8(table), fields, key))
            row[key] = target->at("id");
        else if (data.contains(key) && data.at(key).is_null())
            row[key] = nullptr;
    }

    // The list sent replaces the stored one as a whole: a unit left out of it is dropped. Without
    // the member, the stored units stay.
    if (const std::optional<Json> units = fields.objects("units")) {
        qint64 nextUnitId = 1;
        // New ids start above the highest one stored: with 1 and 4 in the row, the next is 5.
        for (const Json &unit : row.value("units", Json::array()))
            nextUnitId = std::max(nextUnitId, toId(unit.value("id", Json(0))).value_or(0) + 1);
        Json checked = Json::array();
        for (std::size_t index = 0; index < units->size(); ++index) {
            // Names the entry in its error messages: a bad factor in the second unit is reported
            // as "units.1.factor".
            const QString prefix = QStringLiteral("units.%1.").arg(index);
            Fields unit((*units)[index], prefix);
            Json stored = Json::object();
            // The counter moves on even when the unit brings its own id. With unit 1 stored,
            // sending it along with a new one gives the new one id 3, not 2.
            stored["id"] = unit.integer("id").value_or(nextUnitId++);
            put(stored, (*units)[index], "name", unit.translated("name", Fields::Required));
            const std::optional<double> factor = unit.number("factor", Fields::Required);
            if (factor && *factor <= 0)
                unit.fail(prefix + u"factor", {Msg::FieldPositive, {prefix + u"factor"}});
            put(stored, (*units)[index], "factor", factor);
            put(stored, (*units)[index], "barcode", unit.text("barcode"));
            put(stored, (*units)[index], "sale_price", unit.number("sale_price"));
            put(stored, (*units)[index], "purchase_price", unit.number("purchase_price"));
            checked.push_back(std::move(stored));
            // Carries the entry's failures over to the outer fields, since only those are checked
            // before the row is stored.
            fields.adopt(unit);
        }
        row["units"] = checked;
    }
    // Replaced as a whole, like the units.
    if (const std::optional<Json> components = fields.objects("components")) {
        Json checked = Json::array();
        for (std::size_t index = 0; index < components->size(); ++index) {
            const QString prefix = QStringLiteral("components.%1.").arg(index);
            Fields component((*components)[index], prefix);
            const std::optional<Json> part =
                _books.reference(company, QStringLiteral("items"), component, "component_id", Fields::Required);
            const std::optional<double> qty = component.number("qty", Fields::Required);
            // Parts have to be stock items, so a bundle cannot be put inside another bundle.
            if (part && part->value("kind", Json()) != "stock")
                component.fail(prefix + u"component_id", {Msg::ComponentNotStock});
            if (qty && *qty <= 0)
                component.fail(prefix + u"qty", {Msg::FieldPositive, {prefix + u"qty"}});
            // Both values are dereferenced here, so an entry that failed must not get this far.
            if (component.ok())
                checked.push_back({{"component_id", part->at("id")}, {"qty", *qty}});
            fields.adopt(component);
        }
        row["components"] = checked;
    }
    fields.check();

    if (creating) {
        row.emplace("units", Json::array());
        row.emplace("is_active", true);
        row["qty_on_hand"] = 0;
        return _books.records().insert(company, QStringLiteral("items"), std::move(row));
    }
    return _books.records().replace(company, QStringLiteral("items"), std::move(row));
}
