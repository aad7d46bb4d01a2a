#include "notification_bell.h"

#include "core/app_state.h"
#include "page_stack.h"
#include "theme/icons.h"

#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace {

std::chrono::milliseconds interval{600'000};

constexpr int badgeHeight = 16;

} // namespace

NotificationBell::NotificationBell(AppState &state, std::function<QWidget *()> openList, QWidget *parent)
    : QToolButton(parent), _state(state), _listScreen(std::move(openList)), _timer(new QTimer(this))
{
    setObjectName(QStringLiteral("notificationBell"));
    setIcon(Icons::icon(QStringLiteral("notifications"), &ThemeColors::text));
    setIconSize(QSize(22, 22));
    setAutoRaise(true);
    _retranslate();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Room at the top end for the badge.
    setMinimumSize(40, 40);
    connect(_timer, &QTimer::timeout, this, &NotificationBell::refresh);
    connect(this, &QToolButton::clicked, this, [this] { _openList(); });
}

std::chrono::milliseconds NotificationBell::refreshInterval()
{
    return interval;
}

void NotificationBell::setRefreshInterval(std::chrono::milliseconds value)
{
    interval = value;
}

QString NotificationBell::badgeText(int unread)
{
    if (unread <= 0)
        return {};
    return unread >= 100 ? QStringLiteral("99+") : QString::number(unread);
}

void NotificationBell::_retranslate()
{
    setToolTip(tr("Notifications"));
    setAccessibleName(tr("Notifications"));
    _setUnread(_unread);
}

void NotificationBell::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _retranslate();
    QToolButton::changeEvent(event);
}

void NotificationBell::showEvent(QShowEvent *event)
{
    QToolButton::showEvent(event);
    // Moving into another frame hides and shows the bell: that is no reason
    // to ask before the interval is over.
    const auto waited = std::chrono::milliseconds(_sinceAsked.isValid() ? _sinceAsked.elapsed() : interval.count());
    if (waited >= interval) {
        _timer->start(interval);
        refresh();
    } else {
        _timer->start(interval - waited);
    }
}

void NotificationBell::hideEvent(QHideEvent *event)
{
    _timer->stop();
    QToolButton::hideEvent(event);
}

void NotificationBell::refresh()
{
    _sinceAsked.start();
    _timer->setInterval(interval);
    _fetch(++_generation);
}

QCoro::Task<> NotificationBell::_fetch(int generation)
{
    const QPointer<NotificationBell> self(this);
    Api &api = _state.api();
    try {
        const Json reply = co_await api.get(QStringLiteral("notifications"));
        // Only the newest answer counts: an older one may arrive last.
        if (!self || generation != _generation)
            co_return;
        const Json &unread = json::member(reply, "unread");
        _setUnread(unread.is_number() ? int(std::clamp(unread.get<double>(), 0.0, 1e9)) : 0);
    } catch (...) {
        // The last count stays; the next refresh tries again.
    }
}

void NotificationBell::_setUnread(int unread)
{
    _unread = unread;
    const QString badge = badgeText(unread);
    setAccessibleDescription(badge.isEmpty() ? QString() : tr("%n unread", nullptr, unread));
    update();
}

PageStack *NotificationBell::_pageStack() const
{
    if (PageStack *holding = PageStack::of(this))
        return holding;
    // In the shell's top bar the bell sits beside the content area, not in
    // it: the list opens in the outermost stack shown in the window.
    for (PageStack *stack : window()->findChildren<PageStack *>())
        if (stack->isVisible())
            return stack;
    return nullptr;
}

QCoro::Task<> NotificationBell::_openList()
{
    PageStack *stack = _pageStack();
    if (_listOpen || !stack)
        co_return;
    const QPointer<NotificationBell> self(this);
    _listOpen = true;
    // The list may be built again in another language meanwhile: what
    // counts is that its place on the stack closes.
    co_await stack->push(_listScreen());
    if (!self)
        co_return;
    _listOpen = false;
    refresh();
}

void NotificationBell::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    const QString text = badgeText(_unread);
    if (text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    const int width = std::max(badgeHeight, painter.fontMetrics().horizontalAdvance(text) + 8);
    const QRect box = QStyle::visualRect(layoutDirection(), rect(), QRect(this->width() - width - 1, 2, width, badgeHeight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QuibelTheme::current().colors.error);
    painter.drawRoundedRect(QRectF(box), badgeHeight / 2.0, badgeHeight / 2.0);
    // White on the error colour, as the theme's error notices.
    painter.setPen(QuibelTheme::light().colors.onPrimary);
    painter.drawText(box, Qt::AlignCenter, text);
}
