#pragma once

#include "common/decimal.h"
#include "http/json.h"

#include <QList>

class Database;
class DocumentEntries;
class RecordStore;
struct Membership;

// What each cash box and bank account holds at a date, in its own currency
// and in the base currency. Several boxes may share one account of the
// chart, so each posting on a cash account is given to the box its document
// names: a receipt's or expense's box, the side of a transfer, a counter
// sale's shift; what names none (a journal entry) goes to the first box of
// the account.
class CashBoxBalances {
public:
    CashBoxBalances(Database &database, RecordStore &records, DocumentEntries &entries)
        : _database(database), _records(records), _entries(entries)
    {
    }

    struct Balance {
        Json box;
        Decimal own;        // in the box's currency
        qint64 base = 0;    // thousandths of the base currency
    };
    QList<Balance> at(const Membership &member, const QString &date);

private:
    Database &_database;
    RecordStore &_records;
    DocumentEntries &_entries;
};
