#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class MessageInput;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

// Questions and answers with the service's assistant. The conversation lives
// in memory only; every question goes out with the last 20 messages as its
// history and the service's conversation id. When the service hands a
// question over to people, "New ticket" follows the answer.
class AssistantScreen : public QWidget {
    Q_OBJECT

public:
    struct Message {
        QString role;  // "user" or "assistant"
        QString content;
    };

    // Runs when the person asks for a ticket after a handoff, with the page
    // and the question that went unanswered. Without it, no ticket is offered.
    using OpenNewTicket = std::function<void(QWidget *page, const QString &question)>;

    static constexpr int historyLength = 20;
    static constexpr int maxQuestionLength = 1500;

    AssistantScreen(AppState &state, OpenNewTicket openNewTicket = {}, QWidget *parent = nullptr);

    const QList<Message> &messages() const { return _messages; }
    bool busy() const { return _busy; }
    MessageInput *input() const { return _input; }

    // Asks `suggestion`, or else what the field holds.
    QCoro::Task<> ask(std::optional<QString> suggestion = std::nullopt);

private:
    void _redraw();
    void _scrollToEnd();
    Json _history() const;
    QString _lastQuestion() const;

    AppState &_state;
    OpenNewTicket _openNewTicket;
    QList<Message> _messages;
    std::optional<QString> _conversation;
    bool _busy = false;
    bool _handoff = false;
    QScrollArea *_scroll;
    QWidget *_list;
    QVBoxLayout *_listLayout;
    MessageInput *_input;
    QVariantAnimation *_scrolling;
};
