#pragma once

#include "resources.h"
#include "router.h"

class AuditLog;
class Fields;
class RecordStore;
struct Ledger;

// The generic records of every catalogue path: list, get, create, patch,
// delete and the row actions of each description.
class ResourceRoutes {
public:
    ResourceRoutes(const ResourceCatalog &catalog, RecordStore &records, Ledger &ledger, AuditLog &audit);

    // The router's fallback for interface paths that name a catalogue path.
    std::optional<Claim> claim(const QByteArray &method, const QStringList &segments);

    // A row as replies show it: without its secrets.
    static Json shown(const Resource &resource, Json row);
    // Whether the member may read the resource (reference data: every member).
    static void requireReadable(const Call &call, const Resource &resource);

private:
    Response _list(Call &call, const Resource &resource);
    Response _get(Call &call, const Resource &resource);
    Response _create(Call &call, const Resource &resource);
    Response _update(Call &call, const Resource &resource);
    Response _remove(Call &call, const Resource &resource);
    Response _act(Call &call, const Resource &resource, const ActionRule &action);

    Json _createGeneric(Call &call, const Resource &resource, const Json &body);
    Json _stored(Call &call, const Resource &resource);
    // The checked values of the rules that the body names (all required ones
    // when creating); problems go to `fields`.
    Json _checked(qint64 company, const QList<FieldRule> &rules, const Json &body, Fields &fields, bool creating);
    // Lines, totals, the embedded contact and the resource's own preparation.
    void _complete(Call &call, const Resource &resource, Json &row, Fields &fields);

    const ResourceCatalog &_catalog;
    RecordStore &_records;
    Ledger &_ledger;
    AuditLog &_audit;
};
