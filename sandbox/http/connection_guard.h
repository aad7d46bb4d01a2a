#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <chrono>

class HttpError;
class QTcpSocket;
enum class Lang;

// What one connection may send before the HTTP parser sees it. The parser
// keeps a whole body in memory, so an oversized one is refused from its
// head alone, before its bytes are read.
struct ConnectionLimits {
    qint64 headBytes = 64 * 1024;
    qint64 jsonBodyBytes = 4 * 1024 * 1024;
    // A file of the largest accepted size with room for its part's headers.
    qint64 uploadBodyBytes = 10 * 1024 * 1024 + 64 * 1024;
    // A request must arrive whole within this time of the previous answer (or
    // of the connection's start); an idle connection is closed after it.
    std::chrono::milliseconds requestTimeout{30'000};
};

// Watches the bytes of one connection ahead of the HTTP parser: it follows
// the request heads and their Content-Length, answers 413, 431 or 411 itself
// when a request would exceed the limits, and closes connections that stay
// idle or incomplete too long. It is a child of its socket.
//
// It sees each chunk before the parser because its readyRead slot is
// connected first; the parser then reads everything available, so every
// chunk is new to the guard.
class ConnectionGuard : public QObject {
    Q_OBJECT

public:
    ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits);

    // The request is whole and its answer is being made: slow work on the
    // service's side is no idleness of the client.
    void working();
    // An answer went out: the time for the next request starts now.
    void answered();

private:
    enum class State { Head, Body, Refused };

    void _inspect();
    void _scanHead(QByteArrayView bytes);
    // Answers the error itself and closes the connection.
    void _refuse(const HttpError &error, Lang lang);
    void _expire();

    QTcpSocket *_socket;
    const ConnectionLimits _limits;
    State _state = State::Head;
    QByteArray _head;          // of the request being received
    qint64 _bodyLeft = 0;
    QTimer _deadline;
};

// A TCP server whose every connection gets a ConnectionGuard.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(const ConnectionLimits &limits, QObject *parent);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const ConnectionLimits _limits;
};
