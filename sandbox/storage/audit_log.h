#pragma once

#include "http/json.h"

class RecordStore;
struct Membership;

// Who changed what: one "audit_logs" row of the company per change made
// through the interface, with the changed members as [old, new] pairs.
class AuditLog {
public:
    explicit AuditLog(RecordStore &records) : _records(records) {}

    void created(const Membership &member, const QString &table, const Json &row);
    // `action` is "updated" for edits, or the name of a row action ("post", "void").
    void changed(const Membership &member, const QString &table, const Json &before, const Json &after,
                 const QString &action);
    void deleted(const Membership &member, const QString &table, const Json &row);

private:
    void _write(const Membership &member, const QString &table, const Json &row, const QString &action, Json changes);

    RecordStore &_records;
};
