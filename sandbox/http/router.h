#pragma once

#include "http/http.h"
#include "auth/identity.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <optional>
#include <variant>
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

// What a handler answers: a response at once, or one that is made after slow
// work on another thread (Call::later), so that the event loop keeps serving
// other connections meanwhile.
using Answer = std::variant<Response, QFuture<Response>>;

// What a handler works with: the request, the values of the pattern's {…}
// segments and whoever the route's access level required.
class Call {
public:
    Call(const Request &request, QStringList captures, QObject &loop)
        : request(request), captures(std::move(captures)), _loop(loop)
    {
    }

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

    // Runs `work` on a worker thread, then `finish` with its result on the
    // event loop's thread, whose answer (or HttpError) becomes the reply.
    // `work` gets copies and touches nothing the loop uses (database,
    // sessions); `finish` captures by value too: this call and its request
    // are gone by the time it runs.
    template <typename Work, typename Finish>
    QFuture<Response> later(Work work, Finish finish) const
    {
        return QtConcurrent::run(std::move(work)).then(&_loop, std::move(finish));
    }

private:
    friend class Router;
    std::optional<User> _user;
    std::optional<Membership> _member;
    QObject &_loop;
};

using Handler = std::function<Answer(Call &)>;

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
    Answer dispatch(const Request &request);

private:
    struct Route {
        QByteArray method;
        QStringList pattern;
        Access access;
        Handler handler;
        bool api;
    };

    Answer _run(const Request &request, Access access, QStringList captures, const Handler &handler);

    Gate &_gate;
    // Where the continuations of Call::later run: the thread the router lives on.
    QObject _loop;
    std::vector<Route> _routes;
    std::vector<Fallback> _fallbacks;
};
