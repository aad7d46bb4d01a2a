/*
 * Checks the resource kinds for people and administration: assets, payrolls, team, webhooks and
 * their neighbours, from plain data up to whole screens. The lighter tests look a spec up by path,
 * parse a JSON row and compare the texts, fields or actions the spec derives from it. The heavier
 * ones build a Session whose server answers from a script, put a list, form or detail screen on a
 * page stack, click its controls, and compare the recorded requests and the widgets left on show.
 * Screens work asynchronously, so these tests wait for a loader state, a dialog or a request
 * before they assert anything. Settings shared by the whole process are put back before each run.
 */
#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "confirmations.h"
#include "core/format.h"
#include "look.h"
#include "records/admin_specs.h"
#include "records/people_specs.h"
#include "records/resource_catalog.h"
#include "screens/resources/field_input.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/resource_form_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "screens/resources/sections/people_admin_sections.h"
#include "session.h"
#include "support/dialogs.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/icons.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Row texts without the marks that keep figures left to right, so the
// expectations read as the text does.
QString plain(QString text)
{
    // Takes out U+2066 and U+2069, the pair that opens and closes a left-to-right isolate. The
    // parameter is passed by value, so the in-place removal never touches the caller's string.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// Keeps the order of the fields, so comparing the result with a list checks the sequence in the
// form as well as which fields are there.
QStringList keys(const QList<FieldSpec> &fields)
{
    QStringList names;
    for (const FieldSpec &field : fields)
        names << field.key;
    return names;
}

// Asks each action of the spec about the row and keeps the order of the spec. The user's role
// plays no part here, because offeredFor is given only the row.
QStringList offered(const ResourceSpec &spec, const Json &row)
{
    QStringList labels;
    for (const ActionSpec &action : spec.actions)
        if (action.offeredFor(row))
            labels << QString::fromUtf8(action.label);
    return labels;
}

// A screen on a page stack in a window, as the menu opens it; pages pushed on
// the stack report how they closed.
struct Screen {
    // Must stay declared before the stack: members are initialised in declaration order, and the
    // stack takes this window as its parent, which also deletes it.
    QWidget window;
    PageStack *stack = new PageStack(&window);

    // A test that needs a particular bottom page hands it in as the root; the others get an empty
    // widget and push their page with open().
    explicit Screen(QWidget *root = new QWidget, int width = 1200)
    {
        window.resize(width, 820);
        // The window has no layout to stretch the stack, so its size is set by hand and would not
        // follow a later resize.
        stack->resize(window.size());
        stack->setRoot(root);
        window.setLayoutDirection(QGuiApplication::layoutDirection());
        window.show();
    }

    // Opens `page` as a screen does; the outcome fills in when it closes.
    std::shared_ptr<std::optional<QVariant>> open(QWidget *page)
    {
        // Shared between the caller and the coroutine, so it stays valid whichever of the two
        // finishes first. An empty optional means the page is still open, which is what the tests
        // poll with has_value().
        const auto outcome = std::make_shared<std::optional<QVariant>>();
        // The lambda captures nothing and takes everything as parameters on purpose. Parameters
        // are copied into the coroutine frame, while captures would live in the temporary lambda
        // object, which is gone once this statement ends and before the page closes.
        [](PageStack *stack, QWidget *page, std::shared_ptr<std::optional<QVariant>> outcome) -> QCoro::Task<> {
            *outcome = co_await stack->push(page);
        }(stack, page, outcome);
        // Returned while the page is still open, since the coroutine is suspended at push; the
        // caller has to let the event loop run before a value can appear.
        return outcome;
    }
};

// Searches all descendants and gives null when nothing has that name. The tests use the null
// result to prove that a control is absent.
QPushButton *button(QWidget *in, const QString &name)
{
    return in->findChild<QPushButton *>(name);
}

// The dialog named `name` that is open, if one is.

void pressOk(QDialog *dialog)
{
    // The dialog must contain a button box with a standard Ok button, because neither lookup is
    // checked before the click.
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// Pushes a detail screen and runs the event loop until its loader reports Loaded, for at most 5
// seconds. On a timeout it returns null, because QVERIFY returns without a value and so cannot be
// used in a function that has a result; callers check the pointer themselves. The outcome of
// open() is dropped, which is harmless as the coroutine holds its own reference.
ResourceDetailScreen *loadedDetail(Screen &screen, AppState &state, const ResourceSpec &spec, const Json &row)
{
    auto *detail = new ResourceDetailScreen(state, spec, row);
    screen.open(detail);
    if (!QTest::qWaitFor([detail] { return detail->loader()->state() == Loader::State::Loaded; }, 5000))
        return nullptr;
    return detail;
}

// Every request but the reads and the background synchronisation.
QList<RecordedRequest> sent(const Session &session)
{
    // Reads the server's record afresh at each call, so it can stand inside a QTRY macro and be
    // polled until a request arrives.
    return writes(session.server);
}

// A request without a body becomes a null value instead of going to the parser, which keeps it
// distinct from a request that sent an empty object.
Json bodyOf(const RecordedRequest &request)
{
    return request.body.isEmpty() ? Json() : Json::parse(request.body.toStdString());
}

// The order matters to the screenshots test, which picks row 0 as the owner and row 1 as a member
// who can be edited. The key role:4 in the third row matches the role that test's script returns
// for the roles request.
Json teamRows()
{
    return Json::parse(R"([
        {"id":1,"name":"Huda Nasser","email":"huda@nada.test","role":"owner"},
        {"id":2,"name":"Omar Haddad","email":"omar@nada.test","role":"accountant"},
        {"id":3,"name":"Leyla Aksoy","email":"leyla@nada.test","role":"role:4","role_name":"Store keeper"},
        {"id":4,"name":"Sami Farouk","email":"sami@nada.test","role":"cashier"}])");
}

} // namespace

// Qt Test runs these private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. The class has no fields: each test builds the Session
// and Screen it needs, so nothing is passed from one test to the next through the object.
class TestCatalogPeopleAdmin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so cached
    // references or display times from one run cannot colour the next.
    void init()
    {
        clearRefCache();
        // With no slide time, sheets need not be waited for while they animate.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }

    // The kinds are registered by path, in menu order, with the menu's icons,
    // and the administration kinds are for administrators only.
    void registration()
    {
        // Compares addresses, so the catalogue must hold the very objects the spec functions
        // return, in this order, and not copies of them.
        QCOMPARE(peopleCatalog(), (QList<const ResourceSpec *>{&assetsSpec(), &assetMaintenancesSpec(), &employeesSpec(),
                                                                &payrollsSpec()}));
        // Each entry is path, icon and area. The list goes beyond peopleCatalog(): the last five
        // kinds are looked up by path alone.
        const QList<std::tuple<QString, QString, QString>> expected{
            {"assets", "domain", "assets"},          {"asset-maintenances", "build", "assets"},
            {"employees", "person", "hr"},           {"payrolls", "paid", "hr"},
            {"message-templates", "mail", "sales"},  {"team", "group", "admin"},
            {"audit-logs", "history", "admin"},      {"store-connections", "storefront", "admin"},
            {"webhooks", "webhook", "admin"},
        };
        for (const auto &[path, icon, area] : expected) {
            const ResourceSpec *spec = findResourceSpec(path);
            // Stops the test with the path in the message before the null pointer would be used in
            // the lines below.
            QVERIFY2(spec, qPrintable(path));
            QCOMPARE(spec->icon, icon);
            QCOMPARE(spec->area, area);
            // Covers the actions on a single record and those on the list together, so a misspelt
            // icon name in either fails here with the path and the name.
            for (const ActionSpec &action : spec->actions + spec->listActions)
                QVERIFY2(Icons::isKnown(action.icon), qPrintable(path + u": " + action.icon));
        }
    }

    // Fields offered when creating, and the few left when editing.
    void formFields_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("creating");
        QTest::addColumn<QStringList>("editing");
        // Of the twelve fields offered at creation only four stay open to editing; the cost, the
        // dates and the depreciation terms are fixed once the asset exists.
        QTest::newRow("fixed asset") << "assets"
                                     << QStringList{"code", "name", "asset_account_id", "acquired_on", "cost",
                                                    "salvage_value", "useful_life_months", "method", "cash_box_id",
                                                    "location", "employee_id", "cost_center_id"}
                                     << QStringList{"name", "location", "employee_id", "cost_center_id"};
        // Email, name and password can be given only when the member is added; afterwards the form
        // changes the role alone, built-in or custom.
        QTest::newRow("team member") << "team" << QStringList{"email", "name", "password", "role", "custom_role"}
                                     << QStringList{"role", "custom_role"};
        // The platform is the one field that drops out when editing; the other six stay in the
        // same order.
        QTest::newRow("store connection")
            << "store-connections"
            << QStringList{"platform", "name", "secret", "warehouse_id", "cash_box_id", "tax_id", "is_active"}
            << QStringList{"name", "secret", "warehouse_id", "cash_box_id", "tax_id", "is_active"};
    }
    void formFields()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, creating);
        QFETCH(QStringList, editing);
        const ResourceSpec &spec = *findResourceSpec(path);
        // The flag selects the creating form when true and the editing form when false.
        QCOMPARE(keys(FormValues::fieldsFor(spec.fields, true)), creating);
        QCOMPARE(keys(FormValues::fieldsFor(spec.fields, false)), editing);
    }

    // What the detail view offers follows the record.
    void offeredPerRecord_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("deletable");
        // An asset in use can be edited but not deleted; the way out of the register is the
        // disposal action. After disposal, the next row, nothing is offered at all.
        QTest::newRow("asset in use") << "assets" << R"({"status":"active"})" << QStringList{"Sell / dispose"} << true
                                      << false;
        QTest::newRow("disposed asset") << "assets" << R"({"status":"disposed","disposed_on":"2026-05-01"})"
                                        << QStringList{} << false << false;
        // The three payroll rows follow a run through its states: draft offers posting, posted
        // offers payment and paid offers nothing. The run is closed to editing and deletion in
        // each of them.
        QTest::newRow("draft payroll") << "payrolls" << R"({"status":"draft"})" << QStringList{"Post"} << false << false;
        QTest::newRow("posted payroll") << "payrolls" << R"({"status":"posted"})" << QStringList{"Pay salaries"}
                                        << false << false;
        QTest::newRow("paid payroll") << "payrolls" << R"({"status":"paid"})" << QStringList{} << false << false;
        // The owner is protected from both editing and deletion, while an ordinary member, in the
        // next row, allows both.
        QTest::newRow("the owner") << "team" << R"({"role":"owner"})" << QStringList{} << false << false;
        QTest::newRow("an accountant") << "team" << R"({"role":"accountant"})" << QStringList{} << true << true;
        // From here on the record is an empty object, which shows that the answer for these kinds
        // does not depend on a field being present.
        QTest::newRow("maintenance") << "asset-maintenances" << "{}" << QStringList{} << false << true;
        QTest::newRow("employee") << "employees" << "{}" << QStringList{} << true << false;
        QTest::newRow("template") << "message-templates" << "{}" << QStringList{} << false << false;
        QTest::newRow("audit entry") << "audit-logs" << "{}" << QStringList{} << false << false;
        QTest::newRow("webhook") << "webhooks" << "{}" << QStringList{"Send test"} << true << true;
    }
    void offeredPerRecord()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QStringList, actions);
        QFETCH(bool, editable);
        QFETCH(bool, deletable);
        const ResourceSpec &spec = *findResourceSpec(path);
        const Json record = Json::parse(row.toStdString());
        // Only the record is passed to these checks, so they say nothing about the user's rights;
        // viewerHasNoWriteControls covers that side.
        QCOMPARE(offered(spec, record), actions);
        QCOMPARE(spec.editable(record), editable);
        QCOMPARE(spec.deletable(record), deletable);
    }

    // Each row gives a record and the four texts a list shows for it. Several records leave fields
    // out on purpose, to fix what a missing value looks like.
    void rowTexts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("status");  // "-" for none
        // The flag arrives as the number 0 instead of false and must still read as inactive. The
        // name holds one text per language, and the English session picks Sami.
        QTest::newRow("employee switched off as 0")
            << "employees"
            << R"({"name":{"ar":"سامي","en":"Sami"},"job_title":"Driver","phone":"+966 55","base_salary":4500,"currency":"SAR","is_active":0})"
            << "Sami" << "Driver · +966 55" << "4,500.00 SAR" << "inactive";
        // Three gaps at once: a missing is_active counts as active, missing job and phone leave an
        // empty subtitle without a stray separator, and a missing currency leaves the bare figure.
        // The salary is a string here, and 12.5 still becomes 12.50.
        QTest::newRow("employee without the flag") << "employees" << R"({"name":"Sami","base_salary":"12.5"})"
                                                   << "Sami" << "" << "12.50" << "active";
        // The date comes with a time of day, and only the day, 2026-03-31, is shown.
        QTest::newRow("payroll run") << "payrolls"
                                     << R"({"period":"2026-03","date":"2026-03-31T00:00:00Z","net":9000,"currency":"SAR","status":"posted"})"
                                     << "2026-03" << "2026-03-31" << "9,000.00 SAR" << "posted";
        QTest::newRow("fixed asset") << "assets"
                                     << R"({"code":"FA-1","name":{"en":"Van"},"location":"Depot","acquired_on":"2025-01-10","cost":60000,"status":"active"})"
                                     << "FA-1 · Van" << "Depot · 2025-01-10" << "60,000.00" << "active";
        // A missing cost is shown as 0.00 rather than left blank, and the status disposed maps to
        // the pill named closed.
        QTest::newRow("disposed asset") << "assets" << R"({"code":"FA-2","name":"Desk","status":"disposed"})"
                                        << "FA-2 · Desk" << "" << "0.00" << "closed";
        QTest::newRow("maintenance with a next date")
            << "asset-maintenances" << R"({"description":"Oil change","date":"2026-02-01","next_date":"2026-08-01","cost":300})"
            << "Oil change" << "2026-02-01 · Next date: 2026-08-01" << "300.00" << "-";
        QTest::newRow("maintenance without") << "asset-maintenances" << R"({"description":"Tyres","date":"2026-02-01"})"
                                             << "Tyres" << "2026-02-01" << "0.00" << "-";
        QTest::newRow("member with a built-in role") << "team" << R"({"name":"Omar","email":"omar@x.test","role":"cashier"})"
                                                     << "Omar" << "omar@x.test · Cashier" << "" << "-";
        // The stored role is only a key, role:4, so the text comes from role_name instead.
        QTest::newRow("member with a custom role")
            << "team" << R"({"name":"Leyla","email":"l@x.test","role":"role:4","role_name":"Store keeper"})"
            << "Leyla" << "l@x.test · Store keeper" << "" << "-";
        // Owner has no label among the built-in roles used for this text, so the raw key is shown
        // in lower case, unlike Cashier above.
        QTest::newRow("member with an unknown role") << "team" << R"({"name":"Huda","email":"h@x.test","role":"owner"})"
                                                     << "Huda" << "h@x.test · owner" << "" << "-";
        QTest::newRow("template") << "message-templates"
                                  << R"({"event":"due_reminder","body":{"ar":"تذكير","en":"Your invoice is due"}})"
                                  << "due_reminder" << "Your invoice is due" << "" << "-";
        // The T between date and time becomes a space, and the fraction goes together with the Z
        // after it: 10:20:30.123Z reads 10:20:30. The next row has no fraction, and there the Z
        // stays.
        QTest::newRow("audit entry")
            << "audit-logs"
            << R"({"label":"INV-7","subject_type":"journal_entry","action":"updated","user":{"name":"Huda"},"created_at":"2026-03-01T10:20:30.123Z"})"
            << "INV-7" << "Changed · Journal entries · Huda · 2026-03-01 10:20:30" << "" << "-";
        // Without a label the title falls back to the subject's number, a missing user becomes a
        // dash, and gift_card, a type without a translated name, is shown as it came.
        QTest::newRow("audit entry without label or user")
            << "audit-logs" << R"({"subject_id":42,"subject_type":"gift_card","action":"deleted","created_at":"2026-03-01T10:20:30Z"})"
            << "#42" << "Deleted · gift_card · — · 2026-03-01 10:20:30Z" << "" << "-";
        // The pause sign takes the place of the amount when the connection is off, and the
        // failures are added to the subtitle because their count is above zero.
        QTest::newRow("paused store with failures")
            << "store-connections" << R"({"name":"Main shop","platform":"salla","imported_count":12,"failed_count":2,"is_active":false})"
            << "Main shop" << "Salla — سلة · 12 orders imported · 2 failed" << "⏸" << "-";
        // A count of 1 takes the singular, and a failed count of 0 is left out altogether. Etsy
        // has no display name here, so the key itself appears.
        QTest::newRow("running store, first order")
            << "store-connections" << R"({"name":"Shop","platform":"etsy","imported_count":1,"failed_count":0,"is_active":true})"
            << "Shop" << "etsy · 1 order imported" << "" << "-";
        // Missing counts read as zero and take the plural form. The flag is the number 1 here and
        // counts as active, so there is no pause sign.
        QTest::newRow("store without counts") << "store-connections" << R"({"name":"New","platform":"shopify","is_active":1})"
                                              << "New" << "Shopify · 0 orders imported" << "" << "-";
        QTest::newRow("webhook delivering")
            << "webhooks" << R"({"url":"https://hooks.test/in","events":["invoice.posted","payment.created"],"is_active":true,"last_status":200})"
            << "https://hooks.test/in" << "invoice.posted · payment.created" << "200" << "-";
        // A webhook without the flag is treated as paused, the opposite of the employee above, and
        // the pause sign then replaces the last status, so 500 is not shown.
        QTest::newRow("paused webhook") << "webhooks" << R"({"url":"https://hooks.test/in","events":["*"],"last_status":500})"
                                        << "https://hooks.test/in" << "*" << "⏸" << "-";
    }
    void rowTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, amount);
        QFETCH(QString, status);
        Session session;
        const ResourceSpec &spec = *findResourceSpec(path);
        const Json record = Json::parse(row.toStdString());
        QCOMPARE(plain(spec.title(*session.state, record)), title);
        QCOMPARE(plain(spec.subtitle(*session.state, record)), subtitle);
        // A kind may leave the amount function unset, as it may the status function below. An
        // unset amount and an empty one both compare as an empty string.
        QCOMPARE(spec.amount ? plain(spec.amount(*session.state, record)) : QString(), amount);
        // The pill is turned into a dash when there is none, so a data row can tell no pill from a
        // pill with some text.
        const std::optional<QString> pill = spec.status ? spec.status(record) : std::nullopt;
        QCOMPARE(pill.value_or(QStringLiteral("-")), status);
    }

    // Dates and addresses stay left to right inside Arabic rows.
    void rowFiguresKeepTheirOrder()
    {
        // This test needs an Arabic session and compares without plain(), because the isolate
        // marks are exactly what it checks.
        Session session("owner", QStringLiteral("ar"));
        const auto isolated = [](const QString &text) -> QString { return QChar(0x2066) + text + QChar(0x2069); };
        const Json employee{{"name", "Sami"}, {"job_title", "سائق"}, {"phone", "+966 55"}};
        // Only the phone number is wrapped; the Arabic job title stays bare so that it follows the
        // direction of the row.
        QCOMPARE(employeesSpec().subtitle(*session.state, employee), u"سائق · "_qs + isolated(u"+966 55"_qs));
        QCOMPARE(payrollsSpec().title(*session.state, Json{{"period", "2026-03"}}), isolated(u"2026-03"_qs));
    }

    // A new payroll run proposes this month; a new employee the company's currency.
    void initialValues()
    {
        Session session;
        session.preferences.setValue(QStringLiteral("companies"),
                                     R"([{"id":1,"name":"Nada","role":"owner","base_currency":"SAR"}])");
        // The state is built anew after the company list has been written to the preferences, so
        // that it starts with the company whose base currency is expected below.
        session.state = std::make_unique<AppState>(session.preferences, *session.db, session.tokens);
        FormValues payroll;
        payroll.init(*session.state, payrollsSpec().fields);
        // The first seven characters of the ISO date are the year and month: 2026-03-14 gives
        // 2026-03.
        QCOMPARE(payroll.c(QStringLiteral("period")), today().left(7));
        // Checks the shape on its own, because the comparison above would still pass if today()
        // and the default changed format together.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}$")).match(payroll.c(QStringLiteral("period"))).hasMatch());
        FormValues employee;
        employee.init(*session.state, employeesSpec().fields);
        QCOMPARE_JSON(employee.value(QStringLiteral("currency")), Json("SAR"));
        QCOMPARE_JSON(employee.value(QStringLiteral("hired_on")), Json(today().toStdString()));
        FormValues asset;
        asset.init(*session.state, assetsSpec().fields);
        QCOMPARE_JSON(asset.value(QStringLiteral("method")), Json("straight_line"));
    }

    // One payslip per employee of the run, after the run's own entries.
    void payslipsInThePrintMenu()
    {
        Session session;
        // The lines mix the cases to handle: a name per language, no employee object, an entry
        // that is not an object, and a plain name.
        const Json run = Json::parse(R"({"id":5,"lines":[
            {"employee_id":7,"employee":{"name":{"ar":"سامي","en":"Sami"}},"net":4000},
            {"employee_id":8,"net":3500},
            "not a line",
            {"employee_id":9,"employee":{"name":"Omar"},"net":1500.5}]})");
        const QList<PrintVariant> payslips = payrollsSpec().printOptions(*session.state, run);
        QStringList labels;
        for (const PrintVariant &payslip : payslips)
            labels << payslip.label;
        // The entry that is not an object is skipped, and the employee without a name is labelled
        // by number, so four lines give three payslips.
        QCOMPARE(labels, QStringList({"Payslip · Sami", "Payslip · #8", "Payslip · Omar"}));
        // Index 1 is the payslip without a name, which still carries employee 8 as the parameter
        // that narrows the printout.
        QCOMPARE_JSON(payslips[1].parameters, Json({{"employee_id", 8}}));
        QVERIFY(payrollsSpec().printOptions(*session.state, Json{{"id", 6}}).isEmpty());
    }

    // An array of exactly two values is read as old and new, with null shown as a dash. Other
    // values are shown as they are, so the list of three comes out as JSON text and a plain string
    // without its quotes.
    void auditChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("old and new") << R"(["draft","posted"])" << "draft  →  posted";
        QTest::newRow("set for the first time") << R"([null,12.5])" << "—  →  12.5";
        QTest::newRow("cleared") << R"(["Main",null])" << "Main  →  —";
        QTest::newRow("a plain value") << R"("posted")" << "posted";
        QTest::newRow("a list of three is no pair") << R"([1,2,3])" << "[1,2,3]";
    }
    void auditChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QCOMPARE(auditChangeText(Json::parse(change.toStdString())), text);
    }

    // Each action reaches the record's address with what its prompt asked for.
    void actionRequests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("asks");  // "confirm", "prompt" or "none"
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("body");
        // The tests leave the date in the prompts alone, so the expected bodies carry today's date
        // as the prompt's own proposal.
        const QString now = today();
        // The expected body is an empty object, not null, so an action with nothing to ask must
        // still send a JSON body.
        QTest::newRow("post a payroll run") << "payrolls" << R"({"id":5,"period":"2026-03","status":"draft"})"
                                            << "Post" << "confirm" << "/api/v1/payrolls/5/post" << "{}";
        QTest::newRow("pay salaries") << "payrolls" << R"({"id":5,"period":"2026-03","status":"posted"})"
                                      << "Pay salaries" << "prompt" << "/api/v1/payrolls/5/pay"
                                      << QStringLiteral(R"({"cash_box_id":3,"date":"%1"})").arg(now);
        QTest::newRow("dispose of an asset") << "assets" << R"({"id":8,"code":"FA-1","name":"Van","status":"active"})"
                                             << "Sell / dispose" << "prompt" << "/api/v1/assets/8/dispose"
                                             << QStringLiteral(R"({"date":"%1","cash_box_id":3})").arg(now);
        QTest::newRow("test a webhook") << "webhooks" << R"({"id":2,"url":"https://hooks.test/in","is_active":true})"
                                        << "Send test" << "none" << "/api/v1/webhooks/2/test" << "{}";
    }
    void actionRequests()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QString, action);
        QFETCH(QString, asks);
        QFETCH(QString, address);
        QFETCH(QString, body);
        // Declared before the screen so that it is destroyed after it: the detail page was given a
        // reference to the session's state.
        Session session;
        // Seeds the one cash box the picker can offer; its id 3 is what the expected bodies
        // contain.
        session.putRows(QStringLiteral("cash_boxes"), {Json{{"id", 3}, {"name", "Main"}, {"currency", "SAR"}}});
        const Json record = Json::parse(row.toStdString());
        // Answers the reads and the action alike with the record itself. The record is captured by
        // value, so the script does not depend on this local variable.
        session.script([record](const RecordedRequest &) { return ScriptedReply::json(json::encode(record)); });
        Screen screen;
        ResourceDetailScreen *detail = loadedDetail(screen, *session.state, *findResourceSpec(path), record);
        QVERIFY(detail);
        // Action buttons are named after the label, so the data rows use the English text as the
        // key.
        button(detail, u"action." + action)->click();
        if (asks == u"confirm") {
            QTRY_VERIFY(openConfirmation());
            answer(openConfirmation(), true);
        } else if (asks == u"prompt") {
            QWidget *sheet = nullptr;
            // The assignment inside the condition is repeated until the sheet exists, and the
            // pointer is then kept for the lines below.
            QTRY_VERIFY((sheet = screen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
            auto *cashBox = sheet->findChild<RefPicker *>(QStringLiteral("cash_box_id"));
            // The picker fills in the background; before that there is no entry at index 1 to
            // select.
            QTRY_VERIFY(!cashBox->loading());
            cashBox->setCurrentIndex(1);
            // Setting the index from code does not count as a user's choice, so the signal that a
            // choice would send is emitted by hand.
            Q_EMIT cashBox->activated(1);
            button(sheet, QStringLiteral("submit"))->click();
        }
        // Waits for the request and also demands that it is the only write, so an action sent
        // twice would fail here.
        QTRY_COMPARE(sent(session).size(), 1);
        QCOMPARE(sent(session).first().method, QByteArray("POST"));
        QCOMPARE(sent(session).first().url.path(), address);
        QCOMPARE_JSON(bodyOf(sent(session).first()), Json::parse(body.toStdString()));
    }

    // Paying salaries needs the cash box they are paid from.
    void paySalariesRequiresACashBox()
    {
        Session session;
        const Json run{{"id", 5}, {"period", "2026-03"}, {"status", "posted"}};
        session.reply(ScriptedReply::json(json::encode(run)));
        Screen screen;
        ResourceDetailScreen *detail = loadedDetail(screen, *session.state, payrollsSpec(), run);
        QVERIFY(detail);
        button(detail, QStringLiteral("action.Pay salaries"))->click();
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = screen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
        // Submitted with the cash box untouched. The date has its proposal, so the box is the one
        // thing the message complains about.
        button(sheet, QStringLiteral("submit"))->click();
        // Read directly after the click without waiting, because the bar stays up for only 50
        // milliseconds in these tests.
        QCOMPARE(MessageBar::current(sheet)->text(), u"Cash box: Required"_qs);
        BottomSheet::of(sheet)->dismiss();
        // Gives a request that was wrongly queued the time to go out; checking at once could pass
        // too early.
        QTest::qWait(20);
        QVERIFY(sent(session).isEmpty());
    }

    // Depreciation runs for the whole register from the list, on the date asked.
    void runDepreciationFromTheList()
    {
        Session session;
        // An empty register is enough, as the action belongs to the list and not to a row.
        session.script([](const RecordedRequest &) { return ScriptedReply::json(R"({"data":[],"meta":{}})"); });
        auto *list = new ResourceListScreen(*session.state, assetsSpec());
        Screen screen(list);
        QTRY_VERIFY(button(list, QStringLiteral("listAction.depreciation")));
        button(list, QStringLiteral("listAction.depreciation"))->click();
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = screen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
        button(sheet, QStringLiteral("submit"))->click();
        QTRY_COMPARE(sent(session).size(), 1);
        QCOMPARE(sent(session).first().url.path(), u"/api/v1/depreciation"_qs);
        // The body holds the date and no asset id, which is what makes the run cover the whole
        // register.
        QCOMPARE_JSON(bodyOf(sent(session).first()), Json({{"date", today().toStdString()}}));
    }

    // A viewer sees the register but can change nothing in it.
    void viewerHasNoWriteControls()
    {
        Session session("viewer");
        const Json asset{{"id", 8}, {"code", "FA-1"}, {"name", "Van"}, {"status", "active"}};
        // One script serves both screens: a path ending in /assets is the list and gets an array,
        // and anything else gets the single asset.
        session.script([asset](const RecordedRequest &request) {
            return ScriptedReply::json(request.url.path().endsWith(u"/assets") ? json::encode(Json::array({asset}))
                                                                               : json::encode(asset));
        });
        auto *list = new ResourceListScreen(*session.state, assetsSpec());
        Screen screen(list);
        // Must come before the checks for missing buttons, which would pass trivially on a list
        // that has not loaded yet.
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        QVERIFY(!button(list, QStringLiteral("listAction.depreciation")));
        QVERIFY(!button(list, QStringLiteral("create")));
        // The asset is active, a state that offers both editing and disposal in offeredPerRecord,
        // so their absence below comes from the viewer's role and not from the record.
        ResourceDetailScreen *detail = loadedDetail(screen, *session.state, assetsSpec(), asset);
        QVERIFY(detail);
        QVERIFY(!button(detail, QStringLiteral("edit")));
        QVERIFY(!button(detail, QStringLiteral("action.Sell / dispose")));
    }

    // Builds the section without a screen and reads its labels. Amounts may arrive as numbers or
    // as strings, so 3500.5 in quotes must still be shown as 3,500.50.
    void payrollSection()
    {
        Session session;
        const Json run = Json::parse(R"({"lines":[
            {"employee_id":7,"employee":{"name":{"ar":"سامي","en":"Sami"}},"net":4000},
            {"employee_id":8,"net":"3500.5"}]})");
        // The section is built without a parent, so the test owns it and the smart pointer deletes
        // it.
        std::unique_ptr<QWidget> section(payrollLinesSection(*session.state, run));
        QVERIFY(section);
        QStringList texts;
        // Labels placed directly on the section and empty ones are left out, which leaves those
        // nested in its inner widgets.
        for (ThemedLabel *label : section->findChildren<ThemedLabel *>())
            if (label->parent() != section.get() && !label->text().isEmpty())
                texts << plain(label->text());
        // Only the last four texts are compared, two for each line, so whatever labels come before
        // the lines do not matter.
        QCOMPARE(texts.mid(texts.size() - 4), QStringList({"Sami", "4,000.00", "#8", "3,500.50"}));
        // Lines without a single usable entry give no section at all, the same as a run with no
        // lines.
        QVERIFY(!payrollLinesSection(*session.state, Json{{"lines", Json::array({"junk"})}}));
        QVERIFY(!payrollLinesSection(*session.state, Json::object()));
    }

    // A changed status lists both values around the arrow.
    void auditSection()
    {
        Session session;
        const Json entry = Json::parse(R"({"changes":{"status":["draft","posted"],"notes":"Paid in cash"}})");
        std::unique_ptr<QWidget> section(auditChangesSection(*session.state, entry));
        QVERIFY(section);
        QStringList texts;
        // Each change is a widget named entry; its labels are joined with a bar so that one string
        // shows the field and its text together.
        for (QWidget *row : section->findChildren<QWidget *>(QStringLiteral("entry"))) {
            QStringList parts;
            for (ThemedLabel *label : row->findChildren<ThemedLabel *>())
                parts << plain(label->text());
            texts << parts.join(u'|');
        }
        // The order is that of the incoming entry: status comes before notes, which sorting by
        // name would turn round.
        QCOMPARE(texts, QStringList({"status|draft  →  posted", "notes|Paid in cash"}));
        // No changes means no section, whether the empty set arrives as an object or as an array.
        QVERIFY(!auditChangesSection(*session.state, Json{{"changes", Json::object()}}));
        QVERIFY(!auditChangesSection(*session.state, Json{{"changes", Json::array()}}));
    }

    // Checks that the address sits in a read-only box that keeps its left-to-right direction, and
    // that the note beside it explains how products are matched.
    void storeWebhookSectionShowsTheAddress()
    {
        Session session;
        std::unique_ptr<QWidget> section(
            storeWebhookSection(*session.state, Json{{"webhook_url", "https://quibel.test/hooks/store/abc"}}));
        auto *address = section->findChild<QLineEdit *>(QStringLiteral("webhookUrl"));
        QCOMPARE(address->text(), u"https://quibel.test/hooks/store/abc"_qs);
        QVERIFY(address->isReadOnly());
        QCOMPARE(address->layoutDirection(), Qt::LeftToRight);
        QVERIFY(section->findChild<ThemedLabel *>(QStringLiteral("note"))->text().contains(u"matched by SKU"));
        // A connection whose address the service has not made yet shows no empty box.
        QVERIFY(!storeWebhookSection(*session.state, Json{{"name", "Shop"}}));
    }

    // The same label has two uses: normally it explains the signature, but when the record carries
    // a last error it shows that error instead.
    void webhookNote_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("note");
        QTest::newRow("delivering") << R"({"last_status":200})"
                                    << "Every request is signed with the X-Quibel-Signature header (HMAC-SHA256).";
        QTest::newRow("failing") << R"({"last_error":"Connection refused"})" << "Connection refused";
    }
    void webhookNote()
    {
        QFETCH(QString, row);
        QFETCH(QString, note);
        Session session;
        std::unique_ptr<QWidget> section(webhookNoteSection(*session.state, Json::parse(row.toStdString())));
        QCOMPARE(plain(section->findChild<ThemedLabel *>(QStringLiteral("note"))->text()), note);
    }

    // What the service answers to a new member decides what the form shows.
    void teamNotice_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");  // empty: no dialog
        QTest::addColumn<QString>("value");
        // An invited account already has its own password, so there is a message but no value box,
        // which the empty last column stands for.
        QTest::newRow("existing account invited")
            << QByteArray(R"({"invited":true,"email":"omar@x.test","role":"cashier"})")
            << "An invitation was sent to this account. They join once they accept it from the company picker." << "";
        QTest::newRow("new account") << QByteArray(R"({"id":9,"invited":false,"temporary_password":"kX4-pQ9-zz7"})")
                                     << "Account created. Temporary password (shown once):" << "kX4-pQ9-zz7";
        // Not invited and no temporary password in the reply means there is nothing to tell, so
        // the form closes without a dialog.
        QTest::newRow("password chosen by the admin") << QByteArray(R"({"id":9,"invited":false})") << "" << "";
        // A reply of null has no fields to read and must be handled like one with nothing to
        // announce.
        QTest::newRow("an empty reply") << QByteArray("null") << "" << "";
    }
    void teamNotice()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QString, value);
        Session session;
        // Only the POST gets the reply under test, with status 201; the reads the form makes for
        // its pickers get an empty list.
        session.script([reply](const RecordedRequest &request) {
            return ScriptedReply::json(request.method == "POST" ? reply : QByteArray("[]"), request.method == "POST" ? 201 : 200);
        });
        Screen screen;
        auto *form = new ResourceFormScreen(*session.state, teamSpec());
        const auto closed = screen.open(form);
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("password"))->echoMode(), QLineEdit::Password);
        form->findChild<QLineEdit *>(QStringLiteral("email"))->setText(QStringLiteral("omar@x.test"));
        // Started but not waited for: saving stays suspended for as long as the notice is open,
        // and the test itself has to press Ok. The task is kept in a local variable meanwhile.
        QCoro::Task<bool> saving = form->save();
        QTRY_COMPARE(sent(session).size(), 1);
        // Only the email was typed. The empty name, password and custom role are left out of the
        // body, and the role is the form's default.
        QCOMPARE_JSON(bodyOf(sent(session).first()), Json({{"email", "omar@x.test"}, {"role", "accountant"}}));
        if (message.isEmpty()) {
            // The form must have closed before the absence of a dialog means anything; checked
            // earlier, the dialog might just not have opened yet.
            QTRY_VERIFY(closed->has_value());
            QVERIFY(!openDialogNamed(QStringLiteral("notice")));
            return;
        }
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogNamed(QStringLiteral("notice"))));
        QCOMPARE(dialog->findChild<ThemedLabel *>(QStringLiteral("noticeText"))->text(), message);
        // A QPointer turns null when the box is deleted, so the last check of this test can be
        // made whether the dialog has been destroyed by then or merely closed.
        QPointer<QLineEdit> shownValue = dialog->findChild<QLineEdit *>(QStringLiteral("noticeValue"));
        QCOMPARE(shownValue ? shownValue->text() : QString(), value);
        if (shownValue) {
            QVERIFY(shownValue->isReadOnly());
            QCOMPARE(shownValue->layoutDirection(), Qt::LeftToRight);
        }
        QVERIFY(!closed->has_value());  // the form waits for the dialog
        pressOk(dialog);
        QTRY_VERIFY(closed->has_value());
        // The first star reaches the optional and the second its QVariant; true is the result the
        // form closes with after a successful save.
        QCOMPARE(**closed, QVariant(true));
        // The password does not stay behind in a box once the dialog is gone.
        QVERIFY(!shownValue || shownValue->text().isEmpty());
    }

    // The signing secret is shown once, right after creation; the record
    // opened again shows how requests are signed, never the secret.
    void webhookSecretShownOnce()
    {
        // The script below adds the secret to the reply of the POST alone, so any place that shows
        // it later must have kept it from the creation.
        Session session;
        const Json stored{{"id", 3}, {"url", "https://hooks.test/in"}, {"events", {"invoice.posted"}}, {"is_active", true}};
        session.script([stored](const RecordedRequest &request) {
            if (request.method == "POST") {
                Json created = stored;
                created["secret"] = "whsec_5f2b9c";
                return ScriptedReply::json(json::encode(created), 201);
            }
            return ScriptedReply::json(json::encode(Json::array({stored})));
        });
        Screen screen;
        auto *form = new ResourceFormScreen(*session.state, webhooksSpec());
        const auto closed = screen.open(form);
        form->findChild<QLineEdit *>(QStringLiteral("url"))->setText(QStringLiteral("https://hooks.test/in"));
        QCoro::Task<bool> saving = form->save();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogNamed(QStringLiteral("copyable"))));
        QCOMPARE(dialog->windowTitle(), u"Signing secret — copy it now, it will not be shown again"_qs);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("copyableText"))->text(), u"whsec_5f2b9c"_qs);
        // The events were not touched in the form, so this is the default selection: the seven
        // names go out as one string separated by commas, not as an array.
        const Json body = bodyOf(sent(session).first());
        QCOMPARE_JSON(body["events"], Json("invoice.posted, invoice.voided, payment.created, payment.voided, "
                                           "contact.created, expense.created, store_order.imported"));
        pressOk(dialog);
        QTRY_VERIFY(closed->has_value());

        // Opened with the record as stored, without a secret, in the same window that showed the
        // dialog.
        ResourceDetailScreen *detail = loadedDetail(screen, *session.state, webhooksSpec(), stored);
        QVERIFY(detail);
        auto *note = detail->findChild<QWidget *>(QStringLiteral("webhookNote"));
        QVERIFY(note);
        QVERIFY(plain(note->findChild<ThemedLabel *>(QStringLiteral("note"))->text()).contains(u"X-Quibel-Signature"));
        // Looks through every text box of the detail for the beginning of the secret, whatever the
        // box is named.
        for (QLineEdit *box : detail->findChildren<QLineEdit *>())
            QVERIFY(!box->text().contains(u"whsec"));
    }

    // A new store connection shows the address to paste into the store; its
    // signing secret is typed hidden and never shown in the detail.
    void storeConnectionAddressAndHiddenSecret()
    {
        Session session;
        // The stored record contains the secret on purpose: the checks at the end prove that the
        // detail leaves it out even when the service sends it.
        const Json stored{{"id", 4}, {"name", "Main shop"}, {"platform", "woocommerce"}, {"secret", "s3cr3t-value"},
                          {"webhook_url", "https://quibel.test/hooks/store/4a7"}, {"is_active", true}};
        session.script([stored](const RecordedRequest &request) {
            if (request.method == "POST")
                return ScriptedReply::json(json::encode(stored), 201);
            return ScriptedReply::json(json::encode(stored));
        });
        Screen screen;
        auto *form = new ResourceFormScreen(*session.state, storeConnectionsSpec());
        const auto closed = screen.open(form);
        auto *secret = form->findChild<QLineEdit *>(QStringLiteral("secret"));
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        form->findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("Main shop"));
        secret->setText(QStringLiteral("s3cr3t-value"));
        QCoro::Task<bool> saving = form->save();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogNamed(QStringLiteral("copyable"))));
        // Of the two values in the reply, the dialog offers the webhook address for copying and
        // not the secret the user has just typed.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("copyableText"))->text(),
                 u"https://quibel.test/hooks/store/4a7"_qs);
        pressOk(dialog);
        QTRY_VERIFY(closed->has_value());

        ResourceDetailScreen *detail = loadedDetail(screen, *session.state, storeConnectionsSpec(), stored);
        QVERIFY(detail);
        QVERIFY(detail->findChild<QWidget *>(QStringLiteral("storeWebhook")));
        // Rules out a row for the field by its name; the loop below then searches the text of each
        // label, in case the value turns up somewhere else.
        QVERIFY(!detail->findChild<QWidget *>(QStringLiteral("detail.secret")));
        for (QLabel *label : detail->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(u"s3cr3t"), qPrintable(label->text()));
    }

    // The rows supply the language and theme that the test fetches, so each look gets its own set
    // of pictures.
    void screenshots_data() { addLookRows(); }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        Session session("owner", language);
        useLook(theme);
        const Json rows = teamRows();
        // The roles request gets the one custom role for the form's picker. The other requests,
        // including that of the detail screens, get the team rows.
        session.script([rows](const RecordedRequest &request) {
            if (request.url.path().endsWith(u"/roles"))
                return ScriptedReply::json(R"({"data":[{"id":4,"key":"role:4","name":"Store keeper"}]})");
            return ScriptedReply::json(json::encode(rows));
        });
        auto *list = new ResourceListScreen(*session.state, teamSpec());
        Screen listScreen(list);
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        // Lets pending layout and paint events run after loading, so the picture shows the
        // finished screen.
        QTest::qWait(30);
        saveScreenshot(listScreen.window, QStringLiteral("team-list-%1-%2").arg(language, theme));

        Screen formScreen;
        auto *form = new ResourceFormScreen(*session.state, teamSpec());
        formScreen.open(form);
        form->findChild<QLineEdit *>(QStringLiteral("email"))->setText(QStringLiteral("sami@nada.test"));
        form->findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("Sami Farouk"));
        form->findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("typed-secret"));
        // The custom role picker loads by itself after the form opens, and the picture must not
        // catch it half filled.
        QTRY_VERIFY(!form->findChild<RefPicker *>(QStringLiteral("custom_role"))->loading());
        QTest::qWait(30);
        saveScreenshot(formScreen.window, QStringLiteral("team-form-%1-%2").arg(language, theme));

        // Pairs a row of teamRows() with a file name: 1 is the accountant and 0 the owner. The
        // index also serves as the expectation below, where only the owner lacks the edit and
        // delete buttons.
        for (const auto &[index, name] : {std::pair{1, "team-detail"}, std::pair{0, "team-owner-detail"}}) {
            Screen detailScreen;
            ResourceDetailScreen *detail = loadedDetail(detailScreen, *session.state, teamSpec(), rows[index]);
            QVERIFY(detail);
            QCOMPARE(button(detail, QStringLiteral("edit")) != nullptr, index != 0);
            QCOMPARE(button(detail, QStringLiteral("delete")) != nullptr, index != 0);
            QTest::qWait(30);
            saveScreenshot(detailScreen.window, QStringLiteral("%1-%2-%3").arg(QLatin1String(name), language, theme));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCatalogPeopleAdmin)
#include "tst_catalog_people_admin.moc"
