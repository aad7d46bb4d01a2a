/*
 * Reduces the engine's online flag and pending count to one SyncLook, which both the indicator and
 * the banner draw, so the two agree. Each widget keeps a reference to the engine, which must
 * outlive it, and redraws itself when the engine emits changed. A click on either goes through
 * startSync, whose result comes back by that same signal, not to the caller.
 */
#include "sync_status.h"

#include "components/loader.h"
#include "components/ui.h"
#include "core/sync_engine.h"
#include "theme/icons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SyncStatus)
};

const QColor amber("#D97706");
const QColor green("#059669");

} // namespace

SyncLook syncLookFor(bool online, int pending)
{
    // Being offline wins over waiting changes: offline with 3 pending gives cloud_off and no
    // count.
    if (!online)
        return {QStringLiteral("cloud_off"), amber,
                Tr::tr("You are offline. Changes will be sent when you reconnect."), true};
    if (pending > 0)
        return {QStringLiteral("cloud_upload"), &ThemeColors::primary,
                Tr::tr("%n changes waiting to be sent", nullptr, pending), true};
    return {QStringLiteral("cloud_done"), green, Tr::tr("Everything is synced"), false};
}

void startSync(SyncEngine &sync)
{
    // The engine is passed as a parameter, not captured: the coroutine frame copies parameters,
    // while captures would die with this temporary lambda at its first suspension.
    [](SyncEngine *engine) -> QCoro::Task<> {
        try {
            co_await engine->sync();
        } catch (const std::exception &) {
            // The engine's own state already tells what went wrong.
        }
    }(&sync);
}

SyncIndicator::SyncIndicator(SyncEngine &sync, QWidget *parent) : QToolButton(parent), _sync(sync)
{
    setObjectName(QStringLiteral("syncIndicator"));
    setAutoRaise(true);
    setIconSize({22, 22});
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, [this] { startSync(_sync); });
    connect(&_sync, &SyncEngine::changed, this, &SyncIndicator::_show);
    // The signal tells of later changes only, so the state at construction is drawn here.
    _show();
}

void SyncIndicator::_show()
{
    const SyncLook look = syncLookFor(_sync.online(), _sync.pending());
    setIcon(Icons::icon(look.icon, look.color));
    setToolTip(look.text);
    setAccessibleName(look.text);
}

SyncBanner::SyncBanner(SyncEngine &sync, QWidget *parent) : Tappable(parent), _sync(sync)
{
    setObjectName(QStringLiteral("syncBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    _icon = new IconView(QStringLiteral("cloud_off"), 20, amber, this);
    _text = new ThemedLabel({}, {}, this);
    _text->setWordWrap(true);
    _spinner = new Spinner(16, this);
    row->addWidget(_icon);
    row->addWidget(_text, 1);
    row->addWidget(_spinner);
    connect(this, &Tappable::clicked, this, [this] { startSync(_sync); });
    connect(&_sync, &SyncEngine::changed, this, &SyncBanner::_show);
    _show();
}

void SyncBanner::_show()
{
    const SyncLook look = syncLookFor(_sync.online(), _sync.pending());
    _offline = !_sync.online();
    // The icon is replaced, not recoloured. Deleting it also takes it out of the layout, and index
    // 0 puts the new one back before the text.
    delete _icon;
    _icon = new IconView(look.icon, 20, look.color, this);
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, _icon);
    _text->setText(look.text);
    setAccessibleName(look.text);
    _spinner->setVisible(_sync.busy());
    setVisible(look.showBanner);
    // The background depends on _offline, so it is repainted even when the layout stays the same.
    update();
}

void SyncBanner::paintBackground(QPainter &painter)
{
    const QColor base = _offline ? amber : QuibelTheme::current().colors.primary;
    painter.fillRect(rect(), tint(base, QuibelTheme::isDark() ? 0.22 : 0.12));
}
