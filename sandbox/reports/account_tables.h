#pragma once

#include "http/json.h"

class AccountStatements;
class Call;
class Database;
class RecordStore;
class Router;

// Tables over the postings of some accounts: the tax accounts with what the
// period owes the tax office, the result of each cost centre, an account's
// ledger card and a contact's statement.
class AccountTables {
public:
    AccountTables(Database &database, RecordStore &records, AccountStatements &statements)
        : _database(database), _records(records), _statements(statements)
    {
    }

    void addRoutes(Router &router);

private:
    Json _taxes(const Call &call);
    Json _costCenters(const Call &call);
    Json _ledger(const Call &call);
    Json _statement(const Call &call);

    Database &_database;
    RecordStore &_records;
    AccountStatements &_statements;
};
