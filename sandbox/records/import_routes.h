#pragma once

#include "records/spreadsheet_import.h"

class Router;

// `POST import/items` and `POST import/contacts`: a CSV or XLSX file (multipart
// field "file") and "dry_run" ("1" or "0"). The file's kind is told by its
// bytes, not its name. A dry run answers the report and writes nothing; the
// real run writes every accepted row in one transaction.
class ImportRoutes {
public:
    ImportRoutes(Database &database, Ledger &ledger, AuditLog &audit)
        : _database(database), _import(database, ledger, audit)
    {
    }

    void addRoutes(Router &router);

    static constexpr qsizetype maxDataRows = 20'000;

private:
    Database &_database;
    SpreadsheetImport _import;
};
