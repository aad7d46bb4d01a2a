/*
 * Fetches a ticket through a loader whose builder turns the JSON into message bubbles and also
 * sets the page title and the Close button. reply() and close() post to the API and then reload,
 * so the conversation shown comes from the service and is not patched locally. Both need a hold on
 * the same BusyGroup and return without posting when they get none. The page frame, scroll area
 * and reply box are built once in the constructor, while the loader's content is built from each
 * loaded ticket.
 */
#include "ticket_screen.h"

#include "components/busy.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "leave_key.h"
#include "message_bubble.h"
#include "message_input.h"
#include "screens/resources/resource_page.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// For id 7 this gives "support-tickets/7", and with the action "reply" it gives
// "support-tickets/7/reply".
QString path(qint64 id, const char *action = nullptr)
{
    QString text = QStringLiteral("support-tickets/") + QString::number(id);
    if (action)
        text += u'/' + QString::fromLatin1(action);
    return text;
}

} // namespace

TicketScreen::TicketScreen(AppState &state, qint64 id, QWidget *parent)
    : QWidget(parent), _state(state), _id(id), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("ticketScreen"));
    _close = pageButton(QStringLiteral("closeTicket"), tr("Close ticket"), QStringLiteral("task_alt"), ButtonLook::Outlined);
    // Stays hidden until _build() has seen the ticket's status, so closing isn't offered before
    // the ticket has loaded.
    _close->hide();
    _busy->add(_close);
    connect(_close, &QPushButton::clicked, this, [this] { QCoro::connect(close(), this, [] {}); });

    _loader = new Loader([&api = _state.api(), id] { return api.get(path(id)); },
                         [this](const Json &ticket, Loader &) { return _build(ticket); });
    _loader->setObjectName(QStringLiteral("ticket"));
    _scroll = columnScroll();
    _scroll->setWidget(_loader);

    _input = new MessageInput(QStringLiteral("reply"), tr("Write a reply…"), tr("Send"));
    _busy->add(_input->sendButton());
    connect(_input, &MessageInput::submitted, this, [this] { QCoro::connect(reply(), this, [] {}); });

    QWidget *body = withInputBelow(_scroll, _input);

    _page = new AppPage({.title = tr("Ticket"), .actions = {_close}, .body = paddedBody(body)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    leaveOnEscape(this);
}

QWidget *TicketScreen::_build(const Json &ticket)
{
    _page->header()->setTitle(json::text(json::member(ticket, "subject")));
    // Any status other than "closed" shows the button.
    _close->setVisible(json::member(ticket, "status") != "closed");

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const Json &messages = json::member(ticket, "messages");
    if (messages.is_array()) {
        for (const Json &message : messages) {
            // Only a value equal to true makes this a staff message; otherwise the name comes from
            // the message's user.
            const bool staff = json::member(message, "is_staff") == true;
            const QString author = staff ? tr("Support team") : json::text(json::member(json::member(message, "user"), "name"));
            auto *bubble = new MessageBubble({.heading = author, .body = json::text(json::member(message, "body"))},
                                             {.fill = staff ? ColorRef(&ThemeColors::primarySoft) : ColorRef(&ThemeColors::soft),
                                              .maxWidth = 520});
            bubble->setObjectName(staff ? QStringLiteral("staffMessage") : QStringLiteral("ownMessage"));
            layout->addWidget(bubble->onRow(staff));
        }
    }
    // Takes up the spare height, so a short conversation stays together at the top.
    layout->addStretch();
    // The newest message is the one to read: once laid out, the list starts there.
    QTimer::singleShot(0, _scroll, [scroll = QPointer<QScrollArea>(_scroll)] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
    return column;
}

QCoro::Task<> TicketScreen::reply()
{
    const QString text = _input->text().trimmed();
    if (text.isEmpty())
        co_return;
    // Lives in the coroutine frame across the await, so the hold lasts until the request has ended
    // and, on success, the reload has been started.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    // The screen can be destroyed while the request is out, so after the await members may be
    // touched only once self is known to be non-null.
    const QPointer<TicketScreen> self(this);
    Json body = Json::object();
    body["body"] = text;
    try {
        co_await _state.api().post(path(_id, "reply"), body);
    } catch (...) {
        showError(self, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // Reached only after a successful post; the failure path returns earlier, which is what keeps
    // the typed text.
    _input->clear();
    _loader->reload();
}

QCoro::Task<> TicketScreen::close()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<TicketScreen> self(this);
    try {
        co_await _state.api().post(path(_id, "close"));
    } catch (...) {
        showError(self, std::current_exception());
        co_return;
    }
    if (self)
        _loader->reload();
}
