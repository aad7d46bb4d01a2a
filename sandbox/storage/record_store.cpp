/*
 * Keeps rows as JSON text beside a few columns derived from them: the search text and the change
 * stamp, which every insert and replace writes together with the body so that they agree. Ids come
 * from the counters and stamps from the clock. Lists filter on the search text and on members read
 * out of the JSON, while the synchronisation pull reads by the stamp column. Single lookups, lists
 * and pulls all turn the stored text back into JSON through decode.
 */
#include "storage/record_store.h"

#include "storage/clock.h"
#include "storage/counters.h"
#include "storage/database.h"

#include <QSqlRecord>

namespace {

QString encode(const Json &row)
{
    return QString::fromStdString(row.dump());
}

Json decode(const QVariant &text)
{
    return Json::parse(text.toString().toStdString());
}

// Gathers the searchable texts of a value, going down into objects, so a name held per language
// can be found in each of them. Arrays, booleans and nulls add nothing.
void collectText(const Json &value, QStringList &texts)
{
    if (value.is_string())
        texts.append(QString::fromStdString(value.get<std::string>()));
    else if (value.is_number())
        texts.append(QString::fromStdString(value.dump()));
    else if (value.is_object())
        for (const Json &member : value)
            collectText(member, texts);
}

// LIKE treats % and _ as wildcards; a search for them means the characters.
QString likePattern(const QString &search)
{
    QString escaped = search;
    // The backslash is doubled first; done later, it would double the ones just put before % and
    // _. A search for 50% becomes the pattern %50\%%.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// The WHERE clause of a list, built only from fixed fragments; the values go
// into `values` in the order of the placeholders.
QString listCondition(qint64 company, const QString &table, const ListQuery &query, QVariantList &values)
{
    QString condition = QStringLiteral(" WHERE company_id = ? AND tbl = ?");
    values = {company, table};
    if (!query.search.isEmpty()) {
        condition += QStringLiteral(" AND search_text LIKE ? ESCAPE '\\'");
        values.append(likePattern(query.search.toLower()));
    }
    for (const auto &[member, value] : query.equals) {
        // The cast lets a stored number 5 match the text "5". A row without the member yields
        // NULL, which equals nothing, so it is left out.
        condition += QStringLiteral(" AND CAST(json_extract(body, ?) AS TEXT) = ?");
        // The quotes make the whole name one key, even when it holds a dot.
        values.append(QStringLiteral("$.\"%1\"").arg(member));
        // JSON true and false come out of json_extract as 1 and 0.
        values.append(value == u"true" ? QStringLiteral("1") : value == u"false" ? QStringLiteral("0") : value);
    }
    return condition;
}

} // namespace

RecordStore::RecordStore(Database &database, Clock &clock, Counters &counters, SearchKeys searchKeys)
    : _database(database), _clock(clock), _counters(counters), _searchKeys(std::move(searchKeys))
{
}

std::optional<Json> RecordStore::find(qint64 company, const QString &table, qint64 id)
{
    const QVariant body = _database.scalar(
        QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = ? AND id = ?"), {company, table, id});
    // The body column is never NULL, so an invalid value can only mean that no row was found.
    if (!body.isValid())
        return std::nullopt;
    return decode(body);
}

Json RecordStore::insert(qint64 company, const QString &table, Json row)
{
    const QString stamp = _clock.next();
    Json stored = Json::object();
    // The sequence belongs to the table name and not to the company, so two companies never get
    // the same id in one table.
    stored["id"] = _counters.next(QStringLiteral("id:") + table);
    // An id or stamps sent by the caller are dropped here, so they cannot replace the ones made by
    // the store.
    for (auto &[key, value] : row.items())
        if (key != "id" && key != "created_at" && key != "updated_at")
            stored[key] = std::move(value);
    stored["created_at"] = stamp;
    stored["updated_at"] = stamp;
    _database.exec(QStringLiteral("INSERT INTO records (company_id, tbl, id, body, search_text, updated_at)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {company, table, stored["id"].get<qint64>(), encode(stored), _searchText(table, stored), stamp});
    return stored;
}

Json RecordStore::replace(qint64 company, const QString &table, Json row)
{
    const qint64 id = row.at("id").get<qint64>();
    // Rows are replaced as they were read, so they still carry their creation stamp.
    if (!row.contains("created_at")) {
        const std::optional<Json> old = find(company, table, id);
        if (!old)
            throw StorageError("no row to replace");
        row["created_at"] = old->value("created_at", Json());
    }
    // The new stamp moves the row to the end of the change order, so a pull that already passed it
    // gets it again.
    row["updated_at"] = _clock.next();
    _database.exec(QStringLiteral("UPDATE records SET body = ?, search_text = ?, updated_at = ?"
                                  " WHERE company_id = ? AND tbl = ? AND id = ?"),
                   {encode(row), _searchText(table, row), row["updated_at"].get<QString>(), company, table, id});
    return row;
}

bool RecordStore::remove(qint64 company, const QString &table, qint64 id)
{
    // Looked up first because the delete does not report whether it met a row. Nothing stays
    // behind for changedSince to return.
    const bool existed = find(company, table, id).has_value();
    _database.exec(QStringLiteral("DELETE FROM records WHERE company_id = ? AND tbl = ? AND id = ?"),
                   {company, table, id});
    return existed;
}

ListPage RecordStore::list(qint64 company, const QString &table, const ListQuery &query)
{
    QVariantList values;
    const QString condition = listCondition(company, table, query, values);
    ListPage page;
    // Counted before the limit and offset join the values, as this statement has no placeholders
    // for them.
    page.total = _database.scalar(QStringLiteral("SELECT COUNT(*) FROM records") + condition, values).toLongLong();

    // SQLite reads a negative limit as none, which lets one statement serve both cases. A limit of
    // 20 with an offset of 40 gives the 41st to the 60th match.
    values.append(query.limit.value_or(-1));
    values.append(query.offset);
    // Ids grow with each insert, so their order is the order of creation, whatever was edited
    // since.
    const QString order = query.newestFirst ? QStringLiteral(" ORDER BY id DESC") : QStringLiteral(" ORDER BY id");
    for (const QSqlRecord &row :
         _database.all(QStringLiteral("SELECT body FROM records") + condition + order + QStringLiteral(" LIMIT ? OFFSET ?"),
                       values))
        page.rows.append(decode(row.value(0)));
    return page;
}

QList<Json> RecordStore::changedSince(qint64 company, const QString &table, const QString &since, qint64 limit)
{
    QList<Json> rows;
    // Stamps are compared as text, so `since` must have the form the clock writes. As no two rows
    // share a stamp, the last row's stamp serves as the next `since` without skipping or repeating
    // a row.
    for (const QSqlRecord &row :
         _database.all(QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = ? AND updated_at > ?"
                                      " ORDER BY updated_at LIMIT ?"),
                       // Every stamp sorts after the empty text; a null one would be SQL NULL.
                       {company, table, since.isEmpty() ? QStringLiteral("") : since, limit}))
        rows.append(decode(row.value(0)));
    return rows;
}

QHash<QString, qint64> RecordStore::idsByText(qint64 company, const QString &table, const QString &member)
{
    QHash<QString, qint64> ids;
    // Rising ids and the check below keep the lowest id of a shared value: with "A-1" on rows 3
    // and 9, the answer is 3. The type test leaves out numbers and nulls as well as missing
    // members.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT id, json_extract(body, ?) FROM records WHERE company_id = ? AND tbl = ?"
                            " AND json_type(body, ?) = 'text' ORDER BY id"),
             {QStringLiteral("$.\"%1\"").arg(member), company, table, QStringLiteral("$.\"%1\"").arg(member)}))
        if (const QString value = row.value(1).toString(); !ids.contains(value))
            ids.insert(value, row.value(0).toLongLong());
    return ids;
}

QString RecordStore::latestStamp()
{
    // Without rows the maximum is NULL and the result an empty text, which Clock::advancePast
    // ignores because it does not parse.
    return _database.scalar(QStringLiteral("SELECT MAX(updated_at) FROM records")).toString();
}

QString RecordStore::_searchText(const QString &table, const Json &row) const
{
    // Lower-cased here just as list() does with the search, because SQLite's LIKE by itself
    // ignores case only for ASCII letters. The line break between texts keeps a search from
    // matching across the end of one and the start of the next, unless it holds a line break
    // itself.
    QStringList texts;
    for (const QString &key : _searchKeys(table))
        if (const auto found = row.find(key.toStdString()); found != row.end())
            collectText(*found, texts);
    // A null text would be bound as SQL NULL.
    return texts.isEmpty() ? QStringLiteral("") : texts.join(u'\n').toLower();
}
