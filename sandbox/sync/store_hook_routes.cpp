/*
 * Receives orders from online stores and books each through StoreOrderImport. _receive() checks
 * the token, the pause switch, the signature and the company in that order before it parses the
 * body. An order already booked through the connection gets its stored result back; a new one is
 * booked, remembered and counted in one transaction. When that fails with an HttpError, the reason
 * is written to the connection and the error goes on to the store.
 */
#include "sync/store_hook_routes.h"

#include "auth/companies.h"
#include "storage/database.h"
#include "http/fields.h"
#include "storage/record_store.h"
#include "sync/store_platforms.h"

namespace {

const QString connectionsTable = QStringLiteral("store_connections");
// One row per booked order: what answers the same order when it comes again.
const QString importsTable = QStringLiteral("store_orders");

} // namespace

StoreHookRoutes::StoreHookRoutes(Database &database, RecordStore &records, Companies &companies, Ledger &ledger,
                                 AuditLog &audit)
    : _database(database), _records(records), _companies(companies), _import(ledger, audit)
{
}

void StoreHookRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("store-hooks/{token}"), Access::Public, [this](Call &call) { return _receive(call); });
}

Response StoreHookRoutes::_receive(Call &call)
{
    const std::optional<std::pair<qint64, Json>> found = _connection(call.captures.at(0));
    if (!found)
        throw HttpError::notFound();
    const auto &[company, connection] = *found;
    // A connection without the member counts as active; one with a value other than true is
    // paused.
    if (connection.value("is_active", Json(true)) != true)
        throw HttpError(403, "connection_paused", {Msg::ActionNotAllowed, {QStringLiteral("paused")}});
    // An unknown platform gives null and is answered with the same 401 as a wrong signature.
    const StorePlatform *platform = StorePlatform::named(textOf(connection.value("platform", Json())));
    // Before anything of the body is read: only the store may make the sandbox act.
    if (!platform || !platform->signedBy(call.request, textOf(connection.value("secret", Json()))))
        throw HttpError(401, "invalid_signature", {Msg::Unauthenticated});

    const std::optional<Json> companyRecord = _companies.find(company);
    if (!companyRecord)
        throw HttpError::notFound();
    // The connection writes as an admin of its company would, under its own name.
    const Membership store{.companyId = company, .userId = 0, .userName = textOf(connection.value("name", Json())),
                           .role = QStringLiteral("admin"), .company = *companyRecord};
    // Stays empty until the body has been read. An unreadable body is recorded with the bare
    // message, a failure of order 1042 with "Order 1042: " before it.
    QString reference;  // how the owner finds the order in the shop, once it is read
    try {
        const StoreOrder order = platform->read(call.request.json());
        reference = QStringLiteral("Order %1: ").arg(order.number);
        if (const std::optional<Json> booked = _booked(company, connection, order.id))
            return Response::json(booked->at("result"));
        // Declared inside the try block, so it is already destroyed when the catch block runs, and
        // the failure count is written outside this transaction.
        Database::Transaction transaction(_database);
        const Json result = _import.book(store, connection, order);
        // Keeps the whole result, since a repeated delivery is answered from this row without
        // touching the ledger or the counters.
        _records.insert(company, importsTable,
                        {{"connection_id", connection.at("id")}, {"order_id", order.id}, {"result", result}});
        _count(company, connection, std::nullopt);
        transaction.commit();
        return Response::json(result, 201);
    } catch (const HttpError &error) {
        // The store sent it, so the owner should learn why it is not in the books.
        _count(company, connection, reference + error.message.in(Lang::En));
        // Passed on so that the store gets the error status and not a success. Exceptions of other
        // types are not caught here and not counted.
        throw;
    }
}

// The request names no company, so the token is searched among the connections of all companies,
// and the row found tells which company the order belongs to.
std::optional<std::pair<qint64, Json>> StoreHookRoutes::_connection(const QString &token)
{
    const std::optional<QSqlRecord> row = _database.one(
        QStringLiteral("SELECT company_id, id FROM records WHERE tbl = ? AND json_extract(body, '$.hook_token') = ?"),
        {connectionsTable, token});
    if (!row)
        return std::nullopt;
    const qint64 company = row->value(0).toLongLong();
    std::optional<Json> connection = _records.find(company, connectionsTable, row->value(1).toLongLong());
    if (!connection)
        return std::nullopt;
    return std::pair{company, std::move(*connection)};
}

// Looks for the connection and the order id together, because two stores may use the same id for
// different orders.
std::optional<Json> StoreHookRoutes::_booked(qint64 company, const Json &connection, const QString &orderId)
{
    ListQuery query;
    query.equals = {{QStringLiteral("connection_id"), textOf(connection.at("id"))}, {QStringLiteral("order_id"), orderId}};
    query.limit = 1;
    const ListPage found = _records.list(company, importsTable, query);
    return found.rows.isEmpty() ? std::nullopt : std::optional<Json>(found.rows.first());
}

// Takes the connection by value, since it raises the counter in its own copy and then replaces the
// stored record with it.
void StoreHookRoutes::_count(qint64 company, Json connection, const std::optional<QString> &error)
{
    const char *counter = error ? "failed_count" : "imported_count";
    // A counter not yet in the record starts from 0, so the first outcome writes 1.
    connection[counter] = connection.value(counter, 0) + 1;
    if (error)
        connection["last_error"] = *error;
    _records.replace(company, connectionsTable, std::move(connection));
}
