#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <chrono>

class AppState;
class MessageInput;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// One chat thread with a colleague, or the general channel (peer 0). While
// shown it asks every few seconds for the messages after the newest one it
// holds; messages are kept by id, so answers that arrive out of order, or
// bring back a message just sent, never show one twice or out of place.
class Conversation : public QWidget {
    Q_OBJECT

public:
    Conversation(AppState &state, qint64 peer, QWidget *parent = nullptr);

    qint64 peer() const { return _peer; }
    MessageInput *input() const { return _input; }
    // The messages held, oldest first.
    QList<Json> messages() const { return _messages.values(); }

    static std::chrono::milliseconds refreshInterval();
    // For tests, which cannot wait five seconds.
    static void setRefreshInterval(std::chrono::milliseconds interval);

    QCoro::Task<> fetch();
    QCoro::Task<> send();

Q_SIGNALS:
    // Messages came that were not held before.
    void arrived();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Holds the messages not held yet; true when there was any.
    bool _take(const Json &messages);
    void _redraw();
    void _scrollToEnd();

    AppState &_state;
    qint64 _peer;
    QMap<qint64, Json> _messages;
    QTimer *_timer;
    QScrollArea *_scroll;
    QWidget *_list;
    QVBoxLayout *_listLayout;
    MessageInput *_input;
    bool _sending = false;
};
