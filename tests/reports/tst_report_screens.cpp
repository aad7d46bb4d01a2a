// The report screens against a scripted service: what each report asks for
// and prints with, the branch, date and comparison controls, the tabular
// reports with a record to pick, the statement's share link, the bodies'
// rules, and the CSV files.

#include "resources/session.h"
#include "screens/screen_fixture.h"
#include "support/await.h"
#include "support/screenshots.h"
#include "support/url_catcher.h"

#include "components/badge.h"
#include "components/bottom_sheet.h"
#include "components/data_card.h"
#include "components/file_choice.h"
#include "components/loader.h"
#include "components/print_menu.h"
#include "components/stat_card.h"
#include "components/ui.h"
#include "core/format.h"
#include "screens/reports/journal_body.h"
#include "screens/reports/ledger_tables.h"
#include "screens/reports/report_controls.h"
#include "screens/reports/report_csv.h"
#include "screens/reports/report_screen.h"
#include "screens/reports/statement_body.h"
#include "screens/reports/table_report_screen.h"
#include "screens/resources/field_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// The requests for reports, without the documents printed from them.
QList<RecordedRequest> reportRequests(const ScriptedServer &server)
{
    // Document requests share the reports prefix, so only the suffix test keeps them out. Arrival
    // order is kept, which lets the last element stand for the newest request.
    QList<RecordedRequest> asked;
    for (const RecordedRequest &request : server.requests)
        if (request.url.path().contains(u"/api/v1/reports/") && !request.url.path().endsWith(u"/document"))
            asked << request;
    return asked;
}

// Cuts the path down to what follows "/api/v1/", the form used for the keys of
// ReportSession::replies: "/api/v1/reports/ledger/7" gives "reports/ledger/7". Anything after the
// prefix stays, so ids and a trailing "/document" can be compared too.
QString pathOf(const RecordedRequest &request)
{
    return request.url.path().section(u"/api/v1/"_qs, 1);
}

// The map sorts its keys, so expected key lists must be written alphabetically, whatever order the
// request used. A key sent twice would keep only its later value.
QMap<QString, QString> queryOf(const RecordedRequest &request)
{
    QMap<QString, QString> query;
    for (const auto &[key, value] : QUrlQuery(request.url).queryItems(QUrl::FullyDecoded))
        query.insert(key, value);
    return query;
}

// The default period's start, worked out from today's year so the expectations do not age: on
// 2026-05-09 this is "2026-01-01".
const QString yearStart = today().left(4) + u"-01-01";

// A session whose service answers each report path with `replies` (an empty
// object for others) and a printed document with an address.
struct ReportSession {
    Session session;
    // Looked up on each request, so a reply replaced in the middle of a test applies from the next
    // request on; shareLink relies on this. Keys are paths as pathOf gives them.
    QHash<QString, ScriptedReply> replies;

    // The handler captures this object, so a ReportSession must stay where it was built while its
    // session can still receive requests.
    explicit ReportSession(const QString &lang = u"en"_qs) : session("owner", lang)
    {
        session.script([this](const RecordedRequest &request) {
            const QString path = pathOf(request);
            // Tested before the table of replies, so any report can be printed without its test
            // scripting a document.
            if (path.endsWith(u"/document"))
                return ScriptedReply::json(R"({"url": "https://docs.quibelar.test/d/1"})");
            return replies.value(path, ScriptedReply::json("{}"));
        });
        // The two branches carry both shapes of a name, one text per language and one plain text,
        // so the chooser has to resolve either.
        session.putRows(u"branches"_qs, {Json{{"id", 1}, {"name", Json{{"en", "Main"}, {"ar", "الرئيسي"}}}},
                                         Json{{"id", 2}, {"name", "North"}}});
    }

    void answer(const QString &path, const Json &reply) { replies.insert(path, jsonReply(reply)); }
    // Needs at least one report request to have arrived, as last() may not be called on an empty
    // list. Tests wait for the loader or for a request count first.
    RecordedRequest last() const { return reportRequests(session.server).last(); }
    int asked() const { return int(reportRequests(session.server).size()); }
};

// Waits for any state other than Loading, so a failed load ends the wait as well. It returns at
// once when no load has started yet. A timeout is recorded as a failure, but the QVERIFY returns
// only from this helper and the caller runs on.
void waitLoaded(Loader *loader)
{
    QVERIFY(QTest::qWaitFor([loader] { return loader->state() != Loader::State::Loading; }));
}

// Matches the whole visible text, so the name must be in the session's language. Null means no
// such entry; callers trigger the result directly, so they must name an entry that exists.
QAction *entryNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Clicks like a user and then polls, since the calendar need not be up when click() returns. Null
// means it never became visible, which callers check before using it.
DatePicker *openPicker(ReportDateButton *button)
{
    button->click();
    if (!QTest::qWaitFor([button] { return button->picker() && button->picker()->isVisible(); }))
        return nullptr;
    return button->picker();
}

// Only a visible sheet counts, so one that has closed but still exists as a child reads as no
// sheet.
BottomSheet *anySheet(QWidget &frame)
{
    for (BottomSheet *sheet : frame.findChildren<BottomSheet *>())
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

// The bytes a screen's "Export CSV" writes, and the name it proposed.
template <typename Screen>
std::pair<QByteArray, QString> exported(Screen *screen, const QString &folder)
{
    // Both exports in csvFiles go to this same path. Removing the old file first means a screen
    // that writes nothing yields empty bytes instead of the previous export.
    const QString path = folder + u"/export.csv";
    QFile::remove(path);
    QString proposed;
    // Answers in place of the save dialog and notes the suggested name. It holds a reference to
    // the local variable, which is sound because the export is awaited before this function
    // returns.
    FileChoice::setSaveHandler([path, &proposed](QWidget *, const QString &name) -> QCoro::Task<QString> {
        proposed = name;
        co_return path;
    });
    await(screen->exportCsv());
    // The handler refers to a local that is about to go, so it must be taken out before returning.
    FileChoice::setSaveHandler({});
    QFile file(path);
    return {file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), proposed};
}

// Drops the three bytes of the UTF-8 mark, which csvFiles checks separately, then splits at CRLF.
// A document ending in CRLF leaves one empty piece, which is removed: "Item\r\nTea\r\n" gives
// "Item" and "Tea". A second blank line at the end would remain and fail the comparison.
QStringList csvLines(const QByteArray &csv)
{
    QStringList lines = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_qs);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Each test builds its own
// ReportSession, so scripted replies and request counts do not carry over from one test to the
// next.
class TestReportScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestAndPrintParameters_data();
    void requestAndPrintParameters();
    void branchChooser();
    void comparisonToggle();
    void datePicking();
    void statementBodies();
    void agingStockAndJournalRules();
    void pickedRecordReports();
    void tableCellsAndTotals();
    void shareLink();
    void csvFiles();
    void screenshots();
};

// One row per report kind: the path asked for, the exact query keys and the number of date
// buttons. The keys are alphabetical because queryOf sorts them. The kind travels as an int, which
// needs no metatype registration, and is cast back in the test.
void TestReportScreens::requestAndPrintParameters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("dateButtons");
    QTest::newRow("trial balance") << int(ReportKind::trialBalance) << "reports/trial-balance" << QStringList{"from", "to"} << 2;
    QTest::newRow("balance sheet") << int(ReportKind::balanceSheet) << "reports/balance-sheet" << QStringList{"date"} << 1;
    QTest::newRow("aging") << int(ReportKind::aging) << "reports/aging" << QStringList{"date"} << 1;
    // Stock has no period at all: no query parameter is expected and no date button.
    QTest::newRow("stock") << int(ReportKind::stock) << "reports/stock" << QStringList{} << 0;
    QTest::newRow("cash flow") << int(ReportKind::cashFlow) << "reports/cash-flow" << QStringList{"from", "to"} << 2;
    QTest::newRow("comparative") << int(ReportKind::comparativeIncome) << "reports/comparative-income"
                                 << QStringList{"from", "to"} << 2;
    QTest::newRow("journal") << int(ReportKind::generalJournal) << "reports/general-journal" << QStringList{"from", "to"}
                             << 2;
}

void TestReportScreens::requestAndPrintParameters()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(int, dateButtons);
    ReportSession reports;
    // Collects the addresses that printing opens. It has to exist before the print entry is
    // triggered further down.
    UrlCatcher browser;
    auto *screen = new ReportScreen(*reports.session.state, ReportKind(kind));
    Window window(screen);
    waitLoaded(screen->loader());
    // Exactly one request: the screen loads by itself when shown and does not ask twice.
    QCOMPARE(reports.asked(), 1);
    QCOMPARE(pathOf(reports.last()), path);
    const QMap<QString, QString> query = queryOf(reports.last());
    // Comparing the whole key list also catches extras: a branch_id or compare sent without a
    // choice would fail here.
    QCOMPARE(query.keys(), keys);
    if (query.contains(u"from"_qs))
        QCOMPARE(query.value(u"from"_qs), yearStart);
    // A report has either "to" or "date" as its end, and stock has neither, so each is checked
    // only when sent. Both default to today.
    for (const char *end : {"to", "date"})
        if (query.contains(QString::fromLatin1(end)))
            QCOMPARE(query.value(QString::fromLatin1(end)), today());
    QCOMPARE(screen->dateButtons().size(), dateButtons);

    // Printing asks for the same report with the same parameters.
    entryNamed(screen->printMenu()->entries(), u"Print"_qs)->trigger();
    QTRY_COMPARE(browser.opened.size(), 1);
    // Searches the server's raw list, since reportRequests leaves documents out.
    const auto printed = std::find_if(reports.session.server.requests.cbegin(), reports.session.server.requests.cend(),
                                      [](const RecordedRequest &r) { return r.url.path().endsWith(u"/document"); });
    QVERIFY(printed != reports.session.server.requests.cend());
    QCOMPARE(pathOf(*printed), path + u"/document");
    QMap<QString, QString> printedQuery = queryOf(*printed);
    // The document request may carry a language that the report request does not; with it removed,
    // the rest must match exactly.
    printedQuery.remove(u"lang"_qs);
    QCOMPARE(printedQuery, query);
}

void TestReportScreens::branchChooser()
{
    ReportSession reports;
    auto *screen = new ReportScreen(*reports.session.state, ReportKind::trialBalance);
    Window window(screen);
    waitLoaded(screen->loader());
    BranchChooser *chooser = screen->branchChooser();
    QVERIFY(chooser);
    // With no branch picked, the button names the whole company, and the same words head the menu
    // as the way back.
    QCOMPARE(chooser->text(), u"All branches"_qs);
    QStringList entries;
    for (QAction *action : chooser->entries()->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"All branches", "Main", "North"}));

    // The choice reloads the report with the branch's id, 2, while the button shows its name.
    entryNamed(chooser->entries(), u"North"_qs)->trigger();
    QTRY_COMPARE(reports.asked(), 2);
    QCOMPARE(queryOf(reports.last()).value(u"branch_id"_qs), u"2"_qs);
    QCOMPARE(chooser->text(), u"North"_qs);
    entryNamed(chooser->entries(), u"All branches"_qs)->trigger();
    QTRY_COMPARE(reports.asked(), 3);
    // Going back to all branches drops the parameter altogether; an empty branch_id would fail
    // here.
    QVERIFY(!queryOf(reports.last()).contains(u"branch_id"_qs));
    // Counts only loads caused by a control: three requests were made, and the first was the
    // screen's own.
    QCOMPARE(screen->reloads(), 2);

    // Aging and stock are the company's whole: no branch to choose.
    for (const ReportKind kind : {ReportKind::aging, ReportKind::stock}) {
        auto *whole = new ReportScreen(*reports.session.state, kind);
        Window other(whole);
        QVERIFY(!whole->branchChooser());
    }
}

void TestReportScreens::comparisonToggle()
{
    ReportSession reports;
    auto *screen = new ReportScreen(*reports.session.state, ReportKind::comparativeIncome);
    Window window(screen);
    waitLoaded(screen->loader());
    QPushButton *toggle = screen->comparisonToggle();
    QVERIFY(toggle);
    // The text names the comparison in force, not the one a click would switch to. The previous
    // period is the default and is asked for by leaving "compare" out.
    QCOMPARE(toggle->text(), u"Previous period"_qs);
    QVERIFY(!queryOf(reports.last()).contains(u"compare"_qs));

    toggle->click();
    QTRY_COMPARE(reports.asked(), 2);
    QCOMPARE(queryOf(reports.last()).value(u"compare"_qs), u"prior_year"_qs);
    QCOMPARE(toggle->text(), u"Same period last year"_qs);
    // Checks the parameter function on the screen's own query as well, so the screen's state and
    // the request it sent are known to agree.
    QVERIFY(reportParameters(ReportKind::comparativeIncome, screen->query()).value("compare", "") == "prior_year");

    toggle->click();
    QTRY_COMPARE(reports.asked(), 3);
    QVERIFY(!queryOf(reports.last()).contains(u"compare"_qs));
    QVERIFY(!reportParameters(ReportKind::comparativeIncome, screen->query()).contains("compare"));
    // Other reports never compare.
    QVERIFY(!reportParameters(ReportKind::incomeStatement, {.from = yearStart, .to = today(), .branch = std::nullopt, .priorYear = true})
                 .contains("compare"));
}

void TestReportScreens::datePicking()
{
    ReportSession reports;
    auto *screen = new ReportScreen(*reports.session.state, ReportKind::trialBalance);
    Window window(screen);
    waitLoaded(screen->loader());
    ReportDateButton *from = screen->dateButtons().at(0);
    // The date is wrapped by ltr(), so the expected text has to be wrapped the same way to compare
    // equal.
    QCOMPARE(from->text(), u"From: "_qs + ltr(yearStart));

    // Closing the calendar without a pick changes nothing.
    DatePicker *picker = openPicker(from);
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->selected(), QDate::fromString(yearStart, Qt::ISODate));
    picker->close();
    // The button must have let go of the first calendar before it is opened again, or openPicker
    // could return the one that is closing.
    QTRY_VERIFY(!from->picker());
    QCOMPARE(screen->reloads(), 0);

    picker = openPicker(from);
    QVERIFY(picker);
    // Emitting the signal picks a fixed day without depending on which month the calendar shows.
    Q_EMIT picker->picked(QDate(2026, 3, 1));
    QTRY_COMPARE(reports.asked(), 2);
    QCOMPARE(queryOf(reports.last()).value(u"from"_qs), u"2026-03-01"_qs);
    // A pick moves one end of the period only; the other keeps its value.
    QCOMPARE(queryOf(reports.last()).value(u"to"_qs), today());
    QCOMPARE(from->text(), u"From: "_qs + ltr(u"2026-03-01"_qs));

    // The balance sheet's one date is the "to" date, sent as "date".
    auto *sheet = new ReportScreen(*reports.session.state, ReportKind::balanceSheet);
    Window other(sheet);
    waitLoaded(sheet->loader());
    picker = openPicker(sheet->dateButtons().at(0));
    QVERIFY(picker);
    Q_EMIT picker->picked(QDate(2025, 12, 31));
    // The latest request is at first the sheet's initial load with today's date, so this polls
    // until the request with the picked date replaces it.
    QTRY_COMPARE(queryOf(reports.last()).value(u"date"_qs), u"2025-12-31"_qs);
}

void TestReportScreens::statementBodies()
{
    ReportSession reports;
    // Amounts come both as numbers and as text, and the row for Sales leaves out is_group, so
    // reading must cope with either form and with a missing flag.
    reports.answer(u"reports/income-statement"_qs, Json::parse(R"({
        "income": [{"name": "Revenue", "balance": 100, "is_group": true, "depth": 0},
                   {"name": "Sales", "balance": "100", "depth": 1}],
        "expense": [{"name": "Rent", "balance": 250, "depth": 1}],
        "total_income": 100, "total_expense": 250, "net_profit": -150})"));
    auto *screen = new ReportScreen(*reports.session.state, ReportKind::incomeStatement);
    Window window(screen);
    waitLoaded(screen->loader());
    auto *result = screen->findChild<StatCard *>(u"resultCard"_qs);
    QVERIFY(result);
    // The loss of 150 decides both the tone and the sign in the card's value.
    QCOMPARE(result->tone(), Tone::Rose);
    QCOMPARE(result->value(), u"-150.00"_qs);
    const QList<StatementLine *> lines = screen->findChildren<StatementLine *>();
    // Two income rows and one expense row; the group row counts as a line like the others.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0]->isGroup());
    // Sales is at depth 1: a base of 16 plus one step of 18 gives 34.
    QCOMPARE(lines[1]->indent(), 16 + 18);

    // Zero still counts as a good result; only an amount below zero turns rose, and a negative
    // amount sent as text counts too.
    QCOMPARE(resultTone(Json(0)), Tone::Teal);
    QCOMPARE(resultTone(Json("-0.01")), Tone::Rose);
    const Json unbalanced = Json::parse(R"({"assets": [], "liabilities": [], "equity": [], "total_assets": 90, "balanced": false})");
    // The title claims balance only when the service says so. Otherwise it falls back to naming
    // the total, while the amount stays total_assets.
    QCOMPARE(statementResult(ReportKind::balanceSheet, unbalanced).title, u"Total assets"_qs);
    QVERIFY(statementResult(ReportKind::balanceSheet, unbalanced).amount == Json(90));
    QCOMPARE(statementResult(ReportKind::balanceSheet, Json{{"balanced", true}, {"total_assets", 5}}).title,
             u"Balanced ✓"_qs);

    // Cash flow: three sections of "code  name" rows, then the opening cash.
    const Json cash = Json::parse(R"({"sections": {"operating": [{"code": "1103", "name": "Receivables", "net": 40}],
                                      "investing": [], "financing": []},
                                      "totals": {"operating": 40, "investing": 0, "financing": 0},
                                      "opening_cash": 10, "closing_cash": 50})");
    const QList<StatementSection> sections = statementSections(ReportKind::cashFlow, cash);
    // Empty investing and financing sections are kept, so the opening cash is always fourth, at
    // index 3, in this reply.
    QCOMPARE(sections.size(), 4);
    // Cash flow rows are reshaped into statement rows: code and name are joined by two spaces, and
    // "net" becomes "balance".
    QCOMPARE(json::text(sections[0].rows.at(0)["name"]), u"1103  Receivables"_qs);
    QVERIFY(sections[0].rows.at(0)["balance"] == Json(40));
    QCOMPARE(sections[3].title, u"Opening cash"_qs);
    QVERIFY(sections[3].total == Json(10));
    // The result is the closing cash: opening 10 plus 40 from operations gives 50.
    QVERIFY(statementResult(ReportKind::cashFlow, cash).amount == Json(50));

    QCOMPARE(changeText(Json(12.5)), u"12.5%"_qs);
    // No change figure shows as a dash, so it cannot be mistaken for a change of 0%.
    QCOMPARE(changeText(Json()), u"—"_qs);
}

void TestReportScreens::agingStockAndJournalRules()
{
    // An amount is red only when its bucket is overdue and it is above zero. So 80 in "current"
    // and 105 in "total" stay plain, as do 0 in "1_30" and the credit of -4 in "31_60", while
    // "3.5" sent as text is red.
    const struct {
        const char *bucket;
        Json value;
        bool red;
    } cases[] = {{"1_30", Json(0), false},   {"over_90", Json(25), true}, {"current", Json(80), false},
                 {"total", Json(105), false}, {"61_90", Json("3.5"), true}, {"31_60", Json(-4), false}};
    for (const auto &c : cases)
        QVERIFY2(isOverdueAmount(c.bucket, c.value) == c.red, c.bucket);

    const Json entry = Json::parse(R"({"id": 42, "date": "2026-02-01", "reference": "R-9",
        "lines": [{"code": "1101", "account": "Cash", "debit": 0, "credit": 12.5},
                  {"code": "4101", "account": "Sales", "debit": "12.5", "credit": "n/a"}]})");
    // Without a number of its own, the entry is titled by its id after a "#"; the JV-1 case below
    // shows that a number takes its place.
    QCOMPARE(journalEntryTitle(entry), u"#42 · 2026-02-01"_qs);
    QCOMPARE(journalEntrySubtitle(entry), u"R-9"_qs);
    JournalEntryCard card(entry);
    QCOMPARE(card.lines().size(), 2);
    QCOMPARE(card.lines()[0].account, u"1101  Cash"_qs);
    // The zero side of a line is left blank, so each line shows one figure. The unreadable "n/a"
    // on the second line is blank as well.
    QCOMPARE(card.lines()[0].debit, QString());
    QCOMPARE(card.lines()[0].credit, u"12.50"_qs);
    QCOMPARE(card.lines()[1].debit, u"12.50"_qs);
    QCOMPARE(card.lines()[1].credit, QString());
    QCOMPARE(journalEntryTitle(Json{{"id", 1}, {"number", "JV-1"}, {"date", "2026-01-01"}}), u"JV-1 · 2026-01-01"_qs);
    // The memo comes before the reference, with the separator only when both are there; the entry
    // above had a reference alone.
    QCOMPARE(journalEntrySubtitle(Json{{"memo", "Rent"}, {"reference", "R"}}), u"Rent · R"_qs);

    ReportSession reports;
    reports.answer(u"reports/general-journal"_qs,
                   Json{{"entries", Json::array({entry})}, {"truncated", true}, {"total_debit", 12.5}, {"total_credit", 12.5}});
    reports.answer(u"reports/stock"_qs, Json::parse(R"({"rows": [{"name": "Tea", "qty": 2, "value": 10, "low": true},
                                                             {"name": "Cups", "qty": 9, "value": 30}], "total": 40, "truncated": true})"));
    auto *journal = new ReportScreen(*reports.session.state, ReportKind::generalJournal);
    Window window(journal);
    waitLoaded(journal->loader());
    QVERIFY(journal->findChild<ThemedLabel *>(u"truncated"_qs));
    // The entries become cards, one per entry; the check at the end confirms that the journal
    // holds no data card.
    QCOMPARE(journal->findChildren<JournalEntryCard *>().size(), 1);

    auto *stock = new ReportScreen(*reports.session.state, ReportKind::stock);
    Window other(stock);
    waitLoaded(stock->loader());
    // Only Tea is flagged low. Cups has no flag at all, which must read as not low, so one badge
    // is expected.
    int reorderBadges = 0;
    for (const Badge *badge : stock->findChildren<Badge *>())
        reorderBadges += badge->text() == u"Items below reorder level";
    QCOMPARE(reorderBadges, 1);
    QVERIFY(stock->dateButtons().isEmpty());
    // A list the service cut short says so above it.
    QVERIFY(stock->findChild<ThemedLabel *>(u"truncated"_qs));
    QVERIFY(!journal->findChild<DataCard *>());
}

void TestReportScreens::pickedRecordReports()
{
    ReportSession reports;
    // Groups are flagged once as true and once as 1. Both forms must be left out, as only accounts
    // that take postings may be picked.
    reports.session.putRows(u"accounts"_qs, {Json{{"id", 1}, {"code", "1"}, {"name", "Assets"}, {"is_group", true}},
                                             Json{{"id", 2}, {"code", "11"}, {"name", "Current"}, {"is_group", 1}},
                                             Json{{"id", 7}, {"code", "1101"}, {"name", "Cash"}}});
    auto *screen = new TableReportScreen(*reports.session.state, *tableReportNamed(u"ledger"_qs));
    Window window(screen);
    RefPicker *picker = screen->picker();
    QVERIFY(picker);
    // The picker fetches its accounts by itself, so its count means nothing until that is done.
    QTRY_VERIFY(!picker->loading());
    // "—" and the one account that takes postings.
    QCOMPARE(picker->count(), 2);
    QVERIFY(picker->itemText(1).contains(u"Cash"));
    auto *hint = screen->findChild<EmptyState *>();
    // Until an account is picked, the screen shows what is needed, offers no printing and sends no
    // request.
    QVERIFY(hint && hint->isVisible());
    QCOMPARE(hint->text(), u"Account"_qs);
    QVERIFY(!screen->printMenu()->isVisibleTo(screen));
    QCOMPARE(reports.asked(), 0);

    // Setting the index from code does not emit activated() in a Qt combo box, which reports only
    // a user's choice. The signal is therefore emitted by hand.
    picker->setCurrentIndex(1);
    Q_EMIT picker->activated(1);
    QTRY_COMPARE(reports.asked(), 1);
    // The path ends in the record's id, 7, not in its position in the picker, 1.
    QCOMPARE(pathOf(reports.last()), u"reports/ledger/7"_qs);
    QCOMPARE(queryOf(reports.last()).keys(), (QStringList{"from", "to"}));
    QVERIFY(screen->printMenu()->isVisibleTo(screen));
    // Printing asks for the picked account's ledger, over the same period.
    UrlCatcher browser;
    entryNamed(screen->printMenu()->entries(), u"Print"_qs)->trigger();
    QTRY_COMPARE(browser.opened.size(), 1);
    const auto printed = std::find_if(reports.session.server.requests.cbegin(), reports.session.server.requests.cend(),
                                      [](const RecordedRequest &r) { return r.url.path().endsWith(u"/document"); });
    QVERIFY(printed != reports.session.server.requests.cend());
    QCOMPARE(pathOf(*printed), u"reports/ledger/7/document"_qs);
    QCOMPARE(queryOf(*printed).value(u"from"_qs), yearStart);

    // Batches show no dates but still send this year's.
    auto *batches = new TableReportScreen(*reports.session.state, *tableReportNamed(u"batchesReport"_qs));
    Window other(batches);
    // This report needs no record, so it loads as soon as it is shown.
    waitLoaded(batches->loader());
    QVERIFY(batches->dateButtons().isEmpty());
    QCOMPARE(pathOf(reports.last()), u"reports/batches"_qs);
    QCOMPARE(queryOf(reports.last()).value(u"from"_qs), yearStart);
    QCOMPARE(queryOf(reports.last()).value(u"to"_qs), today());
}

void TestReportScreens::tableCellsAndTotals()
{
    // Only the date part of a timestamp is shown. "Tea T-shirt" guards the rule: a T inside
    // ordinary text must not cut it short.
    QCOMPARE(reportCellText(Json("2024-05-01T10:00:00Z"), false), u"2024-05-01"_qs);
    QCOMPARE(reportCellText(Json("2024-05-01"), false), u"2024-05-01"_qs);
    QCOMPARE(reportCellText(Json("Tea T-shirt"), false), u"Tea T-shirt"_qs);
    QCOMPARE(reportCellText(Json(1234.5), true), u"1,234.50"_qs);
    // A missing value gives a blank cell, not a zero.
    QCOMPARE(reportCellText(Json(), false), QString());

    const TableReport customers = *tableReportNamed(u"salesByCustomer"_qs);
    // Turns the total lines into "label=amount" texts, so one comparison covers labels, amounts
    // and order.
    const auto labels = [&customers](const Json &reply) {
        QStringList shown;
        for (const ReportTotalLine &line : reportTotalLines(customers, reply))
            shown << line.label + u'=' + money(line.value);
        return shown;
    };
    // Net and Total are read from inside "totals" and the closing balance from the top level of
    // the reply; the lines follow the report's own order.
    QCOMPARE(labels(Json::parse(R"({"totals": {"net": 10, "total": 11.5}, "closing": 3})")),
             (QStringList{"Net=10.00", "Total=11.50", "Closing balance=3.00"}));
    // A path through something that is not an object, or a missing member, gives no line.
    QCOMPARE(labels(Json::parse(R"({"totals": 5})")), QStringList());
    QCOMPARE(labels(Json::parse(R"({"totals": {"net": 1}})")), QStringList{"Net=1.00"});

    ReportSession reports(u"ar"_qs);
    reports.answer(u"reports/sales-by-customer"_qs, Json::parse(R"({"rows": [
        {"name": "Nour", "count": 2, "returns": 0, "net": 100, "tax": 15, "total": -115},
        "not a row"], "totals": {"net": 100, "total": 115}})"));
    auto *screen = new TableReportScreen(*reports.session.state, customers);
    Window window(screen);
    waitLoaded(screen->loader());
    QTableView *table = screen->table();
    QVERIFY(table);
    // The reply's second row is a bare text. It is skipped, so one row remains.
    QCOMPARE(table->model()->rowCount(), 1);
    // Column 5 holds the total, after name, count, returns, net and tax.
    const QModelIndex total = table->model()->index(0, 5);
    // Figures read left to right inside the Arabic table and keep to its end edge.
    QCOMPARE(total.data().toString(), ltr(u"-115.00"_qs));
    // The role may also hold vertical bits, so only the horizontal part is compared. Leading and
    // trailing follow the layout direction, so in this right-to-left table the trailing edge is
    // the left one.
    QCOMPARE(Qt::Alignment(total.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignTrailing);
    QCOMPARE(Qt::Alignment(table->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
             Qt::AlignLeading);
    QCOMPARE(table->layoutDirection(), Qt::RightToLeft);
}

void TestReportScreens::shareLink()
{
    ReportSession reports;
    reports.session.putRows(u"contacts"_qs, {Json{{"id", 5}, {"name", "Nour"}}});
    reports.answer(u"reports/statement/5/share-link"_qs,
                   Json{{"url", "https://quibelar.test/s/abc"}, {"whatsapp_url", "https://wa.me/?text=abc"}});
    auto *screen = new TableReportScreen(*reports.session.state, *tableReportNamed(u"statement"_qs));
    Window window(screen, 1000, 760);
    // A statement can be shared only once it belongs to a contact, so the button stays hidden
    // until the pick.
    QVERIFY(!screen->shareButton()->isVisibleTo(screen));
    screen->pick(u"5"_qs);
    waitLoaded(screen->loader());
    QVERIFY(screen->shareButton()->isVisibleTo(screen));

    screen->shareButton()->click();
    QTRY_VERIFY(anySheet(window.frame));
    const RecordedRequest asked = reports.last();
    QCOMPARE(pathOf(asked), u"reports/statement/5/share-link"_qs);
    // The link is asked for over the period on screen, with a life of 30 days. The path lies under
    // reports/, which is why last() finds it.
    QCOMPARE(queryOf(asked), (QMap<QString, QString>{{"days", "30"}, {"from", yearStart}, {"to", today()}}));
    auto *sheet = window.frame.findChild<ShareLinkSheet *>();
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<ThemedLabel *>(u"shareUrl"_qs)->text(), u"https://quibelar.test/s/abc"_qs);
    sheet->copyButton()->click();
    // Copying also closes the sheet. It has to be gone before the refusal below, where any visible
    // sheet would count as a failure.
    QTRY_VERIFY(!anySheet(window.frame));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"https://quibelar.test/s/abc"_qs);
    QTRY_COMPARE(messageShown(screen), u"Copied"_qs);

    // A refused link shows the service's words and opens no sheet.
    reports.replies.insert(u"reports/statement/5/share-link"_qs, failureReply("Sharing is turned off", 403));
    screen->shareButton()->click();
    // Waiting for the message first makes sure the refusal has been handled before the absence of
    // a sheet is checked.
    QTRY_COMPARE(messageShown(screen), u"Sharing is turned off"_qs);
    QVERIFY(!anySheet(window.frame));
}

void TestReportScreens::csvFiles()
{
    // The first cell would run as a formula in a spreadsheet, so it gets a leading apostrophe;
    // then its quotes are doubled and the cell is quoted. A lone "-" gets the apostrophe too, but
    // the number -12.50 stays a number. "Nour, Ltd" is quoted only for its comma.
    const CsvTable table{.header = {"Contact", "Total"},
                         .rows = {{"=HYPERLINK(\"x\")", "-12.50"}, {"Nour, Ltd", "3.00"}, {"-", "0.00"}}};
    const QByteArray bytes = csvDocument(table);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(csvLines(bytes), (QStringList{"Contact,Total", "\"'=HYPERLINK(\"\"x\"\")\",-12.50", "\"Nour, Ltd\",3.00",
                                           "'-,0.00"}));
    // Text with a thousands separator is not read as a number and gives 0.00. Written numbers
    // carry no separator either, unlike the cells on screen: -1234.50 here, 1,234.50 there.
    QCOMPARE(csvNumber(Json("1,200")), u"0.00"_qs);
    QCOMPARE(csvNumber(Json(-1234.5)), u"-1234.50"_qs);
    // The " / " in the branch name becomes a single "-", so the name holds no path separator.
    // Parts that are empty leave no underscore behind, as "stock.csv" shows.
    QCOMPARE(csvFileName(u"trial-balance"_qs, u"2026-01-01"_qs, u"2026-06-30"_qs, u"Main / North"_qs),
             u"trial-balance_2026-01-01_2026-06-30_Main-North.csv"_qs);
    QCOMPARE(csvFileName(u"stock"_qs, {}, {}, {}), u"stock.csv"_qs);

    ReportSession reports;
    reports.answer(u"reports/trial-balance"_qs, Json::parse(R"({
        "rows": [{"code": "1101", "name": "Cash", "debit": 1200.5, "credit": 0, "closing_debit": "1200.5", "closing_credit": 0}],
        "totals": {"debit": 1200.5, "credit": 1200.5, "closing_debit": 1200.5, "closing_credit": 1200.5}})"));
    auto *screen = new ReportScreen(*reports.session.state, ReportKind::trialBalance);
    Window window(screen);
    waitLoaded(screen->loader());
    QVERIFY(screen->exportButton()->isEnabled());
    // A branch is chosen so that the proposed file name has to include it.
    entryNamed(screen->branchChooser()->entries(), u"North"_qs)->trigger();
    waitLoaded(screen->loader());
    // The export needs a loaded report, so the test waits for the button itself as well as for the
    // loader.
    QTRY_VERIFY(screen->exportButton()->isEnabled());
    const auto [csv, name] = exported(screen, reports.session.folder.path());
    QCOMPARE(name, u"trial-balance_"_qs + yearStart + u'_' + today() + u"_North.csv");
    // The totals close the file as a row of their own, with the code cell left empty so the
    // figures stay under their columns.
    QCOMPARE(csvLines(csv), (QStringList{"Code,Account,Debit,Credit,Balance Debit,Balance Credit",
                                         "1101,Cash,1200.50,0.00,1200.50,0.00", ",Total,1200.50,1200.50,1200.50,1200.50"}));

    // A table report writes its columns and its total lines.
    reports.answer(u"reports/sales-by-item"_qs,
                   Json::parse(R"({"rows": [{"name": "Tea", "qty": 3, "net": 30}], "total": 30})"));
    auto *items = new TableReportScreen(*reports.session.state, *tableReportNamed(u"salesByItem"_qs));
    Window other(items);
    waitLoaded(items->loader());
    const auto [itemsCsv, itemsName] = exported(items, reports.session.folder.path());
    // No branch was chosen here, so the name ends with the period.
    QCOMPARE(itemsName, u"sales-by-item_"_qs + yearStart + u'_' + today() + u".csv");
    // The total line is padded with an empty Qty cell, which puts 30.00 under Amount.
    QCOMPARE(csvLines(itemsCsv), (QStringList{"Item,Qty,Amount", "Tea,3.00,30.00", "Total,,30.00"}));
}

void TestReportScreens::screenshots()
{
    // Pictures are taken only on request; a normal run skips this test.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        ReportSession reports(lang);
        reports.answer(u"reports/trial-balance"_qs, Json::parse(R"({
            "rows": [{"code": "1", "name": "Assets", "is_group": true, "debit": 5200, "credit": 1450.75, "closing_debit": 3749.25, "closing_credit": 0},
                     {"code": "1101", "name": "Cash", "debit": 5200, "credit": 1450.75, "closing_debit": 3749.25, "closing_credit": 0},
                     {"code": "2102", "name": "VAT payable", "debit": 0, "credit": 519.25, "closing_debit": 0, "closing_credit": 519.25},
                     {"code": "4101", "name": "Sales", "debit": 0, "credit": 3230, "closing_debit": 0, "closing_credit": 3230}],
            "totals": {"debit": 5200, "credit": 5200, "closing_debit": 3749.25, "closing_credit": 3749.25}})"));
        reports.answer(u"reports/balance-sheet"_qs, Json::parse(R"({
            "assets": [{"name": "Current assets", "balance": 3749.25, "is_group": true, "depth": 0},
                       {"name": "Cash", "balance": 3749.25, "depth": 1}],
            "liabilities": [{"name": "VAT payable", "balance": 519.25, "depth": 1}],
            "equity": [{"name": "Result of the period", "balance": 3230, "depth": 1}],
            "total_assets": 3749.25, "total_liabilities": 519.25, "total_equity": 3230, "balanced": true})"));
        reports.answer(u"reports/aging"_qs, Json::parse(R"({
            "rows": [{"name": "Nour Trading", "current": 1200, "1_30": 0, "31_60": 350.5, "61_90": 0, "over_90": 80, "total": 1630.5},
                     {"name": "Karim Stores", "current": 0, "1_30": 420, "31_60": 0, "61_90": 0, "over_90": 0, "total": 420}],
            "totals": {"current": 1200, "1_30": 420, "31_60": 350.5, "61_90": 0, "over_90": 80, "total": 2050.5}})"));
        reports.answer(u"reports/sales-by-customer"_qs, Json::parse(R"({
            "rows": [{"name": "Nour Trading", "count": 12, "returns": 1, "net": 10450, "tax": 1567.5, "total": 12017.5},
                     {"name": "Karim Stores", "count": 4, "returns": 0, "net": -250, "tax": -37.5, "total": -287.5}],
            "totals": {"net": 10200, "total": 11730}})"));
        reports.answer(u"reports/comparative-income"_qs, Json::parse(R"({
            "net_profit": {"current": 1779.25, "previous": 1200, "change": 48.3},
            "previous_period": {"from": "2025-01-01", "to": "2025-12-18"},
            "income": [{"name": "Revenue", "depth": 0, "is_group": true, "current": 3230, "previous": 2500, "change": 29.2},
                       {"name": "Sales", "depth": 1, "current": 3230, "previous": 2500, "change": 29.2}],
            "expense": [{"name": "Rent", "depth": 1, "current": 1450.75, "previous": 1300, "change": 11.6},
                        {"name": "Training", "depth": 1, "current": 0, "previous": 0}],
            "total_income": {"current": 3230, "previous": 2500, "change": 29.2},
            "total_expense": {"current": 1450.75, "previous": 1300, "change": 11.6}})"));
        reports.answer(u"reports/general-journal"_qs, Json::parse(R"({"entries": [
            {"id": 4, "number": "INV-00041", "date": "2026-12-17", "memo": "Nile Traders", "lines": [
                {"code": "1103", "account": "Receivables", "debit": 1150, "credit": 0},
                {"code": "4101", "account": "Sales", "debit": 0, "credit": 1000},
                {"code": "2102", "account": "VAT payable", "debit": 0, "credit": 150}]},
            {"id": 9, "date": "2026-12-18", "reference": "RC-7", "lines": [
                {"code": "1101", "account": "Cash", "debit": 500, "credit": 0},
                {"code": "1103", "account": "Receivables", "debit": 0, "credit": 500}]}],
            "truncated": false, "total_debit": 1650, "total_credit": 1650})"));
        // The window lives only for one call, so each screen is gone before the next is built. The
        // macro inside returns from this lambda alone: a screen that does not load is recorded as
        // a failure and gets no picture, but the others still follow.
        const auto shoot = [&](QWidget *screen, const QString &name, int width) {
            Window window(screen, width, 720);
            // Waits for Loaded itself, so a failed report is not photographed. A screen without a
            // loader is taken as it is.
            if (auto *loader = screen->findChild<Loader *>())
                QTRY_VERIFY(loader->state() == Loader::State::Loaded);
            QTest::qWait(50);
            saveScreenshot(window.frame, name + u'_' + lang + u'_' + theme);
        };
        shoot(new ReportScreen(*reports.session.state, ReportKind::trialBalance), u"report_trial_balance"_qs, 1200);
        // The same report again at 700 wide, to show its layout when space is short.
        shoot(new ReportScreen(*reports.session.state, ReportKind::trialBalance), u"report_trial_balance_narrow"_qs, 700);
        shoot(new ReportScreen(*reports.session.state, ReportKind::balanceSheet), u"report_balance_sheet"_qs, 1100);
        shoot(new ReportScreen(*reports.session.state, ReportKind::aging), u"report_aging"_qs, 1200);
        shoot(new ReportScreen(*reports.session.state, ReportKind::comparativeIncome), u"report_comparative"_qs, 1100);
        shoot(new ReportScreen(*reports.session.state, ReportKind::generalJournal), u"report_journal"_qs, 1100);
        shoot(new TableReportScreen(*reports.session.state, *tableReportNamed(u"salesByCustomer"_qs)),
              u"report_sales_by_customer"_qs, 1100);
    });
}

// The test class is defined in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestReportScreens)
#include "tst_report_screens.moc"
