/*
 * Keeps routes in the order they were added and turns a request into a handler call. dispatch
 * strips the interface prefix, looks for a route of the same kind whose pattern and method both
 * fit, and asks the fallbacks only about interface paths that no pattern matched. _run then
 * resolves the caller through the gate, as far as the access level demands, before the handler
 * sees the Call.
 */
#include "http/router.h"

namespace {

const QStringList apiPrefix = {QStringLiteral("api"), QStringLiteral("v1")};

// Returns the captured segments in path order. An empty list is still a match, for a pattern
// without captures; only nullopt means no match.
std::optional<QStringList> match(const QStringList &pattern, const QStringList &segments)
{
    if (pattern.size() != segments.size())
        return std::nullopt;
    QStringList captures;
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        if (pattern[index].startsWith(u'{'))
            captures.append(segments[index]);
        else if (pattern[index] != segments[index])
            return std::nullopt;
    }
    return captures;
}

} // namespace

qint64 Call::id(int index) const
{
    bool ok = false;
    // An index beyond the captures gives an empty string, which fails to convert and so ends as
    // not found too, like zero and negative numbers.
    const qint64 value = captures.value(index).toLongLong(&ok);
    if (!ok || value <= 0)
        throw HttpError::recordNotFound();
    return value;
}

void requireRead(const Membership &member, const QString &area)
{
    if (member.level(area) == Level::None)
        throw HttpError(403, "forbidden", {area == adminArea ? Msg::AdminOnly : Msg::CannotRead});
}

void requireWrite(const Membership &member, const QString &area)
{
    if (member.level(area) != Level::Write)
        throw HttpError(403, "forbidden", {area == adminArea ? Msg::AdminOnly : Msg::CannotWrite});
}

void Router::api(QByteArray method, const QString &pattern, Access access, Handler handler)
{
    // The pattern is written without "api/v1" and without a leading slash: "/users" would split
    // into an empty segment and "users", two segments instead of one.
    _routes.push_back({std::move(method), pattern.split(u'/'), access, std::move(handler), true});
}

void Router::page(QByteArray method, const QString &pattern, Handler handler)
{
    _routes.push_back({std::move(method), pattern.split(u'/'), Access::Public, std::move(handler), false});
}

void Router::apiFallback(Fallback fallback)
{
    _fallbacks.push_back(std::move(fallback));
}

Answer Router::dispatch(const Request &request)
{
    // A path shorter than the prefix, such as "api" alone, compares unequal and is looked up among
    // the pages.
    const bool isApi = request.segments.mid(0, 2) == apiPrefix;
    const QStringList segments = isApi ? request.segments.mid(2) : request.segments;

    bool pathKnown = false;
    for (const Route &route : _routes) {
        if (route.api != isApi)
            continue;
        const std::optional<QStringList> captures = match(route.pattern, segments);
        if (!captures)
            continue;
        // The search goes on after a method mismatch, since another route may serve the same path.
        // The first full match wins, so registration order decides between a literal and a
        // "{name}" segment.
        pathKnown = true;
        if (route.method == request.method)
            return _run(request, route.access, *captures, route.handler);
    }
    // Thrown before the fallbacks are asked, so they cannot add a method to a path that a route
    // already matches.
    if (pathKnown)
        throw HttpError(405, "method_not_allowed", {Msg::MethodNotAllowed});
    if (isApi) {
        for (const Fallback &fallback : _fallbacks)
            if (std::optional<Claim> claim = fallback(request.method, segments))
                return _run(request, claim->access, std::move(claim->captures), claim->handler);
    }
    throw HttpError::notFound();
}

Answer Router::_run(const Request &request, Access access, QStringList captures, const Handler &handler)
{
    Call call(request, std::move(captures), _loop);
    // admit needs the user, so authentication comes first. Handlers of public routes must not call
    // user(), and only those of Member routes may call member() or company(), because the
    // optionals are otherwise empty.
    if (access != Access::Public)
        call._user = _gate.authenticate(request);
    if (access == Access::Member)
        call._member = _gate.admit(*call._user, request);
    return handler(call);
}
