#pragma once

#include "connection_guard.h"

#include <QAbstractHttpServer>

class Router;

// The HTTP front: turns each request into a Request for the router and its
// answer, or its failure, into a reply. No failure of a handler ends the
// process; each becomes a JSON error reply.
class SandboxServer : public QAbstractHttpServer {
public:
    SandboxServer(Router &router, const ConnectionLimits &limits);

    // Listens on 127.0.0.1 only; 0 picks a free port. Returns the port, or 0.
    quint16 listenOnLoopback(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Router &_router;
    const ConnectionLimits _limits;
};
