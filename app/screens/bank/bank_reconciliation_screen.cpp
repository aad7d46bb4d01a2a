/*
 * Lists the bank statements in a table and leads from there to the page of one statement. The
 * Loader makes the request and hands the reply to _build, which turns it into the table. A tapped
 * row and a finished import both end in _open, which pushes a StatementPage on the page stack and
 * reloads the list once that page has closed. Both coroutines keep a QPointer to the screen and
 * test it after a wait, because the screen may be destroyed while they are suspended.
 */
#include "bank_reconciliation_screen.h"

#include "components/badge.h"
#include "components/data_card.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "import_statement_sheet.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_page.h"
#include "statement_page.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

BankReconciliationScreen::BankReconciliationScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("bankReconciliationScreen"));
    QList<QWidget *> actions;
    // Without the right to write the action list stays empty, and the page header offers no
    // import.
    if (_state.canWrite()) {
        QPushButton *import = pageButton(QStringLiteral("importStatement"), tr("Import statement"),
                                         QStringLiteral("upload_file"), ButtonLook::Filled);
        connect(import, &QPushButton::clicked, this, [this] { QCoro::connect(_import(), this, [] {}); });
        actions << import;
    }
    // The first function makes the request, the second builds the widget from its reply. The Api
    // is captured by reference, so it has to outlive the loader.
    _loader = new Loader([&api = _state.api()] { return api.get(QStringLiteral("bank-statements")); },
                         [this](const Json &reply, Loader &) { return _build(reply); });
    _loader->setObjectName(QStringLiteral("statements"));
    auto *page = new AppPage({.title = tr("Bank reconciliation"),
                              .subtitle = tr("Import a bank statement and match it to your books"),
                              .actions = actions,
                              .body = _loader});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QWidget *BankReconciliationScreen::renewed()
{
    // The screen holds no input of its own, so the state is all the copy needs. It has no parent
    // until the caller places it.
    return new BankReconciliationScreen(_state);
}

QWidget *BankReconciliationScreen::_build(const Json &reply)
{
    auto *table = new DataCard({
        .rows = unwrap(reply),
        .columns = {
            {.label = tr("Name"), .cell = [](const Json &statement) -> QWidget * {
                 // A statement without a name is listed by its id, so that the row still has
                 // something to read: id 42 gives "#42".
                 const QString name = json::text(json::member(statement, "name"));
                 auto *label = new ThemedLabel(name.isEmpty() ? ltr(u'#' + json::text(json::member(statement, "id"))) : name,
                                               {.weight = 600});
                 label->setObjectName(QStringLiteral("name"));
                 label->setElided(true);
                 return label;
             }, .flex = 3},
            {.label = tr("Period"), .cell = [](const Json &statement) -> QWidget * {
                 return new ThemedLabel(ltr(json::text(json::member(statement, "start_date"))) + QStringLiteral(" → ")
                                        + ltr(json::text(json::member(statement, "end_date"))));
             }, .flex = 2},
            {.label = tr("Closing balance"), .cell = [](const Json &statement) -> QWidget * {
                 return new Amount(money(json::member(statement, "closing_balance")));
             }, .flex = 2, .end = true},
            {.label = tr("Matched"), .cell = [](const Json &statement) -> QWidget * {
                 return new Amount(json::text(json::member(statement, "matched_count")) + QStringLiteral(" / ")
                                   + json::text(json::member(statement, "lines_count")));
             }, .flex = 2, .end = true},
            {.label = tr("Status"), .cell = [](const Json &statement) -> QWidget * {
                 // Only the exact status "reconciled" gives the green badge; any other text, an
                 // empty one included, shows as open.
                 const bool reconciled = json::text(json::member(statement, "status")) == u"reconciled";
                 auto *badge = reconciled ? new SoftBadge(tr("Reconciled"), Tone::Emerald, QStringLiteral("check"))
                                          : new SoftBadge(tr("Open"), Tone::Amber);
                 badge->setObjectName(QStringLiteral("status"));
                 return badge;
             }, .flex = 2, .end = true},
        },
        .onRowTap = [this](const Json &statement) {
            QCoro::connect(_open(json::member(statement, "id")), this, [] {});
        },
        .empty = new EmptyState(QStringLiteral("account_balance"), tr("No statements yet")),
    });
    table->setObjectName(QStringLiteral("statementList"));
    return table;
}

// Runs the sheet to its end, then opens the new statement. A null answer means it was dismissed,
// and neither the list nor the page stack is touched.
QCoro::Task<> BankReconciliationScreen::_import()
{
    const QPointer<BankReconciliationScreen> self(this);
    const Json answer = co_await openImportStatementSheet(this, _state);
    if (!self || answer.is_null())
        co_return;
    _loader->reload();
    // The answer is page data, so the id sits one level down, under "statement".
    co_await _open(json::member(json::member(answer, "statement"), "id"));
}

QCoro::Task<> BankReconciliationScreen::_open(Json statementId)
{
    PageStack *stack = PageStack::of(this);
    // A second press while a statement covers this page opens nothing.
    QWidget *top = stack ? stack->currentPage() : nullptr;
    // The screen may be nested inside the top page instead of being that page itself, hence the
    // ancestor test. Without a page stack, or with a null id, the call ends here too.
    if (!top || statementId.is_null() || (top != this && !top->isAncestorOf(this)))
        co_return;
    const QPointer<BankReconciliationScreen> self(this);
    // The wait lasts until the statement page has closed. Reloading earlier would miss the
    // matches, the new status or the deletion made there.
    co_await stack->push(new StatementPage(_state, std::move(statementId)));
    if (self)
        _loader->reload();
}
