#pragma once

#include "common/decimal.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Database;

// Which members of a table's rows a digest reads: JSON paths of the row
// ("$.kind") and, for rows that hold a list ("$.lines"), paths of each of
// its elements.
struct DigestShape {
    QString table;
    QStringList members;
    QString list = {};
    QStringList elementMembers = {};
};

// One row as a digest reads it: the members in the order of the shape, and
// one element of the row's list (a row with several elements comes once per
// element, one without any once with none).
class DigestRow {
public:
    DigestRow(const QSqlRecord &record, qsizetype members) : _record(record), _members(members) {}

    bool has(int member) const { return !_value(member).isNull(); }
    QString text(int member) const { return _value(member).toString(); }
    Decimal decimal(int member) const { return _decimal(_value(member)); }
    // An amount in thousandths, as the postings hold money.
    qint64 milli(int member) const { return _milli(_value(member)); }
    std::optional<qint64> id(int member) const { return _id(_value(member)); }

    bool hasElement() const;
    bool elementHas(int member) const { return !_element(member).isNull(); }
    QString elementText(int member) const { return _element(member).toString(); }
    Decimal elementDecimal(int member) const { return _decimal(_element(member)); }
    qint64 elementMilli(int member) const { return _milli(_element(member)); }
    std::optional<qint64> elementId(int member) const { return _id(_element(member)); }

private:
    // Columns: the id, the stamp, the members, the element's index, its members.
    QVariant _value(int member) const { return _record.value(2 + member); }
    QVariant _element(int member) const { return _record.value(int(3 + _members + member)); }
    static Decimal _decimal(const QVariant &value);
    static qint64 _milli(const QVariant &value);
    static std::optional<qint64> _id(const QVariant &value);

    const QSqlRecord &_record;
    qsizetype _members;
};

// Reads the rows of one table of one company written after a stamp, with
// SQLite's JSON functions: several times faster than parsing each row whole,
// which is what reading tens of thousands of invoices costs.
class DigestReader {
public:
    DigestReader(Database &database, DigestShape shape);

    // Calls `take` for each row (and element) stamped after `stamp`; answers
    // the newest stamp read, `stamp` itself when there was none.
    QString readSince(qint64 company, const QString &stamp, const std::function<void(qint64 id, const DigestRow &)> &take);
    // How many rows the table holds, to tell that some were deleted.
    qint64 count(qint64 company);

private:
    Database &_database;
    DigestShape _shape;
    QString _sql;
};

// What reports read of every row of one table, held per company and brought
// up to date from the rows written since the last look: every write stamps
// "updated_at", which the records are indexed by, so a report over fifty
// thousand invoices reads again only those that changed. A table with fewer
// rows than are held has lost some, and is read again whole.
//
// `Facts` is made from a row (`Facts(const DigestRow &)`) and takes each of
// its elements (`void add(const DigestRow &)`); `Facts::shape()` names what
// is read.
template <typename Facts>
class RecordDigest {
public:
    explicit RecordDigest(Database &database) : _reader(database, Facts::shape()) {}

    const QHash<qint64, Facts> &of(qint64 company)
    {
        Held &held = _held[company];
        _catchUp(company, held);
        if (_reader.count(company) != held.rows.size()) {
            held = {};
            _catchUp(company, held);
        }
        return held.rows;
    }

private:
    struct Held {
        QString stamp;
        QHash<qint64, Facts> rows;
    };

    void _catchUp(qint64 company, Held &held)
    {
        // A changed row replaces what was held of it, elements and all.
        QSet<qint64> read;
        held.stamp = _reader.readSince(company, held.stamp, [&](qint64 id, const DigestRow &row) {
            if (!read.contains(id)) {
                read.insert(id);
                held.rows.insert(id, Facts(row));
            }
            if (row.hasElement())
                held.rows[id].add(row);
        });
    }

    DigestReader _reader;
    QHash<qint64, Held> _held;
};
