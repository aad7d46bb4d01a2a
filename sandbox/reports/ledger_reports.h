#pragma once

#include "http/json.h"

#include <QString>

#include <optional>

class Database;
class RecordStore;
class Router;
class Call;

// The reports read straight off the postings: the trial balance, the income
// statement, the balance sheet and the general journal, each over a period
// (the balance sheet at a date) and, when asked, one branch.
class LedgerReports {
public:
    LedgerReports(Database &database, RecordStore &records) : _database(database), _records(records) {}

    void addRoutes(Router &router);

    // What a report is asked for: "from" (the first of January of the end's
    // year when absent), the end under `endKey` (today when absent),
    // "branch_id".
    struct Period {
        QString from;
        QString to;
        std::optional<qint64> branch;
    };
    static Period periodOf(const Call &call, const char *endKey = "to");

private:
    Json _trialBalance(const Call &call);
    Json _incomeStatement(const Call &call);
    Json _balanceSheet(const Call &call);
    Json _generalJournal(const Call &call);

    Database &_database;
    RecordStore &_records;
};
