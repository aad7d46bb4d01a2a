// Team chat: the thread list and its refresh, a conversation fetching newer
// messages with `after`, sending, and the timers stopping with the screen.

#include "components/badge.h"
#include "components/tappable.h"
#include "desk_fixture.h"
#include "screens/support/chat_screen.h"
#include "screens/support/conversation.h"
#include "screens/support/message_bubble.h"
#include "screens/support/message_input.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QPushButton>
#include <QUrlQuery>

using namespace desk;
using namespace std::chrono_literals;

namespace {

// Each message gets the same created_at, so nothing in these tests can depend on time. Ids, and
// the order inside an answer, are what tell messages apart.
Json message(qint64 id, bool mine, const char *sender, const char *body)
{
    return Json{{"id", id}, {"mine", mine}, {"sender", sender}, {"body", body}, {"created_at", "2026-11-05T09:15:00Z"}};
}

// The three rows differ in shape on purpose of the checks below: peer 0 has no user and 2 unread,
// peer 12 has no unread key at all, and peer 13 has 0 unread and no last message.
Json threads()
{
    return Json{{"threads",
                 Json::array({Json{{"peer", 0}, {"last", Json{{"body", "Stock count at five"}}}, {"unread", 2}},
                              Json{{"peer", 12}, {"user", Json{{"name", "Lina Khoury"}}}, {"last", Json{{"body", "Thanks!"}}}},
                              Json{{"peer", 13}, {"user", Json{{"name", "Omar Nasser"}}}, {"unread", 0}}})}};
}

// What a fetch asked for: the value of `after`, or "none".
QString afterOf(const RecordedRequest &request)
{
    // Presence is asked before the value, so an `after` sent empty reads as "" and is not mistaken
    // for a request without it.
    const QUrlQuery query(request.url);
    return query.hasQueryItem(u"after"_qs) ? query.queryItemValue(u"after"_qs) : u"none"_qs;
}

// Gives one text per visible bubble, as "Lina: Hi (theirs)", or "Hi (theirs)" when the heading is
// empty. The order is that of the object tree, not of positions on the screen.
QStringList bubbles(const QWidget *conversation)
{
    QStringList list;
    for (MessageBubble *bubble : conversation->findChildren<MessageBubble *>())
        if (bubble->isVisibleTo(conversation->window()))
            list << (bubble->heading().isEmpty() ? QString() : bubble->heading() + u": ") + bubble->body() + u" ("
                        + bubble->objectName() + u')';
    return list;
}

// The thread list is routed from the start, so a test adds just its conversation routes. Setting
// "GET chat" again replaces this answer.
struct Chat : Desk {
    explicit Chat(const QString &lang = u"en"_qs) : Desk(lang) { routes().on(u"GET chat"_qs, threads()); }

    // A conversation shown alone, as the narrow layout's page holds it.
    Conversation *conversation(qint64 peer)
    {
        return show(new Conversation(state(), peer));
    }
};

} // namespace

class TestChatScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void fetchesAskForWhatIsNewer();
    void answersOutOfOrderShowEachMessageOnce();
    void senderNamesOnlyInTheGeneralChannel_data();
    void senderNamesOnlyInTheGeneralChannel();
    void sendingAppendsOnceAndKeepsTextOnFailure();
    void threadListRowsAndRefresh();
    void wideLayoutOpensBesideAndNarrowPushesAPage();
    void closingTheScreenStopsBothTimers();
    void screenshots();
};

void TestChatScreen::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
    // Messages stay for 60 s, longer than the 5 s a QTRY macro polls by default, so one cannot
    // vanish before it is checked.
    MessageBar::setDisplayTime(60s);
}

void TestChatScreen::cleanup()
{
    // The intervals are static and outlive a screen. QtTest runs cleanup after a failed test too,
    // so a 30 or 40 ms interval never leaks into a test that counts requests exactly.
    ChatScreen::setRefreshInterval(15s);
    Conversation::setRefreshInterval(5s);
}

void TestChatScreen::fetchesAskForWhatIsNewer()
{
    Chat chat;
    // Nothing held, then two messages, then none new, then one more.
    chat.routes().on(u"GET chat/12"_qs,
                     QList<ScriptedReply>{jsonReply(Json::array()),
                                          jsonReply(Json::array({message(3, false, "Lina", "Hi"), message(4, true, "Samir", "Hello")})),
                                          jsonReply(Json::array()), jsonReply(Json::array({message(9, false, "Lina", "Bye")}))});
    Conversation *conversation = chat.conversation(12);
    // Showing the conversation makes the first fetch by itself, which is why the rounds run by
    // hand start at 2. The exact counts also need the timer to stay quiet: a fetch of its own
    // would use up a scripted reply.
    QTRY_COMPARE(chat.routes().count(u"GET chat/12"_qs), 1);
    QVERIFY(shown(conversation, u"noMessages"_qs));
    // Each round as the timer would run it, one after the other.
    for (int round = 2; round <= 5; ++round) {
        await(conversation->fetch());
        QCOMPARE(chat.routes().count(u"GET chat/12"_qs), round);
    }

    QStringList asked;
    for (const RecordedRequest &request : chat.routes().to(u"GET chat/12"_qs))
        asked << afterOf(request);
    // Requests 1 and 2 go out while nothing is held, so without `after`. The second brings 3 and
    // 4, so request 3 asks after 4; its empty answer moves nothing and request 4 asks the same.
    // That one brings 9, which request 5 sends.
    QCOMPARE(asked, (QStringList{u"none"_qs, u"none"_qs, u"4"_qs, u"4"_qs, u"9"_qs}));
    QTRY_COMPARE(bubbles(conversation), (QStringList{u"Hi (theirs)"_qs, u"Hello (mine)"_qs, u"Bye (theirs)"_qs}));
    QVERIFY(!shown(conversation, u"noMessages"_qs));
}

void TestChatScreen::answersOutOfOrderShowEachMessageOnce()
{
    Chat chat;
    // The first answer is slow and arrives after a newer one.
    chat.routes().on(u"GET chat/0"_qs,
                     QList<ScriptedReply>{{.body = json::encode(Json::array({message(5, false, "Lina", "one"), message(6, false, "Omar", "two")})),
                                           .delay = 250ms},
                                          jsonReply(Json::array({message(5, false, "Lina", "one"), message(6, false, "Omar", "two"),
                                                                 message(7, false, "Lina", "three")}))});
    Conversation *conversation = chat.conversation(0);
    // Started without waiting for it, while the fetch made on showing is still held up for 250 ms.
    // This one gets 5, 6 and 7 at once.
    QVERIFY(QMetaObject::invokeMethod(conversation, [conversation] { QCoro::connect(conversation->fetch(), conversation, [] {}); }));
    QTRY_COMPARE(conversation->messages().size(), 3);
    // Outlasts the 250 ms delay. Without it the checks below would run before the late answer with
    // 5 and 6 had a chance to add them again.
    QTest::qWait(400);
    QStringList ids;
    for (const Json &held : conversation->messages())
        ids << json::text(held["id"]);
    QCOMPARE(ids, (QStringList{u"5"_qs, u"6"_qs, u"7"_qs}));
    QCOMPARE(bubbles(conversation).size(), 3);
}

// Both rows get the same two messages, each with a sender, so only the peer decides about the
// name. The person's own message shows none even in the general channel.
void TestChatScreen::senderNamesOnlyInTheGeneralChannel_data()
{
    QTest::addColumn<qint64>("peer");
    QTest::addColumn<QStringList>("shownBubbles");

    QTest::newRow("general channel: others' names only") << qint64(0)
                                                       << QStringList{u"Lina: Hi (theirs)"_qs, u"Hello (mine)"_qs};
    QTest::newRow("private conversation: no names") << qint64(12) << QStringList{u"Hi (theirs)"_qs, u"Hello (mine)"_qs};
}

void TestChatScreen::senderNamesOnlyInTheGeneralChannel()
{
    QFETCH(qint64, peer);
    QFETCH(QStringList, shownBubbles);

    Chat chat;
    chat.routes().on(u"GET chat/%1"_qs.arg(peer),
                     Json::array({message(3, false, "Lina", "Hi"), message(4, true, "Samir", "Hello")}));
    Conversation *conversation = chat.conversation(peer);
    QTRY_COMPARE(bubbles(conversation), shownBubbles);
    // The person's own messages stand at the end side (right, in English), others' at the start.
    auto *mine = shown<MessageBubble>(conversation, u"mine"_qs);
    auto *theirs = shown<MessageBubble>(conversation, u"theirs"_qs);
    // Compares the right edge of the own bubble and the left edge of the other one with the middle
    // of the conversation. The first check polls because the layout may settle after the bubbles
    // exist.
    QTRY_VERIFY(mine->mapTo(conversation, QPoint(mine->width(), 0)).x() > conversation->width() / 2);
    QVERIFY(theirs->mapTo(conversation, QPoint(0, 0)).x() < conversation->width() / 2);
    QVERIFY(mine->width() <= 460);
}

void TestChatScreen::sendingAppendsOnceAndKeepsTextOnFailure()
{
    // Fetches keep running every 40 ms while the test types and sends, so sent and fetched
    // messages really meet.
    Conversation::setRefreshInterval(40ms);
    Chat chat;
    chat.routes().on(u"GET chat/12"_qs, QList<ScriptedReply>{jsonReply(Json::array({message(3, false, "Lina", "Hi")})),
                                                             jsonReply(Json::array())});
    chat.routes().on(u"POST chat/12"_qs, QList<ScriptedReply>{failureReply("You cannot write here.", 403),
                                                              jsonReply(message(8, true, "Samir", "On my way"))});
    Conversation *conversation = chat.conversation(12);
    QTRY_COMPARE(conversation->messages().size(), 1);

    MessageInput *input = conversation->input();
    input->box()->setPlainText(u"   "_qs);
    QTest::keyClick(input->box(), Qt::Key_Return);
    // There is no event to wait for when nothing should happen; 30 ms gives a wrong request time
    // to reach the server.
    QTest::qWait(30);
    QCOMPARE(chat.routes().count(u"POST chat/12"_qs), 0);

    input->box()->setPlainText(u" On my way "_qs);
    QTest::keyClick(input->box(), Qt::Key_Return);
    QTRY_COMPARE(messageShown(conversation), u"You cannot write here."_qs);
    // Trimming applies to the request body alone: the box keeps " On my way " with its spaces,
    // while the body below is "On my way".
    QCOMPARE(input->text(), u" On my way "_qs);
    // A disabled button ignores click(), so the retry has to wait until sending is possible again.
    QTRY_VERIFY(input->sendButton()->isEnabled());

    input->sendButton()->click();
    QTRY_COMPARE(conversation->messages().size(), 2);
    QCOMPARE_JSON(bodyOf(chat.routes().to(u"POST chat/12"_qs).last()), (Json{{"body", "On my way"}}));
    QCOMPARE(input->text(), QString());
    QVERIFY(input->sendButton()->isEnabled());

    // A later fetch that brings the sent message back does not show it twice.
    chat.routes().on(u"GET chat/12"_qs, Json::array({message(8, true, "Samir", "On my way"), message(9, false, "Lina", "Ok")}));
    QTRY_COMPARE(conversation->messages().size(), 3);
    // Spans at least two 40 ms intervals, so the answer with 8 and 9 comes in again and must add
    // nothing.
    QTest::qWait(100);
    QCOMPARE(bubbles(conversation), (QStringList{u"Hi (theirs)"_qs, u"On my way (mine)"_qs, u"Ok (theirs)"_qs}));
    QTRY_COMPARE(afterOf(chat.routes().to(u"GET chat/12"_qs).last()), u"9"_qs);
}

void TestChatScreen::threadListRowsAndRefresh()
{
    ChatScreen::setRefreshInterval(40ms);
    Chat chat;
    chat.routes().on(u"GET chat"_qs, QList<ScriptedReply>{jsonReply(threads()), failureReply("Busy", 503),
                                                          jsonReply(Json{{"threads", Json::array({Json{{"peer", 0}, {"unread", 5}}})}})});
    auto *screen = chat.show(new ChatScreen(chat.state()));
    QTRY_VERIFY(shown<Tappable>(screen, u"thread_0"_qs));
    // Rows until the refresh changes them: a failed refresh kept the list.
    auto *general = shown<Tappable>(screen, u"thread_0"_qs);
    QCOMPARE(general->accessibleName(), u"General channel"_qs);
    QTRY_COMPARE(chat.routes().count(u"GET chat"_qs) >= 3, true);
    // The third answer lists peer 0 alone. The row of peer 12 going away shows that a good answer
    // replaces the list instead of being merged into it.
    QTRY_VERIFY(!shown<Tappable>(screen, u"thread_12"_qs));
    auto *badge = shown<Badge>(screen, u"unread"_qs);
    QVERIFY(badge);
    QCOMPARE(badge->text(), u"5"_qs);
}

void TestChatScreen::wideLayoutOpensBesideAndNarrowPushesAPage()
{
    Chat chat;
    chat.routes().on(u"GET chat/12"_qs, Json::array({message(3, false, "Lina", "Hi")}));
    auto *screen = chat.show(new ChatScreen(chat.state()), 1200);
    QTRY_VERIFY(shown<Tappable>(screen, u"thread_12"_qs));
    QVERIFY(shown(screen, u"pickConversation"_qs));
    // The badge is looked up inside one row, because badges of other rows carry the same object
    // name.
    auto *unread = shown<Badge>(shown<Tappable>(screen, u"thread_0"_qs), u"unread"_qs);
    QVERIFY(unread);
    QCOMPARE(unread->text(), u"2"_qs);
    QVERIFY(!shown<Badge>(shown<Tappable>(screen, u"thread_13"_qs), u"unread"_qs));

    // Counted before the click, so growth can be tied to the opened conversation. The list's own
    // timer, put back to 15 s by cleanup, is slower than the 5 s a QTRY waits.
    const int listed = chat.routes().count(u"GET chat"_qs);
    shown<Tappable>(screen, u"thread_12"_qs)->click();
    QTRY_VERIFY(screen->openConversation());
    QCOMPARE(screen->openConversation()->peer(), qint64(12));
    QTRY_COMPARE(screen->openConversation()->messages().size(), 1);
    QCOMPARE(chat.stack->depth(), 1);
    // New messages beside the list bring its counts again.
    QTRY_VERIFY(chat.routes().count(u"GET chat"_qs) > listed);

    // On a narrow window the conversation is a page of its own; the list is asked again when it closes.
    chat.window->frame.resize(800, 700);
    // The click has to wait for the side conversation to go, or it could still be handled as in
    // the wide layout.
    QTRY_VERIFY(!screen->openConversation());
    shown<Tappable>(screen, u"thread_12"_qs)->click();
    QTRY_COMPARE(chat.stack->depth(), 2);
    QVERIFY(chat.stack->currentPage()->findChild<Conversation *>());
    const int before = chat.routes().count(u"GET chat"_qs);
    chat.stack->goBack();
    QTRY_VERIFY(chat.routes().count(u"GET chat"_qs) > before);
}

void TestChatScreen::closingTheScreenStopsBothTimers()
{
    ChatScreen::setRefreshInterval(30ms);
    Conversation::setRefreshInterval(30ms);
    Chat chat;
    // With no messages in the answers, the conversation gives the list no reason to refresh, so
    // the third list request below has to come from the timer.
    chat.routes().on(u"GET chat/12"_qs, Json::array());
    auto *screen = chat.show(new ChatScreen(chat.state()), 1200);
    QTRY_VERIFY(shown<Tappable>(screen, u"thread_12"_qs));
    shown<Tappable>(screen, u"thread_12"_qs)->click();
    QTRY_VERIFY(chat.routes().count(u"GET chat/12"_qs) >= 2);
    QTRY_VERIFY(chat.routes().count(u"GET chat"_qs) >= 3);

    chat.stack->setRoot(new QWidget);
    QTest::qWait(300);  // requests already on their way
    const int lists = chat.routes().count(u"GET chat"_qs);
    const int fetches = chat.routes().count(u"GET chat/12"_qs);
    // Over six intervals of 30 ms: a timer still running would raise the counts taken just before.
    QTest::qWait(200);
    QCOMPARE(chat.routes().count(u"GET chat"_qs), lists);
    QCOMPARE(chat.routes().count(u"GET chat/12"_qs), fetches);
}

void TestChatScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        Chat chat(lang);
        chat.routes().on(u"GET chat/0"_qs,
                         Json::array({message(3, false, "Lina Khoury", "Stock count at five today?"),
                                      message(4, true, "Samir Haddad", "Yes, in the downtown store room."),
                                      message(5, false, "Omar Nasser", lang == u"ar" ? "تمام، سأحضر الساعة 5" : "Fine, I will be there at 5")}));
        auto *screen = chat.show(new ChatScreen(chat.state()), 1200);
        QTRY_VERIFY(shown<Tappable>(screen, u"thread_0"_qs));
        shown<Tappable>(screen, u"thread_0"_qs)->click();
        // A failing check returns from the lambda only, so the other looks are still taken.
        QTRY_VERIFY(screen->openConversation() && screen->openConversation()->messages().size() == 3);
        QTest::qWait(50);
        saveScreenshot(chat.window->frame, u"chat-%1-%2"_qs.arg(lang, theme));
    });
}

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included here; without
// it the test does not link.
QTEST_MAIN(TestChatScreen)
#include "tst_chat_screen.moc"
