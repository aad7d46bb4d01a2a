/*
 * Listens on loopback and converts between Qt's HTTP types and the sandbox's own Request and
 * Response. handleRequest copies the incoming request, passes it to the router, turns an exception
 * into a JSON error, and writes the reply with send. After that it tells the connection's guard
 * and reports the request with its status and duration.
 */
#include "http_server.h"

#include "console.h"
#include "router.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    // The remaining methods share one name. Unless a route is registered under "OTHER", they get
    // 405 on a path that a route matches.
    default:
        return "OTHER";
    }
}

// Segments are split before decoding, so an encoded "/" stays inside its segment.
QStringList pathSegments(const QUrl &url)
{
    QStringList segments;
    // Empty parts are skipped, so "/a//b/" gives the same two segments as "/a/b", and "/" gives
    // none.
    for (const QString &segment : url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return segments;
}

Request toRequest(const QHttpServerRequest &incoming, const QTcpSocket &socket)
{
    Request request;
    request.peer = socket.peerAddress();
    request.method = methodName(incoming.method());
    request.segments = pathSegments(incoming.url());
    // The query is passed on still encoded, so an encoded "&" or "=" is not mistaken for a
    // separator. In this form it is plain ASCII, and toLatin1 loses nothing.
    request.query = QueryParameters(incoming.url().query(QUrl::FullyEncoded).toLatin1());
    request.headers = incoming.headers();
    request.body = incoming.body();
    request.lang = langFromHeader(request.header("Accept-Language"));
    return request;
}

void send(QHttpServerResponder &responder, const Response &response)
{
    // Status line, headers and body are written in the order HTTP sends them, so a new header has
    // to go before writeBody.
    responder.writeStatusLine(QHttpServerResponder::StatusCode(response.status));
    if (!response.contentType.isEmpty())
        responder.writeHeader("Content-Type", response.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    // These are added to the headers above and do not replace them: a response that sets its own
    // Cache-Control would send two.
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
    responder.writeBody(response.body);
}

} // namespace

SandboxServer::SandboxServer(Router &router, const ConnectionLimits &limits) : _router(router), _limits(limits) {}

quint16 SandboxServer::listenOnLoopback(quint16 port)
{
    auto *server = new GuardedTcpServer(_limits, this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        // The parent would otherwise keep the failed server until this object is destroyed.
        delete server;
        return 0;
    }
    // Qt expects the server to be listening already when it is bound.
    bind(server);
    // Asked from the server, since for port 0 the system has chosen the number.
    return server->serverPort();
}

bool SandboxServer::handleRequest(const QHttpServerRequest &incoming, QTcpSocket *socket)
{
    QElapsedTimer timer;
    timer.start();
    // Built outside the try block because the error replies and the final report need its
    // language, method and path.
    const Request request = toRequest(incoming, *socket);
    Response response;
    try {
        response = _router.dispatch(request);
    } catch (const HttpError &error) {
        response = Response::json(error.body(request.lang), error.status);
    } catch (const std::exception &error) {
        // The exception's own text goes to complain; the client gets only the general message with
        // status 500.
        complain(QStringLiteral("internal error on %1 /%2: %3")
                     .arg(QString::fromLatin1(request.method), request.path(), QString::fromUtf8(error.what())));
        response = Response::json(HttpError(500, "server_error", {Msg::ServerError}).body(request.lang), 500);
    }
    QHttpServerResponder responder = makeResponder(incoming, socket);
    send(responder, response);
    // The guard is looked up among the socket's direct children and told only after the reply is
    // written; a socket without one is skipped.
    if (auto *guard = socket->findChild<ConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly))
        guard->answered();
    // The path only: queries may carry signatures, and bodies passwords.
    say(QStringLiteral("%1 /%2 %3 %4ms")
            .arg(QString::fromLatin1(request.method), request.path())
            .arg(response.status)
            .arg(timer.elapsed()));
    // True tells Qt that the request has been answered, which holds for error replies too, so
    // missingHandler is not called for it.
    return true;
}

void SandboxServer::missingHandler(const QHttpServerRequest &incoming, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(incoming, socket);
    // No Request is built here, so Accept-Language is not read and the message uses a fixed
    // language.
    send(responder, Response::json(HttpError::notFound().body(Lang::En), 404));
}
