/*
 * Issues signed, time-limited addresses for printable documents and serves the pages behind them.
 * A request for a record, list, report or label sheet is first checked against the caller's
 * rights, then _issue stores its path, parameters and language as a row and signs the address that
 * names it. Opening that address reaches _page, which has a signature instead of a signed-in
 * member, reads the row back and has DocumentPages draw it. The permission checks therefore belong
 * before _issue, because the page does not repeat them.
 */
#include "documents/document_routes.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "documents/document_page.h"
#include "http/fields.h"
#include "storage/record_store.h"
#include "records/resource_routes.h"
#include "records/resources.h"
#include "http/server_address.h"
#include "auth/url_signer.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QUrl>

namespace {

// In seconds, because it is added to currentSecsSinceEpoch to give the expiry.
constexpr qint64 linkSeconds = 3600;

// The query but the language, which the document keeps apart.
Json parametersOf(const Call &call)
{
    // Starts as an empty object so that a call without parameters is stored as "{}" and not as
    // null. A query of search=pen and lang=ar leaves only search; a repeated name keeps its last
    // value.
    Json parameters = Json::object();
    for (const auto &[name, value] : call.request.query.items())
        if (name != u"lang")
            parameters[name.toStdString()] = value;
    return parameters;
}

} // namespace

void DocumentRoutes::addRoutes(Router &router)
{
    // A page route, not an interface one: the browser arrives without a token, so _page has to
    // check the signature itself.
    router.page("GET", QStringLiteral("documents/{id}"), [this](Call &call) { return _page(call); });
    // Before the fallback, which would read "labels" as an item's id.
    router.api("GET", LabelSheet::path() + QStringLiteral("/document"), Access::Member,
               [this](Call &call) { return _labels(call); });
}

// Returns nullopt for paths it does not own. For its own paths, errors are returned as claims
// whose handlers throw when the call is run. If the catalogue takes "invoices" from
// invoices/12/document, the rest is "12"; two or more leftover segments are answered with 404.
std::optional<Claim> DocumentRoutes::claim(const QByteArray &method, const QStringList &segments)
{
    if (segments.size() < 2 || segments.last() != u"document")
        return std::nullopt;
    const QStringList target = segments.mid(0, segments.size() - 1);
    // The handler runs after this method has returned, so it captures the path by value.
    if (const QString path = target.join(u'/'); ReportDocument::isReport(path)) {
        if (method != "GET")
            return Claim{Access::Public, {}, [](Call &) -> Response { throw HttpError(405, "method_not_allowed", {Msg::MethodNotAllowed}); }};
        return Claim{Access::Member, {}, [this, path](Call &call) { return _report(call, path); }};
    }
    qsizetype consumed = 0;
    const Resource *resource = _catalog.byPath(target, consumed);
    const QStringList rest = target.mid(consumed);
    if (!resource || rest.size() > 1)
        return Claim{Access::Public, {}, [](Call &) -> Response { throw HttpError(404, "not_found", {Msg::DocumentUnavailable}); }};
    if (method != "GET")
        return Claim{Access::Public, {}, [](Call &) -> Response { throw HttpError(405, "method_not_allowed", {Msg::MethodNotAllowed}); }};
    // The rest becomes the call's captures, which is where _create gets the record's id. The
    // resource is held by pointer, so the catalogue must outlive the call.
    return Claim{Access::Member, rest, [this, resource, rest](Call &call) { return _create(call, *resource, rest); }};
}

Response DocumentRoutes::_create(Call &call, const Resource &resource, const QStringList &rest)
{
    // Permission comes before the lookup, so that a caller without it gets the same answer whether
    // or not the record exists.
    ResourceRoutes::requireReadable(call, resource);
    if (!rest.isEmpty() && !_records.find(call.company(), resource.table, call.id()))
        throw HttpError::recordNotFound();
    const QString path = rest.isEmpty() ? resource.path : resource.path + u'/' + rest.first();
    return _issue(call, path, parametersOf(call));
}

Response DocumentRoutes::_labels(Call &call)
{
    // A label sheet prints items, so it needs the right to read them. The dereference relies on
    // the catalogue having an entry for the items table.
    ResourceRoutes::requireReadable(call, *_catalog.byTable(QStringLiteral("items")));
    const Json parameters = parametersOf(call);
    // Checked before anything is stored, so wrong parameters are refused here and not when the
    // page is opened.
    _pages.labels().check(call.company(), parameters);
    return _issue(call, LabelSheet::path(), parameters);
}

Response DocumentRoutes::_report(Call &call, const QString &path)
{
    const Json parameters = parametersOf(call);
    _pages.reports().check(call, path, parameters);
    return _issue(call, path, parameters);
}

Response DocumentRoutes::_issue(Call &call, const QString &path, const Json &parameters)
{
    // A language named in the query wins; a missing or unknown code falls back to the caller's
    // own.
    const Lang lang = langFromCode(call.request.param(QStringLiteral("lang"))).value_or(call.lang());
    // Each call adds a row, so asking twice for the same document gives two separate addresses.
    const qint64 id = _database
                          .scalar(QStringLiteral("INSERT INTO documents (company_id, path, parameters, lang, created_at)"
                                                 " VALUES (?, ?, ?, ?, ?) RETURNING id"),
                                  {call.company(), path, QString::fromStdString(parameters.dump()), langCode(lang), _clock.next()})
                          .toLongLong();
    // _page rebuilds exactly this text to verify the signature, so the two must change together.
    const QString page = QStringLiteral("documents/%1").arg(id);
    QUrl url(_address.link(page));
    QUrlQuery query = _signer.sign(page, QDateTime::currentSecsSinceEpoch() + linkSeconds);
    url.setQuery(query);
    QUrl pdf = url;
    // Added after signing, so both addresses share one signature and one expiry.
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("pdf"));
    pdf.setQuery(query);
    return Response::json({{"url", url.toString(QUrl::FullyEncoded)}, {"pdf_url", pdf.toString(QUrl::FullyEncoded)}});
}

Response DocumentRoutes::_page(Call &call)
{
    const QString page = QStringLiteral("documents/%1").arg(call.captures[0]);
    // Verified before the database is read, so an unsigned request learns nothing about which ids
    // exist.
    if (!_signer.verify(page, call.request.query, QDateTime::currentSecsSinceEpoch()))
        throw HttpError(403, "link_expired", {Msg::LinkExpired});
    const std::optional<QSqlRecord> document = _database.one(
        QStringLiteral("SELECT company_id, path, parameters, lang FROM documents WHERE id = ?"), {call.id()});
    if (!document)
        throw HttpError::recordNotFound();
    // The company comes from the row, since there is no member to take it from, and the language
    // is the one chosen at issue. The format stays at its default, A4.
    const std::optional<QString> drawn = _pages.draw(
        {.company = document->value(0).toLongLong(),
         .path = document->value(1).toString(),
         .parameters = Json::parse(document->value(2).toString().toStdString()),
         .lang = langFromCode(document->value(3).toString()).value_or(Lang::En),
         .openPrintDialog = call.request.param(QStringLiteral("format")) == u"pdf"});
    // The row outlives what it points to: a record deleted since the address was issued ends here.
    if (!drawn)
        throw HttpError::recordNotFound();
    return Response::html(*drawn);
}
