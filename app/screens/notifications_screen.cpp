/*
 * Loads the notifications into a card of rows and tells the service which ones were read. A Loader
 * fetches the reply and hands it to _list, which builds one row per item. A tap on an unread row
 * and the "Mark all read" button both end in _markRead, with different request bodies. Rows are
 * not changed in place: after a successful post the loader fetches again and the rows are rebuilt
 * from the new reply. _busy spans the post, so one marking runs at a time.
 */
#include "notifications_screen.h"

#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Any value other than the two named here, a missing one included, gets the theme's primary
// colour. The result is a ColorRef that the widgets below resolve while painting, so the colour is
// looked up at each paint.
ColorRef severityColor(const Json &severity)
{
    if (severity == "danger")
        return Tone::Rose;
    if (severity == "warning")
        return Tone::Amber;
    return &ThemeColors::primary;
}

// The first kind equal to the type decides the icon. A type outside the table, or none at all,
// gets the general "notifications" icon, so a new kind from the service still shows a sign.
QString typeIcon(const Json &type)
{
    static const std::pair<const char *, const char *> icons[] = {
        {"low_stock", "inventory_2"},     {"overdue_invoice", "receipt_long"}, {"overdue_bill", "request_quote"},
        {"cheque_due", "payments"},       {"contract_ending", "handshake"},
    };
    for (const auto &[kind, icon] : icons)
        if (type == kind)
            return QString::fromLatin1(icon);
    return QStringLiteral("notifications");
}

// A circle on a tint of its colour with the icon in that colour.
class RoundSign : public QWidget {
public:
    RoundSign(QString icon, ColorRef color, int size, QWidget *parent)
        : QWidget(parent), _icon(std::move(icon)), _color(color)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = _color.resolve();
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint(color, 0.12));
        painter.drawEllipse(QRectF(rect()));
        // The icon takes 55% of the circle: at the size of 40 used for the rows that is a 22 by 22
        // square, centred with 9 left on each side.
        QRectF glyph(0, 0, width() * 0.55, height() * 0.55);
        glyph.moveCenter(QRectF(rect()).center());
        Icons::paint(painter, glyph, _icon, color, layoutDirection());
    }

private:
    QString _icon;
    ColorRef _color;
};

// The small dot that marks an unread notification.
class Dot : public QWidget {
public:
    Dot(ColorRef color, QWidget *parent) : QWidget(parent), _color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_color.resolve());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    ColorRef _color;
};

QCoro::Task<Json> loadNotifications(AppState &state)
{
    co_return co_await state.api().get(QStringLiteral("notifications"));
}

} // namespace

NotificationsScreen::NotificationsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _markAll(new QPushButton(tr("Mark all read")))
{
    setObjectName(QStringLiteral("notificationsScreen"));
    _markAll->setObjectName(QStringLiteral("markAllRead"));
    _markAll->setAccessibleName(_markAll->text());
    _markAll->setIcon(Icons::icon(QStringLiteral("done_all"), &ThemeColors::primary));
    _markAll->setCursor(Qt::PointingHandCursor);
    // Sends {"all": true}, where a row sends {"keys": [...]} to the same endpoint. The task from
    // _markRead is not awaited: a QCoro task starts at once and runs on by itself.
    connect(_markAll, &QPushButton::clicked, this, [this] {
        Json body = Json::object();
        body["all"] = true;
        _markRead(std::move(body));
    });
    _loader = new Loader([&state] { return loadNotifications(state); },
                         [this](const Json &data, Loader &) { return _list(data); });
    _loader->setObjectName(QStringLiteral("notifications"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppPage({.title = tr("Notifications"), .actions = {_markAll}, .children = {_loader}}, this));
}

QWidget *NotificationsScreen::renewed()
{
    return new NotificationsScreen(_state);
}

QWidget *NotificationsScreen::_list(const Json &data)
{
    const Json &items = json::member(data, "items");
    if (!items.is_array() || items.empty())
        return new EmptyState(QStringLiteral("notifications_off"), tr("Nothing needs your attention right now."));
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    bool first = true;
    for (const Json &notification : items) {
        // A divider goes before each row but the first, so three rows get two dividers and the
        // card has none at its edges.
        if (!first) {
            auto *divider = new QFrame(card);
            divider->setProperty("role", "divider");
            column->addWidget(divider);
        }
        first = false;
        column->addWidget(_row(notification));
    }
    return card;
}

QWidget *NotificationsScreen::_row(const Json &notification)
{
    // Only a literal true counts as read; with the flag missing the row is unread and can be
    // tapped.
    const bool unread = json::member(notification, "read") != true;
    const ColorRef color = severityColor(json::member(notification, "severity"));
    const QString key = json::text(json::member(notification, "key"));
    const QString title = isolateFigures(_state.t(json::member(notification, "title")));

    auto *row = new Tappable;
    row->setObjectName(QStringLiteral("notification_") + key);
    row->setInteractive(unread);
    row->setRadius(8);
    row->setText(title);
    row->setAccessibleName(title);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(14);
    line->addWidget(new RoundSign(typeIcon(json::member(notification, "type")), color, 40, row), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = new ThemedLabel(title, {.weight = unread ? 700 : 400}, row);
    heading->setObjectName(QStringLiteral("title"));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    auto *body = new ThemedLabel(isolateFigures(_state.t(json::member(notification, "body"))), {.color = &ThemeColors::muted}, row);
    body->setObjectName(QStringLiteral("body"));
    body->setWordWrap(true);
    texts->addWidget(body);
    line->addLayout(texts, 1);
    if (unread) {
        auto *dot = new Dot(color, row);
        dot->setObjectName(QStringLiteral("unreadDot"));
        line->addWidget(dot, 0, Qt::AlignVCenter);
        // The key is copied into the handler because `notification` refers into the loaded reply,
        // while the tap comes later.
        connect(row, &Tappable::clicked, this, [this, key] {
            Json body = Json::object();
            body["keys"] = Json::array({key});
            _markRead(std::move(body));
        });
    }
    return row;
}

QCoro::Task<> NotificationsScreen::_markRead(Json body)
{
    // A mark asked for while another is under way is dropped, not queued. Disabling the button
    // covers only "Mark all read"; this check is what holds back the rows.
    if (_busy)
        co_return;
    // The screen can be destroyed while the post is awaited, so its members are touched afterwards
    // only if this pointer is still set.
    const QPointer<NotificationsScreen> self(this);
    Api &api = _state.api();
    _busy = true;
    _markAll->setEnabled(false);
    try {
        co_await api.post(QStringLiteral("notifications/read"), std::move(body));
        if (self)
            _loader->reload();
    } catch (const std::exception &error) {
        showError(self, error);
    } catch (...) {
        showError(self, errorText(std::current_exception()));
    }
    // Reached after success and failure alike, so a failed post leaves the marking free for
    // another try.
    if (self) {
        _busy = false;
        _markAll->setEnabled(true);
    }
}
