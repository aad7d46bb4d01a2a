#pragma once

#include "http/json.h"

#include <QString>

class AuditLog;
class Clock;
class Database;
class ResourceCatalog;
class RecordStore;
class Router;
struct Ledger;
struct Membership;
enum class Lang;

// The synchronisation protocol of offline devices: registration, the push of
// queued operations (each applied at most once, however often it is sent) and
// the pull of every row changed since a cursor.
class SyncRoutes {
public:
    SyncRoutes(Database &database, Clock &clock, RecordStore &records, const ResourceCatalog &catalog, Ledger &ledger,
               AuditLog &audit, QString faultMarker = {})
        : _database(database), _clock(clock), _records(records), _catalog(catalog), _ledger(ledger), _audit(audit),
          _faultMarker(std::move(faultMarker))
    {
    }

    void addRoutes(Router &router);

    static constexpr int maxOperations = 500;
    static constexpr qint64 maxPullLimit = 10'000;

private:
    // The result of one operation, remembered with its effects in one transaction.
    Json _apply(const Membership &member, const Json &operation, Lang lang);
    Json _perform(const Membership &member, const QString &type, const Json &data);

    Database &_database;
    Clock &_clock;
    RecordStore &_records;
    const ResourceCatalog &_catalog;
    Ledger &_ledger;
    AuditLog &_audit;
    const QString _faultMarker;
};
