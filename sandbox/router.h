#pragma once

#include "http.h"
#include "identity.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

enum class Access {
    Public,  // anyone
    Signed,  // a valid bearer token
    Member,  // a valid token and membership of the company named by "X-Company"
};

// Who a request comes from: resolved by the router before a handler runs.
class Gate {
public:
    virtual ~Gate() = default;
    // The user of the bearer token; throws 401.
    virtual User authenticate(const Request &request) = 0;
    // The user's membership of the "X-Company" company; throws 422 or 403.
    virtual Membership admit(const User &user, const Request &request) = 0;
};

// Throw 403 unless the member may read, or write, `area`.
void requireRead(const Membership &member, const QString &area);
void requireWrite(const Membership &member, const QString &area);

// What a handler works with: the request, the values of the pattern's {…}
// segments and whoever the route's access level required.
class Call {
public:
    Call(const Request &request, QStringList captures) : request(request), captures(std::move(captures)) {}

    const Request &request;
    const QStringList captures;

    Lang lang() const { return request.lang; }
    // A {…} segment as a record id: 404 when it is not a whole number.
    qint64 id(int index = 0) const;
    const User &user() const { return *_user; }
    const Membership &member() const { return *_member; }
    qint64 company() const { return _member->companyId; }

    void requireRead(const QString &area) const { ::requireRead(*_member, area); }
    void requireWrite(const QString &area) const { ::requireWrite(*_member, area); }

private:
    friend class Router;
    std::optional<User> _user;
    std::optional<Membership> _member;
};

using Handler = std::function<Response(Call &)>;

// What a fallback says about a path it serves.
struct Claim {
    Access access;
    QStringList captures;
    Handler handler;
};
using Fallback = std::function<std::optional<Claim>(const QByteArray &method, const QStringList &segments)>;

// Maps method and path to a handler. Interface routes live below "api/v1";
// pages that a browser opens (captcha, printable documents, files) live at the
// root. Patterns are paths whose "{name}" segments match any one segment.
class Router {
public:
    explicit Router(Gate &gate) : _gate(gate) {}

    void api(QByteArray method, const QString &pattern, Access access, Handler handler);
    void page(QByteArray method, const QString &pattern, Handler handler);
    // Asked, in order, about interface paths that no route matches.
    void apiFallback(Fallback fallback);

    // Runs the handler of the request (whose segments are the whole path);
    // failures are thrown as HttpError.
    Response dispatch(const Request &request);

private:
    struct Route {
        QByteArray method;
        QStringList pattern;
        Access access;
        Handler handler;
        bool api;
    };

    Response _run(const Request &request, Access access, QStringList captures, const Handler &handler);

    Gate &_gate;
    std::vector<Route> _routes;
    std::vector<Fallback> _fallbacks;
};
