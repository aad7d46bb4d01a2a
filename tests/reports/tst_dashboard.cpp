// The dashboard against a scripted service: the one report it asks for, the
// figures, chart, cash and latest invoices it shows of it, where its links and
// cards lead, its layout at each window width, and the chart's geometry.

#include "components/badge.h"
#include "components/data_card.h"
#include "components/loader.h"
#include "components/page_stack.h"
#include "components/stat_card.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/format.h"
#include "records/invoice_kinds.h"
#include "resources/session.h"
#include "screens/dashboard/dashboard_hero.h"
#include "screens/dashboard/dashboard_panels.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/dashboard/monthly_chart.h"
#include "screens/home_shell/home_shell.h"
#include "screens/invoices/invoice_detail.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/screen_fixture.h"
#include "support/screenshots.h"
#include "support/typing.h"

#include <QDate>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// ISO date text a number of days away from the current date, negative for the past: -1 is
// yesterday. Dates made this way keep a row overdue, or due today, on whatever day the tests run.
QString daysFromToday(int days)
{
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}

// Twelve months, 2026-01 to 2026-12, with the month padded to two digits. Income is sent as a
// number and expense as text, so a reader of the series has to take both forms. The second month
// (i = 1) has income 18000 + 2500 = 20500 and expense 12000 + 1800 = 13800, the figures
// showsTheReport looks for.
Json monthlySeries()
{
    Json months = Json::array();
    for (int i = 0; i < 12; ++i)
        months.push_back({{"month", QStringLiteral("2026-%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                          {"income", 18000 + 2500 * (i % 5)},
                          {"expense", QString::number(12000 + 1800 * (i % 4))}});
    return months;
}

// The full reply that most tests start from, and change a copy of when they need another case.
// Amounts come partly as text and partly as numbers, and names partly as one string and partly as
// a pair of languages. The third cash row has no base figure, and the third recent row has no
// number, contact or due date; tests rely on these gaps and on the order of the rows.
Json report()
{
    Json value = Json::parse(R"({
        "currency": "SAR",
        "month_revenue": "48250.50", "month_expenses": 31200, "month_profit": 17050.5,
        "receivables": "12400", "customers": 7, "payables": 8300.25, "overdue_invoices": 3, "low_stock": 5,
        "cash": [
            {"kind": "cash", "name": {"en": "Main till", "ar": "الصندوق الرئيسي"}, "balance": "2500", "currency": "SAR", "balance_base": "2500"},
            {"kind": "bank", "name": {"en": "Riyad Bank, dollars", "ar": "بنك الرياض - دولار"}, "balance": "10000", "currency": "USD", "balance_base": 37500},
            {"kind": "bank", "name": "Al Rajhi", "balance": "1200.75", "currency": "SAR"}
        ],
        "recent": [
            {"id": 41, "number": "INV-00041", "contact": "Nile Traders", "kind": "sales_invoice", "date": "2026-01-05",
             "total": "1150.00", "currency": "SAR", "status": "posted", "balance": "1150.00"},
            {"id": 42, "number": "BILL-00007", "contact": {"en": "Delta Mills", "ar": "مطاحن الدلتا"}, "kind": "purchase_bill",
             "date": "2026-01-06", "total": "300", "currency": "SAR", "status": "posted", "balance": "300"},
            {"id": 43, "kind": "sales_invoice", "date": "2026-02-01", "total": "99", "currency": "USD", "status": "draft"}
        ]})");
    // The sales invoice and the purchase bill get the same past due date, so that only their kind
    // can explain why one is marked overdue and the other is not.
    value["recent"][0]["due_date"] = daysFromToday(-1);
    value["recent"][1]["due_date"] = daysFromToday(-1);
    value["monthly"] = monthlySeries();
    return value;
}

const QString reportRoute = QStringLiteral("GET reports/dashboard");

// A signed-in company whose service answers the dashboard's report.
struct Service {
    // Tests hand this session's state to the window by reference, so they declare the Service
    // before the window; locals are destroyed in reverse order, and the window goes first.
    Session session;
    Routes routes;

    // The defaults give an owner reading English, which the tests that look up cards by their
    // English label depend on. Another role or language is passed when permissions or direction
    // matter.
    explicit Service(const Json &reply = report(), const QByteArray &role = "owner",
                     const QString &lang = QStringLiteral("en"))
        : session(role, lang)
    {
        routes.on(reportRoute, reply);
        // The callback holds this object's address, so a Service has to stay where it was built: a
        // copy or a move would leave the session asking the routes of the old one. Routes are
        // looked up when a request arrives, so a test can still add or replace them after
        // construction.
        session.script([this](const RecordedRequest &request) { return routes.answer(request); });
    }
};

// The dashboard at the bottom of a page stack in a window, loaded.
struct DashboardWindow {
    // The top-level widget that holds the stack. Resizing it is how the tests change the window
    // width, and placeOf measures against it.
    QWidget frame;
    PageStack *stack = new PageStack;
    DashboardScreen *screen;

    // Showing the window and waiting for the first load happen here, so replies and the base
    // address have to be set up before a DashboardWindow is made. When it returns normally, the
    // report has either loaded or failed, and tests can look at the page without waiting again.
    DashboardWindow(AppState &state, int width = 1280, int height = 900) : screen(new DashboardScreen(state))
    {
        auto *column = new QVBoxLayout(&frame);
        // Without margins the stack is as wide as the window, so a width given to the frame is the
        // width the layout thresholds are tried against.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        stack->setRoot(screen);
        // The frame takes the application's direction explicitly and hands it down to its
        // children, which is what puts the Arabic layout in mirror image.
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, height);
        frame.show();
        frame.activateWindow();
        // Being exposed is not enough here: a widget reports keyboard focus only in the active
        // window, and the F5 test checks for it.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // Waits for the end of loading, not for success, because the failure tests build the same
        // window and expect the Failed state.
        QVERIFY(QTest::qWaitFor([this] { return screen->loader()->state() != Loader::State::Loading; }, 5000));
    }

    // Searches the whole tree under the screen by object name and type. The result is null when
    // either does not match, which the tests also use to show that a part is absent.
    template <typename Widget = QWidget>
    Widget *find(const QString &name) const
    {
        return screen->findChild<Widget *>(name);
    }
    // Finds a card by its accessible name, which has to equal the label exactly and in the
    // language of the session; null if no card has it.
    StatCard *card(const QString &label) const
    {
        for (StatCard *card : screen->findChildren<StatCard *>())
            if (card->accessibleName() == label)
                return card;
        return nullptr;
    }
    // The global rectangle a part of the dashboard covers.
    QRect placeOf(const QWidget *widget) const
    {
        // Coordinates are relative to the frame, so parts with different parents can be compared
        // with each other directly. The size is the widget's own, including anything that
        // scrolling hides.
        return QRect(widget->mapTo(&frame, QPoint(0, 0)), widget->size());
    }
};

// The texts of every label under `root`, as read.
QStringList labelsIn(const QWidget *root)
{
    // Labels at any depth are gathered. The isolates are taken out first, because a text that
    // carries them would not equal the plain string a test expects.
    QStringList texts;
    for (const ThemedLabel *label : root->findChildren<ThemedLabel *>())
        texts << withoutIsolates(label->text());
    return texts;
}

// Rounds every edge and size to hundredths. The expected bars and the drawn ones reach the same
// figure by different floating-point steps, and a difference in the last digits should not count.
QList<QRectF> rounded(const QList<QRectF> &rects)
{
    QList<QRectF> result;
    for (const QRectF &rect : rects)
        result << QRectF(std::round(rect.x() * 100) / 100, std::round(rect.y() * 100) / 100,
                         std::round(rect.width() * 100) / 100, std::round(rect.height() * 100) / 100);
    return result;
}

} // namespace

// Qt Test keeps the values of a data column in its meta-type system, so types of our own used with
// addColumn and QFETCH have to be declared to it. The macro has to stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(ScriptedReply)

class TestDashboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each private slot as a test, in the order declared. A slot with the suffix
    // _data is not a test itself: it fills the table of rows for the slot of the same name, which
    // then runs once per row.
    void shortFigures_data();
    void shortFigures();
    void emptyChartDrawsTheGridAlone();
    void barsOfASmallSeries();
    void chartRunsLeftToRightInArabic();
    void cashTotal_data();
    void cashTotal();
    void overdue_data();
    void overdue();
    void asksForTheReportOnce();
    void showsTheReport();
    void latestInvoices();
    void netOfTheMonth_data();
    void netOfTheMonth();
    void newInvoiceNeedsWritePermission();
    void chartBesideCashFromWindowWidth();
    void heroStacksWhenNarrow();
    void tapsOpenTheirEntries_data();
    void tapsOpenTheirEntries();
    void rowTapOpensTheInvoice();
    void refreshAndF5LoadAgain();
    void failureReplacesThePage_data();
    void failureReplacesThePage();
    void offlineOffersRetry();
    void screenshots();
};

// The rows pin down when a decimal is shown: 1500 becomes 1.5K and 2300000 becomes 2.3M, while
// 25000 and 12000000 come out whole, as 25K and 12M. Below a thousand the figure is rounded to a
// whole number, with 0.5 going up to 1.
void TestDashboard::shortFigures_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("below a thousand") << 950.0 << "950";
    QTest::newRow("half rounds up") << 0.5 << "1";
    QTest::newRow("thousands with a decimal") << 1500.0 << "1.5K";
    QTest::newRow("tens of thousands whole") << 25000.0 << "25K";
    QTest::newRow("millions with a decimal") << 2300000.0 << "2.3M";
    QTest::newRow("tens of millions whole") << 12000000.0 << "12M";
    QTest::newRow("negative keeps its sign") << -1500.0 << "-1.5K";
}

void TestDashboard::shortFigures()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(shortFigure(value), shown);
}

void TestDashboard::emptyChartDrawsTheGridAlone()
{
    const ChartGeometry geometry = chartGeometry(QSizeF(600, 240), {});
    // With no months there is no largest figure to scale by, so the axis runs from 0 to 1 and the
    // grid still has a height to divide.
    QCOMPARE(geometry.top, 1.0);
    // The plot is 212 high above a baseline at 218.
    const QList<QLineF> lines{QLineF(44, 218, 600, 218), QLineF(44, 165, 600, 165), QLineF(44, 112, 600, 112),
                              QLineF(44, 59, 600, 59), QLineF(44, 6, 600, 6)};
    QCOMPARE(geometry.gridLines, lines);
    QStringList labels;
    for (const ChartText &label : geometry.gridLabels) {
        labels << label.text;
        // The label boxes end at 38, six short of where the grid lines begin, so the figures line
        // up on their right edge.
        QCOMPARE(label.box.right(), 38.0);
        QCOMPARE(label.box.width(), 40.0);
    }
    // The labels go from the bottom up, in the same order as the lines. The expected texts come
    // from shortFigure itself, since this test is about position and steps and not about how a
    // fraction is written.
    QCOMPARE(labels, (QStringList{shortFigure(0), shortFigure(0.25), shortFigure(0.5), shortFigure(0.75), shortFigure(1)}));
    // The third label is centred on the third line, at 218 - 2 * 53 = 112.
    QCOMPARE(geometry.gridLabels[2].box.center().y(), 112.0);
    QVERIFY(geometry.incomeBars.isEmpty());
    QVERIFY(geometry.expenseBars.isEmpty());
    QVERIFY(geometry.monthLabels.isEmpty());
}

void TestDashboard::barsOfASmallSeries()
{
    // 300 wide for three months: slots of 100 centred at 94, 194 and 294, bars 14 wide.
    const QList<MonthFigures> months{{.month = QStringLiteral("2026-01-01"), .income = 100, .expense = 50},
                                     {.month = QStringLiteral("2026-02"), .income = 0, .expense = 500},
                                     {.month = QStringLiteral("Q3"), .income = 200, .expense = -20}};
    const ChartGeometry geometry = chartGeometry(QSizeF(344, 240), months);
    // The largest figure is 500 and the axis ends at 575, which is 15 % above it, so the tallest
    // bar stays below the top line.
    QCOMPARE(geometry.top, 575.0);
    // Rebuilds a bar from its value: the share of 575 it takes of the 212 high plot, standing on
    // the baseline at 218. A value of 100 gives 100 / 575 * 212, about 36.87, so its top is near
    // 181.13.
    const auto bar = [](double left, double value) {
        const double height = value / 575 * 212;
        return QRectF(left, 218 - height, 14, height);
    };
    // The month of expenses alone has no income bar, nor the month with a negative expense an expense bar.
    QCOMPARE(rounded(geometry.incomeBars), rounded({bar(78.5, 100), bar(278.5, 200)}));
    QCOMPARE(rounded(geometry.expenseBars), rounded({bar(95.5, 50), bar(195.5, 500)}));
    QStringList monthTexts;
    for (const ChartText &label : geometry.monthLabels)
        monthTexts << label.text;
    // Both dated months are reduced to their two-digit month, and a text that is not a date is
    // shown as it came.
    QCOMPARE(monthTexts, (QStringList{"01", "02", "Q3"}));
    QCOMPARE(geometry.monthLabels[1].box.center(), QPointF(194, 229));
    QCOMPARE(geometry.monthLabels[1].box.width(), 100.0);
    QCOMPARE(geometry.gridLabels.last().text, QStringLiteral("575"));
    // Half of 575 is 287.5, which is shown rounded up as 288.
    QCOMPARE(geometry.gridLabels[2].text, QStringLiteral("288"));

    // Narrow slots keep a bar to 30 % of its slot.
    const ChartGeometry crowded = chartGeometry(QSizeF(164, 240), months);
    // The plot is 164 - 44 = 120 wide, so a slot is 40 and 30 % of it is 12, less than the 14 of
    // the roomier chart.
    QCOMPARE(crowded.incomeBars.first().width(), 12.0);
}

void TestDashboard::chartRunsLeftToRightInArabic()
{
    QWidget holder;
    // The direction is set on the parent and reaches the chart by inheritance, as it would on an
    // Arabic page.
    holder.setLayoutDirection(Qt::RightToLeft);
    auto *chart = new MonthlyChart({{.month = QStringLiteral("2026-01"), .income = 100, .expense = 0},
                                    {.month = QStringLiteral("2026-02"), .income = 0, .expense = 100}},
                                   &holder);
    // A width of 444 leaves a plot of 400 and two slots of 200, centred at 144 and 344, so the two
    // bars are far apart and a mirrored drawing would show at once.
    chart->resize(444, MonthlyChart::chartHeight);
    const QImage image = chart->grab().toImage();
    // Income of the first month near the left edge, expenses of the second on the right.
    const ChartGeometry geometry = chartGeometry(chart->size(), chart->months());
    // Geometry alone would not reveal mirrored painting, so the pixels of the grabbed image are
    // read. They are taken at the centre of each bar, away from edges that smoothing could blend
    // with the background.
    QCOMPARE(image.pixelColor(geometry.incomeBars.first().center().toPoint()), ColorRef(&ThemeColors::primary).resolve());
    QCOMPARE(image.pixelColor(geometry.expenseBars.first().center().toPoint()), QColor("#F59E0B"));
    QVERIFY(geometry.incomeBars.first().center().x() < geometry.expenseBars.first().center().x());
}

// Each row's base figure counts, and its own balance stands in when there is none: 37.5 + 2 =
// 39.5, and 1200.75 + 18.75 = 1219.5. An empty list and a null both add up to nothing. The rows
// are kept as JSON text and parsed in the test.
void TestDashboard::cashTotal_data()
{
    QTest::addColumn<QString>("cash");
    QTest::addColumn<double>("total");
    QTest::newRow("base figures") << R"([{"balance": 10, "balance_base": 37.5}, {"balance": "2", "balance_base": "2"}])" << 39.5;
    QTest::newRow("balance without a base figure") << R"([{"balance": "1200.75"}, {"balance": 5, "balance_base": 18.75}])" << 1219.5;
    QTest::newRow("no rows") << "[]" << 0.0;
    QTest::newRow("absent") << "null" << 0.0;
}

void TestDashboard::cashTotal()
{
    QFETCH(QString, cash);
    QFETCH(double, total);
    // The leading :: is needed: inside the class, the plain name would find this test slot and not
    // the function under test.
    QCOMPARE(::cashTotal(Json::parse(cash.toStdString())), total);
}

// The first row meets every condition for being overdue; each later row changes just one of them,
// so a failure points at the condition that was lost. A due date of today is not yet overdue.
void TestDashboard::overdue_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("overdue");
    const QString yesterday = daysFromToday(-1);
    const auto row = [&](const char *kind, const char *status, const char *balance, const QString &due) {
        Json value{{"kind", kind}, {"status", status}, {"balance", balance}};
        // An empty date leaves the field out altogether, so the last row tests a missing due date
        // and not an empty text.
        if (!due.isEmpty())
            value["due_date"] = due;
        return QString::fromUtf8(json::encode(value));
    };
    QTest::newRow("posted sales invoice due yesterday") << row("sales_invoice", "posted", "10", yesterday) << true;
    QTest::newRow("settled") << row("sales_invoice", "posted", "0", yesterday) << false;
    QTest::newRow("purchase bill") << row("purchase_bill", "posted", "10", yesterday) << false;
    QTest::newRow("draft") << row("sales_invoice", "draft", "10", yesterday) << false;
    QTest::newRow("due today") << row("sales_invoice", "posted", "10", daysFromToday(0)) << false;
    QTest::newRow("no due date") << row("sales_invoice", "posted", "10", {}) << false;
}

void TestDashboard::overdue()
{
    QFETCH(QString, row);
    QFETCH(bool, overdue);
    QCOMPARE(recentInvoiceOverdue(Json::parse(row.toStdString()), today()), overdue);
}

void TestDashboard::asksForTheReportOnce()
{
    Service service;
    DashboardWindow window(*service.session.state);
    QCOMPARE(window.screen->loader()->state(), Loader::State::Loaded);
    // Building the window has already waited for the load, so a second request made during it
    // would be in this list.
    const QList<RecordedRequest> asked = service.routes.to(reportRoute);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!asked.first().url.hasQuery());
}

void TestDashboard::showsTheReport()
{
    Service service;
    DashboardWindow window(*service.session.state);
    // One row per card. The last field tells whether a tap leads anywhere: net profit and the
    // amount owed to suppliers are figures only, and must not respond as the others do.
    struct Expected {
        const char *label;
        const char *value;
        const char *footnote;
        bool leadsSomewhere;
    };
    const Expected cards[] = {
        {"Revenue this month", "48,250.50", "SAR", true},
        {"Expenses this month", "31,200.00", "SAR", true},
        {"Net profit this month", "17,050.50", "SAR", false},
        {"Owed by customers", "12,400.00", "7 customers", true},
        {"Owed to suppliers", "8,300.25", "SAR", false},
        {"Overdue invoices", "3", "Items below reorder level: 5", true},
    };
    // The count guards the table: a card added to the screen fails here until it gets a row of its
    // own.
    QCOMPARE(window.screen->findChildren<StatCard *>().size(), 6);
    for (const Expected &expected : cards) {
        StatCard *card = window.card(QString::fromUtf8(expected.label));
        QVERIFY2(card, expected.label);
        QCOMPARE(card->value(), QString::fromUtf8(expected.value));
        // The footnote is searched for among all labels of the card, so its place in the card is
        // free to change.
        QVERIFY2(labelsIn(card).contains(QString::fromUtf8(expected.footnote)), expected.label);
        QCOMPARE(card->interactive(), expected.leadsSomewhere);
    }
    // Counts the service left out read as none.
    Json sparse = report();
    sparse.erase("customers");
    sparse.erase("overdue_invoices");
    sparse.erase("low_stock");
    Service sparseService(sparse);
    DashboardWindow sparseWindow(*sparseService.session.state);
    QVERIFY(labelsIn(sparseWindow.card(u"Owed by customers"_qs)).contains(u"0 customers"_qs));
    QCOMPARE(sparseWindow.card(u"Overdue invoices"_qs)->value(), QStringLiteral("0"));
    QVERIFY(labelsIn(sparseWindow.card(u"Overdue invoices"_qs)).contains(u"Items below reorder level: 0"_qs));

    auto *cash = window.find(QStringLiteral("cashPanel"));
    // The total is in the company's currency: 2500 + 37500 + 1200.75 = 41200.75. The dollar
    // account enters with its base figure, and the last account, which has none, with its own
    // balance.
    QVERIFY(labelsIn(cash).contains(u"Cash and bank balance: 41,200.75 SAR"_qs));
    const QList<QWidget *> cashLines = cash->findChildren<QWidget *>(QStringLiteral("cashLine"));
    QCOMPARE(cashLines.size(), 3);
    // The icon follows the kind of the account, bank or cash, and the lines keep the order of the
    // reply.
    QCOMPARE(cashLines[1]->findChild<IconView *>()->name(), QStringLiteral("account_balance"));
    QCOMPARE(cashLines[0]->findChild<IconView *>()->name(), QStringLiteral("payments"));
    QVERIFY(labelsIn(cashLines[1]).contains(u"Riyad Bank, dollars"_qs));
    // A line shows the account's own balance and currency, 10,000.00 USD, while the total above
    // counts the same account as 37,500.
    QVERIFY(labelsIn(cashLines[1]).contains(u"10,000.00 USD"_qs));

    auto *chart = window.find<MonthlyChart>(QStringLiteral("monthlyChart"));
    QCOMPARE(chart->months().size(), 12);
    // The second month is read because its two figures differ from the base amounts of the series,
    // and its expense was sent as text.
    QCOMPARE(chart->months()[1].income, 20500.0);
    QCOMPARE(chart->months()[1].expense, 13800.0);
    QCOMPARE(chart->height(), 240);
}

void TestDashboard::latestInvoices()
{
    Service service;
    DashboardWindow window(*service.session.state);
    auto *card = window.find<DataCard>(QStringLiteral("recentInvoices"));
    QVERIFY(card->tableMode());
    const QList<QWidget *> rows = card->rowWidgets();
    QCOMPARE(rows.size(), 3);
    const QStringList first = labelsIn(rows[0]);
    QVERIFY(first.contains(u"Nile Traders"_qs));
    QVERIFY(first.contains(kindLabel(QStringLiteral("sales_invoice"))));
    QVERIFY(first.contains(u"1,150.00 SAR"_qs));
    // The due date takes the place of the invoice's own date, 2026-01-05, whenever there is one.
    QCOMPARE(rows[0]->findChild<DateCell *>()->text(), daysFromToday(-1));
    QVERIFY2(first.contains(u"Overdue"_qs), qPrintable(first.join(u" | ")));
    // A bill past its due date is not chased from here.
    QVERIFY(!labelsIn(rows[1]).contains(u"Overdue"_qs));
    QVERIFY(labelsIn(rows[1]).contains(u"Delta Mills"_qs));
    // Without a number, a contact or a due date: dashes and the document's date.
    const QStringList third = labelsIn(rows[2]);
    // The two dashes stand for the missing number and the missing contact. The date does not get
    // one, since the document's date fills that place.
    QCOMPARE(third.count(u"—"_qs), 2);
    QVERIFY(!rows[2]->findChild<NumberTag *>());
    QCOMPARE(rows[2]->findChild<DateCell *>()->text(), QStringLiteral("2026-02-01"));
    QCOMPARE(rows[2]->findChild<Badge *>()->text(), documentStatusLabel(QStringLiteral("draft")));

    // Narrow windows show tiles with the same pieces.
    window.frame.resize(700, 900);
    // The switch follows the resize through the event loop, so it is waited for. The rows are then
    // asked for again, because the list taken above belongs to the table layout.
    QTRY_VERIFY(!card->tableMode());
    QCOMPARE(card->rowWidgets().size(), 3);
    QVERIFY(labelsIn(card->rowWidgets()[0]).contains(u"Overdue"_qs));
    QCOMPARE(card->rowWidgets()[0]->findChild<NumberTag *>()->text(), QStringLiteral("INV-00041"));

    // The reply holds nothing but an empty list, so this also shows that the page loads when every
    // other figure is absent.
    Service empty(Json{{"recent", Json::array()}});
    DashboardWindow emptyWindow(*empty.session.state);
    auto *emptyCard = emptyWindow.find<DataCard>(QStringLiteral("recentInvoices"));
    QVERIFY(emptyCard->rowWidgets().isEmpty());
    QVERIFY(emptyCard->findChild<EmptyState *>()->isVisible());
}

// The sign decides the word, the arrow and the colour together. Zero falls on the surplus side,
// and a profit sent as text is read like a number.
void TestDashboard::netOfTheMonth_data()
{
    QTest::addColumn<Json>("profit");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("figure");
    QTest::newRow("deficit") << Json(-250.5) << "Deficit" << "arrow_downward" << QColor("#E11D48") << "-250.50";
    QTest::newRow("nothing either way") << Json(0) << "Surplus" << "arrow_upward" << QColor("#059669") << "0.00";
    QTest::newRow("surplus as text") << Json("1200") << "Surplus" << "arrow_upward" << QColor("#059669") << "1,200.00";
}

void TestDashboard::netOfTheMonth()
{
    QFETCH(Json, profit);
    QFETCH(QString, sign);
    QFETCH(QString, icon);
    QFETCH(QColor, color);
    QFETCH(QString, figure);
    Json reply = report();
    reply["month_profit"] = profit;
    Service service(reply);
    DashboardWindow window(*service.session.state);
    auto *badge = window.find<Badge>(QStringLiteral("netSign"));
    // Badge and figure have to agree in colour, so both are compared with the same expected value.
    QCOMPARE(badge->text(), sign);
    QCOMPARE(badge->icon(), icon);
    QCOMPARE(badge->color(), color);
    auto *net = window.find<FittedText>(QStringLiteral("netFigure"));
    QCOMPARE(net->text(), figure);
    QCOMPARE(net->color(), color);
    QCOMPARE(window.find<ThemedLabel>(QStringLiteral("netCurrency"))->text(), QStringLiteral("SAR"));
}

// A viewer must not be offered a new invoice. The block closes the viewer's window and session
// before the owner's are made.
void TestDashboard::newInvoiceNeedsWritePermission()
{
    {
        Service service(report(), "viewer");
        DashboardWindow window(*service.session.state);
        QVERIFY(!window.find<QPushButton>(QStringLiteral("newInvoice")));
        // The refresh button proves that the page was built, so the missing button above is due to
        // the role and not to an empty page.
        QVERIFY(window.find<QPushButton>(QStringLiteral("refresh")));
    }
    Service service;
    DashboardWindow window(*service.session.state);
    window.find<QPushButton>(QStringLiteral("newInvoice"))->click();
    QTRY_VERIFY(qobject_cast<InvoiceEditor *>(window.stack->currentPage()));
    // The editor has to open on a sales invoice, without asking for a kind first.
    QCOMPARE(qobject_cast<InvoiceEditor *>(window.stack->currentPage())->draft().kind, QStringLiteral("sales_invoice"));
}

void TestDashboard::chartBesideCashFromWindowWidth()
{
    // 1100 is the first width that puts the panels side by side. The limit applies to the window's
    // width, not to the room left for the panels.
    QVERIFY(!chartBesideCash(1099));
    QVERIFY(chartBesideCash(1100));

    Service service;
    DashboardWindow window(*service.session.state, 1280);
    // These measure anew on each call, which the waiting checks need: they repeat the expression
    // until the layout has caught up.
    const auto chart = [&] { return window.placeOf(window.find(QStringLiteral("monthlyPanel"))); };
    const auto cash = [&] { return window.placeOf(window.find(QStringLiteral("cashPanel"))); };
    QTRY_COMPARE(chart().top(), cash().top());
    // QRect's right() is the last pixel inside, left + width - 1, so one more is taken off to get
    // the true gap of 18.
    QCOMPARE(cash().left() - chart().right() - 1, 18);
    // The chart gets two thirds of the width and the cash one third. Two pixels of slack allow for
    // dividing a width that is not a multiple of three.
    QVERIFY(qAbs(chart().width() - 2 * cash().width()) <= 2);

    window.frame.resize(1099, 900);
    QTRY_VERIFY(cash().top() > chart().bottom());
    // One pixel narrower, the panels are stacked and both take the full column.
    QCOMPARE(cash().left(), chart().left());
    QCOMPARE(cash().width(), chart().width());
}

void TestDashboard::heroStacksWhenNarrow()
{
    // This limit applies to the hero's own width, not the window's, so the test checks that the
    // window widths it picks give a hero on the intended side of 700.
    QVERIFY(!heroSideBySide(699));
    QVERIFY(heroSideBySide(700));

    Service service(report(), "owner", QStringLiteral("ar"));
    DashboardWindow window(*service.session.state, 1000);
    auto *hero = window.find<DashboardHero>(QStringLiteral("hero"));
    QWidget *net = window.find(QStringLiteral("netBox"));
    QVERIFY(hero->width() >= 700);
    QTRY_VERIFY(hero->sideBySide());
    QCOMPARE(net->width(), DashboardHero::sideWidth);
    // Arabic puts the month's result at the left end, after the text.
    QVERIFY(window.placeOf(net).left() < window.placeOf(hero).center().x());

    window.frame.resize(640, 900);
    QTRY_VERIFY(!hero->sideBySide());
    QVERIFY(hero->width() < 700);
    // When stacked, the result goes below the text and its buttons. The new-invoice button marks
    // the end of that part, and it is present because the session is an owner's.
    QTRY_VERIFY(window.placeOf(net).top() > window.placeOf(window.find(QStringLiteral("newInvoice"))).bottom());
    // It also gives up its fixed side width and spreads out.
    QVERIFY(net->width() > DashboardHero::sideWidth);
}

void TestDashboard::tapsOpenTheirEntries_data()
{
    // Cards have no object name to go by here, so the first column serves for both ways of finding
    // a control, and the test tries each.
    QTest::addColumn<QString>("control");  // a card's label, or an object name
    QTest::addColumn<QString>("key");
    QTest::newRow("revenue") << "Revenue this month" << "incomeStatement";
    QTest::newRow("expenses") << "Expenses this month" << "expenses";
    QTest::newRow("receivables") << "Owed by customers" << "aging";
    QTest::newRow("overdue") << "Overdue invoices" << "sales";
    QTest::newRow("point of sale link") << "link_pos" << "pos";
    QTest::newRow("sales link") << "link_sales" << "sales";
    QTest::newRow("contacts link") << "link_contacts" << "contacts";
    QTest::newRow("reports link") << "link_trialBalance" << "trialBalance";
    QTest::newRow("view all") << "viewAll" << "sales";
}

// The links lead to entries of the shell, so this test needs a real HomeShell around the dashboard
// and builds its own window in place of DashboardWindow.
void TestDashboard::tapsOpenTheirEntries()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    Service service;
    QWidget frame;
    auto *column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto *shell = new HomeShell(*service.session.state);
    column->addWidget(shell);
    frame.resize(1280, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto *screen = new DashboardScreen(*service.session.state);
    // Pushing a page gives a task that yields a result later. Nothing here depends on that result,
    // so the continuation is empty.
    QCoro::connect(shell->content()->push(screen), &frame, [](const QVariant &) {});
    // The cards and links are looked up after loading, since they belong to the page that shows
    // the report.
    QTRY_COMPARE(screen->loader()->state(), Loader::State::Loaded);

    QWidget *target = screen->findChild<QWidget *>(control);
    // A card with the label wins over a match by object name. If neither is found, the check below
    // names the control that is missing.
    for (StatCard *card : screen->findChildren<StatCard *>())
        if (card->accessibleName() == control)
            target = card;
    QVERIFY2(target, qPrintable(control));
    QTest::mouseClick(target, Qt::LeftButton);
    QTRY_COMPARE(shell->current(), key);
    // The dashboard was pushed on top of the shell's content, so there was a page to go back to.
    // Opening an entry has to start afresh, leaving no way back.
    QTRY_VERIFY(!shell->content()->canGoBack());
}

void TestDashboard::rowTapOpensTheInvoice()
{
    Service service;
    // The row leads to a second request, so its reply is added before the tap. Row 1 is the bill
    // with id 42, which shows that the id comes from the tapped row and that bills open as well as
    // sales invoices.
    service.routes.on(QStringLiteral("GET invoices/42"), Json::parse(R"({"id": 42, "number": "BILL-00007",
        "kind": "purchase_bill", "status": "posted", "total": "300", "balance": "300", "lines": []})"));
    DashboardWindow window(*service.session.state);
    auto *card = window.find<DataCard>(QStringLiteral("recentInvoices"));
    QTest::mouseClick(card->rowWidgets()[1], Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<InvoiceDetail *>(window.stack->currentPage()));
    auto *detail = qobject_cast<InvoiceDetail *>(window.stack->currentPage());
    // The page arrives first and its own load finishes later, so each is waited for before the
    // invoice is read.
    QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
    QCOMPARE(json::text(detail->invoice().at("number")), QStringLiteral("BILL-00007"));
    QCOMPARE(service.routes.count(QStringLiteral("GET invoices/42")), 1);
}

void TestDashboard::refreshAndF5LoadAgain()
{
    Service service;
    DashboardWindow window(*service.session.state);
    window.find<QPushButton>(QStringLiteral("refresh"))->click();
    // The first request was made while the window was built, so the refresh makes two. Waiting for
    // the load to end before going on lets the third request be put down to F5 alone.
    QTRY_COMPARE(service.routes.count(reportRoute), 2);
    QTRY_COMPARE(window.screen->loader()->state(), Loader::State::Loaded);

    // From wherever the focus is on the page.
    QPushButton *refresh = window.find<QPushButton>(QStringLiteral("refresh"));
    // The key is sent to a button inside the page, so it shows that F5 works when the focus is on
    // a child and not on the screen itself.
    refresh->setFocus();
    QTRY_VERIFY(refresh->hasFocus());
    QTest::keyClick(refresh, Qt::Key_F5);
    QTRY_COMPARE(service.routes.count(reportRoute), 3);
    QTRY_COMPARE(window.screen->loader()->state(), Loader::State::Loaded);
}

// Two ways to fail: the service refuses, and its own message is shown; or it answers with valid
// JSON that is not an object, and the general message for unreadable replies is shown.
void TestDashboard::failureReplacesThePage_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << failureReply("Reports are not part of your plan.", 403)
                             << "Reports are not part of your plan.";
    QTest::newRow("not an object") << jsonReply(Json::array({1, 2})) << Api::unreadableReplyMessage();
}

void TestDashboard::failureReplacesThePage()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    Service service;
    // The replies are given out in order: the first load gets the failure and the retry gets the
    // report. This replaces the route that Service set up.
    service.routes.on(reportRoute, QList<ScriptedReply>{reply, jsonReply(report())});
    DashboardWindow window(*service.session.state);
    QCOMPARE(window.screen->loader()->state(), Loader::State::Failed);
    auto *failure = window.find<EmptyState>(QStringLiteral("loadFailure"));
    QVERIFY(failure);
    QCOMPARE(failure->text(), message);
    // The failure takes the place of the whole page, so no part of the report may be left beside
    // it.
    QVERIFY(!window.find(QStringLiteral("hero")));
    window.find<QPushButton>(QStringLiteral("retry"))->click();
    QTRY_COMPARE(window.screen->loader()->state(), Loader::State::Loaded);
    QVERIFY(window.find(QStringLiteral("hero")));
}

// Unlike a refusal, a service that cannot be reached gives no message of its own, so the page
// supplies one.
void TestDashboard::offlineOffersRetry()
{
    Service service;
    // The working address is kept before it is overwritten. The change has to come before the
    // window is made, as the first load starts there; putting it back lets the retry succeed.
    const QString server = service.session.state->api().baseUrl();
    service.session.state->api().setBaseUrl(closedAddress());
    DashboardWindow window(*service.session.state);
    QCOMPARE(window.screen->loader()->state(), Loader::State::Failed);
    QCOMPARE(window.find<EmptyState>(QStringLiteral("loadFailure"))->text(),
             QStringLiteral("This report needs an internet connection."));
    service.session.state->api().setBaseUrl(server);
    window.find<QPushButton>(QStringLiteral("retry"))->click();
    QTRY_COMPARE(window.screen->loader()->state(), Loader::State::Loaded);
}

void TestDashboard::screenshots()
{
    // Pictures are made on request only, so an ordinary run skips this test and writes no files.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    // The body runs for each language and theme. It creates its own service and window every time,
    // and the theme enters only into the file name here.
    forEachLook([](const QString &lang, const QString &theme) {
        const QString look = lang + u'-' + theme;
        Service service(report(), "owner", lang);
        DashboardWindow window(*service.session.state, 1280, 1750);
        // A short wait lets the event loop finish layout and painting before the picture is taken;
        // the same follows each resize.
        QTest::qWait(50);
        saveScreenshot(window.frame, u"dashboard-wide-" + look);
        // At 900 the chart and the cash panel are stacked, so the page is taller and the window's
        // height grows with it.
        window.frame.resize(900, 2450);
        QTest::qWait(50);
        saveScreenshot(window.frame, u"dashboard-narrow-" + look);
        // Below 760 the latest invoices are tiles, and the month's result goes under the greeting.
        window.frame.resize(600, 2900);
        QTest::qWait(50);
        saveScreenshot(window.frame, u"dashboard-compact-" + look);
        saveScreenshot(*window.find(QStringLiteral("hero")), u"dashboard-compact-hero-" + look);
        saveScreenshot(*window.find(QStringLiteral("recentInvoices")), u"dashboard-compact-invoices-" + look);
        // The other extreme: a seven-digit loss to strain the fitted figure, a chart without
        // months, no invoices, and a viewer, who has no button for a new one.
        Json deficit = report();
        deficit["month_profit"] = -1234567.5;
        deficit["monthly"] = Json::array();
        deficit["recent"] = Json::array();
        Service other(deficit, "viewer", lang);
        DashboardWindow otherWindow(*other.session.state, 1280, 1500);
        QTest::qWait(50);
        saveScreenshot(otherWindow.frame, u"dashboard-deficit-" + look);
    });
}

// Supplies main() with an application object and runs the slots. The class with Q_OBJECT is
// defined in this source file, so moc's output has to be included at its end for the program to
// link.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
