// The assistant: the history window sent with each question, the answers and
// failures in the conversation, suggestions, and the handoff to a new ticket.

#include "components/loader.h"
#include "components/tappable.h"
#include "desk_fixture.h"
#include "screens/support/assistant_screen.h"
#include "screens/support/message_bubble.h"
#include "screens/support/message_input.h"
#include "screens/support/new_ticket_sheet.h"
#include "screens/support/support_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace desk;
using namespace std::chrono_literals;

namespace {

// Answers every question with its own number, and with the conversation id
// "c-1"; asks for a handoff when the question says "human".
ScriptedReply numberedAnswer(const RecordedRequest &request)
{
    // The request carries the history as well; the question being asked is its last message.
    const Json messages = bodyOf(request)["messages"];
    const std::string question = messages.back()["content"].get<std::string>();
    Json reply = Json::object();
    // Drops the first letter and puts "A" in its place, so "Q11" is answered with "A11" and a test
    // can tell which question an answer belongs to.
    reply["reply"] = "A" + question.substr(1);
    reply["conversation"] = "c-1";
    reply["handoff"] = question.find("human") != std::string::npos;
    return jsonReply(reply);
}

// A desk showing the assistant screen, which records each question handed over instead of opening
// a ticket. The handler captures this, so the object must stay where it was built.
struct Assistant : Desk {
    AssistantScreen *screen;
    QStringList handedOver;

    explicit Assistant(bool withTickets = true)
    {
        // Left empty, this function tells the screen that there is no way to open tickets.
        AssistantScreen::OpenNewTicket open;
        if (withTickets)
            open = [this](QWidget *, const QString &question) { handedOver << question; };
        screen = show(new AssistantScreen(state(), open));
    }

    // Asks as a person does, through the field and Return. It does not wait, so it can also be
    // used to try a question while an answer is pending.
    void ask(const QString &text)
    {
        screen->input()->box()->setPlainText(text);
        QTest::keyClick(screen->input()->box(), Qt::Key_Return);
    }
    // Asks and waits until the conversation has grown by two messages, the question and its
    // answer. A failure is answered in the conversation too, so this also works for failing
    // replies.
    void askAndWait(const QString &text)
    {
        const qsizetype before = screen->messages().size();
        ask(text);
        QTRY_COMPARE(screen->messages().size(), before + 2);
    }
    // Needs a conversation that has begun, since last() may not be called on an empty list.
    QString lastAnswer() const { return screen->messages().last().content; }
};

} // namespace

// Each test builds its own desk with its own scripted routes. Answers arrive through the event
// loop, so the tests poll for their effects, and requests are compared once the answer is in.
class TestAssistantScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void historyWindowIsTheLastTwenty();
    void failuresAnswerInTheConversation_data();
    void failuresAnswerInTheConversation();
    void handoffButtonFollowsTheAnswerThatAsksForIt();
    void suggestionsAskAtOnceButNotWhileBusy();
    void blankQuestionSendsNothingAndLongOnesStop();
    void handoffOpensANewTicketWithTheQuestion();
    void screenshots();
};

void TestAssistantScreen::initTestCase()
{
    // Fonts and theme belong to the whole application, so they are set once here, before the first
    // test builds a widget.
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
}

void TestAssistantScreen::historyWindowIsTheLastTwenty()
{
    Assistant assistant;
    // Naming Routes::Answer picks the overload of on() that calls a function for every request,
    // rather than one that repeats a fixed reply.
    assistant.routes().on(u"POST assistant"_qs, Routes::Answer(numberedAnswer));
    for (int question = 1; question <= 11; ++question)
        assistant.askAndWait(u"Q%1"_qs.arg(question));

    const QList<RecordedRequest> sent = assistant.routes().to(u"POST assistant"_qs);
    QCOMPARE(sent.size(), 11);
    // The first question has no conversation yet; later ones carry the service's id.
    QVERIFY(!bodyOf(sent[0]).contains("conversation"));
    QCOMPARE_JSON(bodyOf(sent[1])["conversation"], "c-1");
    QCOMPARE_JSON(bodyOf(sent[0])["messages"], (Json::array({Json{{"role", "user"}, {"content", "Q1"}}})));
    // The tenth question goes out with all 19 messages; the eleventh (the
    // 21st message) leaves out the first question.
    QCOMPARE(bodyOf(sent[9])["messages"].size(), 19u);
    // Question n goes out after 2(n - 1) earlier messages. The eleventh would make 20 + 1 = 21,
    // one more than the window holds, so Q1 drops out and the window opens with an answer, A1.
    const Json window = bodyOf(sent[10])["messages"];
    QCOMPARE(window.size(), 20u);
    QCOMPARE_JSON(window.front(), (Json{{"role", "assistant"}, {"content", "A1"}}));
    QCOMPARE_JSON(window.back(), (Json{{"role", "user"}, {"content", "Q11"}}));
    // Only the request is cut to twenty; the screen keeps all 11 questions and 11 answers.
    QCOMPARE(assistant.screen->messages().size(), 22);
    QCOMPARE(assistant.lastAnswer(), u"A11"_qs);
}

void TestAssistantScreen::failuresAnswerInTheConversation_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");

    // The service sends the same words in every row. For 404 the screen puts its own text in their
    // place, while the other two statuses show the words as received.
    QTest::newRow("switched off") << 404
                                  << u"The assistant is not enabled right now. You can open a support ticket."_qs;
    QTest::newRow("refused") << 429 << u"Too many questions; wait a minute."_qs;
    QTest::newRow("server fault") << 500 << u"Too many questions; wait a minute."_qs;
}

void TestAssistantScreen::failuresAnswerInTheConversation()
{
    QFETCH(int, status);
    QFETCH(QString, answer);

    Assistant assistant;
    // Replies are given in turn: the first question meets the failure, the second is answered
    // normally.
    assistant.routes().on(u"POST assistant"_qs, QList<ScriptedReply>{failureReply("Too many questions; wait a minute.", status),
                                                                    jsonReply(Json{{"reply", "Fine now."}})});
    assistant.askAndWait(u"How do I close a shift?"_qs);
    QCOMPARE(assistant.screen->messages()[0].content, u"How do I close a shift?"_qs);
    QCOMPARE(assistant.lastAnswer(), answer);
    QVERIFY(!assistant.screen->busy());
    QVERIFY(assistant.screen->input()->sendButton()->isEnabled());
    QVERIFY(!shown<QPushButton>(assistant.screen, u"handoff"_qs));

    // The question that failed goes out again as history.
    assistant.askAndWait(u"And open one?"_qs);
    const Json messages = bodyOf(assistant.routes().to(u"POST assistant"_qs).last())["messages"];
    // Two messages were on the screen before this question, so three in the request means the
    // failed exchange was kept whole.
    QCOMPARE(messages.size(), 3u);
    QCOMPARE_JSON(messages[0]["content"], "How do I close a shift?");
}

void TestAssistantScreen::handoffButtonFollowsTheAnswerThatAsksForIt()
{
    Assistant assistant;
    assistant.routes().on(u"POST assistant"_qs, Routes::Answer(numberedAnswer));
    assistant.askAndWait(u"Q1"_qs);
    QVERIFY(!shown<QPushButton>(assistant.screen, u"handoff"_qs));

    assistant.askAndWait(u"Q2 I want a human"_qs);
    auto *handoff = shown<QPushButton>(assistant.screen, u"handoff"_qs);
    QVERIFY(handoff);
    QCOMPARE(handoff->text(), u"New ticket"_qs);
    // The click passes on the question that led to the handoff, word for word, and the fixture's
    // handler records it.
    handoff->click();
    QCOMPARE(assistant.handedOver, QStringList{u"Q2 I want a human"_qs});

    // The next answer that needs no people takes the button away.
    assistant.askAndWait(u"Q3"_qs);
    // Polled, because askAndWait() returns on the number of messages and says nothing about the
    // button.
    QTRY_VERIFY(!shown<QPushButton>(assistant.screen, u"handoff"_qs));

    // Without a way to open tickets, no button is offered.
    Assistant alone(false);
    // This second desk has its own server, so its route has to be scripted again.
    alone.routes().on(u"POST assistant"_qs, Routes::Answer(numberedAnswer));
    alone.askAndWait(u"Q1 human please"_qs);
    // The question contains "human", so the reply did ask for a handoff; only the empty handler
    // keeps the button away.
    QVERIFY(!shown<QPushButton>(alone.screen, u"handoff"_qs));
}

void TestAssistantScreen::suggestionsAskAtOnceButNotWhileBusy()
{
    Assistant assistant;
    // The delay keeps the answer pending long enough for the checks of the busy state below.
    assistant.routes().on(u"POST assistant"_qs, ScriptedReply{.body = R"({"reply":"Open Items."})", .delay = 300ms});
    QVERIFY(shown(assistant.screen, u"greeting"_qs));
    // findChildren() also returns hidden buttons, so the list keeps only those that a person could
    // press.
    QList<QPushButton *> suggestions;
    for (QPushButton *button : assistant.screen->findChildren<QPushButton *>(u"suggestion"_qs))
        if (button->isVisibleTo(assistant.screen))
            suggestions << button;
    QCOMPARE(suggestions.size(), 3);
    QCOMPARE(suggestions[2]->text(), u"How do I import items from Excel?"_qs);
    suggestions[2]->click();
    QTRY_VERIFY(assistant.screen->busy());
    QTRY_VERIFY(shown(assistant.screen, u"thinking"_qs));
    QVERIFY(!assistant.screen->input()->sendButton()->isEnabled());

    // While the answer is pending, neither a suggestion nor the field sends anything.
    QVERIFY(QMetaObject::invokeMethod(assistant.screen, [&assistant] {
        // Calls ask() directly, so the refusal has to come from ask() itself and not from a
        // disabled or hidden button. QCoro::connect takes the task it returns, and nothing is to
        // be done when that ends.
        QCoro::connect(assistant.screen->ask(u"How do I add a teammate?"_qs), assistant.screen, [] {});
    }));
    assistant.ask(u"Another question"_qs);
    QTRY_VERIFY(!assistant.screen->busy());
    // Counted after the answer has arrived: one request and two messages show that the refused
    // questions were neither sent, nor queued for later, nor added to the conversation.
    QCOMPARE(assistant.routes().count(u"POST assistant"_qs), 1);
    QCOMPARE(assistant.screen->messages().size(), 2);
    QCOMPARE(assistant.screen->messages()[0].content, u"How do I import items from Excel?"_qs);
    QVERIFY(!shown(assistant.screen, u"greeting"_qs));
}

void TestAssistantScreen::blankQuestionSendsNothingAndLongOnesStop()
{
    Assistant assistant;
    assistant.routes().on(u"POST assistant"_qs, Routes::Answer(numberedAnswer));
    MessageBox *box = assistant.screen->input()->box();
    // Spaces and a line break count as blank. Both ways of sending are tried, the Return key and
    // the button.
    box->setPlainText(u"   \n  "_qs);
    QTest::keyClick(box, Qt::Key_Return);
    assistant.screen->input()->sendButton()->click();
    // Gives a request sent by mistake time to reach the server; without the wait a count of 0
    // would prove little.
    QTest::qWait(50);
    QCOMPARE(assistant.routes().count(u"POST assistant"_qs), 0);
    // The refused text stays in the field, as it is cleared by neither attempt.
    QCOMPARE(box->toPlainText(), u"   \n  "_qs);

    // 1500 characters at most, typed or pasted.
    box->clear();
    box->insertPlainText(QString(1490, u'a'));
    QTest::keyClicks(box, u"bcdefghijklmnop"_qs);
    // 1490 pasted characters leave room for ten of the fifteen typed, b to k; l to p are dropped.
    // The text therefore ends with the last pasted "a" followed by "bcdefghijk".
    QCOMPARE(box->toPlainText().size(), 1500);
    QVERIFY(box->toPlainText().endsWith(u"abcdefghijk"_qs));
    box->insertPlainText(u"more"_qs);
    QCOMPARE(box->toPlainText().size(), 1500);
}

void TestAssistantScreen::handoffOpensANewTicketWithTheQuestion()
{
    Desk desk;
    // The support screen asks for these two routes; left unscripted they would answer 404.
    desk.routes().on(u"GET platform"_qs, Json::object());
    desk.routes().on(u"GET support-tickets"_qs, Json::array());
    desk.routes().on(u"POST assistant"_qs, Json{{"reply", "I could not find that."}, {"handoff", true}, {"conversation", "c-9"}});
    desk.routes().on(u"POST support-tickets"_qs, Json{{"id", 3}});
    auto *support = desk.show(new SupportScreen(desk.state()));
    // Waits for the first load to finish, so that the second request for the tickets, counted at
    // the end, can be told from this one.
    QTRY_COMPARE(support->loader()->state(), Loader::State::Loaded);

    auto *card = shown<Tappable>(support, u"assistant"_qs);
    QVERIFY(card);
    card->click();
    AssistantScreen *assistant = nullptr;
    // The assignment sits inside the polled condition: the cast gives null until the assistant is
    // the page on top, and the pointer is set as soon as it is.
    QTRY_VERIFY((assistant = qobject_cast<AssistantScreen *>(desk.stack->currentPage())) != nullptr);
    assistant->input()->box()->setPlainText(u"Can I pay my subscription by cheque?"_qs);
    assistant->input()->sendButton()->click();
    QPushButton *handoff = nullptr;
    QTRY_VERIFY((handoff = shown<QPushButton>(assistant, u"handoff"_qs)) != nullptr);
    handoff->click();

    // The assistant closes, and the new ticket opens over the support screen with the question.
    NewTicketSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = shownNow<NewTicketSheet>()) != nullptr);
    QCOMPARE(desk.stack->currentPage(), support);
    // The question fills the message and also serves as the subject, so the ticket can be sent
    // without typing anything more.
    QCOMPARE(sheet->findChild<QPlainTextEdit *>(u"message"_qs)->toPlainText(), u"Can I pay my subscription by cheque?"_qs);
    QCOMPARE(sheet->findChild<QLineEdit *>(u"subject"_qs)->text(), u"Can I pay my subscription by cheque?"_qs);
    sheet->findChild<QPushButton *>(u"send"_qs)->click();
    QTRY_COMPARE(desk.routes().count(u"POST support-tickets"_qs), 1);
    // One request from opening the support screen and one more after the ticket is sent, which
    // brings the list up to date.
    QTRY_COMPARE(desk.routes().count(u"GET support-tickets"_qs), 2);
}

void TestAssistantScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        Desk desk(lang);
        // The answer holds a title line and numbered steps, so the picture shows how a bubble lays
        // out several lines.
        const QString answer = lang == u"ar" ? u"إغلاق الوردية\n1. افتح نقطة البيع من القائمة.\n2. اضغط \"إغلاق الوردية\" واكتب النقد الذي عددته."_qs
                                             : u"Close a shift\n1. Open Point of sale from the menu.\n2. Press \"Close shift\" and type the cash you counted."_qs;
        const char *noAnswer = lang == u"ar" ? "لم أجد إجابة عن ذلك في مقالات المساعدة. يمكن لفريق الدعم مساعدتك: افتح تذكرة دعم بسؤالك."
                                             : "I could not find an answer to that in the help articles. Our support team can help: open a support ticket with your question.";
        // The second reply asks for a handoff, so the last picture includes the button as well.
        desk.routes().on(u"POST assistant"_qs, QList<ScriptedReply>{jsonReply(Json{{"reply", answer}, {"conversation", "c-1"}}),
                                                                   jsonReply(Json{{"reply", noAnswer}, {"handoff", true}})});
        // The handler does nothing but must be there, since without one the handoff button is not
        // offered.
        auto *screen = desk.show(new AssistantScreen(desk.state(), [](QWidget *, const QString &) {}));
        saveScreenshot(desk.window->frame, u"assistant-empty-%1-%2"_qs.arg(lang, theme));
        screen->input()->box()->setPlainText(lang == u"ar" ? u"كيف أغلق الوردية؟"_qs : u"How do I close a shift?"_qs);
        screen->input()->sendButton()->click();
        // The first answer must be in before the next question, as a question asked while the
        // screen is busy is not sent.
        QTRY_COMPARE(screen->messages().size(), 2);
        screen->input()->box()->setPlainText(u"What is the weather in Paris?"_qs);
        screen->input()->sendButton()->click();
        QTRY_COMPARE(screen->messages().size(), 4);
        QTest::qWait(300);
        saveScreenshot(desk.window->frame, u"assistant-%1-%2"_qs.arg(lang, theme));
    });
}

QTEST_MAIN(TestAssistantScreen)
#include "tst_assistant_screen.moc"
