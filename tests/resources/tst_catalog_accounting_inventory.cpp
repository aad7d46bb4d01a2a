/*
 * Checks the descriptions of accounting and inventory records, partly as plain data and partly
 * through the generic list, detail and form screens. The data tests find a description by its path
 * and call its functions on small JSON rows. The screen tests build a Session, script its replies,
 * open a screen in a window, and then read its widgets or the requests the server recorded. Where
 * a button is pressed, the order is fixed: wait for the loader, click, answer the question or
 * prompt, then wait for the write. init() resets the reference cache and the display times, which
 * are not tied to any Session.
 */
#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "confirmations.h"
#include "core/format.h"
#include "look.h"
#include "records/accounting_specs.h"
#include "records/inventory_specs.h"
#include "screens/resources/form_values.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/resource_form_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "screens/resources/sections/goal_progress.h"
#include "session.h"
#include "support/json_compare.h"
#include "support/screenshots.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

// Searches the accounting catalog, then the inventory one. The lists hold pointers, so the
// reference leads to the description itself and not into the temporary lists. An unknown path
// throws, which makes a misspelt row fail at once.
const ResourceSpec &specAt(const QString &path)
{
    for (const QList<const ResourceSpec *> &section : {accountingCatalog(), inventoryCatalog()})
        for (const ResourceSpec *spec : section)
            if (spec->path == path)
                return *spec;
    throw std::logic_error("no such description");
}

Json parsed(const QString &text)
{
    return Json::parse(text.toStdString());
}

// Expected texts write the left-to-right isolation of figures as { and }.
QString isolated(QString text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so "{JV-5} · Rent" isolates the
    // number and leaves the memo outside. An expected text therefore can't contain a literal
    // brace.
    return text.replace(u'{', QChar(0x2066)).replace(u'}', QChar(0x2069));
}

// Keeps the order in which the actions are described, so comparing the result checks order as well
// as content. The labels are the source texts, not their translations.
QStringList offered(const QList<ActionSpec> &actions, const Json &row)
{
    QStringList labels;
    for (const ActionSpec &action : actions)
        if (action.offeredFor(row))
            labels << QString::fromUtf8(action.label);
    return labels;
}

// The reference points into the list passed in, so that list must outlive it. A missing key throws
// instead of returning a default field.
const FieldSpec &fieldOf(const QList<FieldSpec> &fields, const QString &key)
{
    for (const FieldSpec &field : fields)
        if (field.key == key)
            return field;
    throw std::logic_error("no such field");
}

// Matches the untranslated label, and like fieldOf() returns a reference into the caller's list.
const ActionSpec &actionOf(const QList<ActionSpec> &actions, const QString &label)
{
    for (const ActionSpec &action : actions)
        if (QString::fromUtf8(action.label) == label)
            return action;
    throw std::logic_error("no such action");
}

// A screen on a page stack in a window, as the menu opens it.
struct Screen {
    QWidget window;
    // A child of the window and deleted with it. It is declared after `window` because its
    // initialiser needs that member to exist.
    PageStack *stack = new PageStack(&window);

    // Takes a root made with new and without a parent; the tests hand it over to the stack and
    // never delete it themselves.
    explicit Screen(QWidget *root, int width = 1200)
    {
        window.resize(width, 820);
        // The window has no layout, so the stack gets its size here, 1200 by 820 unless the test
        // asks for another width.
        stack->resize(window.size());
        stack->setRoot(root);
        window.setLayoutDirection(QGuiApplication::layoutDirection());
        window.show();
    }
};

// Gives null when no button has that name. Tests of absent buttons rely on this; those that click
// must first be sure the button is there.
QPushButton *button(QWidget *in, const QString &name)
{
    return in->findChild<QPushButton *>(name);
}

// Answers what a pressed action asks before it is sent: its confirmation, or
// its prompt sheet as the sheet starts.
void answerWhatIsAsked(QWidget &window)
{
    QWidget *sheet = nullptr;
    // Polls while events keep running, until either kind of question is open. On a timeout QVERIFY
    // returns from this helper only, so the calling test goes on and then fails at its own wait
    // for a request.
    QVERIFY(QTest::qWaitFor([&] {
        sheet = window.findChild<QWidget *>(QStringLiteral("promptSheet"));
        return sheet || openConfirmation();
    }));
    // Submits the sheet untouched, so the body that reaches the service holds exactly the values
    // the prompt proposed.
    if (sheet)
        button(sheet, QStringLiteral("submit"))->click();
    else
        answer(openConfirmation(), true);
}

// Needs at least one recorded write, as last() must not be called on an empty list. An empty body
// reads as {}, so an action without fields may send either.
Json lastWriteBody(const ScriptedServer &server)
{
    const QByteArray body = writes(server).last().body;
    return body.isEmpty() ? Json::object() : Json::parse(body.toStdString());
}

// A rent entry, its texts written in the interface language as a user would.
Json journal(const QString &status, const QString &language = QStringLiteral("en"))
{
    const bool arabic = language == u"ar";
    // %1 is the status, %2 the memo and %3 the memo of the first line. The entry balances, 4500
    // debit against 4500 credit, and its account ids 61 and 11 are both among the rows of
    // accounts().
    return parsed(QStringLiteral(R"({"id":5,"number":"JV-0005","date":"2026-03-14","reference":"INV-118",
        "memo":"%2","status":"%1","total":4500,
        "lines":[{"account_id":61,"debit":4500,"memo":"%3"},{"account_id":11,"credit":4500}]})")
                      .arg(status, arabic ? u"إيجار شهر مارس"_qs : u"Rent for March"_qs,
                           arabic ? u"إيجار المكتب"_qs : u"Office rent"_qs));
}

// Built once and shared, so the reference stays valid for the whole run. The names carry both
// languages because the screenshots are taken in each.
const QList<Json> &accounts()
{
    static const QList<Json> rows{
        Json{{"id", 11}, {"code", "1101"}, {"name", {{"ar", "الصندوق الرئيسي"}, {"en", "Main cash"}}}, {"is_group", false}},
        Json{{"id", 61}, {"code", "6101"}, {"name", {{"ar", "الإيجار"}, {"en", "Rent"}}}, {"is_group", false}},
        Json{{"id", 6}, {"code", "6"}, {"name", {{"ar", "المصروفات"}, {"en", "Expenses"}}}, {"is_group", true}},
    };
    return rows;
}

} // namespace

// Qt Test calls a slot once for each row of its `_data` partner, with init() before every row, so
// a Session made in a test body is new for each row.
class TestCatalogAccountingInventory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Without this, choices fetched by one test could answer the next, and the request count
        // in parentCategoryFromTheServer() would depend on the order of the tests.
        clearRefCache();
        // With no slide to wait for, a sheet can be answered as soon as it is found.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }

    // What a record offers follows its state: drafts are changed, posted
    // records only reversed, closed periods only reopened.
    void offersFollowTheRecord_data()
    {
        // `row` holds just the properties that the rules look at. The actions listed are those of
        // a single record; what a whole page offers is checked in periodsCollectionActions().
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("draft journal") << "journals" << R"({"status":"draft"})" << QStringList{"Post"} << true << true;
        QTest::newRow("posted journal") << "journals" << R"({"status":"posted"})" << QStringList{"Reverse"} << false
                                        << false;
        QTest::newRow("reversed journal") << "journals" << R"({"status":"reversed"})" << QStringList{} << false << false;
        QTest::newRow("open period") << "periods" << R"({"status":"open","is_closed":false})"
                                     << QStringList{"Close period"} << false << false;
        // The flag outranks the status: a period marked open but with is_closed set counts as
        // closed. The next two rows show that a stored 1 works like true, and that the status
        // decides when there is no flag.
        QTest::newRow("period closed by its flag") << "periods" << R"({"status":"open","is_closed":true})"
                                                   << QStringList{"Reopen period"} << false << false;
        QTest::newRow("period closed by a stored 1") << "periods" << R"({"is_closed":1})" << QStringList{"Reopen period"}
                                                     << false << false;
        QTest::newRow("period closed by its status") << "periods" << R"({"status":"closed"})"
                                                     << QStringList{"Reopen period"} << false << false;
        // Unlike a draft journal, a draft count can be deleted but not edited.
        QTest::newRow("draft stock count") << "stock-counts" << R"({"status":"draft"})" << QStringList{"Post count"}
                                           << false << true;
        QTest::newRow("posted stock count") << "stock-counts" << R"({"status":"posted"})" << QStringList{} << false
                                            << false;
        QTest::newRow("cost center: fixed once created") << "cost-centers" << "{}" << QStringList{} << false << false;
        QTest::newRow("branch") << "branches" << "{}" << QStringList{} << true << true;
        QTest::newRow("tax: edited, never deleted") << "taxes" << "{}" << QStringList{} << true << false;
        QTest::newRow("warehouse") << "warehouses" << "{}" << QStringList{} << false << false;
        QTest::newRow("item category") << "item-categories" << "{}" << QStringList{} << true << true;
        QTest::newRow("stock transfer") << "stock-transfers" << "{}" << QStringList{} << false << false;
        QTest::newRow("opening balance") << "opening-balances" << "{}" << QStringList{} << false << false;
        QTest::newRow("budget") << "budgets" << "{}" << QStringList{} << true << true;
        QTest::newRow("goal") << "goals" << "{}" << QStringList{} << true << true;
    }
    void offersFollowTheRecord()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QStringList, actions);
        QFETCH(bool, editable);
        QFETCH(bool, deletable);
        const ResourceSpec &spec = specAt(path);
        const Json record = parsed(row);
        // The rules are plain functions of the record, so neither a Session nor a screen is needed
        // here.
        QCOMPARE(offered(spec.actions, record), actions);
        QCOMPARE(spec.editable(record), editable);
        QCOMPARE(spec.deletable(record), deletable);
    }

    void rowTexts_data()
    {
        // `part` names the function to call, and `text` uses the brace notation of isolated().
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("journal: number and memo") << "journals" << "title" << R"({"id":5,"number":"JV-5","memo":"Rent"})"
                                                  << "{JV-5} · Rent";
        // The id stands in for a missing number, and the separator goes away together with the
        // missing memo.
        QTest::newRow("journal without a number") << "journals" << "title" << R"({"id":12})" << "{#12}";
        // A time stamp is cut to its day: 2026-03-14T08:00:00Z shows as 2026-03-14.
        QTest::newRow("journal: date and reference")
            << "journals" << "subtitle" << R"({"date":"2026-03-14T08:00:00Z","reference":"INV-118"})"
            << "{2026-03-14} · {INV-118}";
        // The total may arrive as text and is still formatted as a figure; a journal without one
        // shows nothing, not 0.00.
        QTest::newRow("journal total") << "journals" << "amount" << R"({"total":"4500"})" << "4,500.00";
        QTest::newRow("journal without a total") << "journals" << "amount" << "{}" << "";
        QTest::newRow("period: year and month") << "periods" << "title" << R"({"starts_on":"2026-03-01"})"
                                                << "{2026-03}";
        QTest::newRow("period range") << "periods" << "subtitle"
                                      << R"({"starts_on":"2026-03-01","ends_on":"2026-03-31T00:00:00Z"})"
                                      << "{2026-03-01 → 2026-03-31}";
        QTest::newRow("closed period") << "periods" << "status" << R"({"is_closed":true})" << "closed";
        QTest::newRow("period without a flag is open") << "periods" << "status" << "{}" << "open";
        QTest::newRow("tax: code and name") << "taxes" << "title" << R"({"code":"VAT15","name":{"en":"VAT"}})"
                                            << "{VAT15} · VAT";
        // The kind decides how the rate reads: 15 becomes 15% for a percentage, while 2.5 becomes
        // 2.50 for a fixed amount.
        QTest::newRow("percentage tax") << "taxes" << "amount" << R"({"kind":"percent","rate":15})" << "15%";
        QTest::newRow("fixed tax") << "taxes" << "amount" << R"({"kind":"fixed","rate":2.5})" << "2.50";
        QTest::newRow("branch: address and phone")
            << "branches" << "subtitle" << R"({"address":"Olaya St.","phone":"+966 11 555"})"
            << "Olaya St. · {+966 11 555}";
        // An empty text counts as missing, so no separator is left in front of the phone number.
        QTest::newRow("branch with an empty address")
            << "branches" << "subtitle" << R"({"address":"","phone":"+966 11 555"})" << "{+966 11 555}";
        QTest::newRow("opening stock") << "opening-balances" << "subtitle"
                                       << R"({"date":"2026-01-01","kind":"stock","lines":[{},{},{}]})"
                                       << "{2026-01-01} · Opening stock · {3}";
        // A missing list of lines is counted as zero and not left out.
        QTest::newRow("opening balances of contacts, no lines")
            << "opening-balances" << "subtitle" << R"({"date":"2026-01-01","kind":"contacts"})"
            << "{2026-01-01} · Customers & suppliers · {0}";
        QTest::newRow("goal: type, progress and target")
            << "goals" << "subtitle" << R"({"type":"profit","progress":500,"target":"1000"})"
            << "Net profit · {500.00 / 1,000.00}";
        // An unknown type loses its label but keeps the figures, and missing progress is shown as
        // 0.00.
        QTest::newRow("goal of an unknown type") << "goals" << "subtitle" << R"({"type":"other","target":10})"
                                                 << "{0.00 / 10.00}";
        // The figure is not capped here, while the bar for the same record is, as goalFractions()
        // shows.
        QTest::newRow("goal beyond its target") << "goals" << "amount" << R"({"percent":140})" << "140%";
        QTest::newRow("goal without a figure") << "goals" << "amount" << "{}" << "";
        QTest::newRow("warehouse") << "warehouses" << "title" << R"({"code":"W1","name":{"en":"Main store"}})"
                                   << "Main store";
        QTest::newRow("warehouse code") << "warehouses" << "subtitle" << R"({"code":"W1"})" << "{W1}";
        QTest::newRow("category with items") << "item-categories" << "amount" << R"({"items_count":7})" << "7";
        QTest::newRow("category without a count") << "item-categories" << "amount" << "{}" << "";
        QTest::newRow("transfer of two items") << "stock-transfers" << "subtitle"
                                               << R"({"date":"2026-04-02","lines":[{},{}]})" << "{2026-04-02} · 2 items";
        // One item takes the singular; two, and also zero, take the plural.
        QTest::newRow("transfer of one item") << "stock-transfers" << "subtitle"
                                              << R"({"date":"2026-04-02","lines":[{}]})" << "{2026-04-02} · 1 item";
        QTest::newRow("count without lines") << "stock-counts" << "subtitle" << R"({"date":"2026-04-02"})"
                                             << "{2026-04-02} · 0 items";
    }
    void rowTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, part);
        QFETCH(QString, row);
        QFETCH(QString, text);
        Session session;
        const ResourceSpec &spec = specAt(path);
        const Json record = parsed(row);
        const AppState &state = *session.state;
        QString shownText;
        // A part other than title, subtitle or amount is read as the status, and a record without
        // a status compares as empty text.
        if (part == u"title")
            shownText = spec.title(state, record);
        else if (part == u"subtitle")
            shownText = spec.subtitle(state, record);
        else if (part == u"amount")
            shownText = spec.amount(state, record);
        else
            shownText = spec.status(record).value_or(QString());
        QCOMPARE(shownText, isolated(text));
    }

    void yearDays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("yearsBack");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("expected");
        // Only the year is taken from `today`: 2026 less 1, with month 12 and day 31 put in, gives
        // 2025-12-31.
        QTest::newRow("closing in January proposes the year before")
            << QDate(2026, 1, 2) << 1 << 12 << 31 << "2025-12-31";
        // This row and the next sit on either side of a new year, where a slip of one day would
        // change the year.
        QTest::newRow("year start on its last day") << QDate(2026, 12, 31) << 0 << 1 << 1 << "2026-01-01";
        QTest::newRow("year end on its first day") << QDate(2027, 1, 1) << 0 << 12 << 31 << "2027-12-31";
    }
    void yearDays()
    {
        QFETCH(QDate, today);
        QFETCH(int, yearsBack);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, expected);
        QCOMPARE(dayOfYear(today, yearsBack, month, day), expected);
    }

    // Forms and prompts that propose a day of a year read today's date; the
    // reversal of a journal proposes today and may be left empty.
    void proposedDates_data()
    {
        // Three numbers in `expected` are the arguments of dayOfYear(): "1/12/31" means December
        // 31 of last year, and "0/1/1" January 1 of this year.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("action");  // empty: the form's own fields
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");  // "today", or yearsBack/month/day
        QTest::addColumn<bool>("required");
        QTest::newRow("budget start") << "budgets" << "" << "start_date" << "0/1/1" << true;
        QTest::newRow("budget end") << "budgets" << "" << "end_date" << "0/12/31" << true;
        QTest::newRow("goal start") << "goals" << "" << "start_date" << "0/1/1" << true;
        QTest::newRow("goal end") << "goals" << "" << "end_date" << "0/12/31" << true;
        QTest::newRow("open fiscal year") << "periods" << "Open fiscal year" << "date" << "0/1/1" << true;
        QTest::newRow("close year") << "periods" << "Close year" << "year_end" << "1/12/31" << true;
        QTest::newRow("currency revaluation") << "periods" << "Currency revaluation" << "date" << "today" << true;
        QTest::newRow("journal reversal") << "journals" << "Reverse" << "date" << "today" << false;
        QTest::newRow("journal date") << "journals" << "" << "date" << "today" << true;
        QTest::newRow("transfer date") << "stock-transfers" << "" << "date" << "today" << true;
    }
    void proposedDates()
    {
        QFETCH(QString, path);
        QFETCH(QString, action);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, required);
        Session session;
        const ResourceSpec &spec = specAt(path);
        // Joins the actions of a record with those of its page, as the rows name both kinds. The
        // joined list needs a name of its own because `fields` and `field` refer into it until the
        // end of the test.
        const QList<ActionSpec> actions = spec.actions + spec.listActions;
        const QList<FieldSpec> &fields = action.isEmpty() ? spec.fields : actionOf(actions, action).fields;
        const FieldSpec &field = fieldOf(fields, key);
        QCOMPARE(field.kind, F::date);
        QCOMPARE(field.required, required);
        // Checked before the call below, which needs a function to be set.
        QVERIFY(field.initial);
        QString wanted = today();
        if (expected != u"today") {
            const QStringList parts = expected.split(u'/');
            // Uses the same dayOfYear() as the expected side, so this test only proves which day a
            // field asks for; the calculation itself is covered by yearDays().
            wanted = dayOfYear(QDate::currentDate(), parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        }
        QCOMPARE_JSON(field.initial(*session.state), wanted);
    }

    // Each action reaches the service at its own address, after its question
    // or prompt is answered.
    void actionRequests_data()
    {
        // A plain confirmation sends no data, so its body is {}; only the reversal has a prompt,
        // and its untouched date is sent as today.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("body");
        QTest::newRow("post a journal") << "journals" << R"({"id":5,"number":"JV-5","status":"draft"})" << "Post"
                                        << "/api/v1/journals/5/post" << "{}";
        QTest::newRow("reverse a journal today")
            << "journals" << R"({"id":5,"number":"JV-5","status":"posted"})" << "Reverse"
            << "/api/v1/journals/5/reverse" << QStringLiteral(R"({"date":"%1"})").arg(today());
        QTest::newRow("close a period") << "periods" << R"({"id":3,"starts_on":"2026-03-01","status":"open"})"
                                        << "Close period" << "/api/v1/periods/3/close" << "{}";
        QTest::newRow("reopen a period") << "periods" << R"({"id":3,"starts_on":"2026-03-01","status":"closed"})"
                                         << "Reopen period" << "/api/v1/periods/3/reopen" << "{}";
        QTest::newRow("post a stock count") << "stock-counts" << R"({"id":8,"number":"SC-8","status":"draft"})"
                                            << "Post count" << "/api/v1/stock-counts/8/post" << "{}";
    }
    void actionRequests()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QString, pressed);
        QFETCH(QString, address);
        QFETCH(QString, body);
        // Declared before the screen and so destroyed after it, since the screen works with this
        // session's state.
        Session session;
        const Json record = parsed(row);
        // The attachments request needs an array, while everything else gets the record. The
        // record doesn't change after the action, so the test judges the request and not the new
        // status.
        session.script([record](const RecordedRequest &request) {
            return ScriptedReply::json(request.url.path().contains(u"attachments") ? "[]" : json::encode(record));
        });
        auto *detail = new ResourceDetailScreen(*session.state, specAt(path), record);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        // The object name ends in the untranslated label, such as action.Post. The wait above
        // matters because the pointer is used without a check.
        button(detail, u"action." + pressed)->click();
        answerWhatIsAsked(screen.window);
        // A click only starts the request, hence the wait. Reads and synchronisation are left out
        // by writes(), so a count of one means the action was sent exactly once.
        QTRY_COMPARE(writes(session.server).size(), 1);
        QCOMPARE(writes(session.server).first().method, QByteArray("POST"));
        QCOMPARE(writes(session.server).first().url.path(), address);
        QCOMPARE_JSON(lastWriteBody(session.server), parsed(body));
    }

    // The fiscal periods page offers the year's work instead of "Create",
    // each sent to its complete address with the date its prompt proposed.
    void periodsCollectionActions_data()
    {
        const QDate now = QDate::currentDate();
        // `pressed` is the last part of the button's object name, here an address such as
        // periods/year and not a label as in actionRequests(). close-year and fx-revaluation do
        // not lie under periods.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("body");
        QTest::newRow("open fiscal year") << "periods/year" << "/api/v1/periods/year"
                                          << QStringLiteral(R"({"date":"%1"})").arg(dayOfYear(now, 0, 1, 1));
        QTest::newRow("close year") << "close-year" << "/api/v1/close-year"
                                    << QStringLiteral(R"({"year_end":"%1"})").arg(dayOfYear(now, 1, 12, 31));
        QTest::newRow("currency revaluation") << "fx-revaluation" << "/api/v1/fx-revaluation"
                                              << QStringLiteral(R"({"date":"%1"})").arg(today());
    }
    void periodsCollectionActions()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, address);
        QFETCH(QString, body);
        Session session;
        // The same array answers every request of the screen, the POST included.
        session.reply(ScriptedReply::json(R"([{"id":3,"starts_on":"2026-03-01","ends_on":"2026-03-31"}])"));
        auto *list = new ResourceListScreen(*session.state, periodsSpec());
        Screen screen(list);
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        // The owner role is in force here, so the missing button is due to the description and not
        // to a lack of rights.
        QVERIFY(!button(list, QStringLiteral("create")));
        button(list, u"listAction." + pressed)->click();
        answerWhatIsAsked(screen.window);
        QTRY_COMPARE(writes(session.server).size(), 1);
        QCOMPARE(writes(session.server).first().url.path(), address);
        QCOMPARE_JSON(lastWriteBody(session.server), parsed(body));
    }

    void viewerGetsNoPeriodActions()
    {
        Session session("viewer");
        session.reply(ScriptedReply::json("[]"));
        auto *list = new ResourceListScreen(*session.state, periodsSpec());
        Screen screen(list);
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        // Goes through all push buttons instead of asking for known names, so an action added
        // later is covered too. A failure prints the name of the offending button.
        for (QPushButton *candidate : list->findChildren<QPushButton *>())
            QVERIFY2(!candidate->objectName().startsWith(u"listAction.") && candidate->objectName() != u"create",
                     qPrintable(candidate->objectName()));
    }

    // A transfer line without a quantity is no line; with none left, the
    // lines field is what is missing.
    void transferLinesNeedAQuantity_data()
    {
        // `lines` is what the form starts with, `sent` what its payload keeps, and `missing` the
        // key of the field reported as absent, empty if there is none.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("missing");
        QTest::newRow("only a line without quantity") << R"([{"item_id":4}])" << "[]" << "lines";
        QTest::newRow("the line without quantity is dropped")
            << R"([{"item_id":4},{"item_id":5,"qty":"2.5"}])" << R"([{"item_id":5,"qty":2.5}])" << "";
    }
    void transferLinesNeedAQuantity()
    {
        QFETCH(QString, lines);
        QFETCH(QString, sent);
        QFETCH(QString, missing);
        Session session;
        const QList<FieldSpec> &fields = stockTransfersSpec().fields;
        FormValues values;
        // Both warehouses are filled in, so the lines are the one thing that can be missing.
        values.init(*session.state, fields,
                    Json{{"from_warehouse_id", 1}, {"to_warehouse_id", 2}, {"lines", parsed(lines)}});
        // The line of item 4 has no quantity and is dropped, while the text "2.5" of item 5 is
        // sent as the number 2.5.
        QCOMPARE_JSON(values.payload(fields)["lines"], parsed(sent));
        // Points to a field that still needs a value, or is null when the form is complete.
        const FieldSpec *absent = values.missing(fields);
        QCOMPARE(absent ? absent->key : QString(), missing);
        if (absent)
            QCOMPARE(shown(absent->label), u"Items"_qs);
    }

    // Categories are not kept on this device: the parent picker asks the
    // server, once, and offers "—" for a top-level category.
    void parentCategoryFromTheServer()
    {
        Session session;
        session.reply(ScriptedReply::json(R"({"data":[{"id":2,"name":{"en":"Drinks"}},{"id":3,"name":{"en":"Food"}}]})"));
        // Each call opens a new form and closes it on return, so the second call can't reuse the
        // widgets of the first, only choices kept outside the form.
        const auto parentChoices = [&session]() -> QStringList {
            Screen screen(new ResourceFormScreen(*session.state, itemCategoriesSpec()));
            auto *parent = screen.window.findChild<QComboBox *>(QStringLiteral("parent_id"));
            // Waits for more than one entry, because "—" alone doesn't show that the server has
            // answered. A timeout gives an empty list, which fails the comparison.
            if (!QTest::qWaitFor([parent] { return parent->count() > 1; }))
                return {};
            QStringList texts;
            for (int index = 0; index < parent->count(); ++index)
                texts << parent->itemText(index);
            return texts;
        };
        QCOMPARE(parentChoices(), QStringList({"—", "Drinks", "Food"}));
        QCOMPARE(parentChoices(), QStringList({"—", "Drinks", "Food"}));
        int asked = 0;
        // Goes through all recorded requests, as writes() would leave out this GET. Each match
        // adds 1, and a total of 1 proves that the second form was filled without asking again.
        for (const RecordedRequest &request : session.server.requests)
            asked += request.url.path() == u"/api/v1/item-categories";
        QCOMPARE(asked, 1);
    }

    void goalFractions_data()
    {
        // The fraction is the percentage over 100, held between 0 and 1: "37.5" gives 0.375, 140
        // gives 1 and -20 gives 0. Missing or unreadable figures count as 0.
        QTest::addColumn<QString>("row");
        QTest::addColumn<double>("fraction");
        QTest::newRow("beyond the target fills the bar") << R"({"percent":140})" << 1.0;
        QTest::newRow("no figure leaves it empty") << "{}" << 0.0;
        QTest::newRow("figure as text") << R"({"percent":"37.5"})" << 0.375;
        QTest::newRow("a loss stays empty") << R"({"percent":-20})" << 0.0;
        QTest::newRow("not a number") << R"({"percent":"n/a"})" << 0.0;
    }
    void goalFractions()
    {
        QFETCH(QString, row);
        QFETCH(double, fraction);
        QCOMPARE(goalFraction(parsed(row)), fraction);
    }

    // The bar fills from where the interface's reading starts.
    void goalBarFillsFromTheStartEdge_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left to right") << int(Qt::LeftToRight);
        QTest::newRow("Arabic, right to left") << int(Qt::RightToLeft);
    }
    void goalBarFillsFromTheStartEdge()
    {
        QFETCH(int, direction);
        // The theme has to be applied before the grab, since the expected colours are resolved
        // from it as well.
        useLook(QStringLiteral("light"));
        GoalProgressBar bar(0.25);
        bar.setLayoutDirection(Qt::LayoutDirection(direction));
        bar.resize(200, GoalProgressBar::barHeight);
        const QImage image = bar.grab().toImage();
        const int middle = GoalProgressBar::barHeight / 2;
        const QColor fill = ColorRef(&ThemeColors::primary).resolve();
        const QColor track = ColorRef(&ThemeColors::border).resolve();
        // A quarter of 200 pixels is 50. Filled from the left, pixel 20 lies inside and 179
        // outside; filled from the right, the bar covers 150 to 199, so the two swap places. 179
        // mirrors 20, as 199 - 20.
        const int start = direction == Qt::LeftToRight ? 20 : 179;
        const int end = direction == Qt::LeftToRight ? 179 : 20;
        QCOMPARE(image.pixelColor(start, middle), fill);
        QCOMPARE(image.pixelColor(end, middle), track);
        QCOMPARE(bar.height(), 12);
    }

    // A goal's detail view ends with its progress.
    void goalDetailShowsItsProgress()
    {
        Session session;
        const Json goal = parsed(R"({"id":4,"name":"Q1 sales","type":"revenue","target":1000,"progress":1400,"percent":140})");
        session.reply(ScriptedReply::json(json::encode(Json::array({goal}))));
        auto *detail = new ResourceDetailScreen(*session.state, goalsSpec(), goal);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        auto *bar = detail->findChild<GoalProgressBar *>();
        QVERIFY(bar);
        // The two figures differ on purpose: the bar stops at full, while the label still tells
        // the real 140%.
        QCOMPARE(bar->fraction(), 1.0);
        QCOMPARE(detail->findChild<ThemedLabel *>(QStringLiteral("goalPercent"))->text(), isolated(u"{140%}"_qs));
    }

    // Gives four rows, from ar-light to en-dark, with the two columns that the test fetches.
    void screenshots_data() { addLookRows(); }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        // The session applies the language in its constructor, so it has to come before any screen
        // is built.
        Session session("owner", language);
        useLook(theme);
        // Fills the local table with the accounts that the journal lines refer to by id.
        session.putRows(QStringLiteral("accounts"), accounts());
        // Picked by id % 4, so ids 1 to 4 are posted, posted, void and draft, and 5 to 8 repeat
        // that order.
        const char *statuses[] = {"draft", "posted", "posted", "void"};
        Json rows = Json::array();
        for (int id = 1; id <= 8; ++id) {
            Json row = journal(QString::fromLatin1(statuses[id % 4]), language);
            row["id"] = id;
            // Pads the id to four digits: 3 becomes JV-0003, with a total of 3250.
            row["number"] = QStringLiteral("JV-%1").arg(id, 4, 10, QLatin1Char('0')).toStdString();
            row["total"] = 1000 * id + 250;
            rows.push_back(row);
        }
        const Json draft = journal(QStringLiteral("draft"), language);
        // The address ending in /journals gets the eight rows, and any other apart from
        // attachments gets the single draft. Both are captured by value, so later changes here
        // don't reach the replies.
        session.script([rows, draft](const RecordedRequest &request) {
            const QString path = request.url.path();
            if (path.contains(u"attachments"))
                return ScriptedReply::json("[]");
            return ScriptedReply::json(json::encode(path.endsWith(u"/journals") ? rows : draft));
        });
        // Becomes part of every picture's name, which keeps the four runs from writing over each
        // other.
        const QString look = language + u'-' + theme;

        auto *list = new ResourceListScreen(*session.state, journalsSpec());
        Screen listScreen(list);
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        QTest::qWait(30);
        saveScreenshot(listScreen.window, u"journals-list-"_qs + look);

        Json unbalanced = draft;
        // Against the debit of 4500 this leaves a difference of 0.01, so the picture shows how the
        // form treats an entry that is out by a single hundredth.
        unbalanced["lines"][1]["credit"] = 4499.99;
        for (const auto &[name, record] : {std::pair{u"balanced"_qs, draft}, std::pair{u"unbalanced"_qs, unbalanced}}) {
            Screen form(new ResourceFormScreen(*session.state, journalsSpec(), record), 1100);
            // The form is not waited for through a loader, so events simply run for 50 ms before
            // the picture is taken.
            QTest::qWait(50);
            saveScreenshot(form.window, u"journals-form-"_qs + name + u'-' + look);
        }

        auto *detail = new ResourceDetailScreen(*session.state, journalsSpec(), draft);
        Screen detailScreen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        // Found in Arabic as well, because the object name keeps the untranslated label.
        QVERIFY(button(detail, QStringLiteral("action.Post")));
        QTest::qWait(50);
        saveScreenshot(detailScreen.window, u"journals-detail-"_qs + look);

        // 375 of 1000 is the 37.5 percent given with it, a partly filled bar in contrast to the
        // full one tested above.
        const Json goal = parsed(R"({"id":4,"name":"Q1","type":"revenue","target":1000,"progress":375,"percent":37.5})");
        auto *goalDetail = new ResourceDetailScreen(*session.state, goalsSpec(), goal);
        Screen goalScreen(goalDetail, 900);
        QTRY_COMPARE(goalDetail->loader()->state(), Loader::State::Loaded);
        QTest::qWait(30);
        saveScreenshot(goalScreen.window, u"goal-detail-"_qs + look);
    }
};

QTEST_MAIN(TestCatalogAccountingInventory)
#include "tst_catalog_accounting_inventory.moc"
