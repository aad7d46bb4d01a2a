/*
 * Runs the home shell in a real window against a scripted server and checks what appears on
 * screen: navigation, the switch between wide and compact layout, the sync banner, the sidebar and
 * announcements. A test first builds a Session, which applies the language and prepares
 * preferences, database, server and AppState, and then a Window, which takes its layout direction
 * from that language. In that order the window is also destroyed before the state it shows. Tests
 * that only need menu rows skip the window and call the sidebar functions directly. Network
 * replies arrive through the event loop, so checks that depend on them poll with QTRY macros,
 * while effects of a direct call are compared at once.
 */
#include "components/announcements_bar.h"
#include "components/notification_bell.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "screens/home_shell/home_shell.h"
#include "screens/home_shell/sidebar.h"
#include "screens/home_shell/screen_directory.h"
#include "support/screenshots.h"
#include "support/widget_lookup.h"
#include "support/scripted_server.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A signed-in installation with the company open, talking to a scripted
// service that answers every synchronisation request.
struct Session {
    // Declared first so that it is destroyed last: the preferences file and the database inside it
    // are closed before the folder is removed.
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens{QStringLiteral("t")};
    ScriptedServer server;
    // The server script reads this and `announcements` at each request, not when the session is
    // built, so a test can change the service's behaviour halfway through.
    bool acceptPushes = true;
    QByteArray announcements = "[]";
    // Last member, hence destroyed first, while the preferences, database and token store it was
    // constructed with still exist.
    std::unique_ptr<AppState> state;

    explicit Session(const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"))
    {
        // Built from bytes so the role can be spliced in. The same text serves the server's reply
        // and the stored preferences, which keeps the two from disagreeing about the role.
        const QByteArray company = R"({"id":1,"name":{"ar":"متجر الندى","en":"Nada Store"},"role":")" + role + R"("})";
        // `company` is a local of the constructor and must be captured by value, because the
        // script runs long after the constructor has returned.
        server.setScript([this, company](const RecordedRequest &request) {
            const QString path = request.url.path();
            if (path.endsWith(u"auth/me"))
                return ScriptedReply::json(R"({"user":{"id":1,"name":"Huda Salem","email":"huda@nada.test"},"companies":[)"
                                           + company + "]}");
            if (path.endsWith(u"sync/push")) {
                // With acceptPushes off the result list stays empty: the request succeeds, but no
                // operation is acknowledged, so all of them stay pending while the client still
                // counts as online.
                Json results = Json::array();
                const Json body = Json::parse(request.body.toStdString());
                if (acceptPushes)
                    for (const Json &operation : body["operations"])
                        results.push_back({{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", 1}});
                return ScriptedReply::json(json::encode(Json{{"results", results}}));
            }
            // An empty change set with has_more false leaves nothing further to fetch, so a
            // synchronisation run can come to an end and settle() can return.
            if (path.endsWith(u"sync/pull"))
                return ScriptedReply::json(R"({"changes":{},"has_more":false,"server_time":"2026-12-01T00:00:00.000Z"})");
            if (path.endsWith(u"/announcements"))
                return ScriptedReply::json(announcements);
            if (path.endsWith(u"/notifications"))
                return ScriptedReply::json(R"({"unread":2,"items":[]})");
            // Requests to other paths get an empty object instead of an error, so a screen that
            // loads something of its own does not disturb the test.
            return ScriptedReply::json("{}");
        });
        // The preferences and the language have to be in place before AppState is constructed
        // below, so that it starts out signed in with company 1 open.
        preferences.setValue(QStringLiteral("base_url"), server.baseUrl());
        preferences.setValue(QStringLiteral("locale"), lang);
        preferences.setValue(QStringLiteral("user"), R"({"id":1,"name":"Huda Salem","email":"huda@nada.test"})");
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8("[" + company + "]"));
        preferences.setValue(QStringLiteral("company"), 1);
        LanguageCatalog::apply(L::fromCode(lang));
        state = std::make_unique<AppState>(preferences, *db, tokens);
    }

    // Polls while the event loop runs until no synchronisation is in progress, and fails the test
    // when the time limit passes. Called at the end of a test, it keeps the session from being
    // torn down in the middle of a run.
    void settle() { QTRY_VERIFY(!state->sync().running()); }

    // How many GET requests went to a path ending in `path`.
    qsizetype asked(const QString &path) const
    {
        // Compares only the path of the address, so query parameters do not matter. Requests with
        // another method to the same path are left out of the count.
        return std::count_if(server.requests.begin(), server.requests.end(), [&path](const RecordedRequest &request) {
            return request.method == "GET" && request.url.path().endsWith(path);
        });
    }
};

// A page holding a list of `rows` lines, as a list screen's body does.
QWidget *listPage(int rows)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    for (int i = 0; i < rows; ++i)
        column->addWidget(new QLabel(QStringLiteral("Row %1").arg(i + 1), body));
    // The stretch takes up the spare height, so a short list keeps its rows at their natural
    // height at the top. With 0 rows it is the only item in the column.
    column->addStretch();
    return new AppPage({.title = QStringLiteral("Quotations"), .body = body});
}

// A page with unsaved work that answers the question it is asked.
class GuardedPage : public QWidget, public LeaveGuard {
public:
    // The answer given to the next question. It starts as a refusal, so a test has to set it to
    // true before the page may be left.
    bool agree = false;
    int asked = 0;

    QCoro::Task<bool> confirmLeave() override
    {
        ++asked;
        // The coroutine never suspends, so the answer is ready as soon as the call returns. That
        // lets a test check the outcome straight after select(), without waiting.
        co_return agree;
    }
};

// The sidebar has to be on screen when this is called, because the lookup result is dereferenced.
// The compact layout is therefore no place for it.
QScrollArea *sidebarScroll(const QWidget *shell)
{
    return shown<QWidget>(shell, QStringLiteral("sidebar"))->findChild<QScrollArea *>();
}

// The shell in a top-level window of a given width.
struct Window {
    // Parent of the shell, which is deleted together with it; `shell` is only a pointer for the
    // tests to use.
    QWidget window;
    HomeShell *shell;

    Window(AppState &state, int width)
    {
        window.resize(width, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new HomeShell(state, &window);
        layout->addWidget(shell);
        // Child widgets without a direction of their own inherit this one. It is read from the
        // current language, so the Session that applies that language has to exist already.
        window.setLayoutDirection(LanguageCatalog::current().direction());
        window.show();
        // Positions, visibility and focus are only meaningful once the window is on screen, so the
        // constructor waits for that before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Turns rows into text that can be compared as a list: a section becomes "# label", an entry its
// key, and a child is indented by two spaces. Groups also show their state, so a closed group
// reads "cash (closed)" and its child, once visible, "  cheques".
QStringList describe(const QList<SidebarRow> &rows)
{
    QStringList lines;
    for (const SidebarRow &row : rows) {
        if (row.type == SidebarRow::Type::Section)
            lines << u"# " + row.label;
        else
            lines << (row.child ? u"  "_qs : QString()) + row.key
                         + (row.group ? (row.open ? u" (open)"_qs : u" (closed)"_qs) : QString());
    }
    return lines;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which runs once per row and
// builds a fresh Session each time, so no state passes from one row to the next.
class TestHomeShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Fonts::load(); }
    void searchShowsMatchesInOpenGroups();
    void groupsHoldingTheCurrentEntryStartOpen();
    void layoutSwitchesAtAThousand_data();
    void layoutSwitchesAtAThousand();
    void startsWhereTheRoleWorks_data();
    void startsWhereTheRoleWorks();
    void selectReplacesTheStack();
    void selectIgnoresGroupsAndHiddenKeys();
    void openFromInsideAScreen();
    void moreIsHighlightedForOtherEntries();
    void bannerFollowsPendingChanges();
    void keyboardReachesTheMenu();
    void verificationReminderCoversTheWindow();
    void menuAsksPagesWithUnsavedWork();
    void bellAndAnnouncementsOutliveNavigation();
    void closedAnnouncementStaysClosed();
    void windowMinimumIgnoresTheRows_data();
    void windowMinimumIgnoresTheRows();
    void sidebarNeverScrollsSideways_data();
    void sidebarNeverScrollsSideways();
    void childRowsIndentAtTheStart_data();
    void childRowsIndentAtTheStart();
    void screenshots();
};

// Calls sidebarRows() without a window. The expanded set is empty in the first call, yet both
// groups come back open: a search opens the groups that hold matches by itself. Sections without a
// match are left out along with their titles.
void TestHomeShell::searchShowsMatchesInOpenGroups()
{
    Session session;
    const QList<NavSection> menu = buildMenu(*session.state, screenDirectory(*session.state));
    QCOMPARE(describe(sidebarRows(menu, QStringLiteral("Cash"), {}, QStringLiteral("dashboard"))),
             (QStringList{u"# Accounting & finance"_qs, u"cash (open)"_qs, u"  cashBoxes"_qs, u"  cashTransfers"_qs,
                          u"reports (open)"_qs, u"  cashFlow"_qs}));
    // The search is exact about case.
    QVERIFY(sidebarRows(menu, QStringLiteral("cash"), {}, QString()).isEmpty());
    // Without a search every section shows, groups closed unless expanded.
    const QStringList all = describe(sidebarRows(menu, QString(), {u"accounting"_qs}, QStringLiteral("journals")));
    // Only "accounting" is in the expanded set, so its children are listed while "cash" appears as
    // a closed group, and "cheques", which belongs to it, gets no row.
    QVERIFY(all.contains(u"accounting (open)"_qs));
    QVERIFY(all.contains(u"  journals"_qs));
    QVERIFY(all.contains(u"cash (closed)"_qs));
    QVERIFY(!all.contains(u"  cheques"_qs));
    const QList<SidebarRow> rows = sidebarRows(menu, QString(), {u"accounting"_qs}, QStringLiteral("journals"));
    // The search result is dereferenced directly, so this may only be asked for keys that have a
    // row. A child of a closed group has none.
    const auto row = [&rows](const QString &key) {
        return *std::find_if(rows.begin(), rows.end(), [&key](const SidebarRow &r) { return r.key == key; });
    };
    // The two flags divide the marking: the entry itself is `current`, while the group around it
    // is `holdsCurrent`.
    QVERIFY(row(u"journals"_qs).current);
    QVERIFY(row(u"accounting"_qs).holdsCurrent);
    QVERIFY(!row(u"cash"_qs).holdsCurrent);
}

// The parent group is returned for a child entry, and an empty set for an entry that stands
// directly in its section, as "sales" does.
void TestHomeShell::groupsHoldingTheCurrentEntryStartOpen()
{
    Session session;
    const QList<NavSection> menu = buildMenu(*session.state, screenDirectory(*session.state));
    QCOMPARE(groupsHolding(menu, QStringLiteral("cheques")), QSet<QString>{u"cash"_qs});
    QCOMPARE(groupsHolding(menu, QStringLiteral("sales")), QSet<QString>());
}

void TestHomeShell::layoutSwitchesAtAThousand_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("compact");
    // The two widths on either side of the limit: 999 is the last compact one and 1000 the first
    // wide one.
    QTest::newRow("999") << 999 << true;
    QTest::newRow("1000") << 1000 << false;
}

void TestHomeShell::layoutSwitchesAtAThousand()
{
    QFETCH(int, width);
    QFETCH(bool, compact);

    Session session;
    Window window(*session.state, width);
    QCOMPARE(window.shell->compact(), compact);
    // Exactly one of the two is on screen at a time: the bottom navigation belongs to the compact
    // layout and the breadcrumb to the wide one.
    QCOMPARE(shown(window.shell, QStringLiteral("bottomNavigation")) != nullptr, compact);
    QCOMPARE(shown(window.shell, QStringLiteral("breadcrumb")) != nullptr, !compact);

    // Resizing across the line switches the layout; the page stays.
    QWidget *page = window.shell->content()->currentPage();
    // Each row crosses the limit in the opposite direction: 999 grows to 1200 and 1000 shrinks to
    // 800, so both changes of layout are covered. The same page pointer afterwards shows that the
    // page was moved over and not built again.
    window.window.resize(compact ? 1200 : 800, 760);
    QTRY_COMPARE(window.shell->compact(), !compact);
    QCOMPARE(window.shell->content()->currentPage(), page);
    session.settle();
}

void TestHomeShell::startsWhereTheRoleWorks_data()
{
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<QString>("current");
    QTest::newRow("owner") << QByteArray("owner") << "dashboard";
    QTest::newRow("cashier") << QByteArray("cashier") << "pos";
}

// The role reaches the shell through the company stored in the session. Depth 1 means the start
// screen is the root of the stack, with nothing below it to go back to.
void TestHomeShell::startsWhereTheRoleWorks()
{
    QFETCH(QByteArray, role);
    QFETCH(QString, current);

    Session session(role);
    Window window(*session.state, 1200);
    QCOMPARE(window.shell->current(), current);
    QCOMPARE(window.shell->content()->depth(), 1);
    session.settle();
}

void TestHomeShell::selectReplacesTheStack()
{
    Session session;
    Window window(*session.state, 1200);
    window.shell->select(QStringLiteral("cheques"));
    QCOMPARE(window.shell->current(), QStringLiteral("cheques"));
    QWidget *first = window.shell->content()->currentPage();
    // Stands for a detail page opened from the screen. The depth goes from 1 to 2 here and has to
    // return to 1 when the entry is selected again.
    window.shell->content()->push(new QWidget);
    QCOMPARE(window.shell->content()->depth(), 2);

    // The same entry again starts its screen from scratch, alone on the stack.
    window.shell->select(QStringLiteral("cheques"));
    QCOMPARE(window.shell->content()->depth(), 1);
    QVERIFY(window.shell->content()->currentPage() != first);
    QCOMPARE(shown(window.shell, QStringLiteral("breadcrumb"))->accessibleName(),
             QStringLiteral("Dashboard › Cheques"));
    session.settle();
}

void TestHomeShell::selectIgnoresGroupsAndHiddenKeys()
{
    Session session("cashier");
    Window window(*session.state, 1200);
    QWidget *page = window.shell->content()->currentPage();
    // Three ways for a key to be no valid destination: "cash" names a group, "journals" an entry
    // the cashier's menu leaves out, and the last one nothing at all. In each case both the
    // current key and the page pointer must stay as they were.
    for (const QString &key : {u"cash"_qs, u"journals"_qs, u"no-such-key"_qs}) {
        window.shell->select(key);
        QCOMPARE(window.shell->current(), QStringLiteral("pos"));
        QCOMPARE(window.shell->content()->currentPage(), page);
    }
    session.settle();
}

void TestHomeShell::openFromInsideAScreen()
{
    Session session;
    Window window(*session.state, 1200);
    // open() is static and is given only a widget inside the shell, so a screen can navigate
    // without holding a pointer to the shell. It has to find the shell that encloses the widget.
    HomeShell::open(window.shell->content()->currentPage(), QStringLiteral("aging"));
    QCOMPARE(window.shell->current(), QStringLiteral("aging"));
    session.settle();
}

void TestHomeShell::moreIsHighlightedForOtherEntries()
{
    Session session;
    // At 700 wide the shell is compact, so the bottom navigation with its destinations is on
    // screen.
    Window window(*session.state, 700);
    window.shell->select(QStringLiteral("settings"));
    // Settings has no place of its own in the bottom navigation, so "more" lights up for it. Once
    // "items" is chosen, which does have one, the highlight belongs to that destination.
    QCOMPARE(shown(window.shell, QStringLiteral("destination_more"))->property("highlighted"), true);
    QCOMPARE(shown(window.shell, QStringLiteral("destination_dashboard"))->property("highlighted"), false);

    QTest::mouseClick(shown(window.shell, QStringLiteral("destination_items")), Qt::LeftButton);
    QTRY_COMPARE(window.shell->current(), QStringLiteral("items"));
    QCOMPARE(shown(window.shell, QStringLiteral("destination_items"))->property("highlighted"), true);

    QTest::mouseClick(shown(window.shell, QStringLiteral("destination_more")), Qt::LeftButton);
    QVERIFY(window.shell->drawerOpen());
    QTest::keyClick(shown(window.shell, QStringLiteral("drawer")), Qt::Key_Escape);
    QVERIFY(!window.shell->drawerOpen());
    session.settle();
}

void TestHomeShell::bannerFollowsPendingChanges()
{
    Session session;
    session.acceptPushes = false;  // the service leaves them waiting
    Window window(*session.state, 1200);
    // Lets the first synchronisation finish before anything is queued, so the three operations
    // below are not caught up in it.
    session.settle();
    for (int i = 0; i < 3; ++i)
        session.state->sync().enqueue(QStringLiteral("item.upsert"), Json{{"n", i}});
    session.settle();

    auto *banner = shown(window.shell, QStringLiteral("syncBanner"));
    auto *indicator = shown<QToolButton>(window.shell, QStringLiteral("syncIndicator"));
    // Being online matters here: it shows that the banner speaks of changes the service has not
    // acknowledged, not of a lost connection.
    QVERIFY(session.state->sync().online());
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->accessibleName(), QStringLiteral("3 changes waiting to be sent"));
    QCOMPARE(indicator->toolTip(), QStringLiteral("3 changes waiting to be sent"));

    session.acceptPushes = true;
    // The banner doubles as a button that sends again. The service now acknowledges by uuid, so
    // the pending count falls from 3 to 0 and the banner goes away.
    QTest::mouseClick(banner, Qt::LeftButton);
    QTRY_COMPARE(session.state->sync().pending(), 0);
    session.settle();
    QVERIFY(!banner->isVisible());
    QCOMPARE(indicator->toolTip(), QStringLiteral("Everything is synced"));
}

void TestHomeShell::keyboardReachesTheMenu()
{
    Session session;
    Window window(*session.state, 1200);
    session.settle();
    // A widget only reports keyboard focus while its window is active, so the focus checks below
    // depend on this call.
    window.window.activateWindow();
    QTest::keyClick(&window.window, Qt::Key_K, Qt::ControlModifier);
    auto *search = shown<QLineEdit>(window.shell, QStringLiteral("menuSearch"));
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("Cheq"));

    // A change of the application state rebuilds the sidebar; what was typed
    // and where the keyboard was survive it.
    session.state->setVerification(Json::object());
    // The field is looked up again because the rebuild can put a new widget in its place; the
    // earlier pointer must not be used from here on.
    search = shown<QLineEdit>(window.shell, QStringLiteral("menuSearch"));
    QCOMPARE(search->text(), QStringLiteral("Cheq"));
    QVERIFY(search->hasFocus());

    // The row is on screen although its group was never opened by hand: "Cheq" is still in the
    // search field and matches the label "Cheques".
    auto *cheques = shown<QAbstractButton>(window.shell, QStringLiteral("menu_cheques"));
    QVERIFY(cheques);
    cheques->setFocus();
    QTest::keyClick(cheques, Qt::Key_Return);
    QTRY_COMPARE(window.shell->current(), QStringLiteral("cheques"));
    session.settle();
}

void TestHomeShell::verificationReminderCoversTheWindow()
{
    Session session;
    Window window(*session.state, 1200);
    session.settle();
    QVERIFY(!shown(window.shell, QStringLiteral("verificationBanner")));

    // An optional address that is not yet verified is what brings up the banner; the empty
    // verification state before it showed none.
    session.state->setVerification(Json{{"email", {{"mode", "optional"}, {"verified", false}}}});
    QVERIFY(shown(window.shell, QStringLiteral("verificationBanner")));
    QTest::mouseClick(shown<QPushButton>(window.shell, QStringLiteral("verifyNow")), Qt::LeftButton);
    // The verification page goes onto cover(), a stack separate from content(). Its geometry
    // equals the whole shell, so it lies over the sidebar as well as the content.
    QCOMPARE(window.shell->cover()->depth(), 2);
    QCOMPARE(window.shell->cover()->currentPage()->geometry(), window.shell->rect());
    // The content below keeps its page.
    QCOMPARE(window.shell->content()->depth(), 1);
    session.settle();
}

void TestHomeShell::menuAsksPagesWithUnsavedWork()
{
    Session session;
    Window window(*session.state, 1200);
    auto *page = new GuardedPage;
    window.shell->content()->push(page);

    // The page refuses, so the selection has no effect: the current key, the page and the stack
    // stay the same. It has been asked exactly once, which rules out a second question for the
    // same click.
    window.shell->select(u"cheques"_qs);
    QCOMPARE(page->asked, 1);
    QCOMPARE(window.shell->current(), u"dashboard"_qs);
    QCOMPARE(window.shell->content()->currentPage(), page);

    page->agree = true;
    window.shell->select(u"cheques"_qs);
    QCOMPARE(page->asked, 2);
    QCOMPARE(window.shell->current(), u"cheques"_qs);
    QCOMPARE(window.shell->content()->depth(), 1);
    session.settle();
}

void TestHomeShell::bellAndAnnouncementsOutliveNavigation()
{
    Session session;
    Window window(*session.state, 1200);
    session.settle();
    // The counts are taken once the first requests have gone out. The value 1 is the baseline that
    // has to hold until the end of the test.
    QTRY_COMPARE(session.asked(u"/notifications"_qs), 1);
    QTRY_COMPARE(session.asked(u"/announcements"_qs), 1);
    auto *bell = shown<NotificationBell>(window.shell, u"notificationBell"_qs);
    auto *bar = window.shell->findChild<AnnouncementsBar *>();
    QTRY_COMPARE(bell->unread(), 2);

    // Moving between entries, a change of the application state, and a
    // window that crosses into the compact layout and back: the same bell
    // and bar, and not one request more.
    for (const QString &key : {u"sales"_qs, u"cheques"_qs, u"items"_qs, u"dashboard"_qs})
        window.shell->select(key);
    session.state->setTheme(u"dark"_qs);
    session.state->setTheme(u"light"_qs);
    window.window.resize(800, 760);
    QTRY_VERIFY(window.shell->compact());
    window.window.resize(1200, 760);
    QTRY_VERIFY(!window.shell->compact());
    QTest::qWait(50);  // room for any request that would go out
    QCOMPARE(shown<NotificationBell>(window.shell, u"notificationBell"_qs), bell);
    // Comparing the whole list checks two things at once: that the bar is the same object and that
    // no second one was created beside it.
    QCOMPARE(window.shell->findChildren<AnnouncementsBar *>(), QList<AnnouncementsBar *>{bar});
    QCOMPARE(session.asked(u"/notifications"_qs), 1);
    QCOMPARE(session.asked(u"/announcements"_qs), 1);
    QCOMPARE(bell->unread(), 2);
    session.settle();
}

void TestHomeShell::closedAnnouncementStaysClosed()
{
    Session session;
    // Has to be set before the window is built, because the bar asks for the list as soon as its
    // shell exists.
    session.announcements = R"([{"id":"shell-1","title":"Maintenance tonight","body":"Back at 02:00"},
                               {"id":"shell-2","title":"New reports","body":"Try them"}])";
    Window window(*session.state, 1200);
    auto *bar = window.shell->findChild<AnnouncementsBar *>();
    QTRY_COMPARE(bar->announcements().size(), 2);
    auto *first = shown(window.shell, u"announcement_shell-1"_qs);
    QTest::mouseClick(first->findChild<QToolButton *>(u"close"_qs), Qt::LeftButton);
    QCOMPARE(bar->announcements().size(), 1);

    // The frame is built again; the service still lists it (the dismissal
    // may not have reached it): it stays closed, in this shell and the next.
    session.state->setVerification(Json{{"email", {{"mode", "optional"}, {"verified", false}}}});
    QVERIFY(!shown(window.shell, u"announcement_shell-1"_qs));
    QVERIFY(shown(window.shell, u"announcement_shell-2"_qs));
    // A second shell on the same state while the first is still open. What was dismissed must
    // therefore be remembered outside the bar itself.
    Window next(*session.state, 1200);
    auto *nextBar = next.shell->findChild<AnnouncementsBar *>();
    // Waits for the second request first, then for the list. The service still sends two
    // announcements, and the new bar keeps one of them.
    QTRY_COMPARE(session.asked(u"/announcements"_qs), 2);
    QTRY_COMPARE(nextBar->announcements().size(), 1);
    QCOMPARE(json::text(nextBar->announcements().first()["id"]), u"shell-2"_qs);
    session.settle();
}

void TestHomeShell::windowMinimumIgnoresTheRows_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("desktop") << 1200;
    QTest::newRow("compact, 700 wide") << 700;
}

void TestHomeShell::windowMinimumIgnoresTheRows()
{
    QFETCH(int, width);

    Session session;
    Window window(*session.state, width);
    session.settle();
    const auto minimumWith = [&](int rows) {
        window.shell->content()->setRoot(listPage(rows));
        // Makes the layout take in the new page at once. Otherwise the size hint read next could
        // still be that of the previous page.
        window.window.layout()->activate();
        return window.window.minimumSizeHint();
    };
    const QSize empty = minimumWith(0);
    const QSize one = minimumWith(1);
    // The longest list comes last on purpose: it stays in the shell, and the scroll bar check
    // below needs rows that do not fit.
    const QSize long_ = minimumWith(60);
    QCOMPARE(one, empty);
    QCOMPARE(long_, empty);
    // The window opens 760 high, so a minimum below 700 leaves it room to spare.
    QVERIFY2(empty.height() < 700, qPrintable(QString::number(empty.height())));

    // The rows scroll inside the page, and the bottom navigation stays in the window.
    QTRY_VERIFY(shown<QScrollArea>(window.shell, u"bodyScroll"_qs)->verticalScrollBar()->maximum() > 0);
    // Only the compact row has a bottom navigation; on the desktop row the lookup gives null and
    // the check is skipped. The lower edge of the bar is converted to window coordinates before
    // the comparison.
    if (QWidget *bottom = shown(window.shell, u"bottomNavigation"_qs))
        QVERIFY(bottom->mapTo(&window.window, QPoint(0, bottom->height())).y() <= window.window.height());
    session.settle();
}

void TestHomeShell::sidebarNeverScrollsSideways_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "en";
    QTest::newRow("Arabic") << "ar";
    QTest::newRow("Turkish") << "tr";
}

void TestHomeShell::sidebarNeverScrollsSideways()
{
    QFETCH(QString, lang);

    Session session("owner", lang);
    Window window(*session.state, 1200);
    session.settle();
    // Every group open, then the keyboard walks the whole list.
    const QList<SidebarRow> rows = window.shell->findChild<Sidebar *>()->rows();
    for (const SidebarRow &row : rows)
        if (row.group)
            shown<QAbstractButton>(window.shell, u"menu_"_qs + row.key)->click();
    QScrollArea *scroll = sidebarScroll(window.shell);
    QWidget *list = scroll->widget();
    QTest::qWait(10);  // the list is laid out again from the event loop
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    QVERIFY(list->width() <= scroll->viewport()->width());
    for (QAbstractButton *row : list->findChildren<QAbstractButton *>()) {
        if (!row->isVisible())
            continue;
        row->setFocus(Qt::TabFocusReason);
        // This call scrolls in both directions if it has to, so a horizontal value still at 0
        // shows that the row fits in the width.
        scroll->ensureWidgetVisible(row);
        QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
        // right() is the last pixel inside the row, one less than left plus width. In a viewport
        // 260 wide, a row filling it ends at 259 and passes, while one pixel more fails.
        QVERIFY2(row->geometry().right() < scroll->viewport()->width(), qPrintable(row->objectName()));
    }
    // A group keeps its arrow inside its row however long its label.
    for (IconView *arrow : list->findChildren<IconView *>()) {
        // Rows hold other icons too; only the visible ones whose name begins with "expand_" are
        // group arrows.
        if (!arrow->isVisible() || !arrow->name().startsWith(u"expand_"))
            continue;
        const QRect inList(arrow->mapTo(list, QPoint()), arrow->size());
        QVERIFY(list->rect().contains(inList));
    }
    session.settle();
}

void TestHomeShell::childRowsIndentAtTheStart_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
}

void TestHomeShell::childRowsIndentAtTheStart()
{
    QFETCH(QString, lang);

    Session session("owner", lang);
    Window window(*session.state, 1200);
    // Selecting the child opens its group, so the rows of both "cash" and "cheques" are on screen
    // to be measured.
    window.shell->select(u"cheques"_qs);
    session.settle();
    const auto iconOf = [&window](const QString &key) {
        QWidget *row = shown(window.shell, u"menu_"_qs + key);
        const auto *icon = row->findChild<IconView *>();
        // Both icons are mapped to the window, because positions inside two different rows could
        // not be compared with each other.
        return QRect(icon->mapTo(&window.window, QPoint()), icon->size());
    };
    const QRect group = iconOf(u"cash"_qs);
    const QRect child = iconOf(u"cheques"_qs);
    // In Arabic the start is the right-hand side, so the right edges are compared: with the
    // group's at 1180, the child's may be 1167 at most. Left to right, a group icon starting at 20
    // needs a child starting at 33 or later.
    if (lang == u"ar")
        QVERIFY2(child.right() < group.right() - 12, qPrintable(u"%1 %2"_qs.arg(child.right()).arg(group.right())));
    else
        QVERIFY2(child.left() > group.left() + 12, qPrintable(u"%1 %2"_qs.arg(child.left()).arg(group.left())));
}

void TestHomeShell::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        // One width from each layout. With language "en" and theme "dark" the pictures are named
        // shell_en_dark_wide and shell_en_dark_compact, and the narrow pass adds
        // shell_en_dark_drawer.
        for (const int width : {1280, 640}) {
            Session session("owner", lang);
            session.preferences.setValue(QStringLiteral("theme"), theme);
            Window window(*session.state, width);
            window.shell->select(QStringLiteral("cheques"));
            session.settle();
            saveScreenshot(window.window,
                           QStringLiteral("shell_%1_%2_%3").arg(lang, theme, width > 1000 ? u"wide"_qs : u"compact"_qs));
            if (width < 1000) {
                window.shell->openDrawer();
                saveScreenshot(window.window, QStringLiteral("shell_%1_%2_drawer").arg(lang, theme));
            }
        }
    });
    // The theme belongs to the whole application and outlives the loop, so the light one is put
    // back at the end.
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// The test class is defined in a source file, so the moc output has to be included after it;
// without it the meta-object that finds the test slots would be missing.
QTEST_MAIN(TestHomeShell)
#include "tst_home_shell.moc"
