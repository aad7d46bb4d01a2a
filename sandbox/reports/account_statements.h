#pragma once

#include "http/json.h"
#include "reports/report_basis.h"

class Database;

// The postings of some accounts over a period, and of one contact on them
// when asked, each as a row with the balance it brings them to: what an
// account's ledger card and a contact's statement show. {"opening", "rows",
// "closing", "truncated"}: the closing balance takes in every posting of the
// period, also those beyond the rows shown.
class AccountStatements {
public:
    explicit AccountStatements(Database &database) : _database(database) {}

    Json of(qint64 company, const QList<qint64> &accounts, const std::optional<qint64> &contact,
            const reports::Period &period);

private:
    Database &_database;
};
