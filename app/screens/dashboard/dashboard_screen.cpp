/*
 * Loads one report and builds the whole page from it. The Loader runs loadReport and hands the
 * JSON to _build, which stacks the hero, the figures, the chart with the cash panel, and the
 * latest invoices. F5 and the hero's Refresh both lead to Loader::reload. The parts only signal or
 * call back; this screen decides where that goes: HomeShell::open for a menu key, the page stack
 * for one invoice, writeInvoice for a new one.
 */
#include "dashboard_screen.h"

#include "dashboard_hero.h"
#include "dashboard_panels.h"
#include "monthly_chart.h"

#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/stat_card.h"
#include "components/window_width.h"
#include "core/app_state.h"
#include "core/format.h"
#include "records/invoice_kinds.h"
#include "screens/home_shell/home_shell.h"
#include "screens/invoices/invoice_detail.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/reports/report_cells.h"
#include "screens/resources/resource_page.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QShortcut>

namespace {

// Shares the "Dashboard" translation context with the other dashboard sources; DashboardScreen's
// own tr() would look under the class name instead.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Dashboard)
};

constexpr int minCardWidth = 170;
constexpr int sideBySideGap = 18;
// Serves both the page's column and the chart over the cash panel, so when stacked those two are
// spaced like every other block.
constexpr int stackedGap = 16;

// The coroutine holds AppState by reference while it waits, so the state has to outlive the
// request. An object is asked for because _build reads the report by member names.
QCoro::Task<Json> loadReport(AppState &state)
{
    co_return co_await state.api().get(QStringLiteral("reports/dashboard"), Json::object(), {.expectObject = true});
}

} // namespace

// Measures the window, unlike the hero, which goes by its own width. 1100 already counts as wide;
// 1099 stacks.
bool chartBesideCash(int windowWidth)
{
    return windowWidth >= 1100;
}

DashboardScreen::DashboardScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    // The first lambda is not a coroutine itself: it only calls loadReport, which takes the state
    // as a parameter. The waiting task therefore does not depend on the lambda's captures staying
    // alive.
    _loader = new Loader([&state] { return loadReport(state); },
                         [this](const Json &report, Loader &) { return _build(report); });
    _loader->setObjectName(QStringLiteral("dashboard"));
    auto *page = new AppPage(
        {.title = Tr::tr("Dashboard"),
         .subtitle = Tr::tr("Track financial performance, revenue, expenses and customer and supplier activity."),
         .body = paddedBody(_loader)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 acts only while the focus is on this screen or inside it, which leaves the key free for
    // other screens.
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, _loader, &Loader::reload);
}

// Runs for a loaded report and makes new widgets each time, so nothing from an earlier report is
// carried over.
QWidget *DashboardScreen::_build(const Json &report)
{
    // One currency for the hero, the figures and the cash total; the invoice rows bring their own.
    const QString currency = json::text(json::member(report, "currency"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(stackedGap);

    // The right to write is read at this moment, so a change to it reaches the "New invoice"
    // button at the next build.
    auto *hero = new DashboardHero(json::member(report, "month_profit"), currency, _state.canWrite());
    connect(hero, &DashboardHero::openEntry, this, [this](const QString &key) { HomeShell::open(this, key); });
    connect(hero, &DashboardHero::newInvoice, this, &DashboardScreen::_newInvoice);
    connect(hero, &DashboardHero::refresh, _loader, &Loader::reload);
    column->addWidget(hero);
    column->addWidget(_figures(report, currency));
    column->addWidget(_chartAndCash(report, currency));
    column->addWidget(_recentInvoices(report));
    // A window taller than the page leaves the room below it, not inside the cards.
    column->addStretch(1);
    return content;
}

// Amounts go through money() and counts through qty(). Cards without onTap, the net profit and the
// debt to suppliers, lead nowhere.
QWidget *DashboardScreen::_figures(const Json &report, const QString &currency)
{
    const auto figure = [&report](const char *key) { return money(json::member(report, key)); };
    // The returned function is called long after this method ends, so it owns a copy of the key;
    // `figure` may refer to the report because it is used only here.
    const auto opening = [this](const char *key) {
        return [this, key = QString::fromLatin1(key)] { HomeShell::open(this, key); };
    };
    // The count of customers replaces the currency under what they owe, and the low stock count is
    // placed under the overdue invoices, whose tap still opens "sales".
    const QString customers = qty(json::member(report, "customers")) + u' ' + Tr::tr("customers");
    const QString lowStock = Tr::tr("Items below reorder level") + QStringLiteral(": ") + qty(json::member(report, "low_stock"));
    const QList<StatCardOptions> cards{
        {.tone = Tone::Emerald, .icon = QStringLiteral("trending_up"), .label = Tr::tr("Revenue this month"),
         .value = figure("month_revenue"), .footnote = currency, .onTap = opening("incomeStatement")},
        {.tone = Tone::Rose, .icon = QStringLiteral("trending_down"), .label = Tr::tr("Expenses this month"),
         .value = figure("month_expenses"), .footnote = currency, .onTap = opening("expenses")},
        {.tone = Tone::Teal, .icon = QStringLiteral("savings"), .label = Tr::tr("Net profit this month"),
         .value = figure("month_profit"), .footnote = currency},
        {.tone = Tone::Blue, .icon = QStringLiteral("groups"), .label = Tr::tr("Owed by customers"),
         .value = figure("receivables"), .footnote = customers, .onTap = opening("aging")},
        {.tone = Tone::Amber, .icon = QStringLiteral("local_shipping"), .label = Tr::tr("Owed to suppliers"),
         .value = figure("payables"), .footnote = currency},
        {.tone = Tone::Purple, .icon = QStringLiteral("event_busy"), .label = Tr::tr("Overdue invoices"),
         .value = qty(json::member(report, "overdue_invoices")), .footnote = lowStock, .onTap = opening("sales")},
    };
    auto *grid = new StatGrid({}, minCardWidth);
    grid->setObjectName(QStringLiteral("figures"));
    for (const StatCardOptions &card : cards)
        grid->addCard(new StatCard(card));
    return grid;
}

QWidget *DashboardScreen::_chartAndCash(const Json &report, const QString &currency)
{
    auto *pair = new QWidget;
    pair->setObjectName(QStringLiteral("chartAndCash"));
    auto *row = new QBoxLayout(QBoxLayout::TopToBottom, pair);
    row->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top, each panel keeps its own height when they stand side by side, and the
    // shorter one is not stretched to match.
    row->addWidget(monthlyChartPanel(monthFigures(json::member(report, "monthly"))), 0, Qt::AlignTop);
    row->addWidget(cashPanel(_state, json::member(report, "cash"), currency), 0, Qt::AlignTop);
    // Beside each other the chart takes two parts and the cash one: 900 pixels less the gap of 18
    // leave 882, shared as 588 and 294 if the minimum widths allow. Stacked, both factors return
    // to 0, or they would share out height instead.
    const auto arrange = [row](int windowWidth) {
        const bool beside = chartBesideCash(windowWidth);
        row->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        row->setSpacing(beside ? sideBySideGap : stackedGap);
        row->setStretch(0, beside ? 2 : 0);
        row->setStretch(1, beside ? 1 : 0);
    };
    // Called once by hand with the present width, so the first layout is right before the window
    // has ever been resized.
    arrange((new WindowWidthWatcher(pair, arrange))->width());
    return pair;
}

// Only the rows are passed on; the taps come back here because the card itself knows nothing of
// the navigation.
QWidget *DashboardScreen::_recentInvoices(const Json &report)
{
    return recentInvoicesCard(_state, objectsUnder(report, "recent"),
                              {.open = [this](const Json &row) { _openInvoice(row); },
                               .viewAll = [this] { HomeShell::open(this, QStringLiteral("sales")); }});
}

// Without a page stack around the screen a tap does nothing. The empty handler drops the page's
// result, and passing `this` ties the callback to the life of the screen.
void DashboardScreen::_openInvoice(const Json &row)
{
    if (PageStack *stack = PageStack::of(this))
        QCoro::connect(stack->push(new InvoiceDetail(_state, qint64(toNum(json::member(row, "id"))))), this,
                       [](const QVariant &) {});
}

// Always starts a sales invoice, whatever the latest documents are. The outcome is not used here,
// so the figures stay as loaded until the next refresh.
void DashboardScreen::_newInvoice()
{
    QCoro::connect(writeInvoice(this, _state, InvoiceKinds::salesInvoice), this, [](bool) {});
}
