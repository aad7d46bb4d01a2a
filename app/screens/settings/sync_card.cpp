/*
 * Builds the card's fixed widgets once and then redraws their contents from the sync engine: its
 * changed signal runs _show, which rereads the status and goes on to _showFailed for the refused
 * changes. Those are kept in _failed, and the buttons of a row address it by position, so rows and
 * list have to stay in the same order. Resending and discarding leave the card's own widgets and
 * list alone; what is shown changes when _show runs again. Details and resending are coroutines
 * that can outlast the list they started from, so they carry copies of the change.
 */
#include "sync_card.h"

#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/sync_engine.h"
#include "failed_change_sheet.h"
#include "resend_change.h"
#include "screens/home_shell/sync_status.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the free function and the card one translation context, SettingsPage. A bare tr() inside
// SyncCard would look its strings up under the class's own name instead.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SettingsPage)
};

const QColor green("#059669");
const QColor amber("#D97706");
const QColor red("#E11D48");

} // namespace

// The first line is present in every case, the other two only when they have something to say.
// With no last sync, 2 pending and the error "Timeout" the result is "Last sync: never", "2
// changes waiting to be sent", "Timeout"; with 0 pending and an empty error only the first
// remains.
QStringList syncStatusLines(const std::optional<QDateTime> &lastSync, int pending,
                            const std::optional<QString> &lastError)
{
    QStringList lines{Tr::tr("Last sync: %1").arg(lastSync ? ltr(lastSync->toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                                                          : Tr::tr("never"))};
    if (pending > 0)
        lines << Tr::tr("%n changes waiting to be sent", nullptr, pending);
    if (lastError && !lastError->isEmpty())
        lines << *lastError;
    return lines;
}

SyncCard::SyncCard(AppState &state, QWidget *parent) : QFrame(parent), _state(state)
{
    setObjectName(QStringLiteral("syncCard"));
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _header = new QHBoxLayout;
    _header->setContentsMargins(16, 14, 16, 14);
    _header->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ThemedLabel(Tr::tr("Sync"), {.size = 16, .weight = 700, .headline = true}));
    _status = new ThemedLabel({}, {.color = &ThemeColors::muted});
    _status->setObjectName(QStringLiteral("syncStatus"));
    _status->setWordWrap(true);
    titles->addWidget(_status);
    _header->addLayout(titles, 1);
    _spinner = new Spinner(20);
    _header->addWidget(_spinner, 0, Qt::AlignVCenter);
    _syncNow = new QPushButton(Tr::tr("Sync now"));
    _syncNow->setObjectName(QStringLiteral("syncNow"));
    // The click changes nothing on the card itself: button and spinner swap when _show next runs
    // and reads busy().
    connect(_syncNow, &QPushButton::clicked, this, [this] { startSync(_state.sync()); });
    _header->addWidget(_syncNow, 0, Qt::AlignVCenter);
    column->addLayout(_header);

    _failedArea = new QWidget;
    auto *failedColumn = new QVBoxLayout(_failedArea);
    failedColumn->setContentsMargins(0, 0, 0, 8);
    failedColumn->setSpacing(0);
    auto *divider = new QFrame;
    divider->setProperty("role", "divider");
    failedColumn->addWidget(divider);
    _failedList = new QVBoxLayout;
    _failedList->setContentsMargins(0, 0, 0, 0);
    _failedList->setSpacing(0);
    failedColumn->addLayout(_failedList);
    auto *copy = new QPushButton(Tr::tr("Copy details"));
    copy->setObjectName(QStringLiteral("copyDetails"));
    copy->setProperty("kind", "text");
    connect(copy, &QPushButton::clicked, this, &SyncCard::copyDetails);
    auto *copyRow = new QHBoxLayout;
    copyRow->setContentsMargins(16, 4, 16, 0);
    copyRow->addStretch();
    copyRow->addWidget(copy);
    failedColumn->addLayout(copyRow);
    column->addWidget(_failedArea);

    // The signal reports later changes only, so the first contents come from calling _show here.
    // It has to stay last, because _show and _showFailed use the header, labels, spinner, button
    // and list created above.
    connect(&_state.sync(), &SyncEngine::changed, this, &SyncCard::_show);
    _show();
}

QString SyncCard::statusText() const
{
    return _status->text();
}

// Takes the whole state from the engine each time instead of tracking what changed, so it can run
// at any moment and as often as needed.
void SyncCard::_show()
{
    const SyncEngine &sync = _state.sync();
    // The icon is replaced rather than altered. Deleting the widget also takes it out of the
    // header layout, and on the first run the pointer is null, which delete accepts. Inserting at
    // 0 puts the new icon back in front of the titles.
    delete _sign;
    _sign = sync.online() ? new IconView(QStringLiteral("cloud"), 26, green) : new IconView(QStringLiteral("cloud_off"), 26, amber);
    _sign->setAccessibleName(sync.online() ? Tr::tr("Online") : Tr::tr("Offline"));
    _header->insertWidget(0, _sign, 0, Qt::AlignTop);
    _status->setText(syncStatusLines(sync.lastSync(), sync.pending(), sync.lastError()).join(u'\n'));
    // Spinner and button are shown in turn, so a second sync cannot be started from this card
    // while one is running.
    _spinner->setVisible(sync.busy());
    _syncNow->setVisible(!sync.busy());
    _showFailed();
}

// Describes the refused changes anew and compares one "uuid error" string for each with those the
// present rows were built from. A different order, a new error text or an added or missing change
// makes the lists unequal and leads to new rows.
void SyncCard::_showFailed()
{
    QList<FailedChange> failed;
    QStringList shown;
    for (const Json &operation : _state.sync().failedOps()) {
        failed << describeFailedChange(_state, operation);
        shown << failed.last().uuid + u' ' + failed.last().error;
    }
    // Stored before the comparison, so that details, resending and copying use the latest
    // descriptions even when the rows stay. Equal lists mean the same changes in the same order,
    // so the positions held by the rows still fit.
    _failed = failed;
    if (shown == _failedShown)
        return;  // rebuilding would take the focus from a row's buttons for nothing
    _failedShown = shown;
    // Later: a row's own delete button may be what changed the list.
    while (QLayoutItem *item = _failedList->takeAt(0)) {
        // takeAt only detaches the item from the layout; the widget would stay visible in its old
        // place until the event loop deletes it. There is no null check because this layout holds
        // nothing but the widgets from _failedRow.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (int index = 0; index < _failed.size(); ++index)
        _failedList->addWidget(_failedRow(index));
    _failedArea->setVisible(!_failed.isEmpty());
}

// The buttons capture the position, not the change, so a row is valid only for the order of
// _failed it was built with.
QWidget *SyncCard::_failedRow(int index)
{
    const FailedChange &change = _failed[index];
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("failedChange.%1").arg(index));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->addWidget(new IconView(QStringLiteral("error"), 22, red), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new ThemedLabel(ltr(change.type), {.weight = 600});
    title->setObjectName(QStringLiteral("type"));
    texts->addWidget(title);
    auto *error = new Sub(change.error);
    error->setObjectName(QStringLiteral("error"));
    texts->addWidget(error);
    line->addLayout(texts, 1);

    auto *details = new QPushButton(Tr::tr("Details"));
    details->setObjectName(QStringLiteral("details"));
    connect(details, &QPushButton::clicked, this, [this, index] { QCoro::connect(showDetails(index), this, [] {}); });
    line->addWidget(details);
    // showDetails passes the result of the same check to the sheet, which keeps row and sheet in
    // agreement about whether resending is possible.
    if (canResend(change.type)) {
        auto *resendButton = new QPushButton(Tr::tr("Edit and resend"));
        resendButton->setObjectName(QStringLiteral("resend"));
        connect(resendButton, &QPushButton::clicked, this, [this, index] { QCoro::connect(resend(index), this, [] {}); });
        line->addWidget(resendButton);
    }
    QToolButton *remove = iconButton(QStringLiteral("delete"), Tr::tr("Delete"));
    remove->setObjectName(QStringLiteral("discard"));
    connect(remove, &QToolButton::clicked, this, [this, index] { discard(index); });
    line->addWidget(remove);
    return row;
}

QCoro::Task<> SyncCard::showDetails(int index)
{
    if (index < 0 || index >= _failed.size())
        co_return;
    // A copy, not a reference: while the sheet is open a sync can replace _failed and move or
    // remove this entry.
    const FailedChange change = _failed[index];
    const bool resendable = canResend(change.type);
    const QPointer<SyncCard> self(this);
    const QVariant chosen = co_await BottomSheet::open(this, new FailedChangeSheet(change, resendable));
    // The card may have been deleted while the sheet was open, in which case self is null. An
    // invalid QVariant converts to false, so closing without a choice ends here.
    if (self && chosen.toBool())
        co_await _resend(change);
}

QCoro::Task<> SyncCard::resend(int index)
{
    if (index >= 0 && index < _failed.size())
        co_await _resend(_failed[index]);
}

// The change is taken by value so that it lives in the coroutine's own frame for as long as the
// editor is open, whatever happens to _failed meanwhile.
QCoro::Task<> SyncCard::_resend(FailedChange change)
{
    // The engine tells the card when the corrected change has taken the
    // refused one's place; the editor confirms the save itself.
    co_await resendFailedChange(this, _state, std::move(change));
}

void SyncCard::discard(int index)
{
    if (index >= 0 && index < _failed.size())
        _state.sync().discard(_failed[index].uuid);
}

// Copies the complete list from _failed, not the labels of the rows.
void SyncCard::copyDetails()
{
    QGuiApplication::clipboard()->setText(failedChangesText(_failed));
    showDone(this, Tr::tr("Copied"));
}
