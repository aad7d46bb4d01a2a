/*
 * Shows one built-in report under a header of controls, and prints or exports it. The controls
 * write into _query and call _reload, which passes the new parameters to the print menu and has
 * the loader fetch again. The loader hands the reply to _body, which keeps it in _shown and builds
 * the widget for the kind. Export writes that kept reply without asking the server again, so the
 * file matches the report on screen.
 */
#include "report_screen.h"

#include "components/file_choice.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/print_menu.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/repo.h"
#include "journal_body.h"
#include "screens/resources/resource_page.h"
#include "ledger_tables.h"
#include "report_controls.h"
#include "report_csv.h"
#include "statement_body.h"
#include "theme/icons.h"

#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

ReportScreen::ReportScreen(AppState &state, ReportKind kind, QWidget *parent) : QWidget(parent), _state(state), _kind(kind)
{
    setObjectName(QStringLiteral("reportScreen"));
    const QString title = reportTitle(kind);
    // Starts with the same parameters as the first load; later changes reach the menu through
    // _reload.
    _print = new PrintMenu(state.api(), reportPath(kind), reportParameters(kind, _query));
    QList<QWidget *> actions{_print};

    if (offersBranch(kind)) {
        _branchList = state.repo().all(QStringLiteral("branches"));
        // A company without branches gets no chooser, and the query then stays without a branch.
        if (!_branchList.isEmpty()) {
            // The chooser does not change its own text, so it is set here. The query must be
            // changed before _reload, which reads it.
            _branches = new BranchChooser(state, _branchList, _query.branch, [this](std::optional<qint64> branch) {
                _query.branch = branch;
                _branches->setText(BranchChooser::labelFor(_state, _branchList, branch));
                _reload();
            });
            actions << _branches;
        }
    }
    if (kind != ReportKind::stock) {
        // The pointer to member lets one function make every date button: it picks the field that
        // is shown at first and written after a pick. The inner function copies it, because it
        // runs after the constructor has ended.
        const auto dateButton = [this](const QString &word, QString ReportQuery::*date) {
            return new ReportDateButton(word, _query.*date, true, [this, date](const QString &picked) {
                _query.*date = picked;
                _reload();
            });
        };
        if (isRanged(kind))
            _dates = {dateButton(tr("From"), &ReportQuery::from), dateButton(tr("To"), &ReportQuery::to)};
        else
            _dates = {dateButton(tr("Date"), &ReportQuery::to)};
        for (ReportDateButton *button : std::as_const(_dates))
            actions << button;
    }
    if (kind == ReportKind::comparativeIncome) {
        _comparison = new QPushButton(tr("Previous period"));
        _comparison->setObjectName(QStringLiteral("comparison"));
        _comparison->setIcon(Icons::icon(QStringLiteral("compare_arrows")));
        connect(_comparison, &QPushButton::clicked, this, [this] {
            // The button is a toggle whose text names the comparison now in use, not the one a
            // click would bring.
            _query.priorYear = !_query.priorYear;
            _comparison->setText(_query.priorYear ? tr("Same period last year") : tr("Previous period"));
            _reload();
        });
        actions << _comparison;
    }
    _refresh = new QPushButton(Icons::icon(QStringLiteral("refresh")), tr("Refresh"));
    _refresh->setObjectName(QStringLiteral("refresh"));
    connect(_refresh, &QPushButton::clicked, this, &ReportScreen::_reload);
    _export = new QPushButton(Icons::icon(QStringLiteral("download")), tr("Export CSV"));
    _export->setObjectName(QStringLiteral("exportCsv"));
    // Nothing can be exported before a reply has arrived; the loader's state turns the button on
    // and off from then on.
    _export->setEnabled(false);
    connect(_export, &QPushButton::clicked, this, [this] { QCoro::connect(exportCsv(), this, [](bool) {}); });
    actions << _refresh << _export;
    for (QPushButton *button : {_refresh, _export})
        button->setIconSize(QSize(18, 18));

    // The request is put together at each load, not once here, so a reload picks up whatever the
    // controls have since written into _query.
    _loader = new Loader([this]() -> QCoro::Task<Json> { return _state.api().get(reportPath(_kind), reportParameters(_kind, _query)); },
                         [this](const Json &reply, Loader &) { return _body(reply); });
    _loader->setObjectName(QStringLiteral("report"));
    // Any state but Loaded, such as a reload under way, turns the export off again.
    connect(_loader, &Loader::stateChanged, this, [this](Loader::State loaded) {
        _export->setEnabled(loaded == Loader::State::Loaded);
    });
    new QShortcut(QKeySequence::Refresh, this, this, &ReportScreen::_reload);

    auto *page = new AppPage({.title = title,
                              .subtitle = tr("Manage and track %1.").arg(title),
                              .actions = actions,
                              .body = paddedBody(_loader)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void ReportScreen::_reload()
{
    ++_reloads;
    // The old reply no longer fits the changed query. Once it is cleared, exportCsv gives false
    // until _body stores a new one, even when called without the button.
    _shown = Json();
    // Printing has to ask for the same period and branch as the screen, so the menu is updated
    // along with every reload.
    _print->setParameters(reportParameters(_kind, _query));
    _loader->reload();
}

QWidget *ReportScreen::_body(const Json &reply)
{
    // Stored before the body is built, for exportCsv to read later.
    _shown = reply;
    switch (_kind) {
    case ReportKind::trialBalance:
        return trialBalanceBody(reply);
    case ReportKind::incomeStatement:
    case ReportKind::balanceSheet:
    case ReportKind::cashFlow:
        return statementBody(_kind, reply);
    case ReportKind::aging:
        return agingBody(reply);
    case ReportKind::stock:
        return stockBody(reply);
    case ReportKind::comparativeIncome:
        return comparativeBody(reply);
    case ReportKind::generalJournal:
        return journalBody(reply);
    }
    return nullptr;
}

QString ReportScreen::_branchName() const
{
    // Empty when every branch is shown, and csvFileName then leaves the part out.
    return _query.branch ? BranchChooser::labelFor(_state, _branchList, _query.branch) : QString();
}

QCoro::Task<bool> ReportScreen::exportCsv()
{
    // Not a coroutine itself: GCC 12 destroys a lambda built inside a
    // co_await's arguments twice.
    if (_shown.is_null())
        return []() -> QCoro::Task<bool> { co_return false; }();
    // The bytes are made before the save dialog opens and copied into the function below, so a
    // reload while the dialog is open cannot change what is saved.
    const QByteArray bytes = csvDocument(reportCsv(_kind, _shown));
    const bool ranged = isRanged(_kind);
    // The last part of the path names the file: "reports/balance-sheet" gives "balance-sheet".
    // Ranged kinds add both dates, dated ones only "to", as in "balance-sheet_2026-12-18.csv", and
    // stock adds none.
    const QString name = csvFileName(reportPath(_kind).section(u'/', -1), ranged ? _query.from : QString(),
                                     _kind == ReportKind::stock ? QString() : _query.to, _branchName());
    return FileChoice::saveAs(this, name, csvFilter(), [bytes] { return bytes; });
}
