/*
 * Shows the service's announcements as tinted strips that can be closed one by one. The first show
 * event starts the load, which keeps the entries whose ids were not closed in this run, and
 * _showStrips turns the front of that list into widgets. Closing one drops it from the list,
 * records its id, rebuilds the strips and then tells the service without waiting for the answer. A
 * language change rebuilds from the same list with no new request.
 */
#include "announcements_bar.h"

#include "core/app_state.h"
#include "external_links.h"
#include "link_button.h"
#include "theme/icons.h"
#include "ui.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct LevelLook {
    Tone tone;
    const char *icon;
};

// The level is compared as a JSON value, so an unknown word, a number or null matches none of the
// three and gets the blue look.
LevelLook lookOf(const Json &level)
{
    if (level == "success")
        return {Tone::Emerald, "celebration"};
    if (level == "warning")
        return {Tone::Amber, "warning"};
    if (level == "danger")
        return {Tone::Rose, "error"};
    return {Tone::Blue, "campaign"};
}

// The toolkit's own, translated, word for closing.
QString platformCloseText()
{
    const QDialogButtonBox box(QDialogButtonBox::Close);
    // The button's text can carry a keyboard mnemonic: "&Close" becomes "Close".
    return box.button(QDialogButtonBox::Close)->text().remove(u'&');
}

// A strip on a 10 % tint of its colour.
class Strip : public QFrame {
public:
    Strip(Tone tone, QWidget *parent) : QFrame(parent), _tone(tone) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), tint(toneColors(_tone).foreground, 0.10));
    }

private:
    Tone _tone;
};

// Closed during this run, by id: the service may not have heard of it yet.
QSet<QString> &closedThisRun()
{
    // Shared by every bar of the process, so a bar built later filters its own load against the
    // same ids.
    static QSet<QString> closed;
    return closed;
}

QString idOf(const Json &announcement)
{
    return json::text(json::member(announcement, "id"));
}

// The path is taken by value because the coroutine outlives the call that started it, and a
// reference to the caller's temporary would dangle. The Api is only referenced and has to outlive
// the request.
QCoro::Task<> tellDismissed(Api &api, QString path)
{
    try {
        co_await api.post(path);
    } catch (...) {
        // Not retried: the announcement may simply show again next time.
    }
}

} // namespace

AnnouncementsBar::AnnouncementsBar(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _strips(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("announcementsBar"));
    _strips->setContentsMargins(0, 0, 0, 0);
    _strips->setSpacing(0);
}

void AnnouncementsBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The exchange sets the flag and hands back its old value, so only the first show loads;
    // hiding and showing again does not.
    if (!std::exchange(_asked, true))
        _load();
}

QCoro::Task<> AnnouncementsBar::_load()
{
    const QPointer<AnnouncementsBar> self(this);
    Api &api = _state.api();
    try {
        const Json reply = co_await api.get(QStringLiteral("announcements"));
        // The bar may have been deleted during the wait, so self is tested before any member is
        // touched. A reply that is not an array leaves the list empty.
        if (!self || !reply.is_array())
            co_return;
        for (const Json &announcement : reply)
            if (!closedThisRun().contains(idOf(announcement)))
                _announcements.append(announcement);
        _showStrips();
    } catch (...) {
        // Without the list the bar stays empty.
    }
}

void AnnouncementsBar::changeEvent(QEvent *event)
{
    // Texts given per language and the close button's word follow it.
    if (event->type() == QEvent::LanguageChange && !_announcements.isEmpty())
        _showStrips();
    QWidget::changeEvent(event);
}

void AnnouncementsBar::_showStrips()
{
    // takeAt passes the layout item to the caller but not its widget, so the two are freed
    // separately. The strip is deleted later because this can run inside the click of its own
    // close button, whose connection also holds the announcement that _dismiss is reading.
    while (QLayoutItem *item = _strips->takeAt(0)) {
        if (QWidget *strip = item->widget()) {
            strip->hide();
            strip->deleteLater();
        }
        delete item;
    }
    // A shorter list gives what it has. With five entries, closing the second brings the fourth up
    // into the third place.
    for (const Json &announcement : _announcements.mid(0, shownAtOnce)) {
        QWidget *strip = _strip(announcement);
        _strips->addWidget(strip);
        strip->show();
    }
}

QWidget *AnnouncementsBar::_strip(const Json &announcement)
{
    const LevelLook look = lookOf(json::member(announcement, "level"));
    auto *strip = new Strip(look.tone, this);
    strip->setObjectName(QStringLiteral("announcement_") + idOf(announcement));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(new IconView(QString::fromLatin1(look.icon), 22, look.tone, strip), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(isolateFigures(_state.t(json::member(announcement, "title"))), {.weight = 700}, strip);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *body = new ThemedLabel(isolateFigures(_state.t(json::member(announcement, "body"))), {}, strip);
    body->setObjectName(QStringLiteral("body"));
    body->setWordWrap(true);
    texts->addWidget(body);
    // The stretch gives the texts all the width that the icon, link and close button leave.
    row->addLayout(texts, 1);

    // Only secure web addresses: anything else from outside stays unopened.
    const QString address = json::text(json::member(announcement, "link_url"));
    if (address.startsWith(u"https://")) {
        const QString label = _state.t(json::member(announcement, "link_label"));
        // A link without a label shows its address instead.
        auto *link = new LinkButton(label.isEmpty() ? address : label, strip);
        link->setObjectName(QStringLiteral("link"));
        connect(link, &LinkButton::clicked, strip, [strip, address] { openExternal(strip, address); });
        row->addWidget(link, 0, Qt::AlignVCenter);
    }
    QToolButton *close = iconButton(QStringLiteral("close"), platformCloseText(), strip);
    close->setObjectName(QStringLiteral("close"));
    close->setIconSize(QSize(18, 18));
    connect(close, &QToolButton::clicked, this, [this, announcement] { _dismiss(announcement); });
    row->addWidget(close, 0, Qt::AlignTop);
    return strip;
}

void AnnouncementsBar::_dismiss(const Json &announcement)
{
    _announcements.removeOne(announcement);
    closedThisRun().insert(idOf(announcement));
    // An id of "a/b", for example, travels as "a%2Fb".
    _showStrips();
    // The id comes from the service: one path segment, whatever it holds.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(idOf(announcement)));
    tellDismissed(_state.api(), QStringLiteral("announcements/%1/dismiss").arg(id));
}
