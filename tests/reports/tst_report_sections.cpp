// The detail sections filled from the service's reports, against a scripted
// service: a budget against actual, and a fixed asset's maintenance history.

#include "components/loader.h"
#include "components/ui.h"
#include "records/accounting_specs.h"
#include "records/people_specs.h"
#include "resources/session.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/sections/goal_progress.h"
#include "screens/resources/sections/report_sections.h"
#include "screens/screen_fixture.h"
#include "support/screenshots.h"
#include "support/typing.h"

#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace {

// A signed-in company whose service answers by route.
struct Service {
    Session session;
    // Consulted when a request arrives, so tests may add routes after the session exists, as long
    // as they do so before building the section that asks.
    Routes routes;

    explicit Service(const QString &lang = QStringLiteral("en")) : session("owner", lang)
    {
        // Captures this object, so a Service must not move while its session is in use.
        session.script([this](const RecordedRequest &request) { return routes.answer(request); });
    }
};

// A section in a shown window, as the detail view holds it.
struct Shown {
    QWidget window;
    // Once added to the layout, the section belongs to the window and is destroyed with it. Tests
    // declare the Service before the Shown, so the section goes before the session it was built
    // on.
    QWidget *section;

    explicit Shown(QWidget *built) : section(built)
    {
        auto *column = new QVBoxLayout(&window);
        // A null section is allowed and leaves the window empty.
        if (section)
            column->addWidget(section);
        // The stretch takes the spare height, so the section keeps its natural size at the top.
        column->addStretch();
        window.resize(700, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The text of each label a user would see, hidden ones left out. Direction marks are stripped
    // so that tests can compare with plain text.
    QStringList labels() const
    {
        QStringList texts;
        for (const ThemedLabel *label : window.findChildren<ThemedLabel *>())
            if (label->isVisibleTo(&window))
                texts << withoutIsolates(label->text());
        return texts;
    }
};

// The amounts are fixed at 1300 of 1000, with the actual sent as text, while the percentage is the
// caller's. A bar that worked out its own share instead of using the one sent would therefore be
// noticed.
Json budgetLine(const Json &usedPercent, const char *type)
{
    Json line{{"code", "5100"}, {"name", {{"en", "Rent"}, {"ar", "الإيجار"}}}, {"type", type},
              {"budget", 1000}, {"actual", "1300"}};
    // A null percentage leaves the member out altogether, which is how the "absent" case is made.
    if (!usedPercent.is_null())
        line["used_percent"] = usedPercent;
    return line;
}

// Routes are named by method and path without the query, so tests check the query on the recorded
// request.
const QString budgetRoute = QStringLiteral("GET budgets/9/report");
const QString maintenanceRoute = QStringLiteral("GET asset-maintenances");

} // namespace

// Qt Test needs these types registered before they can be used as data columns, and the macro has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(ScriptedReply)

class TestReportSections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void budgetLineBar_data();
    void budgetLineBar();
    void budgetReportAsksInTheInterfaceLanguage();
    void budgetTotals();
    void budgetWaits_data();
    void budgetWaits();
    void maintenanceLines_data();
    void maintenanceLines();
    void noMaintenanceShowsNothing_data();
    void noMaintenanceShowsNothing();
    void assetDetailEndsWithItsMaintenance();
    void screenshots();
};

// The fraction is held between 0 and 1: 130 fills the bar, -5 leaves it empty and "62.50" gives
// 0.625. The text beneath still repeats the percentage as it was sent, with a dash when there is
// none.
void TestReportSections::budgetLineBar_data()
{
    QTest::addColumn<Json>("used");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("figures");
    QTest::newRow("expense over budget") << Json(130) << "expense" << 1.0 << true
                                         << "Actual: 1,300.00 / 1,000.00 · 130%";
    // The same 130% as above, but earning more than planned is no warning, so the bar keeps its
    // usual colour.
    QTest::newRow("income over budget") << Json(130) << "income" << 1.0 << false
                                        << "Actual: 1,300.00 / 1,000.00 · 130%";
    QTest::newRow("below nothing") << Json(-5) << "expense" << 0.0 << false << "Actual: 1,300.00 / 1,000.00 · -5%";
    QTest::newRow("as text, kept as sent") << Json("62.50") << "expense" << 0.625 << false
                                           << "Actual: 1,300.00 / 1,000.00 · 62.50%";
    QTest::newRow("unreadable") << Json("n/a") << "expense" << 0.0 << false << "Actual: 1,300.00 / 1,000.00 · n/a%";
    QTest::newRow("absent") << Json() << "expense" << 0.0 << false << "Actual: 1,300.00 / 1,000.00 · —%";
}

void TestReportSections::budgetLineBar()
{
    QFETCH(Json, used);
    QFETCH(QString, type);
    QFETCH(double, fraction);
    QFETCH(bool, red);
    QFETCH(QString, figures);
    Service service;
    // The temporary byte array lasts until the end of this statement, and budgetLine copies the
    // text into the Json, so no pointer outlives it.
    service.routes.on(budgetRoute, Json{{"rows", Json::array({budgetLine(used, type.toUtf8().constData())})}});
    Shown shown(budgetReportSection(*service.session.state, Json{{"id", 9}}));
    QTRY_VERIFY(shown.window.findChild<GoalProgressBar *>());
    auto *bar = shown.window.findChild<GoalProgressBar *>();
    QCOMPARE(bar->fraction(), fraction);
    // Red is one fixed colour, while the usual fill is resolved from the theme in force.
    QCOMPARE(bar->fillColor(), red ? QColor("#D32F2F") : ColorRef(&ThemeColors::primary).resolve());
    QCOMPARE(bar->height(), 8);
    QCOMPARE(withoutIsolates(shown.window.findChild<ThemedLabel *>(QStringLiteral("budgetLineFigures"))->text()),
             figures);
    QCOMPARE(withoutIsolates(shown.window.findChild<ThemedLabel *>(QStringLiteral("budgetLineTitle"))->text()),
             QStringLiteral("5100 · Rent"));
    // The spinner must be gone once the report is in; budgetWaits covers the cases where it stays.
    QVERIFY(!shown.window.findChild<Spinner *>());
}

void TestReportSections::budgetReportAsksInTheInterfaceLanguage()
{
    Service service(QStringLiteral("ar"));
    service.routes.on(budgetRoute, Json{{"rows", Json::array({budgetLine(50, "expense")})}});
    Shown shown(budgetReportSection(*service.session.state, Json{{"id", 9}}));
    QTRY_COMPARE(service.routes.count(budgetRoute), 1);
    // The whole query is compared, so the language is the only parameter sent.
    QCOMPARE(service.routes.to(budgetRoute).first().url.query(), QStringLiteral("locale=ar"));
    QTRY_VERIFY(shown.labels().contains(u"5100 · الإيجار"_qs));
}

void TestReportSections::budgetTotals()
{
    Service service;
    // The reply has no "rows" member at all, and one total is text. Neither may keep the totals
    // from showing.
    service.routes.on(budgetRoute, Json::parse(R"({"total_actual": "2450.5", "total_budget": 3000})"));
    Shown shown(budgetReportSection(*service.session.state, Json{{"id", 9}}));
    QTRY_VERIFY(shown.window.findChild<ThemedLabel *>(QStringLiteral("budgetTotal")));
    QCOMPARE(withoutIsolates(shown.window.findChild<ThemedLabel *>(QStringLiteral("budgetTotal"))->text()),
             QStringLiteral("2,450.50 / 3,000.00"));
    // A report without lines is its title and its totals.
    QVERIFY(shown.labels().contains(u"Budget vs actual"_qs));
    QVERIFY(shown.labels().contains(u"Total"_qs));
    QVERIFY(!shown.window.findChild<GoalProgressBar *>());
}

void TestReportSections::budgetWaits_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("settles");  // whether the reply arrives while the test looks
    // A hanging reply keeps the request open, so the section is seen while it is still waiting.
    ScriptedReply slow = jsonReply(Json{{"rows", Json::array()}});
    slow.hang = true;
    QTest::newRow("running") << slow << false;
    QTest::newRow("failed") << failureReply("Budget not found.", 404) << true;
    // A list where an object is expected is treated like a failure, even though its content is a
    // valid budget line.
    QTest::newRow("not an object") << jsonReply(Json::array({budgetLine(50, "expense")})) << true;
}

void TestReportSections::budgetWaits()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, settles);
    Service service;
    service.routes.on(budgetRoute, reply);
    Shown shown(budgetReportSection(*service.session.state, Json{{"id", 9}}));
    QTRY_COMPARE(service.routes.count(budgetRoute), 1);
    // Only replies that do arrive need this pause. Without it, the checks could pass merely
    // because the reply had not been handled yet.
    if (settles)
        QTest::qWait(100);  // the reply is handled before the section is looked at
    // In all three cases the spinner stays and the title is not shown.
    QVERIFY(shown.window.findChild<Spinner *>());
    QVERIFY(shown.window.findChild<Spinner *>()->isVisible());
    QVERIFY(!shown.labels().contains(u"Budget vs actual"_qs));
}

void TestReportSections::maintenanceLines_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QStringList>("dates");
    // The timestamp is cut to its day, while "2026-3-4" is kept as sent. Inspection has no date
    // and the last element is not a record, so three lines but only two dates are expected.
    const Json records = Json::parse(R"([
        {"description": "Oil change", "date": "2026-03-14T09:30:00.000Z", "cost": "85.5"},
        {"description": "Tyres", "date": "2026-3-4", "cost": 1200},
        {"description": "Inspection", "cost": 0},
        "not a record"])");
    QTest::newRow("a list") << records << QStringList{"2026-03-14", "2026-3-4"};
    // The same records wrapped in a "data" member must give the same lines.
    QTest::newRow("a page of data") << Json{{"data", records}} << QStringList{"2026-03-14", "2026-3-4"};
}

void TestReportSections::maintenanceLines()
{
    QFETCH(Json, reply);
    QFETCH(QStringList, dates);
    Service service;
    service.routes.on(maintenanceRoute, reply);
    Shown shown(assetMaintenanceSection(*service.session.state, Json{{"id", 5}}));
    // The section stays hidden until it has records, so its becoming visible marks the reply as
    // handled.
    QTRY_VERIFY(shown.section->isVisible());
    QCOMPARE(service.routes.to(maintenanceRoute).first().url.query(), QStringLiteral("asset_id=5"));
    QCOMPARE(shown.window.findChildren<QWidget *>(QStringLiteral("maintenanceLine")).size(), 3);
    QStringList shownDates;
    for (const ThemedLabel *date : shown.window.findChildren<ThemedLabel *>(QStringLiteral("maintenanceDate")))
        shownDates << withoutIsolates(date->text());
    QCOMPARE(shownDates, dates);
    const QStringList labels = shown.labels();
    // A cost of zero is still shown, as 0.00, rather than left blank.
    for (const char *text : {"Maintenance", "Oil change", "85.50", "Tyres", "1,200.00", "Inspection", "0.00"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
}

void TestReportSections::noMaintenanceShowsNothing_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("no records") << jsonReply(Json{{"data", Json::array()}});
    // No element is a record, so this counts as an empty history.
    QTest::newRow("nothing but other values") << jsonReply(Json::array({1, "two"}));
    QTest::newRow("failed") << failureReply("Server error", 500);
}

void TestReportSections::noMaintenanceShowsNothing()
{
    QFETCH(ScriptedReply, reply);
    Service service;
    service.routes.on(maintenanceRoute, reply);
    Shown shown(assetMaintenanceSection(*service.session.state, Json{{"id", 5}}));
    QTRY_COMPARE(service.routes.count(maintenanceRoute), 1);
    // Nothing visible will change here, so there is no state to wait for; the pause keeps the
    // checks from passing too early.
    QTest::qWait(100);  // the reply is handled before the section is looked at
    QVERIFY(!shown.section->isVisible());
    QVERIFY(shown.labels().isEmpty());
}

void TestReportSections::assetDetailEndsWithItsMaintenance()
{
    Service service;
    const Json asset = Json::parse(R"({"id": 5, "name": "Delivery van", "cost": 90000})");
    service.routes.on(QStringLiteral("GET assets/5"), asset);
    // The detail view asks for attachments as well, so that route is answered too.
    service.routes.on(QStringLiteral("GET attachments"), Json::array());
    service.routes.on(maintenanceRoute, Json::array({Json{{"description", "Oil change"}, {"cost", 85}}}));
    auto *detail = new ResourceDetailScreen(*service.session.state, assetsSpec(), asset);
    Shown shown(detail);
    QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
    // The section makes its own request, so its lines may arrive after the detail's loader has
    // finished.
    QTRY_VERIFY(shown.labels().contains(u"Oil change"_qs));
}

void TestReportSections::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        const QString look = lang + u'-' + theme;
        Service service(lang);
        service.routes.on(QStringLiteral("GET attachments"), Json::array());
        const Json budget = Json::parse(R"({"id": 9, "name": "2026", "start_date": "2026-01-01", "end_date": "2026-12-31"})");
        service.routes.on(QStringLiteral("GET budgets/9"), budget);
        // One expense over budget and one income below it, so the picture holds both a red bar and
        // an ordinary one.
        Json over = budgetLine(130, "expense");
        Json income = budgetLine("87.5", "income");
        income["code"] = "4100";
        income["name"] = Json{{"en", "Sales"}, {"ar", "المبيعات"}};
        service.routes.on(budgetRoute, Json{{"rows", Json::array({over, income})}, {"total_actual", 2175}, {"total_budget", 2000}});
        auto *budgetDetail = new ResourceDetailScreen(*service.session.state, budgetsSpec(), budget);
        Window budgetWindow(budgetDetail, 1000, 900);
        // The bar appears only once the budget's report has been read, so waiting for it keeps the
        // spinner out of the picture.
        QTRY_VERIFY(budgetDetail->findChild<GoalProgressBar *>());
        QTest::qWait(50);
        saveScreenshot(budgetWindow.frame, u"budget-report-" + look);

        const Json asset = Json::parse(R"({"id": 5, "name": "Delivery van", "cost": 90000})");
        service.routes.on(QStringLiteral("GET assets/5"), asset);
        // One description is Arabic in every look, so each picture shows mixed directions within
        // the list.
        service.routes.on(maintenanceRoute, Json::parse(R"([
            {"description": "Oil change", "date": "2026-03-14T09:30:00.000Z", "cost": "85.5"},
            {"description": "تبديل الإطارات", "date": "2026-05-02", "cost": 1200}])"));
        auto *assetDetail = new ResourceDetailScreen(*service.session.state, assetsSpec(), asset);
        Window assetWindow(assetDetail, 1000, 900);
        QTRY_VERIFY(assetDetail->findChild<QWidget *>(QStringLiteral("maintenanceList")));
        QTest::qWait(50);
        saveScreenshot(assetWindow.frame, u"asset-maintenance-" + look);
    });
}

// As in any test class defined in a source file, the generated moc code is included after the
// class.
QTEST_MAIN(TestReportSections)
#include "tst_report_sections.moc"
