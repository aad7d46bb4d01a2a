/*
 * Lets a person pick a report date or a branch, and hands the choice to a callback given at
 * construction. The date button keeps its own date and text up to date before it calls back. The
 * branch chooser does not: its owner has to set the new text, for which labelFor is public.
 * Neither asks the server for anything.
 */
#include "report_controls.h"

#include "components/date_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "theme/icons.h"

#include <QMenu>

ReportDateButton::ReportDateButton(const QString &word, const QString &date, bool isolated,
                                   std::function<void(const QString &)> onPicked, QWidget *parent)
    : QPushButton(parent), _word(word), _date(date), _isolated(isolated), _onPicked(std::move(onPicked))
{
    setIcon(Icons::icon(QStringLiteral("calendar_month")));
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(word);
    // The click starts the coroutine and nothing waits for its end; the result goes out through
    // _onPicked.
    connect(this, &QPushButton::clicked, this, [this] { QCoro::connect(pick(), this, [] {}); });
    _show();
}

void ReportDateButton::_show()
{
    setText(_word + QStringLiteral(": ") + (_isolated ? ltr(_date) : _date));
}

QCoro::Task<> ReportDateButton::pick()
{
    // A click while the calendar is open does nothing. _picker is a QPointer, so it reads null
    // again once the calendar is destroyed.
    if (_picker)
        co_return;
    // The button can be destroyed while the calendar is open, so no member may be touched after
    // the wait until this pointer is checked.
    const QPointer<ReportDateButton> self(this);
    const QDate picked = co_await pickDateBelow(this, QDate::fromString(_date, Qt::ISODate), &_picker);
    if (!self)
        co_return;
    setFocus(Qt::PopupFocusReason);
    if (!picked.isValid())
        co_return;
    _date = picked.toString(Qt::ISODate).left(10);
    _show();
    // Runs last, when date() already gives the new day. Picking the day already shown calls it
    // too.
    _onPicked(_date);
}

BranchChooser::BranchChooser(AppState &state, QList<Json> branches, std::optional<qint64> chosen,
                             std::function<void(std::optional<qint64>)> onChosen, QWidget *parent)
    : QPushButton(labelFor(state, branches, chosen), parent), _menu(new QMenu(this))
{
    setObjectName(QStringLiteral("branchChooser"));
    setToolTip(tr("Branch"));
    setAccessibleName(tr("Branch"));
    setIcon(Icons::icon(QStringLiteral("store")));
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    _menu->setObjectName(QStringLiteral("branchEntries"));
    // Each action keeps its own copy of the callback and the branch id, because both are used long
    // after the constructor has returned.
    const auto addEntry = [this, onChosen](const QString &label, std::optional<qint64> branch) {
        connect(_menu->addAction(label), &QAction::triggered, this, [onChosen, branch] { onChosen(branch); });
    };
    addEntry(tr("All branches"), std::nullopt);
    for (const Json &branch : branches)
        addEntry(state.t(json::member(branch, "name")), qint64(toNum(json::member(branch, "id"))));
    connect(this, &QPushButton::clicked, this, [this] { popUpBelow(this, _menu); });
}

QString BranchChooser::labelFor(AppState &state, const QList<Json> &branches, std::optional<qint64> chosen)
{
    // No branch means all of them, which differs from an id that is not found: that one falls
    // through to the empty text below.
    if (!chosen)
        return tr("All branches");
    for (const Json &branch : branches)
        if (qint64(toNum(json::member(branch, "id"))) == *chosen)
            return state.t(json::member(branch, "name"));
    return {};
}
