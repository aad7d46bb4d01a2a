#pragma once

#include "http/json.h"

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

private:
    Json _trialBalance(const Call &call);
    Json _incomeStatement(const Call &call);
    Json _balanceSheet(const Call &call);
    Json _generalJournal(const Call &call);

    Database &_database;
    RecordStore &_records;
};
