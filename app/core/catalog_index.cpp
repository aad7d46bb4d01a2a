/*
 * Projects each stored item or contact to the members a list needs and keeps these entries by
 * record key. `refresh` updates them through the table projection, while `record` goes back to the
 * store for the whole row.
 */
#include "catalog_index.h"

#include "local_db.h"
#include "simdjson_json.h"

#include <limits>

namespace {

constexpr int maxDepth = 512;   // as json::parse allows elsewhere

// Unsigned values are tested first because they also count as integers. One above the qint64
// range, such as 9223372036854775808, gives no id instead of wrapping to a negative one.
std::optional<qint64> serverIdOf(const Json &id)
{
    if (id.is_number_unsigned())
        return id.get<quint64>() > 0 && id.get<quint64>() <= quint64(std::numeric_limits<qint64>::max())
                   ? std::optional(qint64(id.get<quint64>()))
                   : std::nullopt;
    if (id.is_number_integer() && id.get<qint64>() > 0)
        return id.get<qint64>();
    return std::nullopt;
}

CatalogEntry entryOf(const QString &key, std::string_view raw)
{
    // One list of members for both tables: a contact simply has no "sku".
    Json members = membersOf(raw,
                             {"id", "name", "kind", "sku", "barcode", "unit", "sale_price", "purchase_price",
                              "qty_on_hand", "code", "phone", "email", "tax_number", "address", "city", "currency",
                              "is_customer", "is_supplier", "_status"},
                             maxDepth);
    // Read before `members` is moved into the entry, which would leave nothing to look up.
    const std::optional<qint64> serverId = serverIdOf(json::member(members, "id"));
    return {.key = key, .members = std::move(members), .serverId = serverId};
}

} // namespace

QString catalogTable(Catalog catalog)
{
    return catalog == Catalog::Items ? QStringLiteral("items") : QStringLiteral("contacts");
}

CatalogIndex::CatalogIndex(const LocalDb &db, qint64 company, Catalog catalog)
    : _db(db)
    , _catalog(catalog)
    , _store(LocalDb::tableStore(company, catalogTable(catalog)))
    , _rows(db, _store, entryOf)
{
}

bool CatalogIndex::refresh()
{
    return _rows.refresh();
}

// Reads the store directly, so it can be newer than `entries()` between refreshes.
std::optional<Json> CatalogIndex::record(const QString &key) const
{
    const std::optional<std::string_view> raw = _db.raw(_store, key);
    if (!raw)
        return std::nullopt;
    Json row = json::parse(*raw, maxDepth);
    if (!row.is_object())
        return std::nullopt;
    return row;
}
