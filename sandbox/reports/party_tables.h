#pragma once

#include "http/json.h"

class Call;
class Database;
class DocumentEntries;
class RecordStore;
class Router;
struct RecordDigests;

// What was sold to each customer and bought from each supplier over a
// period, returns taken off, and what each salesperson sold with the
// commission it earns: tables over the posted invoices, in the base currency.
class PartyTables {
public:
    PartyTables(Database &database, RecordStore &records, RecordDigests &digests, DocumentEntries &entries)
        : _database(database), _records(records), _digests(digests), _entries(entries)
    {
    }

    void addRoutes(Router &router);

private:
    // Sales to customers (`sales`), else purchases from suppliers.
    Json _byContact(const Call &call, bool sales);
    Json _bySalesperson(const Call &call);

    Database &_database;
    RecordStore &_records;
    RecordDigests &_digests;
    DocumentEntries &_entries;
};
