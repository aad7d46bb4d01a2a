// The notification bell, the notifications list and the announcements bar,
// against a scripted server that keeps which notifications were read.

#include "components/announcements_bar.h"
#include "components/link_button.h"
#include "components/loader.h"
#include "components/notification_bell.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "screen_fixture.h"
#include "screens/notifications_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// Builds one list item in the service's shape. The key matters twice: the tests find the row under
// the object name "notification_" plus the key, and Inbox matches it against the keys the client
// sends when marking items read.
Json notification(const char *key, const char *type, const char *severity, const char *title, bool read)
{
    Json item = Json::object();
    item["key"] = key;
    item["type"] = type;
    item["severity"] = severity;
    item["title"] = title;
    item["body"] = "Details from the books.";
    item["read"] = read;
    return item;
}

// The account reply passed to every Installation here: one user who owns one company.
Json signedInMe()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", 4}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// The service's notifications, marked read as the client asks.
struct Inbox {
    // Two unread items and one read, so unread() starts at 2. The order counts as well:
    // screenshots() changes items[1] and relies on it being inv-42.
    Json items = Json::array({notification("stock-17", "low_stock", "warning", "Paper cups are running low", false),
                              notification("inv-42", "overdue_invoice", "danger", "Invoice INV-42 is overdue", false),
                              notification("chq-3", "cheque_due", "info", "Cheque 3 is due", true)});

    int unread() const
    {
        // Anything but the boolean true counts as unread.
        return int(std::count_if(items.begin(), items.end(), [](const Json &item) { return item["read"] != true; }));
    }

    // Both handlers capture this, so the Inbox must outlive the routes. The tests declare it
    // before the Installation, which is therefore destroyed first.
    void serve(Routes &routes)
    {
        routes.on(u"GET notifications"_qs, [this](const RecordedRequest &) {
            Json reply = Json::object();
            // Counted afresh for each request, so a GET that follows a mark-read POST already
            // reports the lower number.
            reply["unread"] = unread();
            reply["items"] = items;
            return jsonReply(reply);
        });
        routes.on(u"POST notifications/read"_qs, [this](const RecordedRequest &request) {
            const Json body = bodyOf(request);
            const Json keys = body.value("keys", Json::array());
            // "all" marks every item; otherwise only items whose key is listed change. A body with
            // neither marks nothing, since keys then falls back to an empty array. With keys
            // ["inv-42"] only the second item flips and unread() drops from 2 to 1.
            for (Json &item : items)
                if (body.value("all", false) || std::find(keys.begin(), keys.end(), item["key"]) != keys.end())
                    item["read"] = true;
            return jsonReply(Json::object());
        });
    }
};

// The id ends up in the strip's object name, "announcement_" plus the id, which stripNames()
// reports. Link fields are left out; tests that need a link add them afterwards.
Json announcement(int id, const char *level, const char *title)
{
    Json item = Json::object();
    item["id"] = id;
    item["level"] = level;
    item["title"] = title;
    item["body"] = "More in the news page.";
    return item;
}

// Names of the strips on show, in child order, which the callers' list comparisons depend on. Only
// direct children are searched, so widgets inside a strip are not taken for strips. Visibility is
// judged relative to the bar, so a hidden window does not empty the list.
QStringList stripNames(const AnnouncementsBar &bar)
{
    QStringList names;
    for (QWidget *strip : bar.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (strip->objectName().startsWith(u"announcement_") && strip->isVisibleTo(&bar))
            names.append(strip->objectName());
    return names;
}

// Whether a notification's row shows the unread dot: 1 or 0, or -1 while
// the list has no such row (it is loading again).
int dotOf(const QWidget &list, const char *key)
{
    const auto *row = list.findChild<Tappable *>(u"notification_"_qs + QString::fromLatin1(key));
    // A separate value for a missing row lets QTRY_COMPARE keep polling through a reload, where a
    // plain lookup would dereference null.
    if (!row || !row->isVisibleTo(&list))
        return -1;
    return row->findChild<QWidget *>(u"unreadDot"_qs) ? 1 : 0;
}

// The shell's arrangement: the bell in a bar beside the content area.
struct ShellLike {
    // Laying out the bell and the content makes both children of the frame. The struct itself
    // deletes nothing; the tests hand the frame to a Window.
    QWidget *frame = new QWidget;
    NotificationBell *bell;
    PageStack *content = new PageStack;

    // The bell receives a factory, not a page, so a screen is built only when one is wanted. The
    // lambda keeps a reference to state, which must outlive the bell. The bell is not given the
    // stack here: the two are just siblings within the frame.
    explicit ShellLike(AppState &state) : bell(new NotificationBell(state, [&state] { return new NotificationsScreen(state); }))
    {
        auto *column = new QVBoxLayout(frame);
        column->addWidget(bell, 0, Qt::AlignTrailing);
        column->addWidget(content, 1);
        // The root page makes the depth 1, so an opened list shows as depth 2.
        content->setRoot(new QLabel(u"Dashboard"_qs));
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and calls a test once for each row of its
// matching _data slot. The QTRY_ macros keep the event loop running until a condition holds or a
// timeout passes, which is how the tests wait for the asynchronous replies.
class TestNotifications : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void badgeReadsTheUnreadCount_data();
    void badgeReadsTheUnreadCount();
    void bellRefreshesWhileShownAndStopsWhenRemoved();
    void bellShownAgainWaitsForItsInterval();
    void unreadCountInPluralForms_data();
    void unreadCountInPluralForms();
    void figuresInServerTextsStayLeftToRight_data();
    void figuresInServerTextsStayLeftToRight();
    void bellOpensTheListAndCountsAgainWhenItCloses();
    void listShowsReadAndUnread();
    void markingAllRead_data();
    void markingAllRead();
    void emptyAndOfflineLists();
    void announcementsShowThreeAtATime();
    void announcementLinksOnlyForSecureAddresses_data();
    void announcementLinksOnlyForSecureAddresses();
    void announcementsFailureLeavesTheBarEmpty();
    void screenshots();
};

// Runs once before all tests. The light theme set here is the baseline that screenshots() returns
// to.
void TestNotifications::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
}

void TestNotifications::cleanup()
{
    // The interval is static and would carry over from a test that shortened it. This runs after
    // every test and every data row, even a failed one. Ten minutes is long enough that no
    // periodic request disturbs the tests that count them.
    NotificationBell::setRefreshInterval(600s);
}

void TestNotifications::badgeReadsTheUnreadCount_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("badge");

    // The explicit QByteArray is needed because Qt Test stores a bare string literal as a QString,
    // which would not match the column's type. The badge column is a QString and can take plain
    // literals.
    QTest::newRow("none") << QByteArray(R"({"unread":0,"items":[]})") << 0 << "";
    QTest::newRow("seven") << QByteArray(R"({"unread":7,"items":[]})") << 7 << "7";
    // 99 and 100 sit on either side of the cap: 99 is written out, while 100 and above read "99+".
    QTest::newRow("ninety-nine") << QByteArray(R"({"unread":99})") << 99 << "99";
    QTest::newRow("a hundred") << QByteArray(R"({"unread":100})") << 100 << "99+";
    QTest::newRow("two hundred and fifty") << QByteArray(R"({"unread":250})") << 250 << "99+";
    // A reply without a count must bring the bell to 0, not leave the earlier 3 standing.
    QTest::newRow("missing count") << QByteArray(R"({"items":[]})") << 0 << "";
}

void TestNotifications::badgeReadsTheUnreadCount()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, unread);
    QFETCH(QString, badge);

    Installation installation(u"en"_qs, signedInMe());
    // A count to replace: the reply must set it, not leave it.
    installation.routes.on(u"GET notifications"_qs,
                           QList<ScriptedReply>{jsonReply(Json{{"unread", 3}}), ScriptedReply::json(reply)});
    auto *bell = new NotificationBell(*installation.state, [&installation] { return new NotificationsScreen(*installation.state); });
    Window window(bell, 200, 100);
    QTRY_COMPARE(bell->unread(), 3);
    // Asked for by hand, as the ten-minute interval will not bring a second request during the
    // test.
    bell->refresh();
    // Waits for the second request first, then polls the count, since the request reaches the
    // server before its reply reaches the bell.
    QTRY_COMPARE(installation.routes.count(u"GET notifications"_qs), 2);
    QTRY_COMPARE(bell->unread(), unread);
    QCOMPARE(NotificationBell::badgeText(bell->unread()), badge);
    QCOMPARE(bell->toolTip(), u"Notifications"_qs);

    // The badge is drawn in the error colour at the top end corner, or not at all.
    const QImage image = bell->grab().toImage();
    // Three pixels in from the right edge, which is the end side in left-to-right English.
    const QColor corner = image.pixelColor(image.width() - 3, 10);
    // Compares two booleans, so it checks both directions: the corner has the error colour exactly
    // when the badge has text.
    QCOMPARE(corner == QuibelTheme::current().colors.error, !badge.isEmpty());
}

void TestNotifications::bellRefreshesWhileShownAndStopsWhenRemoved()
{
    // Set before the bell exists, so its very first wait already uses the short interval.
    NotificationBell::setRefreshInterval(60ms);
    Installation installation(u"en"_qs, signedInMe());
    installation.routes.on(u"GET notifications"_qs,
                           QList<ScriptedReply>{jsonReply(Json{{"unread", 3}}), jsonReply(Json{{"unread", 5}}),
                                                failureReply("Service unavailable", 503)});
    // The QPointer becomes null once the bell is deleted, so no dangling pointer is left after the
    // delete below.
    QPointer<NotificationBell> bell = new NotificationBell(*installation.state, [&installation] { return new NotificationsScreen(*installation.state); });
    // Building the bell sends nothing; the first request waits until it is shown.
    QCOMPARE(installation.routes.count(u"GET notifications"_qs), 0);
    Window window(bell, 200, 100);
    // Waits straight for 5, because the 3 from the first reply may last only 60 ms and could be
    // missed between two polls.
    QTRY_COMPARE(bell->unread(), 5);
    // Failures keep the last count.
    QTRY_VERIFY(installation.routes.count(u"GET notifications"_qs) >= 4);
    QCOMPARE(bell->unread(), 5);

    bell->hide();
    // Lets a request already under way arrive before the count is noted; otherwise it would look
    // like one sent while hidden.
    QTest::qWait(30);
    int asked = installation.routes.count(u"GET notifications"_qs);
    // More than three 60 ms intervals, enough for a timer still running to give itself away.
    QTest::qWait(200);
    QCOMPARE(installation.routes.count(u"GET notifications"_qs), asked);

    bell->show();
    QTRY_VERIFY(installation.routes.count(u"GET notifications"_qs) > asked);
    // The bell is deleted while visible and refreshing, so the checks that follow cover removal
    // without a hide() call first.
    delete bell;
    QTest::qWait(30);
    asked = installation.routes.count(u"GET notifications"_qs);
    QTest::qWait(200);
    QCOMPARE(installation.routes.count(u"GET notifications"_qs), asked);
}

void TestNotifications::bellShownAgainWaitsForItsInterval()
{
    Installation installation(u"en"_qs, signedInMe());
    installation.routes.on(u"GET notifications"_qs, Json{{"unread", 4}});
    auto *bell = new NotificationBell(*installation.state, [&installation] { return new NotificationsScreen(*installation.state); });
    Window window(bell, 200, 100);
    QTRY_COMPARE(bell->unread(), 4);
    // Moved into another bar (the shell's layouts), the bell is hidden and
    // shown again: no new request before its ten minutes are over.
    for (int i = 0; i < 3; ++i) {
        bell->hide();
        bell->show();
    }
    // Gives an unwanted request time to arrive, so that the count of 1 means something.
    QTest::qWait(30);
    QCOMPARE(installation.routes.count(u"GET notifications"_qs), 1);

    // Shown again once the interval has passed, it asks at once.
    NotificationBell::setRefreshInterval(40ms);
    bell->hide();
    // The 60 ms wait outlasts the 40 ms interval while the bell is hidden, so it is already due
    // when shown.
    QTest::qWait(60);
    bell->show();
    // The short interval keeps the bell asking afterwards, so on a busy
    // machine several requests may be in by the time this looks.
    QTRY_VERIFY(installation.routes.count(u"GET notifications"_qs) >= 2);
}

void TestNotifications::unreadCountInPluralForms_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("description");

    QTest::newRow("English, one") << "en" << 1 << "1 unread";
    // Arabic has its own wording for one and two, without a digit, and then changes the noun for 3
    // to 10, 11 to 99 and 100. The rows take one number from each group.
    QTest::newRow("Arabic, one") << "ar" << 1 << "إشعار واحد غير مقروء";
    QTest::newRow("Arabic, two") << "ar" << 2 << "إشعاران غير مقروءين";
    QTest::newRow("Arabic, three to ten") << "ar" << 6 << "6 إشعارات غير مقروءة";
    QTest::newRow("Arabic, eleven to ninety-nine") << "ar" << 11 << "11 إشعارًا غير مقروء";
    QTest::newRow("Arabic, a hundred") << "ar" << 100 << "100 إشعار غير مقروء";
    QTest::newRow("Turkish") << "tr" << 6 << "6 okunmamış";
}

void TestNotifications::unreadCountInPluralForms()
{
    QFETCH(QString, lang);
    QFETCH(int, unread);
    QFETCH(QString, description);

    Installation installation(lang, signedInMe());
    installation.routes.on(u"GET notifications"_qs, Json{{"unread", unread}});
    auto *bell = new NotificationBell(*installation.state, [&installation] { return new NotificationsScreen(*installation.state); });
    Window window(bell, 200, 100);
    QTRY_COMPARE(bell->unread(), unread);
    QCOMPARE(bell->accessibleDescription(), description);
    // The language is shared by the whole process, so English is put back for the tests that
    // compare English texts.
    LanguageCatalog::apply(LEn);
}

void TestNotifications::figuresInServerTextsStayLeftToRight_data()
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Between them a figure keeps its
    // own order whatever the direction of the text around it.
    const QChar lri(0x2066);
    const QChar pdi(0x2069);
    // The stated return type forces a real QString, even where + on strings yields a lazy
    // expression that refers to its operands.
    const auto isolated = [&](const QString &text) -> QString { return lri + text + pdi; };
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date after Arabic") << u"مستحقة منذ 2027-01-08"_qs << u"مستحقة منذ "_qs + isolated(u"2027-01-08"_qs);
    QTest::newRow("code and date") << u"الفاتورة INV-0042 مستحقة منذ 2027-01-08"_qs
                                   << u"الفاتورة "_qs + isolated(u"INV-0042"_qs) + u" مستحقة منذ "_qs
                                          + isolated(u"2027-01-08"_qs);
    // Each figure gets its own pair of marks. The comma within 1,250.50 belongs to the number and
    // stays inside, the one after 10:30 is punctuation and stays outside, and the percent sign
    // goes with 12.5.
    QTest::newRow("amount, time and percent") << u"1,250.50 at 10:30, 12.5% off"_qs
                                              << isolated(u"1,250.50"_qs) + u" at "_qs + isolated(u"10:30"_qs) + u", "_qs
                                                     + isolated(u"12.5%"_qs) + u" off"_qs;
    QTest::newRow("words alone") << u"Paper cups are running low"_qs << u"Paper cups are running low"_qs;
    QTest::newRow("sentence end stays outside") << u"Due 2027-01-08."_qs << u"Due "_qs + isolated(u"2027-01-08"_qs) + u"."_qs;
}

void TestNotifications::figuresInServerTextsStayLeftToRight()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(isolateFigures(text), shown);

    // A notification's title and body are shown through it.
    Json item = notification("due-1", "overdue_invoice", "danger", "", false);
    // Set here because notification() takes C strings, while the row's text is a QString that has
    // to be converted to UTF-8.
    item["title"] = text.toStdString();
    item["body"] = text.toStdString();
    Installation installation(u"ar"_qs, signedInMe());
    installation.routes.on(u"GET notifications"_qs, Json{{"unread", 1}, {"items", Json::array({item})}});
    auto *list = new NotificationsScreen(*installation.state);
    Window window(list);
    QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
    auto *row = list->findChild<Tappable *>(u"notification_due-1"_qs);
    QCOMPARE(row->findChild<QLabel *>(u"title"_qs)->text(), shown);
    QCOMPARE(row->findChild<QLabel *>(u"body"_qs)->text(), shown);
    LanguageCatalog::apply(LEn);
}

void TestNotifications::bellOpensTheListAndCountsAgainWhenItCloses()
{
    Inbox inbox;
    Installation installation(u"en"_qs, signedInMe());
    inbox.serve(installation.routes);
    ShellLike shell(*installation.state);
    Window window(shell.frame);
    QTRY_COMPARE(shell.bell->unread(), 2);

    shell.bell->click();
    QCOMPARE(shell.content->depth(), 2);
    // The cast gives null if some other page was opened, which the next check catches before the
    // list is used.
    auto *list = qobject_cast<NotificationsScreen *>(shell.content->currentPage());
    QVERIFY(list);
    QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
    // A second press while the list is open opens nothing more.
    shell.bell->click();
    QCOMPARE(shell.content->depth(), 2);

    QCOMPARE(dotOf(*list, "inv-42"), 1);
    list->findChild<Tappable *>(u"notification_inv-42"_qs)->click();
    // The value may pass through -1 while the list loads again, and polling rides over that. The
    // other item must keep its dot, showing that only the tapped one was marked.
    QTRY_COMPARE(dotOf(*list, "inv-42"), 0);
    QCOMPARE(dotOf(*list, "stock-17"), 1);
    QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST notifications/read"_qs).first()),
                  (Json{{"keys", Json::array({"inv-42"})}}));
    // The bell keeps its count until the list closes.
    QCOMPARE(shell.bell->unread(), 2);

    // Closing the list is what makes the bell ask again: the service now has one unread item left,
    // so 2 becomes 1.
    shell.content->goBack();
    QTRY_COMPARE(shell.bell->unread(), 1);
}

void TestNotifications::listShowsReadAndUnread()
{
    Inbox inbox;
    Installation installation(u"en"_qs, signedInMe());
    inbox.serve(installation.routes);
    auto *list = new NotificationsScreen(*installation.state);
    Window window(list);
    QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
    QCOMPARE(list->findChild<QLabel *>(u"pageTitle"_qs)->text(), u"Notifications"_qs);
    QCOMPARE(list->findChild<QPushButton *>(u"markAllRead"_qs)->text(), u"Mark all read"_qs);

    for (const char *key : {"stock-17", "inv-42", "chq-3"}) {
        // chq-3 is the only item Inbox starts as read. The row's tappability, its dot and its bold
        // title must all agree with this one flag.
        const bool unread = qstrcmp(key, "chq-3") != 0;
        auto *row = list->findChild<Tappable *>(u"notification_"_qs + QString::fromLatin1(key));
        QVERIFY2(row, key);
        QCOMPARE(row->interactive(), unread);
        QCOMPARE(row->findChild<QWidget *>(u"unreadDot"_qs) != nullptr, unread);
        QCOMPARE(row->findChild<QLabel *>(u"title"_qs)->font().weight() == QFont::Bold, unread);
    }
    // A read notification cannot be tapped.
    list->findChild<Tappable *>(u"notification_chq-3"_qs)->click();
    QTest::mouseClick(list->findChild<Tappable *>(u"notification_chq-3"_qs), Qt::LeftButton);
    // A request sent by mistake needs time to arrive before the count of 0 proves anything.
    QTest::qWait(50);
    QCOMPARE(installation.routes.count(u"POST notifications/read"_qs), 0);
}

void TestNotifications::markingAllRead_data()
{
    QTest::addColumn<bool>("fails");

    QTest::newRow("accepted") << false;
    QTest::newRow("refused") << true;
}

void TestNotifications::markingAllRead()
{
    QFETCH(bool, fails);

    Inbox inbox;
    Installation installation(u"en"_qs, signedInMe());
    inbox.serve(installation.routes);
    // Registered after serve(), so the refusal is meant to answer in place of the inbox's own
    // handler. The inbox then never changes and its items stay unread.
    if (fails)
        installation.routes.on(u"POST notifications/read"_qs, failureReply("Try again in a moment.", 503));
    auto *list = new NotificationsScreen(*installation.state);
    Window window(list);
    QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
    list->findChild<QPushButton *>(u"markAllRead"_qs)->click();
    // Checked right after the click, before the event loop can deliver a reply, so the screen has
    // to turn busy at once.
    QVERIFY(list->busy());
    QTRY_VERIFY(!list->busy());

    QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST notifications/read"_qs).first()), (Json{{"all", true}}));
    QCOMPARE(messageShown(list), fails ? u"Try again in a moment."_qs : QString());
    // The list may load again after marking, so the dots are counted only once it has settled.
    QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
    // The dots are gone when the request was accepted and still there when it was refused.
    QCOMPARE(list->findChildren<QWidget *>(u"unreadDot"_qs).isEmpty(), !fails);
}

void TestNotifications::emptyAndOfflineLists()
{
    Installation installation(u"en"_qs, signedInMe());
    installation.routes.on(u"GET notifications"_qs, Json{{"unread", 0}, {"items", Json::array()}});
    auto *list = new NotificationsScreen(*installation.state);
    Window window(list);
    QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
    // With no items the loader's content is the EmptyState itself, not a list without rows.
    auto *empty = qobject_cast<EmptyState *>(list->loader()->content());
    QVERIFY(empty);
    QCOMPARE(empty->text(), u"Nothing needs your attention right now."_qs);
    QCOMPARE(empty->icon(), u"notifications_off"_qs);

    // Points the client at a local port where no server is expected, so the reload fails on the
    // connection and not on an error reply.
    installation.state->api().setBaseUrl(u"http://127.0.0.1:1"_qs);
    list->loader()->reload();
    QTRY_COMPARE(list->loader()->state(), Loader::State::Failed);
    QVERIFY(list->findChild<QPushButton *>(u"retry"_qs));
}

void TestNotifications::announcementsShowThreeAtATime()
{
    Installation installation(u"en"_qs, signedInMe());
    Json five = Json::array();
    // Five items for three places: 1 to 3 show first, while 4 and 5 wait their turn.
    for (int id = 1; id <= 5; ++id)
        five.push_back(announcement(id, id == 2 ? "warning" : "info", "News"));
    installation.routes.on(u"GET announcements"_qs, five);
    installation.routes.on(u"POST announcements/2/dismiss"_qs, failureReply("Try later.", 503));
    auto *bar = new AnnouncementsBar(*installation.state);
    // As with the bell, building the bar sends nothing; it asks once shown.
    QCOMPARE(installation.routes.count(u"GET announcements"_qs), 0);
    Window window(bar, 900, 400);
    QTRY_COMPARE(stripNames(*bar), (QStringList{u"announcement_1"_qs, u"announcement_2"_qs, u"announcement_3"_qs}));

    auto *close = bar->findChild<QWidget *>(u"announcement_2"_qs)->findChild<QToolButton *>(u"close"_qs);
    QVERIFY(!close->toolTip().isEmpty());
    close->click();
    // Closing 2 brings 4 up at the end and leaves 1 and 3 in their order; 5 still waits.
    QTRY_COMPARE(stripNames(*bar), (QStringList{u"announcement_1"_qs, u"announcement_3"_qs, u"announcement_4"_qs}));
    QTRY_COMPARE(installation.routes.count(u"POST announcements/2/dismiss"_qs), 1);
    // A refused dismissal changes nothing on screen.
    QTest::qWait(50);
    QCOMPARE(stripNames(*bar), (QStringList{u"announcement_1"_qs, u"announcement_3"_qs, u"announcement_4"_qs}));
    QCOMPARE(messageShown(bar), QString());

    // Asked for once, however often the bar is shown again.
    bar->hide();
    bar->show();
    QTest::qWait(50);
    QCOMPARE(installation.routes.count(u"GET announcements"_qs), 1);
}

void TestNotifications::announcementLinksOnlyForSecureAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");  // the link's text; empty for no link

    QTest::newRow("secure with a label") << "https://news.example.test/7" << "Read more" << "Read more";
    // Without a label the address itself becomes the link's text.
    QTest::newRow("secure without a label") << "https://news.example.test/7" << "" << "https://news.example.test/7";
    // Plain http gets no link either, even with a label; of these rows only the https ones do.
    QTest::newRow("plain web") << "http://news.example.test/7" << "Read more" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "Read more" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "Open" << "";
}

void TestNotifications::announcementLinksOnlyForSecureAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, label);
    QFETCH(QString, shown);

    Installation installation(u"en"_qs, signedInMe());
    Json item = announcement(9, "success", "New reports");
    item["link_url"] = address;
    // An empty label column means the field is absent from the reply, not present and empty.
    if (!label.isEmpty())
        item["link_label"] = label;
    installation.routes.on(u"GET announcements"_qs, Json::array({item}));
    auto *bar = new AnnouncementsBar(*installation.state);
    Window window(bar, 900, 200);
    QTRY_COMPARE(stripNames(*bar), QStringList{u"announcement_9"_qs});
    auto *link = bar->findChild<LinkButton *>(u"link"_qs);
    // A missing link is read as an empty string, so one comparison serves both the rows with a
    // link and those without.
    QCOMPARE(link ? link->text() : QString(), shown);
}

void TestNotifications::announcementsFailureLeavesTheBarEmpty()
{
    Installation installation(u"en"_qs, signedInMe());
    installation.routes.on(u"GET announcements"_qs, failureReply("Service unavailable", 503));
    auto *bar = new AnnouncementsBar(*installation.state);
    Window window(bar, 900, 200);
    // This only shows that the request reached the server; the wait after it lets the failure
    // reach the bar.
    QTRY_COMPARE(installation.routes.count(u"GET announcements"_qs), 1);
    QTest::qWait(50);
    QVERIFY(stripNames(*bar).isEmpty());
    // A height hint of 0 means an empty bar asks its layout for no room.
    QCOMPARE(bar->sizeHint().height(), 0);
}

void TestNotifications::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([&](const QString &lang, const QString &theme) {
        Inbox inbox;
        // A date inside Arabic text: it must read 2027-01-08, not reversed.
        inbox.items[1]["body"] = Json{{"ar", "الفاتورة INV-42 مستحقة منذ 2027-01-08"}, {"en", "Due since 2027-01-08"}};
        Installation installation(lang, signedInMe());
        inbox.serve(installation.routes);
        Json news = Json::array({announcement(1, "success", "Welcome to the new dashboard"),
                                 announcement(2, "warning", "Scheduled maintenance on Friday"),
                                 announcement(3, "danger", "Card payments are delayed")});
        news[0]["link_url"] = "https://news.example.test/1";
        news[0]["link_label"] = "Read more";
        installation.routes.on(u"GET announcements"_qs, news);
        // A new shell is built for each width over the same inbox. The list is opened but nothing
        // is marked read, so the count is 2 every time.
        for (const int width : {1100, 600}) {
            ShellLike shell(*installation.state);
            // The cast holds because ShellLike gives its frame a QVBoxLayout.
            auto *column = static_cast<QVBoxLayout *>(shell.frame->layout());
            // Position 1 puts the bar under the bell and above the content.
            column->insertWidget(1, new AnnouncementsBar(*installation.state));
            Window window(shell.frame, width, 720);
            QTRY_COMPARE(shell.bell->unread(), 2);
            shell.bell->click();
            auto *list = qobject_cast<NotificationsScreen *>(shell.content->currentPage());
            QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
            QTest::qWait(30);
            // Language, theme and width all go into the name, so no picture overwrites another of
            // the same run.
            saveScreenshot(window.frame, u"notifications_%1_%2_%3"_qs.arg(lang, theme, QString::number(width)));
        }
    });
    // Theme and language are process-wide and would otherwise stay as the last look left them.
    QuibelTheme::apply(*qApp, Brightness::Light);
    LanguageCatalog::apply(LEn);
}

// Provides main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
