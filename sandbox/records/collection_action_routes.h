#pragma once

#include "http/router.h"

class AuditLog;
class Database;
class RecordStore;
struct Ledger;

// The actions that list pages run on a whole collection: opening and closing
// a fiscal year, revaluing foreign-currency cash boxes and running
// depreciation. Each is a POST to its own path, checked for the same rights
// as writing the kind it changes.
class CollectionActionRoutes {
public:
    CollectionActionRoutes(Database &database, RecordStore &records, Ledger &ledger, AuditLog &audit)
        : _database(database), _records(records), _ledger(ledger), _audit(audit)
    {
    }

    void addRoutes(Router &router);

private:
    Response _openYear(Call &call);
    Response _closeYear(Call &call);
    Response _revalue(Call &call);
    Response _depreciate(Call &call);

    Database &_database;
    RecordStore &_records;
    Ledger &_ledger;
    AuditLog &_audit;
};
