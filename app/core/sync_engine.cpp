#include "sync_engine.h"

#include "api.h"
#include "local_db.h"

#include <QCoroSignal>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

const QString localPrefix = QStringLiteral("local:");

QString idsKey(qint64 company)
{
    return QStringLiteral("ids:c%1").arg(company);
}

QString pullKey(qint64 company)
{
    return QStringLiteral("pull:c%1").arg(company);
}

bool isTemporaryId(const Json &value)
{
    return value.is_string() && value.get_ref<const std::string &>().starts_with("local:");
}

// The uuids behind the temporary ids anywhere inside `data`.
void collectReferences(const Json &data, std::set<std::string> &references)
{
    if (isTemporaryId(data)) {
        references.insert(data.get_ref<const std::string &>().substr(6));
    } else if (data.is_structured()) {
        for (const Json &element : data)
            collectReferences(element, references);
    }
}

bool refersToUnresolved(const Json &operation, const Json &ids)
{
    std::set<std::string> references;
    collectReferences(json::member(operation, "data"), references);
    return std::any_of(references.begin(), references.end(),
                       [&ids](const std::string &uuid) { return !ids.contains(uuid); });
}

// `data` with every temporary id replaced by the server id it became.
Json resolved(const Json &data, const Json &ids)
{
    if (isTemporaryId(data)) {
        const auto found = ids.find(data.get_ref<const std::string &>().substr(6));
        return found == ids.end() ? data : *found;
    }
    if (!data.is_structured())
        return data;
    Json copy = data;
    for (Json &element : copy)
        element = resolved(element, ids);
    return copy;
}

// The pending operations of a company's outbox, oldest first.
std::vector<Json> pendingOperations(const LocalDb &db, qint64 company)
{
    std::vector<Json> pending;
    for (auto &[key, operation] : db.records(LocalDb::outboxStore(company)))
        if (json::member(operation, "status") == "pending")
            pending.push_back(std::move(operation));
    // The records come in key order, so operations created in the same
    // instant keep one stable order.
    std::stable_sort(pending.begin(), pending.end(), [](const Json &a, const Json &b) {
        return json::text(json::member(a, "created_at")) < json::text(json::member(b, "created_at"));
    });
    return pending;
}

// Only operations still to be sent can use a server id in place of a
// temporary one: the id map keeps the entries they refer to, and the newest
// ones, for an operation queued from a screen that took a temporary id before
// its record was sent (a contact created from an open invoice form is sent at
// once). So its size follows the outbox rather than the company's history.
// `settled` are the operations a push reply has just answered, whose records
// are not yet written.
Json idsStillNeeded(const Json &ids, const LocalDb &db, qint64 company, const QSet<QString> &settled)
{
    std::set<std::string> references;
    for (const auto &[uuid, operation] : db.records(LocalDb::outboxStore(company)))
        if (json::member(operation, "status") == "pending" && !settled.contains(uuid))
            collectReferences(json::member(operation, "data"), references);
    Json kept = Json::object();
    const std::size_t firstRecent = ids.size() > std::size_t(SyncEngine::recentIdsKept) ? ids.size() - SyncEngine::recentIdsKept : 0;
    std::size_t index = 0;
    for (const auto &[uuid, id] : ids.items())   // oldest first: new entries are appended
        if (index++ >= firstRecent || references.contains(uuid))
            kept[uuid] = id;
    return kept;
}

std::optional<QDateTime> parseTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(json::text(value), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toLocalTime();
}

// A pull cursor must be a time the service wrote: anything else sent back as
// "since" is refused by the service on every later pull.
bool isTime(const Json &value)
{
    return parseTime(value).has_value();
}

// Pulled tables become store names ("c{company}.{table}"), so only plain names
// are stored: no dots, slashes or line breaks that reach other stores or break
// tools, and no leading "_" of the engine's own stores (the outbox).
bool isTableName(std::string_view name)
{
    return !name.empty() && name.front() != '_' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Takes an operation out of the outbox together with its provisional row.
void removeOperation(LocalDb::Transaction &writes, qint64 company, const QString &uuid, const Json &operation)
{
    const Json &table = json::member(operation, "table");
    if (table.is_string())
        writes.remove(LocalDb::tableStore(company, json::text(table)), localPrefix + uuid);
    writes.remove(LocalDb::outboxStore(company), uuid);
}

// A reply that arrived but says something the engine cannot go on from.
class UnreadableReply : public std::runtime_error {
public:
    UnreadableReply() : std::runtime_error("unreadable reply") {}
};

// Where the pull goes on after one reply: the smallest last time among the
// tables cut short, so that no table skips rows; when none was cut short, the
// server's time, and the pull is complete.
struct PullStep {
    Json cursor;
    bool complete;
};

PullStep nextStep(const Json &reply)
{
    const Json &changes = json::member(reply, "changes");
    if (!changes.is_null() && !changes.is_object())
        throw UnreadableReply();
    const Json *next = nullptr;
    if (json::member(reply, "has_more") == true) {
        for (const auto &[table, rows] : changes.items()) {
            if (!isTableName(table) || !rows.is_array() || rows.size() < std::size_t(SyncEngine::pullLimit))
                continue;
            const Json &updatedAt = json::member(rows.back(), "updated_at");
            if (!isTime(updatedAt))
                throw UnreadableReply();
            if (!next || updatedAt.get_ref<const std::string &>() < next->get_ref<const std::string &>())
                next = &updatedAt;
        }
    }
    if (next)
        return {*next, false};
    const Json &serverTime = json::member(reply, "server_time");
    if (!isTime(serverTime))
        throw UnreadableReply();
    return {serverTime, true};
}

} // namespace

SyncEngine::SyncEngine(LocalDb &db, Api &api, QObject *parent) : QObject(parent), _db(db), _api(api)
{
    _timer.setInterval(defaultInterval);
    connect(&_timer, &QTimer::timeout, this, &SyncEngine::_syncInBackground);
}

void SyncEngine::setInterval(std::chrono::milliseconds interval)
{
    _timer.setInterval(interval);
}

QString SyncEngine::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void SyncEngine::attach(qint64 company)
{
    _companyId = company;
    const Json stored = _db.getMeta(QStringLiteral("device_uuid"));
    if (stored.is_string() && !stored.empty()) {
        _deviceUuid = json::text(stored);
    } else {
        _deviceUuid = newId();
        _db.setMeta(QStringLiteral("device_uuid"), _deviceUuid);
    }
    _lastSync = parseTime(_db.getMeta(pullKey(company)));
    _count();
    _timer.start();
    _syncInBackground();
}

void SyncEngine::detach()
{
    _timer.stop();
    _companyId.reset();
    _count();
}

void SyncEngine::dispose()
{
    _timer.stop();
}

void SyncEngine::_syncInBackground()
{
    // A pass that nobody awaits: its server errors are already in `lastError`;
    // anything else must not escape into the event loop.
    [](SyncEngine *engine) -> QCoro::Task<> {
        try {
            co_await engine->sync();
        } catch (const std::exception &error) {
            qWarning("Synchronisation stopped: %s", error.what());
        }
    }(this);
}

QCoro::Task<> SyncEngine::sync()
{
    if (_loopRunning) {
        _again = true;
        co_await qCoro(this, &SyncEngine::loopEnded);
        co_return;
    }
    co_await _loop();
}

QCoro::Task<> SyncEngine::_loop()
{
    _loopRunning = true;
    std::exception_ptr error;
    try {
        do {
            _again = false;
            co_await _syncOnce();
        } while (_again && _companyId);
    } catch (...) {
        error = std::current_exception();
    }
    _loopRunning = false;
    Q_EMIT loopEnded();
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> SyncEngine::_syncOnce()
{
    if (!_companyId)
        co_return;
    // The whole pass serves the company attached when it started, even if the
    // user leaves it meanwhile.
    const qint64 company = *_companyId;
    _busy = true;
    _lastError.reset();
    Q_EMIT changed();

    std::exception_ptr otherError;
    try {
        // Bodies are built before co_await: GCC 12 miscompiles braced
        // initialisers holding string literals inside a co_await expression.
        Json device = {{"device_uuid", _deviceUuid}, {"platform", "windows"}};
        co_await _api.post(QStringLiteral("sync/devices"), std::move(device), {.company = company});
        co_await _push(company);
        // A pull cut short by its bound while it still moves forward goes on
        // in a pass of its own at once; the push gets its turn in between.
        if (co_await _pull(company) == PullEnd::CutShort)
            _again = true;
        _online = true;
    } catch (const ApiException &error) {
        // A reply of any status means the server was reached.
        _online = error.status.has_value();
        _lastError = error.message;
    } catch (const UnreadableReply &) {
        _online = true;
        _lastError = Api::unreadableReplyMessage();
    } catch (...) {
        otherError = std::current_exception();
    }
    _busy = false;
    _count();
    if (otherError)
        std::rethrow_exception(otherError);
}

QCoro::Task<> SyncEngine::_push(qint64 company)
{
    const QString outbox = LocalDb::outboxStore(company);
    Json ids = _db.getMeta(idsKey(company));
    if (!ids.is_object())
        ids = Json::object();

    while (true) {
        const std::vector<Json> pending = pendingOperations(_db, company);
        if (pending.empty())
            co_return;

        Json batch = Json::array();
        for (const Json &operation : pending) {
            if (batch.size() == pushBatchSize)
                break;
            if (!refersToUnresolved(operation, ids)) {
                batch.push_back({{"uuid", operation["uuid"]},
                                 {"type", operation["type"]},
                                 {"data", resolved(json::member(operation, "data"), ids)}});
                continue;
            }
            // The referenced operation may be in the batch built so far and
            // succeed; only an operation at the head of the queue whose
            // reference never reached the server has failed for good.
            if (batch.empty()) {
                Json failed = operation;
                failed["status"] = "failed";
                failed["error"] = "dependency";
                _db.put(outbox, json::text(operation["uuid"]), failed);
            }
            break;
        }
        if (batch.empty())
            continue;

        Json push = {{"device_uuid", _deviceUuid}, {"operations", batch}};
        const Json reply =
            co_await _api.post(QStringLiteral("sync/push"), std::move(push), {.company = company, .expectObject = true});

        // Every result of the reply lands in one transaction together with the
        // id map, so a crash never keeps half of them.
        QSet<QString> answered;
        bool stopPush = false;
        _db.transaction([&](LocalDb::Transaction &writes) {
            for (const Json &result : json::member(reply, "results")) {
                const QString uuid = json::text(json::member(result, "uuid"));
                const std::optional<Json> operation = _db.get(outbox, uuid);
                if (!operation || answered.contains(uuid))
                    continue;
                const Json &status = json::member(result, "status");
                const Json &table = json::member(*operation, "table");
                const QString rowStore = table.is_string() ? LocalDb::tableStore(company, json::text(table)) : QString();
                const QString rowKey = localPrefix + uuid;
                if (status == "ok") {
                    ids[uuid.toStdString()] = json::member(result, "id");
                    if (!rowStore.isEmpty())
                        writes.remove(rowStore, rowKey);
                    writes.remove(outbox, uuid);
                } else if (status == "error") {
                    const Json message = json::member(result, "message");
                    Json failed = *operation;
                    failed["status"] = "failed";
                    failed["error"] = message;
                    writes.put(outbox, uuid, failed);
                    if (!rowStore.isEmpty()) {
                        if (std::optional<Json> row = _db.get(rowStore, rowKey)) {
                            (*row)["_status"] = "failed";
                            (*row)["_error"] = message;
                            (*row)["_local"] = true;
                            writes.put(rowStore, rowKey, *row);
                        }
                    }
                } else {
                    stopPush = true;
                    break;
                }
                answered.insert(uuid);
            }
            ids = idsStillNeeded(ids, _db, company, answered);
            writes.put(LocalDb::metaStore(), idsKey(company), ids);
        });
        if (stopPush)
            co_return;
        // An operation that the reply left out stays pending for a later pass;
        // sending it again now could repeat for ever.
        for (const Json &sent : batch)
            if (!answered.contains(json::text(sent["uuid"])))
                co_return;
    }
}

QCoro::Task<SyncEngine::PullEnd> SyncEngine::_pull(qint64 company)
{
    // A cursor that is not a time (stored by an older version from a bad reply)
    // would be refused on every pull; starting over only fetches rows again.
    Json cursor = _db.getMeta(pullKey(company));
    if (!isTime(cursor))
        cursor = nullptr;
    const Json startCursor = cursor;
    const auto request = [this, company](const Json &since) {
        Json query = {{"device_uuid", _deviceUuid}};
        if (!since.is_null())
            query["since"] = since;
        query["limit"] = pullLimit;
        return _api.get(QStringLiteral("sync/pull"), std::move(query), {.company = company, .expectObject = true});
    };

    std::optional<QCoro::Task<Json>> inFlight = request(cursor);
    int sent = 1;
    bool complete = false;
    bool unreadable = false;
    while (inFlight) {
        const Json reply = co_await *inFlight;
        inFlight.reset();
        // The reply is checked before anything of it is stored; a bad one
        // keeps the cursor where the last good reply left it.
        PullStep step;
        try {
            step = nextStep(reply);
        } catch (const UnreadableReply &) {
            unreadable = true;
            break;
        }
        // The next page is on its way while this one is stored; the cursor
        // itself moves only once this page's rows are in the store.
        if (!step.complete && sent < maxPullRequests) {
            inFlight.emplace(request(step.cursor));
            ++sent;
        }
        _storeChanges(company, json::member(reply, "changes"));
        cursor = std::move(step.cursor);
        complete = step.complete;
    }
    _db.setMeta(pullKey(company), cursor);
    if (unreadable)
        throw UnreadableReply();
    _lastSync = parseTime(cursor).value_or(QDateTime::currentDateTime());
    co_return complete || cursor == startCursor ? PullEnd::Done : PullEnd::CutShort;
}

void SyncEngine::_storeChanges(qint64 company, const Json &changes)
{
    // One transaction for the whole reply: a reader still sees each table's
    // rows all at once, and a page costs one commit rather than one per table.
    _db.transaction([&](LocalDb::Transaction &writes) {
        for (const auto &[table, rows] : changes.items()) {
            if (!isTableName(table)) {
                qWarning("Pulled table %s skipped: not a table name", Json(table).dump(-1, ' ', true).c_str());
                continue;
            }
            if (!rows.is_array())
                continue;
            const QString store = LocalDb::tableStore(company, QString::fromStdString(table));
            for (const Json &row : rows) {
                // Rows that are not objects, or lack an id, have no key; keyed
                // otherwise as putRows keys them.
                const Json &id = json::member(row, "id");
                if (!id.is_null())
                    writes.put(store, json::text(id), row);
            }
        }
    });
    if (changes.is_object() && !changes.empty())
        Q_EMIT pulled(company);
}

void SyncEngine::_count()
{
    int pending = 0;
    if (_companyId)
        for (const auto &[key, operation] : _db.records(LocalDb::outboxStore(*_companyId)))
            pending += json::member(operation, "status") == "pending";
    _pending = pending;
    Q_EMIT changed();
}

QString SyncEngine::_nextCreatedAt(qint64 company) const
{
    // Creation time orders the queue, so it must never go backwards, not even
    // when two operations share a millisecond or the clock is turned back.
    QDateTime createdAt = QDateTime::currentDateTime();
    for (const auto &[key, operation] : _db.records(LocalDb::outboxStore(company))) {
        const QDateTime other = QDateTime::fromString(json::text(json::member(operation, "created_at")), Qt::ISODateWithMs);
        if (other.isValid() && other >= createdAt)
            createdAt = other.addMSecs(1);
    }
    return createdAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString SyncEngine::enqueue(const QString &type, const Json &data, const std::optional<Json> &row,
                            const std::optional<QString> &table, const std::optional<QString> &replaces)
{
    if (!_companyId)
        throw std::logic_error("enqueue needs an attached company");
    const qint64 company = *_companyId;
    const QString uuid = newId();
    const QString temporaryId = localPrefix + uuid;

    const Json operation = {{"uuid", uuid},
                            {"type", type},
                            {"data", data},
                            {"table", table ? Json(*table) : Json(nullptr)},
                            {"status", "pending"},
                            {"created_at", _nextCreatedAt(company)}};
    // Only a refused operation can be replaced: one still pending may be on
    // its way to the service already. One discarded meanwhile leaves nothing
    // to replace, and the corrected change is queued on its own.
    const std::optional<Json> replaced = replaces ? _db.get(LocalDb::outboxStore(company), *replaces) : std::nullopt;
    if (replaced && json::member(*replaced, "status") != "failed")
        throw std::logic_error("only a failed operation can be replaced");
    _db.transaction([&](LocalDb::Transaction &writes) {
        if (replaced)
            removeOperation(writes, company, *replaces, *replaced);
        if (table) {
            Json provisional = row && row->is_object() ? *row : Json::object();
            provisional["id"] = temporaryId;
            provisional["client_uuid"] = uuid;
            provisional["_status"] = "pending";
            provisional["_local"] = true;
            writes.put(LocalDb::tableStore(company, *table), temporaryId, provisional);
        }
        writes.put(LocalDb::outboxStore(company), uuid, operation);
    });
    _count();
    _syncInBackground();
    return temporaryId;
}

QList<Json> SyncEngine::failedOps() const
{
    QList<Json> failed;
    if (_companyId)
        for (const auto &[key, operation] : _db.records(LocalDb::outboxStore(*_companyId)))
            if (json::member(operation, "status") == "failed")
                failed.append(operation);
    return failed;
}

void SyncEngine::discard(const QString &uuid)
{
    if (!_companyId)
        return;
    const qint64 company = *_companyId;
    const std::optional<Json> operation = _db.get(LocalDb::outboxStore(company), uuid);
    if (!operation)
        return;
    _db.transaction([&](LocalDb::Transaction &writes) { removeOperation(writes, company, uuid, *operation); });
    _count();
}
