#pragma once

#include "http/json.h"

class Call;
class Database;
class RecordStore;
class Router;

// The statements over the postings beside the ledger's own four: the cash
// flow of a period, each movement of cash told by the account it came from
// or went to, and the income statement of a period beside an earlier one.
class StatementReports {
public:
    StatementReports(Database &database, RecordStore &records) : _database(database), _records(records) {}

    void addRoutes(Router &router);

private:
    Json _cashFlow(const Call &call);
    Json _comparativeIncome(const Call &call);

    Database &_database;
    RecordStore &_records;
};
