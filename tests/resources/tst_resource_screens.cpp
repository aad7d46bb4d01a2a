/*
 * Drives the resource list and detail screens in real windows against a scripted service, and
 * checks both what is on screen and which requests reached the server. A screen test sets up a
 * Session with its replies, puts the screen on a page stack, waits for its loader to finish and
 * then presses buttons found by object name. Replies arrive through the event loop, so results of
 * a press are polled with the QTRY macros. Where nothing may be sent, the test waits a few
 * milliseconds and then looks at the recorded writes. Smaller data-driven tests call the paging,
 * unwrapping and formatting helpers without opening a screen.
 */
#include "components/bottom_sheet.h"
#include "components/data_card.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/pager.h"
#include "components/panel.h"
#include "components/status.h"
#include "components/ui.h"
#include "confirmations.h"
#include "look.h"
#include "records/sales_specs.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "session.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QToolButton>

namespace {

// Builds one quotation row whose fields follow from the id: 5 gives number "QT-005" and total 105.
// Ids divisible by 20 belong to Salma and the rest to Omar, so ids 1 to 60 hold exactly three
// Salma rows, 20, 40 and 60, which the search test relies on.
Json quote(int id, const QString &status = QStringLiteral("draft"))
{
    return {{"id", id},
            {"number", QStringLiteral("QT-%1").arg(id, 3, 10, QLatin1Char('0'))},
            {"contact", {{"name", id % 20 == 0 ? "Salma" : "Omar"}}},
            {"date", "2026-03-01"},
            {"total", 100 + id},
            {"currency", "USD"},
            {"status", status}};
}

// A screen on a page stack in a window, as the menu opens it.
struct Screen {
    // Must stay declared before the stack, whose initialiser takes the window's address. The
    // window is also the stack's Qt parent and deletes it.
    QWidget window;
    PageStack *stack = new PageStack(&window);

    // No layout ties the stack to the window, so the stack gets its size by hand here, and a test
    // that resizes the window later has to resize the stack as well.
    explicit Screen(QWidget *root, int width = 1200)
    {
        window.resize(width, 820);
        stack->resize(window.size());
        stack->setRoot(root);
        // The direction is read once, at this point, so a change of the application's direction
        // has to happen before the Screen is built.
        window.setLayoutDirection(QGuiApplication::layoutDirection());
        window.show();
    }
};

// Runs the event loop until the list leaves the Loading state, for at most five seconds. Failed
// also ends the wait, which lets the offline test use it. The result is null when the wait runs
// out or when the current page is not a list screen.
ResourceListScreen *loadedList(Screen &screen)
{
    auto *list = qobject_cast<ResourceListScreen *>(screen.stack->currentPage());
    if (list && !QTest::qWaitFor([list] { return list->loader()->state() != Loader::State::Loading; }, 5000))
        return nullptr;
    return list;
}

// Reads the rows the card holds, in the card's order, rather than text painted on screen.
QStringList shownNumbers(ResourceListScreen *list)
{
    QStringList numbers;
    for (const Json &row : list->card()->rows())
        numbers << json::text(row["number"]);
    return numbers;
}

// Searches the whole widget tree below `in` and gives null when no push button has that object
// name. Tests use the null as proof that a button is not offered.
QPushButton *button(QWidget *in, const QString &name)
{
    return in->findChild<QPushButton *>(name);
}

// Opens `page` on the stack as a screen does; the outcome fills in when it
// closes. Shared with the waiter, which may outlive the test when the page
// stays open.
std::shared_ptr<std::optional<QVariant>> opened(PageStack *stack, QWidget *page)
{
    // Two levels: the optional stays empty while the page is open, and the QVariant inside it is
    // the result the page closed with.
    const auto outcome = std::make_shared<std::optional<QVariant>>();
    // The coroutine takes its values as parameters because those are copied into its frame.
    // Captures would live in the temporary lambda, which is gone at the end of this statement
    // while the coroutine is still suspended in push().
    [](PageStack *stack, QWidget *page, std::shared_ptr<std::optional<QVariant>> outcome) -> QCoro::Task<> {
        *outcome = co_await stack->push(page);
    }(stack, page, outcome);
    return outcome;
}

// The service answers writes slowly, as on a poor link.
ScriptedReply slowly(ScriptedReply reply)
{
    // 300 ms leaves room to check the disabled buttons and press again before the reply lands.
    reply.delay = std::chrono::milliseconds(300);
    return reply;
}

// A kind with one collection action, as the catalogues write them.
const ResourceSpec &recountSpec()
{
    // Static, so the returned reference stays valid for as long as a screen may use it. canCreate
    // adds a create button, which lets the test see that a running list action blocks that button
    // too.
    static const ResourceSpec spec{
        .path = QStringLiteral("memos"),
        .label = "Memos",
        .icon = QStringLiteral("note"),
        .title = [](const AppState &, const Json &row) { return json::text(row["title"]); },
        .canCreate = true,
        .listActions = {{.path = QStringLiteral("memos/recount"), .label = "Recount", .icon = QStringLiteral("refresh")}},
    };
    return spec;
}

} // namespace

// Qt Test runs the private slots in order, calls init() before each test and each data row, and
// takes the rows of a test from the slot with the same name plus "_data".
class TestResourceScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Puts process-wide state back to a known start: references cached by an earlier test are
    // dropped, sheets open and close without sliding, and messages go away quickly. Tests that
    // need another message time set it themselves, and the next init() undoes that.
    void init()
    {
        clearRefCache();
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }

    // The service pages and searches: the list asks for one page of 25 at a
    // time, sends what is typed as "q" once typing rests, starts again from
    // the first page on a new search, and keeps search and page on reload.
    void pagingAndSearchAskTheService()
    {
        // Declared before the Screen, here and in the other tests, so that it is destroyed after
        // the screen that was given its state.
        Session session;
        Json all = Json::array();
        for (int id = 1; id <= 60; ++id)
            all.push_back(quote(id));
        session.script([all](const RecordedRequest &request) {
            const QUrlQuery query(request.url);
            const int page = query.queryItemValue(u"page"_qs).toInt();
            const int perPage = query.queryItemValue(u"per_page"_qs).toInt();
            const QString q = query.queryItemValue(u"q"_qs);
            Json matching = Json::array();
            // The name is lowercased but "q" is compared as it arrives, so typed text matches only
            // if the screen has already trimmed and lowercased it.
            for (const Json &row : all)
                if (q.isEmpty() || json::text(row["contact"]["name"]).toLower().contains(q))
                    matching.push_back(row);
            Json rows = Json::array();
            // Pages count from 1 here: page 3 at 25 a page starts at index 50 and stops at the
            // 60th row, giving 10 rows.
            for (int index = (page - 1) * perPage; index < int(matching.size()) && index < page * perPage; ++index)
                rows.push_back(matching[size_t(index)]);
            const int total = int(matching.size());
            // last_page rounds up: 60 rows give (60 + 24) / 25 = 3, and 3 rows give 1. With no
            // match it is still 1, never 0.
            return ScriptedReply::json(json::encode(Json{
                {"data", rows},
                {"meta", {{"current_page", page}, {"per_page", perPage}, {"total", total},
                          {"last_page", std::max(1, (total + perPage - 1) / perPage)}}}}));
        });
        // A static setting, so it holds for list screens built later in the run too. With no delay
        // the search goes out without a pause after typing.
        ResourceListScreen::searchDelay = std::chrono::milliseconds(0);
        Screen screen(new ResourceListScreen(*session.state, quotesSpec()));
        ResourceListScreen *list = loadedList(screen);
        QCOMPARE(list->card()->rows().size(), 25);
        auto *pager = list->findChild<Pager *>();
        QVERIFY(pager->findChild<ThemedLabel *>()->text().startsWith(u"60 "));
        // The pager's last tool button is the one that moves forward.
        auto *next = pager->findChildren<QToolButton *>().last();
        QTest::mouseClick(next, Qt::LeftButton);
        // The click returns before the reply is in, so the first row is polled until page 2
        // replaces page 1.
        QTRY_COMPARE(shownNumbers(list).first(), u"QT-026"_qs);
        QTest::mouseClick(next, Qt::LeftButton);
        // Going from 25 rows to 10 shows that page 3 has arrived, so the row number after it can
        // be compared without polling.
        QTRY_COMPARE(list->card()->rows().size(), 10);
        QCOMPARE(shownNumbers(list).first(), u"QT-051"_qs);

        // Typed while page 3 is showing, with spaces and capitals, so the request checked below
        // proves both the return to page 1 and the clean-up of the text.
        list->findChild<QLineEdit *>(QStringLiteral("search"))->setText(QStringLiteral("  SALMA "));
        QTRY_COMPARE(shownNumbers(list), QStringList({"QT-020", "QT-040", "QT-060"}));
        QVERIFY(pager->findChild<ThemedLabel *>()->text().startsWith(u"3 "));
        const QUrlQuery searched(session.server.requests.last().url);
        QCOMPARE(searched.queryItemValue(u"q"_qs), u"salma"_qs);
        QCOMPARE(searched.queryItemValue(u"page"_qs), u"1"_qs);

        // A reload keeps the search box, its text and the page.
        QLineEdit *box = list->findChild<QLineEdit *>(QStringLiteral("search"));
        // Counted before the reload, so the wait below is for exactly one more request.
        const qsizetype before = session.server.requests.size();
        list->reload();
        QTRY_COMPARE(session.server.requests.size(), before + 1);
        QCOMPARE(QUrlQuery(session.server.requests.last().url).queryItemValue(u"q"_qs), u"salma"_qs);
        // Compares pointers: a new box with the same text would fail here, since rebuilding it
        // would lose the cursor and focus of someone typing.
        QCOMPARE(list->findChild<QLineEdit *>(QStringLiteral("search")), box);
        QTRY_COMPARE(shownNumbers(list).size(), 3);
    }

    // A failed page keeps the rows on screen and says why.
    void failedPageKeepsTheRows()
    {
        // The first page claims 30 rows on two pages, so the pager has a page 2 to ask for, and
        // that request is the one that fails.
        Session session;
        session.script([](const RecordedRequest &request) {
            // Page 2 gets a 503 whose message has to reach the message bar. Other requests get
            // rows 1 to 25.
            if (QUrlQuery(request.url).queryItemValue(u"page"_qs) == u"2")
                return ScriptedReply::json(R"({"message":"Service busy"})", 503);
            Json rows = Json::array();
            for (int id = 1; id <= 25; ++id)
                rows.push_back(quote(id));
            return ScriptedReply::json(json::encode(Json{
                {"data", rows}, {"meta", {{"current_page", 1}, {"per_page", 25}, {"total", 30}, {"last_page", 2}}}}));
        });
        // The 50 ms from init() could run out between two polls, and the message would be missed.
        MessageBar::setDisplayTime(std::chrono::seconds(5));
        Screen screen(new ResourceListScreen(*session.state, quotesSpec()));
        ResourceListScreen *list = loadedList(screen);
        QTest::mouseClick(list->findChild<Pager *>()->findChildren<QToolButton *>().last(), Qt::LeftButton);
        QTRY_VERIFY(MessageBar::current(list) && MessageBar::current(list)->text().contains(u"Service busy"));
        QCOMPARE(shownNumbers(list).first(), u"QT-001"_qs);
    }

    // Pages count from 0 here. 60 rows make three pages and page 2 holds the last 10. With 30 rows
    // there are two pages, so page 4 is pulled back to page 1, which shows rows 26 to 30. No rows
    // means page 0 of 0.
    void pageOf_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("clamped");
        QTest::addColumn<int>("pages");
        QTest::newRow("first of three") << 60 << 0 << 25 << 0 << 3;
        QTest::newRow("last of three") << 60 << 2 << 10 << 2 << 3;
        QTest::newRow("beyond the end") << 30 << 4 << 5 << 1 << 2;
        QTest::newRow("no rows") << 0 << 3 << 0 << 0 << 0;
    }
    void pageOf()
    {
        QFETCH(int, rows);
        QFETCH(int, page);
        QFETCH(int, shown);
        QFETCH(int, clamped);
        QFETCH(int, pages);
        Session session;
        QList<Json> all;
        for (int id = 1; id <= rows; ++id)
            all << quote(id);
        // Pages rows already held in memory, with no request, unlike the list above where the
        // service does the cutting.
        const ListPage result = listPage(*session.state, quotesSpec(), all, {}, page);
        QCOMPARE(result.rows.size(), shown);
        QCOMPARE(result.page, clamped);
        QCOMPARE(result.pages, pages);
    }

    // Rows are taken from a "data" array or from a bare array, and entries that are not objects,
    // such as 7 and "x", are dropped. An object without "data" gives no rows rather than an error.
    void replyShapes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows");
        QTest::newRow("object with data") << QByteArray(R"({"data":[{"id":1},{"id":2},7],"meta":{"page":1}})") << 2;
        QTest::newRow("bare list") << QByteArray(R"([{"id":1},{"id":2},"x"])") << 2;
        QTest::newRow("anything else") << QByteArray(R"({"items":[{"id":1}]})") << 0;
    }
    void replyShapes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, rows);
        QCOMPARE(unwrap(Json::parse(reply.toStdString())).size(), rows);
    }

    // The role decides whether the create button exists at all; it is not merely disabled for a
    // viewer.
    void createOnlyForWriters_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<bool>("create");
        QTest::newRow("owner") << QByteArray("owner") << true;
        QTest::newRow("viewer") << QByteArray("viewer") << false;
    }
    void createOnlyForWriters()
    {
        QFETCH(QByteArray, role);
        QFETCH(bool, create);
        Session session(role);
        // An empty list, so both roles must also see the empty state in place of rows.
        session.reply(ScriptedReply::json("[]"));
        Screen screen(new ResourceListScreen(*session.state, quotesSpec()));
        ResourceListScreen *list = loadedList(screen);
        QCOMPARE(button(list, QStringLiteral("create")) != nullptr, create);
        QVERIFY(list->findChild<EmptyState *>());
    }

    // The first load goes to an address where nothing listens, so it fails. The same screen must
    // then recover through its retry button, without being reopened.
    void offlineListRetries()
    {
        Session session;
        session.state->api().setBaseUrl(closedAddress());
        Screen screen(new ResourceListScreen(*session.state, salespeopleSpec()));
        ResourceListScreen *list = loadedList(screen);
        QCOMPARE(list->loader()->state(), Loader::State::Failed);
        QCOMPARE(list->findChild<EmptyState *>(QStringLiteral("loadFailure"))->text(),
                 u"This report needs an internet connection."_qs);
        // The working address and the reply have to be in place before retry is pressed, or the
        // second load would fail as well.
        session.state->api().setBaseUrl(session.server.baseUrl());
        session.reply(ScriptedReply::json(R"([{"id":1,"name":{"en":"Omar"},"is_active":false}])"));
        button(list, QStringLiteral("retry"))->click();
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        QCOMPARE(list->card()->rows().size(), 1);
    }

    // The detail view's buttons follow the description, the row and the role.
    void detailButtons_data()
    {
        // "actions" counts the buttons whose names start with "action."; edit and delete are
        // checked apart. The quotation rows show both influences: a sent one offers three actions
        // to the owner, a converted one none, and a draft none to a viewer.
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("actions");
        QTest::newRow("income: no edit even for the owner") << QByteArray("owner") << "incomes" << "posted" << false << false << 1;
        QTest::newRow("sent quotation") << QByteArray("owner") << "quotes" << "sent" << true << true << 3;
        QTest::newRow("converted quotation") << QByteArray("owner") << "quotes" << "converted" << false << false << 0;
        QTest::newRow("viewer sees no buttons") << QByteArray("viewer") << "quotes" << "draft" << false << false << 0;
    }
    void detailButtons()
    {
        QFETCH(QByteArray, role);
        QFETCH(QString, spec);
        QFETCH(QString, status);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(int, actions);
        Session session(role);
        const Json row = quote(5, status);
        // Attachments are requested from a path of their own and get an empty list; other requests
        // get the record.
        session.script([row](const RecordedRequest &request) {
            if (request.url.path().contains(u"attachments"))
                return ScriptedReply::json("[]");
            return ScriptedReply::json(json::encode(row));
        });
        // A name other than "quotes" selects the incomes description, so a new kind in the data
        // rows needs its own case here.
        const ResourceSpec &description = spec == u"quotes" ? quotesSpec() : incomesSpec();
        auto *detail = new ResourceDetailScreen(*session.state, description, row);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        QCOMPARE(button(detail, QStringLiteral("edit")) != nullptr, edit);
        QCOMPARE(button(detail, QStringLiteral("delete")) != nullptr, remove);
        int offered = 0;
        // Adding the bool counts 1 for each matching name.
        for (QPushButton *candidate : detail->findChildren<QPushButton *>())
            offered += candidate->objectName().startsWith(u"action.");
        QCOMPARE(offered, actions);
        QVERIFY(detail->findChild<Pill *>());
    }

    // A record handed over without a fetch is laid out before the screen has
    // a window; the summary still follows the window's width.
    void summaryFollowsTheWindowWidth()
    {
        Session session;
        session.script([](const RecordedRequest &) { return ScriptedReply::json("[]"); });
        Json row = quote(5, QStringLiteral("draft"));
        auto *detail = new ResourceDetailScreen(*session.state, incomesSpec(), row);
        Screen screen(detail, 1200);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        // Looks the panels up afresh on each call and skips hidden ones, so the positions compared
        // are those of the current layout.
        const auto panels = [detail] {
            QList<Panel *> shownPanels;
            for (Panel *panel : detail->findChildren<Panel *>())
                if (panel->isVisible())
                    shownPanels << panel;
            return shownPanels;
        };
        // Guards the indexing below, which needs two visible panels.
        QVERIFY(panels().size() >= 2);
        QTRY_COMPARE(panels()[1]->y(), panels()[0]->y());  // side by side

        screen.window.resize(700, 820);
        // The window does not pass its size on to the stack; without this line the detail screen
        // would keep its 1200 pixels and never stack the panels.
        screen.stack->resize(screen.window.size());
        QTRY_VERIFY(panels()[1]->y() > panels()[0]->y());  // stacked
    }

    // "Mark sent" needs no confirmation: one press, one request.
    void actionWithoutConfirmationIsSentAtOnce()
    {
        Session session;
        Json row = quote(5);
        // `row` is captured by reference, so the PATCH changes the record itself: its own reply
        // and later ones carry "sent".
        session.script([&row](const RecordedRequest &request) {
            if (request.method == "PATCH")
                row["status"] = "sent";
            return ScriptedReply::json(json::encode(row));
        });
        auto *detail = new ResourceDetailScreen(*session.state, quotesSpec(), row);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        button(detail, QStringLiteral("action.Mark sent"))->click();
        QTRY_COMPARE(writes(session.server).size(), 1);
        QCOMPARE(writes(session.server).first().method, QByteArray("PATCH"));
        QCOMPARE(writes(session.server).first().url.path(), u"/api/v1/quotes/5"_qs);
        // The body holds the changed field alone, not the whole record.
        QCOMPARE_JSON(Json::parse(writes(session.server).first().body.toStdString()), Json({{"status", "sent"}}));
        // A sent quotation no longer offers this action, so the vanished button shows that the
        // screen took over the new status.
        QTRY_VERIFY(!button(detail, QStringLiteral("action.Mark sent")));
        // Tells whoever opened the screen that the record was written to. The dismissed renewal
        // below leaves it false.
        QVERIFY(detail->changed());
    }

    // Renewing asks for an end date first; dismissing the sheet sends nothing.
    void renewAsksFirst()
    {
        Session session;
        const Json row{{"id", 9}, {"title", "Care"}, {"status", "active"}, {"signed_at", "2026-01-01"}};
        session.reply(ScriptedReply::json(json::encode(row)));
        auto *detail = new ResourceDetailScreen(*session.state, contractsSpec(), row);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        button(detail, QStringLiteral("action.Renew"))->click();
        QWidget *sheet = nullptr;
        // The assignment is repeated on each poll until the sheet exists, and leaves the pointer
        // set for the lines below.
        QTRY_VERIFY((sheet = screen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
        // Submitted with the date left empty: the sheet stays open and the missing field is named.
        // The message is compared without polling, so it has to appear during the click.
        button(sheet, QStringLiteral("submit"))->click();
        QCOMPARE(MessageBar::current(detail)->text(), u"End date: Required"_qs);
        BottomSheet::of(sheet)->dismiss();
        QTRY_VERIFY(!screen.window.findChild<QWidget *>(QStringLiteral("promptSheet")));
        // Gives a request sent by mistake time to reach the server before the check that there is
        // none.
        QTest::qWait(20);
        QVERIFY(writes(session.server).isEmpty());
        QVERIFY(!detail->changed());
    }

    // The status code alone separates the two cases, since the reply body is the same. 200 closes
    // the screen; 409 keeps it open and shows the service's message.
    void deleteSucceedsOrStays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closed");
        QTest::newRow("deleted") << 200 << true;
        QTest::newRow("refused") << 409 << false;
    }
    void deleteSucceedsOrStays()
    {
        QFETCH(int, status);
        QFETCH(bool, closed);
        Session session;
        const Json row = quote(5);
        session.script([row, status](const RecordedRequest &request) {
            if (request.method == "DELETE")
                return ScriptedReply::json(R"({"message":"The quotation is in use."})", status);
            return ScriptedReply::json(json::encode(row));
        });
        auto *detail = new ResourceDetailScreen(*session.state, quotesSpec(), row);
        // A plain widget is the root and the detail screen is pushed on top, so that it can close
        // and hand back a result.
        Screen screen(new QWidget);
        const auto outcome = opened(screen.stack, detail);
        // Turns null if the screen is deleted, so the refused case can check that it is still
        // alive.
        QPointer<ResourceDetailScreen> guard(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        button(detail, QStringLiteral("delete"))->click();
        QTRY_VERIFY(openConfirmation());
        // It names what goes, and Enter keeps it.
        QCOMPARE(openConfirmation()->text().remove(QChar(0x2066)).remove(QChar(0x2069)), u"Delete quotation QT-005?"_qs);
        // Cancel is the default button, so a stray Enter cannot delete.
        QCOMPARE(openConfirmation()->defaultButton()->objectName(), u"cancel"_qs);
        answer(openConfirmation(), true);
        QTRY_COMPARE(writes(session.server).size(), 1);
        QCOMPARE(writes(session.server).first().method, QByteArray("DELETE"));
        if (closed) {
            QTRY_VERIFY(outcome->has_value());
            // The first star follows the shared pointer, the second opens the optional. The screen
            // closes with true after a successful delete.
            QCOMPARE(**outcome, QVariant(true));
        } else {
            QTRY_VERIFY(MessageBar::current(detail));
            QCOMPARE(MessageBar::current(detail)->text(), u"The quotation is in use."_qs);
            QVERIFY(!outcome->has_value());
            QVERIFY(guard);
        }
    }

    // On a slow link a second press while a record's request runs sends
    // nothing: every button that sends a request waits for it.
    void secondPressWhileBusySendsNothing_data()
    {
        // "asks" marks the buttons that open a confirmation, which has to be answered before the
        // request goes out.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("asks");
        QTest::newRow("action sent at once") << "action.Mark sent" << false;
        QTest::newRow("action asked first") << "action.Convert to invoice" << true;
        QTest::newRow("delete") << "delete" << true;
    }
    void secondPressWhileBusySendsNothing()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, asks);
        Session session;
        const Json row = quote(5);
        // Reads are answered at once and writes after 300 ms, so the write is what keeps the
        // screen busy during the checks.
        session.script([row](const RecordedRequest &request) {
            const ScriptedReply reply = ScriptedReply::json(json::encode(row));
            return request.method == "GET" ? reply : slowly(reply);
        });
        auto *detail = new ResourceDetailScreen(*session.state, quotesSpec(), row);
        Screen screen(new QWidget);
        const auto outcome = opened(screen.stack, detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        // A draft quotation offers all four. They are checked as enabled first, so that finding
        // them disabled later means something.
        const QStringList senders{"edit", "delete", "action.Mark sent", "action.Convert to invoice"};
        for (const QString &name : senders)
            QVERIFY2(button(detail, name) && button(detail, name)->isEnabled(), qPrintable(name));

        QPushButton *first = button(detail, pressed);
        first->click();
        if (asks) {
            QTRY_VERIFY(openConfirmation());
            answer(openConfirmation(), true);
        }
        // Once the server has recorded the write, its reply is still outstanding; this is the busy
        // period the next checks need.
        QTRY_COMPARE(writes(session.server).size(), 1);
        for (const QString &name : senders)
            QVERIFY2(!button(detail, name)->isEnabled(), qPrintable(name));
        // Presses the same button twice more, once through mouse events and once through click().
        // A disabled button must ignore both.
        QTest::mouseClick(first, Qt::LeftButton);
        first->click();
        // Nor does anything that reaches the actions without their buttons.
        QVERIFY(!await(detail->runRowAction(quotesSpec().actions[1])));
        // The refused call must not even open the question.
        QVERIFY(!openConfirmation());

        // Deleting closes the page, so the outcome is awaited and the detail screen is left alone.
        // The other buttons keep it open, and it must finish loading and become usable again.
        if (pressed == u"delete") {
            QTRY_VERIFY(outcome->has_value());
        } else {
            QTRY_VERIFY(!detail->busy());
            QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
            QVERIFY(button(detail, QStringLiteral("edit"))->isEnabled());
        }
        // Waits for a request that might have been queued behind the first, then counts again.
        QTest::qWait(50);
        QCOMPARE(writes(session.server).size(), 1);
    }

    // The same rule on the list screen: while its action runs, both the action and the create
    // button are disabled, and the reply enables them again.
    void secondListActionPressSendsNothing()
    {
        Session session;
        session.script([](const RecordedRequest &request) {
            const ScriptedReply reply = ScriptedReply::json("[]");
            return request.method == "GET" ? reply : slowly(reply);
        });
        Screen screen(new ResourceListScreen(*session.state, recountSpec()));
        ResourceListScreen *list = loadedList(screen);
        // List action buttons are named "listAction." followed by the action's path.
        QPushButton *recount = button(list, QStringLiteral("listAction.memos/recount"));
        recount->click();
        QTRY_COMPARE(writes(session.server).size(), 1);
        QVERIFY(!recount->isEnabled());
        QVERIFY(!button(list, QStringLiteral("create"))->isEnabled());
        recount->click();
        // The button is enabled again when the delayed reply arrives, so this wait also covers the
        // 300 ms.
        QTRY_VERIFY(recount->isEnabled());
        QVERIFY(button(list, QStringLiteral("create"))->isEnabled());
        QTest::qWait(50);
        QCOMPARE(writes(session.server).size(), 1);
        QCOMPARE(writes(session.server).first().url.path(), u"/api/v1/memos/recount"_qs);
    }

    // Answering no must leave the server without a write; the short wait lets a wrong one arrive
    // first.
    void cancellingAConfirmationSendsNothing()
    {
        Session session;
        const Json row = quote(5);
        session.reply(ScriptedReply::json(json::encode(row)));
        auto *detail = new ResourceDetailScreen(*session.state, quotesSpec(), row);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        button(detail, QStringLiteral("action.Convert to invoice"))->click();
        QTRY_VERIFY(openConfirmation());
        answer(openConfirmation(), false);
        QTest::qWait(20);
        QVERIFY(writes(session.server).isEmpty());
    }

    // "value" is JSON text, so 1250 is a number and "2.5" in quotes is a string, and both must
    // format as numbers. Whole numbers get no decimals, fractions get four. A full date-time is
    // cut to its date, but text that only starts with a date stays whole.
    void displayValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << int(F::number) << "1250" << "1,250";
        QTest::newRow("fraction") << int(F::number) << "\"2.5\"" << "2.5000";
        QTest::newRow("flag stored as 1") << int(F::toggle) << "1" << "✓";
        QTest::newRow("flag off") << int(F::toggle) << "false" << "—";
        QTest::newRow("date-time") << int(F::text) << "\"2026-03-01T10:20:30.000Z\"" << "2026-03-01";
        QTest::newRow("short text") << int(F::text) << "\"2026-03-01 note\"" << "2026-03-01 note";
        QTest::newRow("translated") << int(F::translated) << R"({"ar":"عمر","en":"Omar"})" << "Omar";
        QTest::newRow("list of texts") << int(F::multiline) << R"(["invoice.posted","payment.created"])"
                                       << "invoice.posted, payment.created";
    }
    void displayValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, text);
        Session session;
        const FieldSpec field{.key = QStringLiteral("x"), .label = "X", .kind = F(kind)};
        QString shownText = displayText(*session.state, field, Json::parse(value.toStdString()));
        // U+2066 and U+2069 are invisible marks that isolate left-to-right text. They are stripped
        // so the expected values can be written plainly.
        shownText.remove(QChar(0x2066)).remove(QChar(0x2069));
        QCOMPARE(shownText, text);
    }

    // A line's description may be an item's name in every language: it shows
    // in the interface language, and its figures keep their order in Arabic.
    void linesTableShowsTranslatedNames_data()
    {
        // The same line is shown in two interface languages; the title changes while the figures
        // must come out identical.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << u"en"_qs << u"Basmati rice 5 kg"_qs;
        QTest::newRow("ar") << u"ar"_qs << u"أرز بسمتي 5 كغ"_qs;
    }
    void linesTableShowsTranslatedNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        Session session("owner", language);
        // The line carries no total, so the table has to work it out: 2 × 150 = 300.00.
        const Json lines = Json::parse(R"([{"item_id":5,"qty":2,"price":150,
            "description":{"ar":"أرز بسمتي 5 كغ","en":"Basmati rice 5 kg","tr":"Basmati pirinç 5 kg"}}])");
        LinesTable table(*session.state, F::saleLines, lines);
        QStringList texts;
        for (ThemedLabel *label : table.findChildren<ThemedLabel *>())
            texts << label->text();
        // Wraps text in the left-to-right isolate marks. Without them, right-to-left text could
        // reorder "2 × 150.00".
        const auto isolated = [](const QString &text) -> QString { return QChar(0x2066) + text + QChar(0x2069); };
        QCOMPARE(texts, QStringList({title, isolated(u"2 × 150.00"_qs), isolated(u"300.00"_qs)}));
    }

    // Covers both sources of a reference's name. With the contact embedded in the record the name
    // is there at once; without it the name is loaded from the contacts, so the second check
    // polls.
    void referenceValueFromTheEmbeddedRecord()
    {
        Session session;
        const FieldSpec &contact = quotesSpec().fields.first();
        DisplayValue value(*session.state, contact, Json(3), Json{{"contact", {{"id", 3}, {"name", "Salma"}}}});
        QCOMPARE(value.text(), u"Salma"_qs);
        session.putRows(QStringLiteral("contacts"), {Json{{"id", 4}, {"name", "Omar"}, {"is_customer", true}}});
        // The id is the string "4" while the stored row has the number 4, and the two must still
        // match.
        DisplayValue loaded(*session.state, contact, Json("4"), Json::object());
        QTRY_COMPARE(loaded.text(), u"Omar"_qs);
    }

    // Labels are more than the capitalised status: "waiting" reads "Waiting for you". Colours are
    // compared as the lowercase hex text that QColor::name() gives.
    void statusVocabulary_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        QTest::newRow("waiting") << "waiting" << "Waiting for you" << "#ef6c00";
        QTest::newRow("converted") << "converted" << "Converted" << "#388e3c";
        QTest::newRow("inactive") << "inactive" << "Inactive" << "#757575";
        QTest::newRow("bounced") << "bounced" << "Bounced" << "#d32f2f";
    }
    void statusVocabulary()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, color);
        Session session;
        QCOMPARE(statusLabel(status), label);
        QCOMPARE(statusColor(status).name(), color);
        // The pill must take the same colour as statusColor(), so the two cannot drift apart.
        QCOMPARE(Pill(status).color().name(), color);
    }

    // A status outside the vocabulary falls back to the Draft label. Its colour comes from the
    // current theme, so a look is chosen first and the colour is compared through the theme
    // instead of a fixed hex value.
    void unknownStatusIsADraftInThePrimaryColour()
    {
        Session session;
        useLook(QStringLiteral("light"));
        const Pill pill(QStringLiteral("archived"));
        QCOMPARE(pill.text(), u"Draft"_qs);
        QCOMPARE(pill.color(), ColorRef(&ThemeColors::primary).resolve());
    }

    void screenshots_data() { addLookRows(); }
    // Saves pictures of the list, the detail screen and the delete question for each language and
    // theme. It compares no pixels and fails only when a screen or the question does not appear.
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        Session session("owner", language);
        useLook(theme);
        Json rows = Json::array();
        const char *statuses[] = {"draft", "sent", "accepted", "converted", "rejected"};
        // id % 5 picks the status: 1 gives "sent", 4 "rejected" and 5 "draft", so eight rows show
        // all five.
        for (int id = 1; id <= 8; ++id)
            rows.push_back(quote(id, QString::fromLatin1(statuses[id % 5])));
        Json record = quote(3, QStringLiteral("sent"));
        record["valid_until"] = "2026-03-31";
        record["notes"] = "Net 30";
        // The first line has a discount and a given total, 2 × 150 less 10% = 270. The second has
        // a plain text description and no total, so both forms are pictured.
        record["lines"] = Json::parse(R"([{"item_id":5,"qty":2,"price":150,"total":270,"discount_percent":10,
            "description":{"ar":"أرز بسمتي 5 كغ","en":"Basmati rice 5 kg","tr":"Basmati pirinç 5 kg"}},
            {"description":"Support","qty":1,"price":99.5}])");
        session.script([rows, record](const RecordedRequest &request) {
            // A path ending in "/quotes" is the list; other paths get the single record.
            return ScriptedReply::json(json::encode(request.url.path().endsWith(u"/quotes") ? rows : record));
        });
        Screen list(new ResourceListScreen(*session.state, quotesSpec()));
        QTRY_VERIFY(loadedList(list));
        saveScreenshot(list.window, QStringLiteral("resource-list-%1-%2").arg(language, theme));
        auto *detail = new ResourceDetailScreen(*session.state, quotesSpec(), record);
        Screen detailScreen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        // Lets late layout and painting settle before the picture is taken.
        QTest::qWait(30);
        saveScreenshot(detailScreen.window, QStringLiteral("resource-detail-%1-%2").arg(language, theme));
        button(detail, QStringLiteral("delete"))->click();
        QTRY_VERIFY(openConfirmation());
        QTest::qWait(30);
        saveScreenshot(*openConfirmation(), QStringLiteral("resource-delete-%1-%2").arg(language, theme));
        // Closes the question without deleting before the windows go away.
        answer(openConfirmation(), false);
    }
};

// Provides main() with an application object and runs the class. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file, so its generated code has to be compiled
// here.
QTEST_MAIN(TestResourceScreens)
#include "tst_resource_screens.moc"
