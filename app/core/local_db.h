#pragma once

// The local store: the project's own embedded document store, one
// UTF-8 file of JSON lines ("quibel.db"). Named stores hold records, a record
// is a text key and a JSON value; transactions are all or nothing and durable
// when the call returns. docs/local-store.md describes the file, the journal
// beside it and the compaction.
//
// Calls are synchronous and belong to one thread (the user-interface thread):
// a commit is one append and one fsync, which is short enough there. A value
// is kept as its raw JSON text and parsed when it is read.

#include "json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// Any failure of the store: a file that cannot be read or written, a damaged
// line (the message names the file and the line), a store in use elsewhere.
class LocalDbError : public std::runtime_error {
public:
    LocalDbError(const QString &file, qint64 line, const QString &message);

    QString file() const { return _file; }
    // The 1-based line the error is about, or 0 when it is about no line.
    qint64 line() const { return _line; }
    // The message without the file and line.
    QString message() const { return _message; }

private:
    QString _file;
    qint64 _line;
    QString _message;
};

class LocalDb {
public:
    struct Options {
        // No writes, no lock, no repair: a journal left by a crash is applied
        // in memory only. For tools that must not touch the file.
        bool readOnly = false;
        // Create the file (with its header) when it is missing. Ignored when
        // read-only, which never creates.
        bool create = true;
        // Compaction runs by itself after a commit once superseded lines
        // outnumber both the live records and this floor.
        qint64 compactFloor = 1000;
        // Largest single write call in bytes; 0: no limit. The crash test
        // makes it small, so that a kill can land inside a commit's writes as
        // a power cut could.
        qint64 writeChunk = 0;
    };

    // The application's store: QStandardPaths::AppDataLocation + "/quibel.db",
    // creating the folder and the file.
    static std::unique_ptr<LocalDb> open();
    static std::unique_ptr<LocalDb> openFile(const QString &path);
    static std::unique_ptr<LocalDb> openFile(const QString &path, const Options &options);

    ~LocalDb();
    LocalDb(const LocalDb &) = delete;
    LocalDb &operator=(const LocalDb &) = delete;

    QString path() const;
    bool isReadOnly() const;

    // Store names.
    static QString tableStore(qint64 company, const QString &table);  // "c{company}.{table}"
    static QString outboxStore(qint64 company);                       // "c{company}._outbox"
    static QString metaStore();                                       // "meta"
    // The store of lines without a "store" member (the application never
    // writes one); its lines are written without "store".
    static QString defaultStore();                                    // "_main"

    // Generic record access. Keys order as texts (QString's operator<), so
    // "10" < "9" < "local:...".
    std::optional<Json> get(const QString &store, const QString &key) const;
    std::vector<std::pair<QString, Json>> records(const QString &store) const;
    void put(const QString &store, const QString &key, const Json &value);  // one-write transaction
    void remove(const QString &store, const QString &key);                  // one-write transaction

    class Transaction {
    public:
        void put(const QString &store, const QString &key, const Json &value);
        void remove(const QString &store, const QString &key);

        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

    private:
        friend class LocalDb;
        struct Pending;
        explicit Transaction(const LocalDb &db);
        ~Transaction();

        const LocalDb &_db;
        std::unique_ptr<Pending> _p;
    };
    // All or nothing: an exception thrown inside `writes` writes nothing and
    // is passed on. The writes are durable when the call returns. Transactions
    // do not nest.
    void transaction(const std::function<void(Transaction &)> &writes);

    // The application's operations.
    Json getMeta(const QString &key) const;               // null when missing
    void setMeta(const QString &key, const Json &value);  // null deletes
    // Copies of the table's rows with "_key" added, ascending key order.
    QList<Json> rows(qint64 company, const QString &table) const;
    // One transaction; each row under json::text of its "id". A row that is
    // not an object or has no "id" throws std::invalid_argument, writing none.
    void putRows(qint64 company, const QString &table, const QList<Json> &rows);
    // A copy of the row (an object) with "_local": true.
    void putLocal(qint64 company, const QString &table, const QString &key, const Json &row);
    void removeLocal(qint64 company, const QString &table, const QString &key);

    // Maintenance.
    struct Stats {
        int stores = 0;               // stores holding at least one record
        qint64 liveRecords = 0;
        qint64 supersededLines = 0;   // record lines that compaction would drop
        qint64 fileBytes = 0;
    };
    Stats stats() const;
    // Rewrites the file as its header and one line per live record (stores by
    // name, keys ascending), then renames it over the old one.
    void compact();

    // Store names holding at least one record, ascending.
    QStringList storeNames() const;
    // Each record of a store in key order with its value's raw JSON text as it
    // stands in the file; the text lives as long as the store is unchanged.
    void forEachRaw(const QString &store,
                    const std::function<void(const QString &key, std::string_view value)> &visit) const;

    // The raw JSON text of one record as forEachRaw gives it; nothing when
    // the record does not exist. The text lives as long as the store is unchanged.
    std::optional<std::string_view> raw(const QString &store, const QString &key) const;

    // Told the store and key of each record a commit wrote or removed, in the
    // order written, once the commit is durable. Compaction changes no record
    // and tells nothing. A listener must not write to the store, nor add or
    // remove listeners. Read-only views (projections) keep up through it
    // without reading every record again.
    using ChangeListener = std::function<void(const QString &store, const QString &key)>;
    qint64 addChangeListener(ChangeListener listener) const;
    void removeChangeListener(qint64 id) const;

    // Verification without stopping at the first problem (the same parser as
    // opening). Never modifies anything.
    struct Problem {
        QString file;        // the store or its journal
        qint64 line;         // 1-based; 0 when about the whole file
        QString message;
        bool recoverable;    // opening copes with it (and repairs it on the next write)
    };
    struct Report {
        QList<Problem> problems;
        bool openable;       // no unrecoverable problem
        Stats stats;         // of what opening would give (the good lines only when not openable)
    };
    // Throws LocalDbError only when the file cannot be read at all.
    static Report check(const QString &path);

    struct Data;

private:
    LocalDb();
    void _commit(Transaction &transaction);
    void _compactIfWorthwhile();

    std::unique_ptr<Data> d;
};
