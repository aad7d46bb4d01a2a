#pragma once

#include "http/json.h"
#include "http/messages.h"
#include "records/sheet.h"

#include <QStringList>

#include <functional>

class AuditLog;
class Database;
struct Ledger;
struct Membership;

// How a cell becomes a member of the body a writer is given.
enum class CellKind {
    Text,
    Translated,  // the request's language's entry of a per-language name
    Number,      // a decimal comma is read as a point
    Currency,    // upper case
    ItemKind,    // a code or one of its labels in any language
    ContactType, // customer, supplier or both, into the two flags
};

// A column the import reads: the member it fills and the header words that
// name it (English, Arabic, Turkish).
struct ImportColumn {
    const char *member;
    CellKind kind;
    QStringList headers;
};

// What can be imported under `import/{path}`.
struct ImportTarget {
    const char *path;
    const char *table;
    const char *area;  // the right to write, checked before the file is read
    const char *key;   // the member that finds the record a row updates
    QList<ImportColumn> columns;  // the first is the name, which the header must have
    Json creationDefaults;        // members a row that creates a record has unless it names them
    // The writer of a request for this kind: every row meets its rules.
    std::function<Json(Ledger &, const Membership &, const Json &)> write;

    static const ImportTarget *byPath(const QString &path);
};

// Reads the rows of a spreadsheet (the first is the header) into records of
// one target, each row through the same writer as a request, in a savepoint
// of its own so a refused row leaves nothing behind. Rows whose key (SKU,
// code) names a record update it; a key repeated in the file is refused. The
// report: {created, updated, errors: [{row, messages}], preview: [{row,
// action, name, code, sku, phone, sale_price}]}, texts in `lang`. Whether
// the writes stay is the caller's transaction's choice (a dry run rolls it
// back). A header without a name column, or no data rows, is a 422.
class SpreadsheetImport {
public:
    SpreadsheetImport(Database &database, Ledger &ledger, AuditLog &audit)
        : _database(database), _ledger(ledger), _audit(audit)
    {
    }

    Json run(const Membership &member, const ImportTarget &target, const QList<SheetRow> &rows, Lang lang);

private:
    Database &_database;
    Ledger &_ledger;
    AuditLog &_audit;
};
