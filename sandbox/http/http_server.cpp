/*
 * Answers HTTP requests and keeps the replies on one connection in the order the requests came.
 * Each parsed request is copied into a Request, then answered at once or held in the socket's
 * AnswerQueue while an earlier one is still being worked on. The router gives back a finished
 * Response or a future of one; both end in _deliver, which writes the bytes and logs the exchange.
 * The queue's busy flag ties the steps together: _answer sets it for a future, the future's
 * continuation clears it, and _answerWaiting then goes on with the held requests.
 */
#include "http/http_server.h"

#include "http/answer_queue.h"
#include "http/console.h"
#include "http/router.h"

#include <QHttpServerRequest>
#include <QPointer>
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
    default:
        return "OTHER";
    }
}

// Segments are split before decoding, so an encoded "/" stays inside its segment.
QStringList pathSegments(const QUrl &url)
{
    QStringList segments;
    // For example, "/a%2Fb//c" gives "a/b" and "c"; the empty part between the two slashes is
    // dropped.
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
    // Left encoded, because QueryParameters does the decoding itself; decoded here first, a "%2B"
    // would turn into "+" and then into a space.
    request.query = QueryParameters(incoming.url().query(QUrl::FullyEncoded).toLatin1());
    request.headers = incoming.headers();
    request.body = incoming.body();
    request.lang = langFromHeader(request.header("Accept-Language"));
    return request;
}

ConnectionGuard *guardOf(QTcpSocket &socket)
{
    return socket.findChild<ConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

SandboxServer::SandboxServer(Router &router, const ConnectionLimits &limits) : _router(router), _limits(limits) {}

quint16 SandboxServer::listenOnLoopback(quint16 port)
{
    auto *server = new GuardedTcpServer(_limits, this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
}

bool SandboxServer::handleRequest(const QHttpServerRequest &incoming, QTcpSocket *socket)
{
    Request request = toRequest(incoming, *socket);
    AnswerQueue &queue = AnswerQueue::of(*socket);
    if (!queue.busy())
        _answer(*socket, request);
    else if (!queue.hold(std::move(request)))
        socket->abort();   // the server deletes an unconnected socket once this returns
    // True tells Qt that the request was taken, also when it is only held or its socket was
    // aborted.
    return true;
}

void SandboxServer::_answer(QTcpSocket &socket, const Request &request)
{
    Exchange exchange{request.method, request.path(), request.lang, {}};
    // Started before the dispatch, so the logged time takes in the handler and its work on another
    // thread, but not the wait in the queue.
    exchange.timer.start();
    // The handler's own failures, and those of its work on another thread.
    auto failure = [exchange](const std::exception &error) {
        if (const auto *known = dynamic_cast<const HttpError *>(&error))
            return Response::json(known->body(exchange.lang), known->status);
        complain(QStringLiteral("internal error on %1 /%2: %3")
                     .arg(QString::fromLatin1(exchange.method), exchange.path, QString::fromUtf8(error.what())));
        return Response::json(HttpError(500, "server_error", {Msg::ServerError}).body(exchange.lang), 500);
    };

    Answer answer;
    try {
        answer = _router.dispatch(request);
    } catch (const std::exception &error) {
        answer = failure(error);
    }
    if (const Response *response = std::get_if<Response>(&answer)) {
        _deliver(socket, *response, exchange);
        return;
    }
    // Set before the continuations are attached, since the last of them clears it.
    AnswerQueue::of(socket).setBusy(true);
    if (ConnectionGuard *guard = guardOf(socket))
        guard->working();
    // The socket may be deleted while the work runs; this pointer then turns null.
    QPointer<QTcpSocket> alive(&socket);
    // onFailed comes first, so a thrown error is already a Response when the next step runs. With
    // `this` as context both run in the server's thread, not in the worker's.
    std::get<QFuture<Response>>(answer)
        .onFailed(this, failure)
        .then(this, [this, alive, exchange](const Response &response) {
            if (!alive) {
                say(QStringLiteral("%1 /%2 %3 (client gone)").arg(QString::fromLatin1(exchange.method), exchange.path).arg(response.status));
                return;
            }
            // Cleared first, or _answerWaiting would find the queue busy and stop.
            AnswerQueue::of(*alive).setBusy(false);
            _deliver(*alive, response, exchange);
            _answerWaiting(*alive);
        });
}

void SandboxServer::_deliver(QTcpSocket &socket, const Response &response, const Exchange &exchange)
{
    socket.write(response.toHttp());
    if (ConnectionGuard *guard = guardOf(socket))
        guard->answered();
    // The path only: queries may carry signatures, and bodies passwords.
    say(QStringLiteral("%1 /%2 %3 %4ms")
            .arg(QString::fromLatin1(exchange.method), exchange.path)
            .arg(response.status)
            .arg(exchange.timer.elapsed()));
}

void SandboxServer::_answerWaiting(QTcpSocket &socket)
{
    AnswerQueue &queue = AnswerQueue::of(socket);
    // Ends too when a held request gets a future: that one's continuation calls this again for the
    // rest.
    while (!queue.busy()) {
        const std::optional<Request> next = queue.next();
        if (!next)
            return;
        _answer(socket, *next);
    }
}

void SandboxServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    socket->write(Response::json(HttpError::notFound().body(Lang::En), 404).toHttp());
}
