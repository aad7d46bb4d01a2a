#pragma once

#include "http/connection_guard.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>

class Router;
struct Request;
struct Response;
enum class Lang;

// The HTTP front: turns each request into a Request for the router and its
// answer, or its failure, into a reply. No failure of a handler ends the
// process; each becomes a JSON error reply.
//
// Replies are written to the socket as bytes (Response::toHttp), not through
// QHttpServerResponder: that one refers to the parser's request, which is
// reused once handleRequest returns, and an answer made after work on another
// thread comes later than that.
class SandboxServer : public QAbstractHttpServer {
public:
    SandboxServer(Router &router, const ConnectionLimits &limits);

    // Listens on 127.0.0.1 only; 0 picks a free port. Returns the port, or 0.
    quint16 listenOnLoopback(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // What the log line of an exchange needs, kept beyond the request.
    struct Exchange {
        QByteArray method;
        QString path;
        Lang lang;
        QElapsedTimer timer;
    };

    void _answer(QTcpSocket &socket, const Request &request);
    void _deliver(QTcpSocket &socket, const Response &response, const Exchange &exchange);
    // Answers the requests that waited for the one just answered.
    void _answerWaiting(QTcpSocket &socket);

    Router &_router;
    const ConnectionLimits _limits;
};
