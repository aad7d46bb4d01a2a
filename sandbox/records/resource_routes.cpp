/*
 * Turns a method and path segments into a claim on a catalogue resource, whose handler runs later
 * with the actual call. claim() matches the resource first, then lets the segments left over pick
 * a collection, row, view, choice or action handler. Reads run directly, while writes go through
 * _atomically, so the change and its audit entry share one transaction. Handlers for an existing
 * row load it with _stored, pass it to _writer, log the outcome and then reply. The handlers keep
 * references to this object and to catalogue entries, so both must outlive every claim.
 */
#include "records/resource_routes.h"

#include "storage/audit_log.h"
#include "storage/database.h"
#include "http/fields.h"
#include "storage/record_store.h"

namespace {

constexpr qint64 maxPerPage = 500;
// With both limits reached, the offset is (1'000'000'000 - 1) × 500, about 5 × 10^11, which qint64
// holds easily.
constexpr qint64 maxPage = 1'000'000'000;

Response noContent()
{
    return {.status = 204, .contentType = {}, .body = {}};
}

// A paging parameter: a whole number of at least 1.
std::optional<qint64> pagingValue(const Request &request, const QString &name, Fields &fields)
{
    // An absent parameter gives nullopt without a failure, a bad one gives nullopt with a failure
    // recorded. The caller must therefore check `fields` before it reads nullopt as "use the
    // default".
    if (!request.hasParam(name))
        return std::nullopt;
    bool ok = false;
    const qint64 value = request.param(name).toLongLong(&ok);
    // `ok` is false for empty text, for "2.5" and for numbers beyond qint64, so all of these are
    // reported like 0 or -1.
    if (!ok || value < 1) {
        fields.fail(name, {Msg::FieldPositive, {name}});
        return std::nullopt;
    }
    // Far beyond any list, and small enough that page × size cannot overflow.
    if (value > maxPage) {
        fields.fail(name, {Msg::FieldTooLarge, {name, QString::number(maxPage)}});
        return std::nullopt;
    }
    return value;
}

} // namespace

ResourceRoutes::ResourceRoutes(const ResourceCatalog &catalog, Database &database, RecordStore &records, Ledger &ledger,
                               AuditLog &audit)
    : _catalog(catalog), _database(database), _records(records), _ledger(ledger), _audit(audit),
      _writer(records, ledger)
{
}

namespace {

// Whether `segment` is one of the choices that the resource's path may name.
bool choiceNamed(const Resource &resource, const QString &segment)
{
    if (resource.choiceInPath.isEmpty())
        return false;
    // The first rule with this key decides. If no rule has it, no segment counts as a choice.
    for (const FieldRule &rule : resource.fields)
        if (rule.key == resource.choiceInPath)
            return rule.options.contains(segment);
    return false;
}

} // namespace

template <typename Write>
Response ResourceRoutes::_atomically(Write write)
{
    Database::Transaction transaction(_database);
    // An exception from write() leaves before commit() is reached, so handlers refuse a request by
    // throwing, not by returning an error reply, which would still be committed.
    Response response = write();
    transaction.commit();
    return response;
}

// Returns nullopt when the path is not ours, but a claim that throws methodNotAllowed when the
// path fits and the method does not.
std::optional<Claim> ResourceRoutes::claim(const QByteArray &method, const QStringList &segments)
{
    qsizetype consumed = 0;
    const Resource *found = _catalog.byPath(segments, consumed);
    if (!found)
        return std::nullopt;
    const Resource &resource = *found;
    // For a resource at "pos/sessions", the segments pos, sessions, 7 give consumed = 2 and rest =
    // {"7"}.
    const QStringList rest = segments.mid(consumed);
    const bool writes = method != "GET";
    auto handled = [&](auto member) -> Claim {
        return {Access::Member, rest, [this, &resource, member, writes](Call &call) {
                    if (!writes)
                        return (this->*member)(call, resource);
                    return _atomically([&] { return (this->*member)(call, resource); });
                }};
    };

    if (rest.isEmpty()) {
        if (method == "GET")
            return handled(&ResourceRoutes::_list);
        if (method == "POST")
            return handled(&ResourceRoutes::_create);
    } else if (rest.size() == 1) {
        // Views and choices are tried before row ids, so a view's name wins over a row id with the
        // same text.
        for (const CollectionView &view : resource.views)
            if (method == "GET" && view.name == rest[0])
                return Claim{Access::Member, {}, [this, &resource, &view](Call &call) {
                                 requireReadable(call, resource);
                                 return Response::json(view.answer(_ledger, call.company(), call.request));
                             }};
        if (method == "POST" && choiceNamed(resource, rest[0]))
            return Claim{Access::Member, {}, [this, &resource, choice = rest[0]](Call &call) {
                             return _atomically([&] {
                                 Json body = call.request.json();
                                 // Only an object can take the member; any other body goes on
                                 // unchanged. The choice from the path replaces one given in the
                                 // body.
                                 if (body.is_object())
                                     body[resource.choiceInPath.toStdString()] = choice.toStdString();
                                 return _createFrom(call, resource, body);
                             });
                         }};
        if (method == "GET")
            return handled(&ResourceRoutes::_get);
        if (method == "PATCH")
            return handled(&ResourceRoutes::_update);
        if (method == "DELETE")
            return handled(&ResourceRoutes::_remove);
    } else if (rest.size() == 2) {
        for (const ActionRule &action : resource.actions) {
            if (action.name != rest[1])
                continue;
            // Leaves the loop with the name known, so the test below answers that the method is
            // not allowed rather than that the path is unknown.
            if (method != "POST")
                break;
            return Claim{Access::Member, rest,
                         [this, &resource, &action](Call &call) {
                             return _atomically([&] { return _act(call, resource, action); });
                         }};
        }
        if (std::any_of(resource.actions.cbegin(), resource.actions.cend(),
                        [&](const ActionRule &action) { return action.name == rest[1]; }))
            return Claim{Access::Public, rest, [](Call &) -> Response { throw methodNotAllowed(); }};
        return std::nullopt;
    } else {
        return std::nullopt;
    }
    return Claim{Access::Public, rest, [](Call &) -> Response { throw methodNotAllowed(); }};
}

// `row` is a copy, so erasing leaves the caller's row whole. Erasing a key that the row lacks does
// nothing.
Json ResourceRoutes::shown(const Resource &resource, Json row)
{
    for (const QString &secret : resource.secrets)
        row.erase(secret.toStdString());
    return row;
}

void ResourceRoutes::requireReadable(const Call &call, const Resource &resource)
{
    if (!resource.reference)
        call.requireRead(resource.area);
}

Json ResourceRoutes::_stored(Call &call, const Resource &resource)
{
    // The lookup takes the company as well as the id, so a row of another company is reported as
    // not found.
    std::optional<Json> row = _records.find(call.company(), resource.table, call.id());
    if (!row)
        throw HttpError::recordNotFound();
    return *row;
}

Response ResourceRoutes::_list(Call &call, const Resource &resource)
{
    requireReadable(call, resource);
    const Request &request = call.request;
    ListQuery query;
    query.search = request.param(QStringLiteral("q")).trimmed();
    // Only the filters that the resource declares reach the query; other parameters are ignored. A
    // filter given with an empty value still applies.
    for (const QString &filter : resource.filters)
        if (request.hasParam(filter))
            query.equals.append({filter, request.param(filter)});
    query.newestFirst = resource.newestFirst;

    // Gathers the failures of q, page and per_page, so that one check() covers them all before any
    // value is used.
    Fields paging(Json::object());
    if (query.search.size() > ListQuery::maxSearchLength)
        paging.fail(QStringLiteral("q"), {Msg::FieldTooLong, {QStringLiteral("q"), QString::number(ListQuery::maxSearchLength)}});
    const std::optional<qint64> page = pagingValue(request, QStringLiteral("page"), paging);
    const std::optional<qint64> perPageAsked = pagingValue(request, QStringLiteral("per_page"), paging);
    paging.check();
    const bool paged = page || perPageAsked || resource.alwaysPaged;
    // A larger per_page is lowered to 500, not refused, and `meta` reports the size really used.
    const qint64 perPage = std::min(perPageAsked.value_or(25), maxPerPage);
    if (paged) {
        query.limit = perPage;
        // Page 3 at 25 rows a page skips (3 - 1) × 25 = 50 rows.
        query.offset = (page.value_or(1) - 1) * perPage;
    }

    const ListPage found = _records.list(call.company(), resource.table, query);
    Json rows = Json::array();
    for (const Json &row : found.rows)
        rows.push_back(shown(resource, row));
    if (!paged)
        return Response::json(rows);
    // The last page is rounded up: 51 rows at 25 give (51 + 24) / 25 = 3. An empty list gives 0,
    // raised to 1. current_page repeats the page asked for, even past the last one.
    return Response::json({{"data", rows},
                           {"meta",
                            {{"current_page", page.value_or(1)},
                             {"per_page", perPage},
                             {"total", found.total},
                             {"last_page", std::max<qint64>(1, (found.total + perPage - 1) / perPage)}}}});
}

Response ResourceRoutes::_get(Call &call, const Resource &resource)
{
    requireReadable(call, resource);
    return Response::json(shown(resource, _stored(call, resource)));
}

Response ResourceRoutes::_create(Call &call, const Resource &resource)
{
    return _createFrom(call, resource, call.request.json());
}

Response ResourceRoutes::_createFrom(Call &call, const Resource &resource, const Json &body)
{
    // Checked here because both ways to create, with or without a choice in the path, meet in this
    // method.
    if (!resource.creatable)
        throw methodNotAllowed();
    const Json created = _writer.create(call.member(), resource, body);
    _audit.created(call.member(), resource.table, created);
    // The creating reply is the one place where generated secrets are shown.
    return Response::json(created, 201);
}

Response ResourceRoutes::_update(Call &call, const Resource &resource)
{
    // Read before the write, since the audit entry needs the earlier state beside the new one.
    const Json before = _stored(call, resource);
    const Json after = _writer.update(call.member(), resource, before, call.request.json());
    _audit.changed(call.member(), resource.table, shown(resource, before), shown(resource, after), QStringLiteral("updated"));
    return Response::json(shown(resource, after));
}

Response ResourceRoutes::_remove(Call &call, const Resource &resource)
{
    // Loaded first because the audit entry needs the content after the row is removed.
    const Json row = _stored(call, resource);
    _writer.remove(call.member(), resource, row);
    _audit.deleted(call.member(), resource.table, row);
    return noContent();
}

Response ResourceRoutes::_act(Call &call, const Resource &resource, const ActionRule &action)
{
    const Json before = _stored(call, resource);
    const Json after = _writer.act(call.member(), resource, action, before, call.request.json());
    // The action's own name labels the entry, where a plain patch uses "updated".
    _audit.changed(call.member(), resource.table, shown(resource, before), shown(resource, after), action.name);
    return Response::json(shown(resource, after));
}
