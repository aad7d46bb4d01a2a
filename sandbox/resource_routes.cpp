/*
 * Serves list, read, create, change, delete and action requests for the records a catalogue
 * describes, using one set of methods for all of them. claim() matches a path to a Resource and
 * binds it to a member function, which runs later with the Call. Generic creates and changes turn
 * the body into checked values with _checked(), merge them into a row, let _complete() derive what
 * depends on them, and only then store and audit the result. Problems in a body gather in a Fields
 * object, whose check() has to come before the row is stored.
 */
#include "resource_routes.h"

#include "audit_log.h"
#include "fields.h"
#include "ledger.h"
#include "record_store.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// A larger per_page is cut down to this without an error: per_page=1000 gives pages of 500. Values
// above maxPage are refused instead, for either parameter.
constexpr qint64 maxPerPage = 500;
constexpr qint64 maxPage = 1'000'000'000;

Response noContent()
{
    return {.status = 204, .contentType = {}, .body = {}};
}

HttpError notAllowedInStatus(const Json &row)
{
    return {422, "not_allowed", {Msg::ActionNotAllowed, {textOf(row.value("status", Json()))}}};
}

HttpError methodNotAllowed()
{
    return {405, "method_not_allowed", {Msg::MethodNotAllowed}};
}

// A paging parameter: a whole number of at least 1.
std::optional<qint64> pagingValue(const Request &request, const QString &name, Fields &fields)
{
    // An absent parameter and a refused one both come back as nullopt, but only the refused one
    // leaves a problem in `fields`. The caller has to check `fields` before it reads nullopt as
    // "not asked for".
    if (!request.hasParam(name))
        return std::nullopt;
    bool ok = false;
    // `ok` turns false for empty text, for "2.5" and for numbers beyond 64 bits, so all of these
    // end up in the same message as 0 and negative values.
    const qint64 value = request.param(name).toLongLong(&ok);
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

// Accepts a list of words either as one text, split at commas and white space, or as an array of
// texts: "a, b  c" becomes ["a","b","c"]. Anything else except null is refused. An empty result
// gives nullopt, which is a problem only for a required rule.
std::optional<Json> words(Fields &fields, const FieldRule &rule, const Json &body, bool required)
{
    const QByteArray key = rule.key.toUtf8();
    const Json value = body.value(key.toStdString(), Json());
    Json list = Json::array();
    if (value.is_string()) {
        for (const QString &word : textOf(value).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
            list.push_back(word);
    } else if (value.is_array()) {
        // Array elements are taken whole, so ["a b"] stays one entry where the text "a b" would
        // become two. A single element that is not text refuses the entire list.
        for (const Json &element : value) {
            if (!element.is_string()) {
                fields.fail(rule.key, {Msg::FieldText, {rule.key}});
                return std::nullopt;
            }
            list.push_back(element);
        }
    } else if (!value.is_null()) {
        fields.fail(rule.key, {Msg::FieldList, {rule.key}});
        return std::nullopt;
    }
    // Missing, null, an empty array and a text of nothing but separators all arrive here as an
    // empty list.
    if (list.empty()) {
        if (required)
            fields.fail(rule.key, {Msg::FieldRequired, {rule.key}});
        return std::nullopt;
    }
    return list;
}

} // namespace

ResourceRoutes::ResourceRoutes(const ResourceCatalog &catalog, RecordStore &records, Ledger &ledger, AuditLog &audit)
    : _catalog(catalog), _records(records), _ledger(ledger), _audit(audit)
{
}

// The catalogue takes the leading segments it knows, and what is left decides the operation:
// nothing means the whole list, one segment a record, two a record and an action name. These
// remaining segments become the captures, so call.id() reads the record id from the first of them.
// The handlers keep references to the Resource and ActionRule, so the catalogue must outlive them
// and its entries must stay in place.
std::optional<Claim> ResourceRoutes::claim(const QByteArray &method, const QStringList &segments)
{
    qsizetype consumed = 0;
    const Resource *found = _catalog.byPath(segments, consumed);
    if (!found)
        return std::nullopt;
    const Resource &resource = *found;
    const QStringList rest = segments.mid(consumed);
    auto handled = [&](auto member) -> Claim {
        return {Access::Member, rest, [this, &resource, member](Call &call) { return (this->*member)(call, resource); }};
    };

    if (rest.isEmpty()) {
        if (method == "GET")
            return handled(&ResourceRoutes::_list);
        if (method == "POST")
            return handled(&ResourceRoutes::_create);
    } else if (rest.size() == 1) {
        if (method == "GET")
            return handled(&ResourceRoutes::_get);
        if (method == "PATCH")
            return handled(&ResourceRoutes::_update);
        if (method == "DELETE")
            return handled(&ResourceRoutes::_remove);
    } else if (rest.size() == 2) {
        // A known action with the wrong method leaves the loop through `break` and gets a 405
        // below. An unknown action name gives nullopt, which leaves the path unclaimed.
        for (const ActionRule &action : resource.actions) {
            if (action.name != rest[1])
                continue;
            if (method != "POST")
                break;
            return Claim{Access::Member, rest,
                         [this, &resource, &action](Call &call) { return _act(call, resource, action); }};
        }
        if (std::any_of(resource.actions.cbegin(), resource.actions.cend(),
                        [&](const ActionRule &action) { return action.name == rest[1]; }))
            return Claim{Access::Public, rest, [](Call &) -> Response { throw methodNotAllowed(); }};
        return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Reached when the path has the right shape but the method does not fit. The claim is Public,
    // so the 405 needs neither a token nor a company.
    return Claim{Access::Public, rest, [](Call &) -> Response { throw methodNotAllowed(); }};
}

// `row` is a copy, so erasing the secrets here leaves the caller's row complete. _update() and
// _act() depend on that, since they go on using the full row.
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

// Looks the record up under the caller's company, so an id that yields nothing there answers 404.
// _update(), _remove() and _act() call this before they look at write rights or state, which means
// a missing record is reported first.
Json ResourceRoutes::_stored(Call &call, const Resource &resource)
{
    std::optional<Json> row = _records.find(call.company(), resource.table, call.id());
    if (!row)
        throw HttpError::recordNotFound();
    return *row;
}

// Replies in one of two shapes: a bare array when neither paging parameter is given, or an object
// with "data" and "meta" as soon as one of them is. Only filters named by the resource reach the
// query; other parameters are ignored.
Response ResourceRoutes::_list(Call &call, const Resource &resource)
{
    requireReadable(call, resource);
    const Request &request = call.request;
    ListQuery query;
    query.search = request.param(QStringLiteral("q")).trimmed();
    for (const QString &filter : resource.filters)
        if (request.hasParam(filter))
            query.equals.append({filter, request.param(filter)});
    query.newestFirst = resource.newestFirst;

    // Built over an empty object because the values come from the query string; it serves only to
    // collect the problems of q, page and per_page, so that they are reported together.
    Fields paging(Json::object());
    if (query.search.size() > ListQuery::maxSearchLength)
        paging.fail(QStringLiteral("q"), {Msg::FieldTooLong, {QStringLiteral("q"), QString::number(ListQuery::maxSearchLength)}});
    const std::optional<qint64> page = pagingValue(request, QStringLiteral("page"), paging);
    const std::optional<qint64> perPageAsked = pagingValue(request, QStringLiteral("per_page"), paging);
    // Must come before `paged` is worked out: a refused page is nullopt as well and would
    // otherwise look like a request without paging.
    paging.check();
    const bool paged = page || perPageAsked;
    // The default of 25 counts when only page is given. With page=3 and per_page=40 the limit is
    // 40 and the offset (3 - 1) * 40 = 80.
    const qint64 perPage = std::min(perPageAsked.value_or(25), maxPerPage);
    if (paged) {
        query.limit = perPage;
        query.offset = (page.value_or(1) - 1) * perPage;
    }

    const ListPage found = _records.list(call.company(), resource.table, query);
    Json rows = Json::array();
    for (const Json &row : found.rows)
        rows.push_back(shown(resource, row));
    if (!paged)
        return Response::json(rows);
    // last_page rounds up: 81 rows at 40 a page give (81 + 39) / 40 = 3. An empty list gives 0,
    // which is raised to 1 so that the first page always exists.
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

// Hands the body to the writer that the resource names; only Writer::Generic goes through the
// catalogue's field rules here. Whichever writer ran, its result is audited and returned with
// status 201.
Response ResourceRoutes::_create(Call &call, const Resource &resource)
{
    const Json body = call.request.json();
    Json data = body;
    // The upserts of items and contacts take the row to change from "id", as _update() uses them.
    // Without this line a create that carries an id could turn into a change of an existing row.
    data.erase("id");
    Json created;
    switch (resource.writer) {
    case Writer::Invoice:
        created = _ledger.invoices.create(call.member(), body);
        break;
    case Writer::Item:
        created = _ledger.masterData.upsertItem(call.member(), data);
        break;
    case Writer::Contact:
        created = _ledger.masterData.upsertContact(call.member(), data);
        break;
    case Writer::PosSession:
        created = _ledger.pointOfSale.openShift(call.member(), body);
        break;
    case Writer::Generic:
        created = _createGeneric(call, resource, body);
        break;
    }
    _audit.created(call.member(), resource.table, created);
    // The creating reply is the one place where generated secrets are shown.
    return Response::json(created, 201);
}

// Starts from the resource's defaults and lays the checked values over them. A field that is left
// out keeps its default, while an explicit null for an optional field replaces the default with
// null.
Json ResourceRoutes::_createGeneric(Call &call, const Resource &resource, const Json &body)
{
    if (!resource.creatable)
        throw methodNotAllowed();
    call.requireWrite(resource.area);

    Fields fields(body);
    Json row = resource.defaults;
    const Json values = _checked(call.company(), resource.fields, body, fields, true);
    for (const auto &[key, value] : values.items())
        row[key] = value;
    _complete(call, resource, row, fields);
    fields.check();
    // The number is drawn after fields.check(), so a refused body does not use one up.
    if (!resource.numberPrefix.isEmpty())
        row["number"] = _ledger.books.nextNumber(call.company(), resource.numberPrefix);
    return _records.insert(call.company(), resource.table, std::move(row));
}

// Refusals come in a fixed order: 404 for a missing record, 405 for a resource that can never be
// edited, then 422 when this row's state forbids it. `before` stays untouched throughout, because
// the audit entry needs the old row.
Response ResourceRoutes::_update(Call &call, const Resource &resource)
{
    const Json before = _stored(call, resource);
    if (!resource.editable)
        throw methodNotAllowed();
    if (!resource.editable(before))
        throw notAllowedInStatus(before);
    Json body = call.request.json();
    Json after;
    if (resource.writer == Writer::Item || resource.writer == Writer::Contact) {
        // Overwrites any id in the body, so the upsert hits the record named in the path and no
        // other.
        body["id"] = before.at("id");
        const Membership &member = call.member();
        after = resource.writer == Writer::Item ? _ledger.masterData.upsertItem(member, body)
                                                : _ledger.masterData.upsertContact(member, body);
    } else {
        call.requireWrite(resource.area);
        // The stored row is the base and only keys with a field rule are laid over it. Members of
        // the body without a rule never reach the row, and those left out keep their stored value.
        Json row = before;
        Fields fields(body);
        const Json values = _checked(call.company(), resource.fields, body, fields, false);
        for (const auto &[key, value] : values.items())
            row[key] = value;
        _complete(call, resource, row, fields);
        fields.check();
        after = _records.replace(call.company(), resource.table, std::move(row));
    }
    _audit.changed(call.member(), resource.table, shown(resource, before), shown(resource, after), QStringLiteral("updated"));
    return Response::json(shown(resource, after));
}

// The row is read before the removal because both the state test and the audit entry need its
// contents.
Response ResourceRoutes::_remove(Call &call, const Resource &resource)
{
    const Json row = _stored(call, resource);
    if (!resource.deletable)
        throw methodNotAllowed();
    call.requireWrite(resource.area);
    if (!resource.deletable(row))
        throw notAllowedInStatus(row);
    _records.remove(call.company(), resource.table, row.at("id").get<qint64>());
    _audit.deleted(call.member(), resource.table, row);
    return noContent();
}

// Runs one named action on a stored row. Unlike a change it does not call _complete(), so totals
// and the embedded contact stay as they were unless `set` or `apply` alters them. An action
// without an `allowed` test runs in any state.
Response ResourceRoutes::_act(Call &call, const Resource &resource, const ActionRule &action)
{
    const Json before = _stored(call, resource);
    Json row = before;
    call.requireWrite(resource.area);
    if (action.allowed && !action.allowed(row))
        throw notAllowedInStatus(row);
    const Json body = call.request.json();
    Fields fields(body);
    // Passing true for `creating` makes a missing required field a problem here too, since an
    // action's body is complete in itself and not a partial change.
    const Json values = _checked(call.company(), action.fields, body, fields, true);
    fields.check();
    // Order matters: fixed values from `set` win over copied ones, and `apply` sees the row with
    // both in place. Without `copy`, the body's values reach the row only through `apply`.
    if (action.copy)
        for (const auto &[key, value] : values.items())
            row[key] = value;
    for (const auto &[key, value] : action.set.items())
        row[key] = value;
    if (action.apply) {
        WriteContext context{_ledger, call.company(), call.member()};
        action.apply(row, values, context);
    }
    const Json after = _records.replace(call.company(), resource.table, std::move(row));
    _audit.changed(call.member(), resource.table, shown(resource, before), shown(resource, after), action.name);
    return Response::json(shown(resource, after));
}

// Reads each rule's key through the Fields method for its kind and returns only what passed. A
// value that fails is missing from the result and noted in `fields`, so callers must check
// `fields` before they store anything.
Json ResourceRoutes::_checked(qint64 company, const QList<FieldRule> &rules, const Json &body, Fields &fields,
                              bool creating)
{
    Json values = Json::object();
    for (const FieldRule &rule : rules) {
        const QByteArray keyBytes = rule.key.toUtf8();
        const char *key = keyBytes.constData();
        const std::string name = keyBytes.toStdString();
        if (!creating && !body.contains(name))
            continue;
        // A required member may be left out of a change, but not cleared.
        const Fields::Need need = rule.required ? Fields::Required : Fields::Optional;
        std::optional<Json> value;
        switch (rule.kind) {
        case FieldKind::Text:
            if (const auto text = fields.text(key, need))
                value = Json(*text);
            break;
        case FieldKind::Translated:
            value = fields.translated(key, need);
            break;
        case FieldKind::Number:
            if (const auto number = fields.number(key, need))
                value = Json(*number);
            break;
        case FieldKind::Integer:
            if (const auto integer = fields.integer(key, need))
                value = Json(*integer);
            break;
        case FieldKind::Date:
            if (const auto date = fields.date(key, need))
                value = Json(*date);
            break;
        case FieldKind::Boolean:
            if (const auto flag = fields.boolean(key, need))
                value = Json(*flag);
            break;
        case FieldKind::Choice:
            if (const auto chosen = fields.choice(key, rule.options, need))
                value = Json(*chosen);
            break;
        // The body names a record of rule.table, and what is kept is the id of the record found,
        // not the value as sent.
        case FieldKind::Reference:
            if (const auto target = _ledger.books.reference(company, rule.table, fields, key, need))
                value = target->at("id");
            break;
        case FieldKind::Currency:
            if (const auto code = fields.text(key, need)) {
                if (_ledger.books.knowsCurrency(company, *code))
                    value = Json(*code);
                else
                    fields.fail(rule.key, {Msg::FieldReference, {rule.key}});
            }
            break;
        case FieldKind::Objects:
            value = fields.objects(key, need);
            break;
        case FieldKind::List:
            value = fields.list(key, need);
            break;
        case FieldKind::Words:
            value = words(fields, rule, body, rule.required);
            break;
        case FieldKind::Url:
            if (const auto address = fields.text(key, need)) {
                // Strict parsing, the https scheme and a host are all required, so a plain http
                // address or one without a host fails. The text is stored as it was sent, not as
                // QUrl would write it.
                const QUrl url(*address, QUrl::StrictMode);
                if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty())
                    value = Json(*address);
                else
                    fields.fail(rule.key, {Msg::HttpsRequired, {rule.key}});
            }
            break;
        }
        // Three outcomes: a value is stored, an explicit null on an optional field is passed on as
        // null so that a change can clear it, and otherwise the key stays out, leaving the row's
        // own value alone.
        if (value)
            values[name] = std::move(*value);
        else if (body.contains(name) && body.at(name).is_null() && !rule.required)
            values[name] = nullptr;
    }
    return values;
}

// Works on the merged row, not on the body. A change that leaves out the lines therefore has its
// totals worked out again from the stored ones.
void ResourceRoutes::_complete(Call &call, const Resource &resource, Json &row, Fields &fields)
{
    const qint64 company = call.company();
    const Json lines = row.value("lines", Json());
    // Skipped once a field has failed. Problems found in the lines themselves also go to `fields`,
    // and the callers' check() then keeps the half-finished row out of the store.
    if (lines.is_array() && fields.ok()) {
        LineTotals totals;
        switch (resource.lines) {
        case LineKind::Sale:
            totals = _ledger.books.saleLines(company, lines, fields, resource.area != u"purchases");
            row["subtotal"] = totals.subtotal;
            row["tax_total"] = totals.tax;
            row["total"] = totals.total;
            row["lines"] = totals.lines;
            break;
        case LineKind::Account:
        case LineKind::Journal:
            totals = resource.lines == LineKind::Account ? _ledger.books.accountLines(company, lines, fields)
                                                         : _ledger.books.journalLines(company, lines, fields);
            row["total"] = totals.total;
            row["lines"] = totals.lines;
            break;
        case LineKind::Quantity:
            row["lines"] = _ledger.books.quantityLines(company, lines, fields).lines;
            break;
        case LineKind::None:
            break;
        }
    }
    // The row carries a summary of its contact, refreshed at each create or change. Without a
    // usable contact_id the old summary is erased, so that it cannot outlast the link.
    if (const std::optional<qint64> contactId = toId(row.value("contact_id", Json()))) {
        if (const std::optional<Json> contact = _records.find(company, QStringLiteral("contacts"), *contactId))
            row["contact"] = Books::contactSummary(*contact);
    } else {
        row.erase("contact");
    }
    // Tested again because the lines may have added problems since; the resource's own step sees
    // only rows whose fields and lines passed.
    if (resource.prepare && fields.ok()) {
        WriteContext context{_ledger, company, call.member()};
        resource.prepare(row, context);
    }
}
