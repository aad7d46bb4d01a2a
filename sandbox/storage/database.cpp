/*
 * Opens the SQLite connection, runs SQL through a cache of prepared queries keyed by their text,
 * and nests transactions by depth. Reads and writes alike pass through _run, and its callers
 * finish the query before they return, which frees the cached statement for its next use. Failed
 * opens, prepares and runs surface as StorageError. Transactions share the depth counter of their
 * database, so they must end in the reverse order of their start.
 */
#include "storage/database.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Qt keeps connections by name and replaces one when its name is added again, so only one Database
// may live at a time.
const QString connectionName = QStringLiteral("quibelar-sandbox");

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    throw StorageError(QString(what + QStringLiteral(": ") + error.text()).toStdString());
}

} // namespace

Database::Database(const QString &directory) : _connection(connectionName)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    if (directory.isEmpty()) {
        _location = QStringLiteral(":memory:");
    } else {
        if (!QDir().mkpath(directory))
            throw StorageError("cannot create the data folder " + directory.toStdString());
        _location = QDir(directory).absoluteFilePath(QStringLiteral("sandbox.sqlite"));
    }
    database.setDatabaseName(_location);
    if (!database.open())
        fail(QStringLiteral("cannot open ") + _location, database.lastError());
    // SQLite leaves foreign keys unenforced unless each connection asks; the schema's ON DELETE
    // CASCADE clauses depend on this.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!directory.isEmpty()) {
        exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
}

Database::~Database()
{
    // The order matters: Qt expects no query or handle to use a connection when it is removed, so
    // the statements go first and the inner scope ends the local handle.
    _statements.clear();
    {
        QSqlDatabase database = QSqlDatabase::database(_connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

QSqlQuery &Database::_run(const QString &sql, const QVariantList &values)
{
    auto found = _statements.find(sql);
    if (found == _statements.end()) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(_connection, false));
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            fail(QStringLiteral("cannot prepare ") + sql, query->lastError());
        found = _statements.emplace(sql, std::move(query)).first;
    }
    QSqlQuery &query = *found->second;
    for (qsizetype index = 0; index < values.size(); ++index)
        query.bindValue(int(index), values[index]);
    // Running a cached query again replaces its earlier result, so the returned reference is good
    // only until the same SQL runs again.
    if (!query.exec())
        fail(QStringLiteral("cannot run ") + sql, query.lastError());
    return query;
}

void Database::exec(const QString &sql, const QVariantList &values)
{
    _run(sql, values).finish();
}

std::optional<QSqlRecord> Database::one(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = _run(sql, values);
    std::optional<QSqlRecord> row;
    // The record is a copy and outlives finish().
    if (query.next())
        row = query.record();
    query.finish();
    return row;
}

QList<QSqlRecord> Database::all(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = _run(sql, values);
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    query.finish();
    return rows;
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    const std::optional<QSqlRecord> row = one(sql, values);
    return row ? row->value(0) : QVariant();
}

Database::Transaction::Transaction(Database &database) : _database(database), _depth(database._depth)
{
    // IMMEDIATE takes the write lock at the start, so a conflict shows here and not halfway
    // through the work. A unit inside the outermost one has depth 1 and opens "level1". The depth
    // rises only after this succeeded, since a throwing constructor gets no destructor call.
    _database.exec(_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                               : QStringLiteral("SAVEPOINT level%1").arg(_depth));
    ++_database._depth;
}

Database::Transaction::~Transaction()
{
    if (_done)
        return;
    --_database._depth;
    try {
        if (_depth == 0) {
            _database.exec(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it.
            _database.exec(QStringLiteral("ROLLBACK TO level%1").arg(_depth));
            _database.exec(QStringLiteral("RELEASE level%1").arg(_depth));
        }
    } catch (const StorageError &) {
        // A failed rollback leaves SQLite to roll back itself when the
        // connection closes; a destructor must not throw.
    }
}

void Database::Transaction::commit()
{
    --_database._depth;
    _done = true;
    _database.exec(_depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE level%1").arg(_depth));
}
