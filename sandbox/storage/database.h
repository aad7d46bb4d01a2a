#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <unordered_map>
#include <memory>
#include <optional>
#include <stdexcept>

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sandbox's one SQLite connection. Every statement is prepared once and
// kept, and every value reaches SQLite as a bound parameter: callers pass the
// SQL text as a constant and the values apart from it.
class Database {
public:
    // A file "sandbox.sqlite" in `directory` (created when missing), or an
    // in-memory database when `directory` is empty.
    explicit Database(const QString &directory);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void exec(const QString &sql, const QVariantList &values = {});
    std::optional<QSqlRecord> one(const QString &sql, const QVariantList &values = {});
    QList<QSqlRecord> all(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Where the data lives, for the start-up banner.
    QString location() const { return _location; }

    // A unit of work: committed by commit(), rolled back when left without it.
    // Nested units become savepoints, so an inner failure can be undone alone.
    class Transaction {
    public:
        explicit Transaction(Database &database);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        Database &_database;
        int _depth;
        bool _done = false;
    };

private:
    QSqlQuery &_run(const QString &sql, const QVariantList &values);

    QString _connection;
    QString _location;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> _statements;
    int _depth = 0;
};
