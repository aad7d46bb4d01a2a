#pragma once

#include "http/router.h"
#include "sync/store_order_import.h"

#include <optional>

class AuditLog;
class Companies;
class Database;
class RecordStore;
struct Ledger;

// POST store-hooks/{token}: where online stores post their new orders. No one
// signs in: the token finds the connection, and the platform's HMAC signature
// of the body under the connection's secret proves the store sent it. A good
// order is booked once, however often the store sends it again; an order that
// cannot be booked is counted on the connection with its reason.
class StoreHookRoutes {
public:
    StoreHookRoutes(Database &database, RecordStore &records, Companies &companies, Ledger &ledger, AuditLog &audit);

    void addRoutes(Router &router);

private:
    Response _receive(Call &call);
    // The connection of a token, with its company; nothing when none has it.
    std::optional<std::pair<qint64, Json>> _connection(const QString &token);
    // The import of this order through this connection, when it was booked before.
    std::optional<Json> _booked(qint64 company, const Json &connection, const QString &orderId);
    // Counts the outcome on the connection; `error` is the reason of a failure.
    void _count(qint64 company, Json connection, const std::optional<QString> &error);

    Database &_database;
    RecordStore &_records;
    Companies &_companies;
    StoreOrderImport _import;
};
