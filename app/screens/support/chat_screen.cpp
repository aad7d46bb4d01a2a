/*
 * Shows the company's conversations as a list and opens one beside it on a wide window or as a
 * page of its own on a narrow one. While the screen is visible a timer runs refresh, which
 * replaces _threads and has _drawThreads rebuild the rows; a press on a row leads to choose.
 * _arrange switches between the two layouts and rebuilds the rows as well, because their tint
 * depends on _wide and _chosen. Those two therefore have to be set before the rows are drawn.
 */
#include "chat_screen.h"

#include "components/badge.h"
#include "components/initials.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "conversation.h"
#include "leave_key.h"
#include "core/api.h"
#include "core/app_state.h"
#include "screens/resources/resource_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One value for all chat screens, 15 seconds unless changed.
std::chrono::milliseconds interval{15'000};

constexpr int listWidth = 300;

// Accepts the peer as an integer or as text: 42 and "42" both give 42. Text that is not a number
// gives 0, which the rest of the code treats as the general channel.
qint64 peerOf(const Json &thread)
{
    const Json &peer = json::member(thread, "peer");
    return peer.is_number_integer() ? peer.get<qint64>() : json::text(peer).toLongLong();
}

// A row of the thread list, tinted while its conversation is the open one.
class ThreadRow : public Tappable {
public:
    // The state is fixed for the life of the row; when another conversation opens, the rows are
    // rebuilt instead of updated.
    explicit ThreadRow(bool open)
        : _open(open)
    {
        setRadius(10);
    }

protected:
    void paintBackground(QPainter &painter) override
    {
        if (!_open)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is resolved at each painting, not stored in the row.
        painter.setBrush(ColorRef(&ThemeColors::primarySoft).resolve());
        painter.drawRoundedRect(QRectF(rect()), radius(), radius());
    }

private:
    bool _open;
};

// The page that holds a conversation on a narrow window.
QWidget *conversationPage(const QString &title, Conversation *conversation)
{
    // Returned without a parent, for the caller to hand on. Adding the conversation to the layout
    // makes it a child of the page, so it is deleted together with it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("conversationPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageBar(title));
    column->addWidget(conversation, 1);
    leaveOnEscape(page);
    return page;
}

} // namespace

std::chrono::milliseconds ChatScreen::refreshInterval()
{
    return interval;
}

// showEvent reads the value when it starts the timer, so a screen already visible keeps its old
// period until it is shown again.
void ChatScreen::setRefreshInterval(std::chrono::milliseconds value)
{
    interval = value;
}

// Builds both halves and leaves the loading to showEvent.
ChatScreen::ChatScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _timer(new QTimer(this)), _threadList(new QWidget),
      _threadLayout(new QVBoxLayout(_threadList)), _side(new QWidget), _sideLayout(new QStackedLayout(_side)),
      _frame(new QFrame)
{
    setObjectName(QStringLiteral("chatScreen"));
    connect(_timer, &QTimer::timeout, this, [this] { QCoro::connect(refresh(), this, [] {}); });

    _threadLayout->setContentsMargins(6, 6, 6, 6);
    _threadLayout->setSpacing(2);
    // Holds the place until the first reply or failure, either of which clears the layout.
    _threadLayout->addWidget(new Spinner);
    auto *listScroll = columnScroll();
    // _arrange finds this widget and the divider by these names and uses the results unchecked, so
    // a name has to be changed in both places.
    listScroll->setObjectName(QStringLiteral("threads"));
    listScroll->setWidget(_threadList);

    // Stays in the stacked layout for good, so there is something to return to when no
    // conversation is open.
    _pick = new EmptyState(QStringLiteral("forum"), tr("Pick a conversation"));
    _pick->setObjectName(QStringLiteral("pickConversation"));
    _sideLayout->addWidget(_pick);

    _frame->setObjectName(QStringLiteral("chatCard"));
    _frame->setProperty("card", true);
    auto *row = new QHBoxLayout(_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(listScroll);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("divider"));
    divider->setProperty("role", "divider");
    divider->setFixedWidth(1);
    row->addWidget(divider);
    row->addWidget(_side, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppPage(
        {.title = tr("Team chat"), .subtitle = tr("Talk with your teammates inside the company"), .body = paddedBody(_frame)}));

    _watcher = new WindowWidthWatcher(this, [this](int width) { _arrange(width >= Breakpoints::wide); });
    // Brings list width, divider, side panel and _wide into agreement on the narrow layout as the
    // starting state.
    _arrange(false);
}

// The new screen shares the state object but not the open conversation or the loaded threads; it
// fetches its own list when shown.
QWidget *ChatScreen::renewed()
{
    return new ChatScreen(_state);
}

void ChatScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Fetched at once, because the timer fires for the first time only after a full interval.
    QCoro::connect(refresh(), this, [] {});
    _timer->start(interval);
}

// Stops the polling while the screen is out of sight. A request already sent still completes and
// updates the list.
void ChatScreen::hideEvent(QHideEvent *event)
{
    _timer->stop();
    QWidget::hideEvent(event);
}

void ChatScreen::_arrange(bool wide)
{
    auto *listScroll = _frame->findChild<QScrollArea *>(QStringLiteral("threads"));
    auto *divider = _frame->findChild<QFrame *>(QStringLiteral("divider"));
    // Set before the rows are redrawn below, since _threadRow reads it for the tint.
    _wide = wide;
    if (wide) {
        listScroll->setFixedWidth(listWidth);
    } else {
        // setFixedWidth had set both the minimum and the maximum, so both have to be released for
        // the list to fill the window.
        listScroll->setMinimumWidth(0);
        listScroll->setMaximumWidth(QWIDGETSIZE_MAX);
        // A conversation beside the list has no room any more.
        if (_open)
            _open->deleteLater();
        // Without this, choosing the same thread after the window is widened again would count as
        // already open and show nothing.
        _chosen.reset();
        _sideLayout->setCurrentWidget(_pick);
    }
    divider->setVisible(wide);
    _side->setVisible(wide);
    // Before the first reply there are no rows to draw, and drawing would wipe the spinner or the
    // failure message.
    if (_loaded)
        _drawThreads();
}

// Runs on showing, on each timer tick, when a message arrives in the open conversation and after a
// pushed conversation page.
QCoro::Task<> ChatScreen::refresh()
{
    const QPointer<ChatScreen> self(this);
    Json reply;
    try {
        reply = co_await _state.api().get(QStringLiteral("chat"));
    } catch (...) {
        // The last list stays; before the first one, the reason shows in
        // place of the spinner until a later round brings the list.
        if (self && !_loaded)
            _showFailure(errorText(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    const Json &threads = json::member(reply, "threads");
    // Anything but an array becomes an empty one, so drawing and searching can go through _threads
    // without further checks.
    _threads = threads.is_array() ? threads : Json::array();
    // Nothing here sets this back, so after one success a later failure leaves the list alone.
    _loaded = true;
    _drawThreads();
}

// Clears first, so that repeated failures replace each other instead of piling up.
void ChatScreen::_showFailure(const QString &reason)
{
    _clearThreads();
    auto *failure = new EmptyState(QStringLiteral("cloud_off"), reason);
    failure->setObjectName(QStringLiteral("threadsFailed"));
    _threadLayout->addWidget(failure);
}

void ChatScreen::_clearThreads()
{
    while (QLayoutItem *item = _threadLayout->takeAt(0)) {
        // Later: the row being pressed may be among them.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item over to the caller, separately from the widget, which
        // remains a child of _threadList until it is deleted.
        delete item;
    }
}

QString ChatScreen::_titleOf(const Json &thread) const
{
    if (peerOf(thread) == 0)
        return tr("General channel");
    return json::text(json::member(json::member(thread, "user"), "name"));
}

// Works from the stored threads without a request, so it also serves for a change of tint or
// layout.
void ChatScreen::_drawThreads()
{
    _clearThreads();
    for (const Json &thread : _threads)
        _threadLayout->addWidget(_threadRow(thread));
    _threadLayout->addStretch();
}

QWidget *ChatScreen::_threadRow(const Json &thread)
{
    const qint64 peer = peerOf(thread);
    const QString title = _titleOf(thread);
    const QString last = json::text(json::member(json::member(thread, "last"), "body"));
    const int unread = int(toNum(json::member(thread, "unread")));

    auto *row = new ThreadRow(_wide && _chosen == peer);
    // An empty _chosen equals no peer, not even 0, so the general channel is not tinted while
    // nothing is open.
    row->setObjectName(QStringLiteral("thread_") + QString::number(peer));
    row->setText(title);
    row->setAccessibleName(title);
    // A screen reader hears the unread count when there is one and the last message otherwise.
    row->setAccessibleDescription(unread > 0 ? tr("%n unread", nullptr, unread) : last);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    if (peer == 0)
        line->addWidget(new IconTile(QStringLiteral("forum"), 34));
    else
        line->addWidget(new Initials(title, 34));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new ThemedLabel(title, {.weight = unread > 0 ? 700 : 600});
    name->setElided(true);
    texts->addWidget(name);
    // Only the first line of the message is shown: "Hi\nAre you there?" becomes "Hi".
    auto *lastLine = new Sub(last.section(u'\n', 0, 0));
    lastLine->setObjectName(QStringLiteral("last"));
    texts->addWidget(lastLine);
    line->addLayout(texts, 1);
    if (unread > 0) {
        auto *badge = new Badge(QString::number(unread), &ThemeColors::primary, {.leftToRight = true});
        badge->setObjectName(QStringLiteral("unread"));
        line->addWidget(badge);
    }
    // Captures the number and not the thread, because a refresh replaces _threads while the row
    // may still be pressed.
    connect(row, &Tappable::clicked, this, [this, peer] { QCoro::connect(choose(peer), this, [] {}); });
    return row;
}

// On a wide window this swaps the conversation in the side panel and finishes at once; on a narrow
// one it pushes a page and waits. A peer missing from the list still opens, with an empty title.
QCoro::Task<> ChatScreen::choose(qint64 peer)
{
    const auto thread = std::find_if(_threads.begin(), _threads.end(), [peer](const Json &t) { return peerOf(t) == peer; });
    const QString title = thread != _threads.end() ? _titleOf(*thread) : QString();
    if (_wide) {
        // Pressing the open thread again keeps its conversation as it is instead of building a new
        // one.
        if (_chosen == peer)
            co_return;
        if (_open)
            _open->deleteLater();
        _chosen = peer;
        _open = new Conversation(_state, peer);
        // New messages change the unread counts of the list.
        connect(_open, &Conversation::arrived, this, [this] { QCoro::connect(refresh(), this, [] {}); });
        _sideLayout->addWidget(_open);
        // Adding a widget to a stacked layout that already has a current one does not bring it to
        // the front, so it is selected here.
        _sideLayout->setCurrentWidget(_open);
        _drawThreads();
        co_return;
    }
    // Goes on only if this screen is, or lies within, the page on top. A second press arriving
    // after a conversation was pushed would otherwise stack another page over it.
    PageStack *stack = PageStack::of(this);
    if (!stack || stack->currentPage() == nullptr || !(stack->currentPage() == this || stack->currentPage()->isAncestorOf(this)))
        co_return;
    const QPointer<ChatScreen> self(this);
    // The screen can be deleted during this wait, hence the check of self. The refresh afterwards
    // brings the list up to date without waiting for the timer.
    co_await stack->push(conversationPage(title, new Conversation(_state, peer)));
    if (self)
        co_await refresh();
}
