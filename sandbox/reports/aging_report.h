#pragma once

#include "http/json.h"

class Call;
class Database;
class DocumentEntries;
class RecordStore;
class Router;
struct RecordDigests;

// What customers owe at a date, by how long it is overdue: each posted sales
// invoice's open amount under the days past its due date, and what the
// customer paid or returned without setting it against an invoice off what
// is not yet due, so that each customer's total is the receivable the books
// hold for them.
class AgingReport {
public:
    AgingReport(Database &database, RecordStore &records, RecordDigests &digests, DocumentEntries &entries)
        : _database(database), _records(records), _digests(digests), _entries(entries)
    {
    }

    void addRoutes(Router &router);

private:
    Json _aging(const Call &call);

    Database &_database;
    RecordStore &_records;
    RecordDigests &_digests;
    DocumentEntries &_entries;
};
