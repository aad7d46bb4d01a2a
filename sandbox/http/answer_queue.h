#pragma once

#include "http/http.h"

#include <QObject>

#include <deque>
#include <optional>

class QTcpSocket;

// Keeps one connection's answers in the order of its requests while one of
// them is still being made (after work on another thread): requests that
// arrive meanwhile wait here and are answered after it. Only a few may wait,
// so a client cannot pile up bodies in memory. A child of its socket.
class AnswerQueue : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t maxWaiting = 8;

    // The queue of `socket`, made on first use.
    static AnswerQueue &of(QTcpSocket &socket);

    // Whether an answer of this connection is still being made.
    bool busy() const { return _busy; }
    void setBusy(bool busy) { _busy = busy; }

    // Keeps `request` for later; false, keeping nothing, when too many wait.
    bool hold(Request request);
    // The oldest waiting request, taken out of the queue.
    std::optional<Request> next();

private:
    explicit AnswerQueue(QTcpSocket &socket);

    bool _busy = false;
    std::deque<Request> _waiting;
};
