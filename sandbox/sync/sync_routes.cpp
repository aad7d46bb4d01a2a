/*
 * Serves the routes through which offline devices register, push queued operations and pull
 * changed rows. A push is checked as a whole and then applied operation by operation, each with a
 * stored result that answers a repeated uuid. A pull takes a fresh clock stamp before it reads any
 * rows and hands that stamp back as the next cursor. Registration and pull both keep the devices
 * table, one row per company and device.
 */
#include "sync/sync_routes.h"

#include "storage/audit_log.h"
#include "storage/clock.h"
#include "http/console.h"
#include "storage/database.h"
#include "http/fields.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"
#include "records/resource_routes.h"
#include "records/resources.h"
#include "http/router.h"

#include <QSqlRecord>

#include <functional>

namespace {

// The text is what _apply wrote with dump(); parse() throws on anything that is not JSON.
Json decode(const QVariant &text)
{
    return Json::parse(text.toString().toStdString());
}

} // namespace

void SyncRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("sync/devices"), Access::Member, [this](Call &call) {
        Fields fields(call.request.json());
        const std::optional<QString> device = fields.text("device_uuid", Fields::Required);
        const QString platform = fields.text("platform").value_or(QString());
        fields.check();
        const QString now = _clock.next();
        // A device the company already knows keeps its first_seen_at, while its user becomes
        // whoever registers it now.
        _database.exec(QStringLiteral("INSERT INTO devices (company_id, device_uuid, user_id, platform, first_seen_at, last_seen_at)"
                                      " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (company_id, device_uuid)"
                                      " DO UPDATE SET user_id = excluded.user_id, platform = excluded.platform,"
                                      " last_seen_at = excluded.last_seen_at"),
                       {call.company(), *device, call.user().id, platform, now, now});
        // On a repeated registration this is the new stamp, not the stored first_seen_at.
        return Response::json({{"device_uuid", *device}, {"registered_at", now}});
    });

    router.api("POST", QStringLiteral("sync/push"), Access::Member, [this](Call &call) {
        const Json body = call.request.json();
        Fields fields(body);
        fields.text("device_uuid", Fields::Required);
        const Json operations = fields.objects("operations").value_or(Json::array());
        if (operations.size() > std::size_t(maxOperations))
            fields.fail(QStringLiteral("operations"), {Msg::TooManyOperations, {QString::number(maxOperations)}});
        // All uuids are checked before anything is applied, so one operation without a uuid
        // refuses the whole batch. A wrong type or wrong data is left to _apply, where it fails
        // only its own operation.
        for (std::size_t index = 0; index < operations.size(); ++index) {
            Fields operation(operations[index], QStringLiteral("operations.%1.").arg(index));
            operation.text("uuid", Fields::Required);
            fields.adopt(operation);
        }
        fields.check();

        Json results = Json::array();
        // Operations run in the order they were sent, and the results stand in that same order.
        for (const Json &operation : operations)
            results.push_back(_apply(call.member(), operation, call.lang()));
        return Response::json({{"results", results}});
    });

    router.api("GET", QStringLiteral("sync/pull"), Access::Member, [this](Call &call) {
        const Request &request = call.request;
        // The parameters come from the query and not from a body; the empty object makes this a
        // mere collector of failures.
        Fields fields(Json::object());
        if (request.param(QStringLiteral("device_uuid")).trimmed().isEmpty())
            fields.fail(QStringLiteral("device_uuid"), {Msg::FieldRequired, {QStringLiteral("device_uuid")}});
        // Cursors are compared as text, so they are brought to the stored form.
        QString since;
        if (request.hasParam(QStringLiteral("since"))) {
            if (const std::optional<qint64> instant = Clock::parse(request.param(QStringLiteral("since"))))
                since = Clock::format(*instant);
            else
                fields.fail(QStringLiteral("since"), {Msg::FieldDate, {QStringLiteral("since")}});
        }
        // Stays true when no limit is given; toLongLong() clears it for text that is no number and
        // for one too large for 64 bits.
        bool ok = true;
        const qint64 limit = request.hasParam(QStringLiteral("limit"))
                                 ? request.param(QStringLiteral("limit")).toLongLong(&ok)
                                 : 2000;
        if (!ok || limit < 1)
            fields.fail(QStringLiteral("limit"), {Msg::FieldPositive, {QStringLiteral("limit")}});
        // A smaller page than asked would make a client that pages by the
        // size of its pages stop early, so an oversized limit is refused.
        else if (limit > maxPullLimit)
            fields.fail(QStringLiteral("limit"), {Msg::FieldTooLarge, {QStringLiteral("limit"), QString::number(maxPullLimit)}});
        fields.check();

        // Every row stored so far is older than this stamp and every later
        // change newer, so it is a cursor that loses nothing. It is kept with
        // the device, so that a restarted sandbox stamps later changes after it.
        const QString serverTime = _clock.next();
        // A device that pulls before it registers gets a row with an empty platform. For a known
        // one only last_seen_at moves; its user and platform stay.
        _database.exec(QStringLiteral("INSERT INTO devices (company_id, device_uuid, user_id, platform, first_seen_at, last_seen_at)"
                                      " VALUES (?, ?, ?, '', ?, ?) ON CONFLICT (company_id, device_uuid)"
                                      " DO UPDATE SET last_seen_at = excluded.last_seen_at"),
                       {call.company(), request.param(QStringLiteral("device_uuid")).trimmed(), call.user().id, serverTime,
                        serverTime});
        Json changes = Json::object();
        bool hasMore = false;
        for (const Resource &resource : _catalog.all()) {
            // Reference resources go to every member; the others need some level in their area.
            if (!resource.synced || (!resource.reference && call.member().level(resource.area) == Level::None))
                continue;
            // One row more than the limit is asked for: with 2000, a 2001st row proves that more
            // is waiting and is then dropped. The limit counts for each table by itself, not for
            // the answer as a whole.
            QList<Json> rows = _records.changedSince(call.company(), resource.table, since, limit + 1);
            if (rows.size() > limit) {
                rows.removeLast();
                hasMore = true;
            }
            Json list = Json::array();
            for (Json &row : rows)
                list.push_back(ResourceRoutes::shown(resource, std::move(row)));
            changes[resource.table.toStdString()] = std::move(list);
        }
        return Response::json({{"changes", changes}, {"has_more", hasMore}, {"server_time", serverTime}});
    });
}

Json SyncRoutes::_apply(const Membership &member, const Json &operation, Lang lang)
{
    // Trimmed before both the lookup and the insert, so that a retry finds the result under the
    // same key.
    const QString uuid = operation.at("uuid").get<QString>().trimmed();
    const QVariant earlier = _database.scalar(
        QStringLiteral("SELECT result FROM sync_results WHERE company_id = ? AND uuid = ?"), {member.companyId, uuid});
    // Errors are remembered as well: a refused operation sent again under its uuid gets the old
    // refusal, so a corrected one needs a new uuid.
    if (earlier.isValid())
        return decode(earlier);

    // The operation's effects and its remembered result commit together, so a
    // retry can neither repeat the effects nor miss the result; the effects of
    // a refused operation are undone, only its answer stays.
    Database::Transaction transaction(_database);
    Json result;
    try {
        // Declared inside the try block, so an exception destroys it, and undoes the effects,
        // before a handler runs. The result is then stored in the outer transaction.
        Database::Transaction effects(_database);
        const Json data = operation.value("data", Json::object());
        // The default stands in only for an absent member; a "data" that is null or a list comes
        // this far and is refused.
        if (!data.is_object())
            throw HttpError::invalid(QStringLiteral("data"), {Msg::FieldObject, {QStringLiteral("data")}});
        const Json record = _perform(member, textOf(operation.value("type", Json())), data);
        // Thrown after the work is done but before its commit, so finished effects have to be
        // undone. An empty marker turns this off.
        if (!_faultMarker.isEmpty() && QString::fromStdString(operation.dump()).contains(_faultMarker))
            throw std::runtime_error("fault injected by --fault-marker");
        effects.commit();
        result = {{"uuid", uuid}, {"status", "ok"}, {"id", record.at("id")}};
    } catch (const HttpError &error) {
        // The text is stored in the language of this request; a retry in another language still
        // gets it.
        result = {{"uuid", uuid}, {"status", "error"}, {"message", error.message.in(lang)}};
    } catch (const std::exception &error) {
        // A fault of ours in one operation must not hold back the rest of the
        // outbox: its effects are rolled back and it gets an answer of its own.
        complain(QStringLiteral("internal error in pushed operation %1: %2").arg(uuid, QString::fromUtf8(error.what())));
        result = {{"uuid", uuid}, {"status", "error"}, {"message", translate(Msg::ServerError, lang)}};
    }
    _database.exec(QStringLiteral("INSERT INTO sync_results (company_id, uuid, result, created_at) VALUES (?, ?, ?, ?)"),
                   {member.companyId, uuid, QString::fromStdString(result.dump()), _clock.next()});
    transaction.commit();
    return result;
}

Json SyncRoutes::_perform(const Membership &member, const QString &type, const Json &data)
{
    struct Operation {
        const char *type;
        const char *table;
        std::function<Json()> perform;
    };
    // The lambdas capture by reference and live only for this call. Building the table runs none
    // of them; only the one whose type matches is called.
    const Operation operations[] = {
        {"contact.upsert", "contacts", [&] { return _ledger.masterData.upsertContact(member, data); }},
        {"item.upsert", "items", [&] { return _ledger.masterData.upsertItem(member, data); }},
        {"invoice.create", "invoices", [&] { return _ledger.invoices.create(member, data); }},
        {"payment.create", "payments", [&] { return _ledger.payments.create(member, data); }},
        {"pos.sale", "invoices", [&] { return _ledger.pointOfSale.recordSale(member, data); }},
    };
    for (const Operation &operation : operations) {
        if (type != QLatin1String(operation.type))
            continue;
        const QString table = QString::fromLatin1(operation.table);
        // An upsert with an id changes that row; everything else creates one.
        const std::optional<qint64> id = type.endsWith(u".upsert") ? toId(data.value("id", Json())) : std::nullopt;
        // Read before perform() changes the row, because the audit needs the old state. An id that
        // finds no row leaves this empty, and the record is logged as created.
        const std::optional<Json> before = id ? _records.find(member.companyId, table, *id) : std::nullopt;
        const Json record = operation.perform();
        if (before)
            _audit.changed(member, table, *before, record, QStringLiteral("updated"));
        else
            _audit.created(member, table, record);
        return record;
    }
    // Raised inside the try block of _apply, so an unknown type becomes the error answer of that
    // one operation.
    throw HttpError::invalid(QStringLiteral("type"), {Msg::UnknownOperation, {type}});
}
