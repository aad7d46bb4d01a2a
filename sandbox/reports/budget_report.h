#pragma once

#include "http/json.h"

class Call;
class Database;
class RecordStore;
class Router;

// A budget beside what its accounts booked over its dates: each line's
// amount, the actual figure (a group account's takes in the accounts beneath
// it) and how much of the budget that used.
class BudgetReport {
public:
    BudgetReport(Database &database, RecordStore &records) : _database(database), _records(records) {}

    void addRoutes(Router &router);

private:
    Json _report(const Call &call);

    Database &_database;
    RecordStore &_records;
};
