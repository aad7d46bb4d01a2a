#pragma once

class AuditLog;
class Database;
class RecordStore;
class Router;
struct Ledger;

// Advances: money a contact paid (or was paid) before an invoice, kept on
// the receipt or payment as "available" until it is set against one.
class AdvanceRoutes {
public:
    AdvanceRoutes(Database &database, RecordStore &records, Ledger &ledger, AuditLog &audit)
        : _database(database), _records(records), _ledger(ledger), _audit(audit)
    {
    }

    void addRoutes(Router &router);

private:
    Database &_database;
    RecordStore &_records;
    Ledger &_ledger;
    AuditLog &_audit;
};
