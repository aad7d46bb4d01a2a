/*
 * Keeps one chat thread in a map keyed by message id and draws it as bubbles. What the server
 * sends, through the timed fetch or as the answer to a send, goes through _take, which tells
 * whether anything in it was new; the rows are rebuilt from the map only then. Showing the widget
 * fetches at once and starts the timer, and hiding it stops the timer. Both requests are
 * coroutines that the widget may not outlive, so each checks a QPointer after its co_await before
 * it touches a member.
 */
#include "conversation.h"

#include "components/message_bar.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "message_bubble.h"
#include "message_input.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One value shared by all conversations. It is read when a conversation is shown, so a change
// leaves a timer that is already running as it was.
std::chrono::milliseconds interval{5'000};

// HH:mm in local time, or nothing when the time cannot be read.
QString localTime(const Json &createdAt)
{
    const QDateTime time = QDateTime::fromString(json::text(createdAt), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
}

// An id may come as a number or as text: 42 and "42" both give 42. Anything else gives nothing,
// and _take then leaves the message out.
std::optional<qint64> idOf(const Json &message)
{
    const Json &id = json::member(message, "id");
    if (id.is_number_integer())
        return id.get<qint64>();
    bool ok = false;
    const qint64 value = json::text(id).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::chrono::milliseconds Conversation::refreshInterval()
{
    return interval;
}

void Conversation::setRefreshInterval(std::chrono::milliseconds value)
{
    interval = value;
}

Conversation::Conversation(AppState &state, qint64 peer, QWidget *parent)
    : QWidget(parent), _state(state), _peer(peer), _timer(new QTimer(this)), _scroll(columnScroll()), _list(new QWidget),
      _listLayout(new QVBoxLayout(_list)),
      _input(new MessageInput(QStringLiteral("message"), tr("Type a message…"), tr("Send")))
{
    setObjectName(QStringLiteral("conversation_") + QString::number(peer));
    _listLayout->setContentsMargins(12, 12, 12, 12);
    _listLayout->setSpacing(8);
    _scroll->setWidget(_list);
    connect(_timer, &QTimer::timeout, this, [this] { QCoro::connect(fetch(), this, [] {}); });
    connect(_input, &MessageInput::submitted, this, [this] { QCoro::connect(send(), this, [] {}); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(_scroll, 1);
    auto *inputRow = new QVBoxLayout;
    inputRow->setContentsMargins(12, 0, 12, 12);
    inputRow->addWidget(_input);
    column->addLayout(inputRow);
    // Draws the empty state at once; it stays until a message is taken in, since an answer with
    // nothing new causes no redraw.
    _redraw();
}

void Conversation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QCoro::connect(fetch(), this, [] {});
    _timer->start(interval);
}

void Conversation::hideEvent(QHideEvent *event)
{
    _timer->stop();
    QWidget::hideEvent(event);
}

// The first copy of a message wins; a later one with the same id is skipped, not merged. Holding 5
// and 6, an answer with 6 and 7 adds 7 and returns true, while an answer with 6 alone returns
// false.
bool Conversation::_take(const Json &messages)
{
    bool any = false;
    if (!messages.is_array())
        return false;
    for (const Json &message : messages) {
        const std::optional<qint64> id = idOf(message);
        if (id && !_messages.contains(*id)) {
            _messages.insert(*id, message);
            any = true;
        }
    }
    return any;
}

QCoro::Task<> Conversation::fetch()
{
    const QPointer<Conversation> self(this);
    Json query = Json::object();
    // The map is sorted by id, so its last key is the newest message held. lastKey() needs a map
    // that is not empty; with nothing held the query goes out without "after".
    if (!_messages.isEmpty())
        query["after"] = _messages.lastKey();
    Json reply;
    try {
        reply = co_await _state.api().get(QStringLiteral("chat/") + QString::number(_peer), query);
    } catch (...) {
        co_return;  // the next round asks again
    }
    if (self && _take(reply)) {
        _redraw();
        _scrollToEnd();
        Q_EMIT arrived();
    }
}

QCoro::Task<> Conversation::send()
{
    // Enter in the box submits even while the button is disabled, so _sending is what stops a
    // second post of the same text.
    const QString text = _input->text().trimmed();
    if (text.isEmpty() || _sending)
        co_return;
    const QPointer<Conversation> self(this);
    _sending = true;
    _input->sendButton()->setEnabled(false);
    Json body = Json::object();
    body["body"] = text;
    try {
        const Json stored = co_await _state.api().post(QStringLiteral("chat/") + QString::number(_peer), body);
        if (self) {
            // A timed fetch may have brought this message while the post was under way. Then
            // nothing is new and no redraw is needed, but the box must still be cleared.
            if (_take(Json::array({stored})))
                _redraw();
            _input->clear();
            _scrollToEnd();
        }
    } catch (...) {
        showError(self, std::current_exception());
    }
    // Reached after success and failure alike. After a failure the text is still in the box, ready
    // to be sent again.
    if (self) {
        _sending = false;
        _input->sendButton()->setEnabled(true);
    }
}

void Conversation::_redraw()
{
    // takeAt() hands the item over, and a layout item does not own its widget, so both are
    // deleted. Deleting a row takes its bubble along; the closing stretch has no widget.
    while (QLayoutItem *item = _listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (_messages.isEmpty()) {
        auto *empty = new EmptyState(QStringLiteral("forum"), tr("No messages yet"));
        empty->setObjectName(QStringLiteral("noMessages"));
        _listLayout->addWidget(empty);
        return;
    }
    for (const Json &message : std::as_const(_messages)) {
        const bool mine = json::member(message, "mine") == true;
        MessageBubble::Parts parts{.body = json::text(json::member(message, "body")),
                                   .footnote = localTime(json::member(message, "created_at"))};
        if (_peer == 0 && !mine)
            parts.heading = json::text(json::member(message, "sender"));
        BubbleLook look{.maxWidth = 460};
        if (mine)
            look = {.fill = &ThemeColors::primary, .text = &ThemeColors::onPrimary, .maxWidth = 460};
        auto *bubble = new MessageBubble(parts, look);
        bubble->setObjectName(mine ? QStringLiteral("mine") : QStringLiteral("theirs"));
        _listLayout->addWidget(bubble->onRow(mine));
    }
    _listLayout->addStretch();
}

void Conversation::_scrollToEnd()
{
    // After the frame: the new bubbles have their height only once laid out.
    QTimer::singleShot(0, _scroll, [scroll = QPointer<QScrollArea>(_scroll)] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
}
