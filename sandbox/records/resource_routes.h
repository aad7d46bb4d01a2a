#pragma once

#include "records/record_writer.h"
#include "records/resources.h"
#include "http/router.h"

class AuditLog;
class Database;
class RecordStore;
struct Ledger;

// The generic records of every catalogue path over HTTP: list, get, create,
// patch, delete and the row actions of each description. The rules of each
// write are the RecordWriter's; this layer reads requests, logs changes to the
// audit trail and shapes replies.
class ResourceRoutes {
public:
    ResourceRoutes(const ResourceCatalog &catalog, Database &database, RecordStore &records, Ledger &ledger,
                   AuditLog &audit);

    // The router's fallback for interface paths that name a catalogue path.
    std::optional<Claim> claim(const QByteArray &method, const QStringList &segments);

    // A row as replies show it: without its secrets.
    static Json shown(const Resource &resource, Json row);
    // Whether the member may read the resource (reference data: every member).
    static void requireReadable(const Call &call, const Resource &resource);

private:
    // A write and all it causes (postings, stock, its audit entry) stand or
    // fall together.
    template <typename Write>
    Response _atomically(Write write);
    Response _list(Call &call, const Resource &resource);
    Response _get(Call &call, const Resource &resource);
    Response _create(Call &call, const Resource &resource);
    Response _createFrom(Call &call, const Resource &resource, const Json &body);
    Response _update(Call &call, const Resource &resource);
    Response _remove(Call &call, const Resource &resource);
    Response _act(Call &call, const Resource &resource, const ActionRule &action);

    Json _stored(Call &call, const Resource &resource);

    const ResourceCatalog &_catalog;
    Database &_database;
    RecordStore &_records;
    Ledger &_ledger;
    AuditLog &_audit;
    RecordWriter _writer;
};
