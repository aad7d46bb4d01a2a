#pragma once

#include "http/json.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;
class Counters;
class Database;

// Which members of a table's rows a search looks into.
using SearchKeys = std::function<QStringList(const QString &table)>;

struct ListQuery {
    // SQLite refuses longer LIKE patterns; no one searches for more.
    static constexpr qsizetype maxSearchLength = 200;

    QString search;                         // matched anywhere in the searched members, any case
    QList<QPair<QString, QString>> equals;  // member name and value in text form
    bool newestFirst = false;
    std::optional<qint64> limit;
    qint64 offset = 0;
};

struct ListPage {
    QList<Json> rows;
    qint64 total = 0;  // all matching rows, whatever the limit
};

// The generic records of every company: one JSON document per row, keyed by
// company, table name and integer id. Every write stamps "updated_at" from the
// clock, which is what the synchronisation pull pages by.
class RecordStore {
public:
    RecordStore(Database &database, Clock &clock, Counters &counters, SearchKeys searchKeys);

    std::optional<Json> find(qint64 company, const QString &table, qint64 id);
    // Gives the row a new "id", "created_at" and "updated_at".
    Json insert(qint64 company, const QString &table, Json row);
    // Replaces the stored row of the same "id" whole, keeping "created_at".
    Json replace(qint64 company, const QString &table, Json row);
    bool remove(qint64 company, const QString &table, qint64 id);

    ListPage list(qint64 company, const QString &table, const ListQuery &query);
    // Rows changed after `since` (all rows without it), oldest change first.
    QList<Json> changedSince(qint64 company, const QString &table, const QString &since, qint64 limit);
    // The id of each value of a text member among the table's rows; the oldest
    // row's when several share one. Rows without the member are left out.
    QHash<QString, qint64> idsByText(qint64 company, const QString &table, const QString &member);
    // The newest stamp of all stored rows, so that a restarted clock stays ahead.
    QString latestStamp();

private:
    QString _searchText(const QString &table, const Json &row) const;

    Database &_database;
    Clock &_clock;
    Counters &_counters;
    SearchKeys _searchKeys;
};
