// Help and support, team chat and the assistant against the sandbox as a
// process: a ticket opened on the client's screen, answered by the support
// account and closed; two members of the demo company chatting both ways
// while a member of the other company is refused; the assistant answering
// from the help articles in three languages and handing an unrelated
// question over to a new ticket.

#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "demo_accounts.h"
#include "sandbox_client.h"
#include "screens/support/assistant_screen.h"
#include "screens/support/message_bubble.h"
#include "screens/support/message_input.h"
#include "screens/support/new_ticket_sheet.h"
#include "screens/support/support_screen.h"
#include "screens/support/ticket_screen.h"
#include "support/dialogs.h"
#include "support/json_compare.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Works one sandbox from two sides: the owner's client clicks through real widgets in _window,
// while _as() sends requests as other demo accounts, so that what one side does can be checked
// from the other. initTestCase starts the service, signs the owner in and points both sides at one
// company before any test runs. The tests share the page stack, and those that open a page end
// with the support screen on top again, loaded. statusOf() turns a refusal into a number: the
// status of the ApiException, -1 if it has none, or 200 when nothing was thrown.
qint64 statusOf(const std::function<void()> &request)
{
    try {
        request();
    } catch (const ApiException &error) {
        return error.status.value_or(-1);
    }
    return 200;
}

// A one-member object, such as {"body": "hi"} for a chat post or a ticket reply.
Json body(const char *key, const QString &value)
{
    Json body = Json::object();
    body[key] = value;
    return body;
}

// An assistant request with `question` as the only message.
Json firstQuestion(const QString &question)
{
    Json ask = Json::object();
    // An array even for a single turn, so that a test can append later turns to the same request.
    ask["messages"] = Json::array({Json{{"role", "user"}, {"content", question}}});
    return ask;
}

// The first descendant with this name and type that is not hidden inside its window. Hidden
// widgets of the same name are skipped, and null means none is showing, so callers that use the
// result directly rely on the screen being loaded.
template <typename T = QWidget>
T *visible(const QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name))
        if (widget->isVisibleTo(root->window()))
            return widget;
    return nullptr;
}

} // namespace

class TestSupportE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Created in initTestCase, since it needs the running sandbox.
    std::unique_ptr<demo::Sessions> _sessions;
    // The owner's first company, used by the client and by default in the other sessions.
    qint64 _company = 0;
    // Declared after _client, so the window and its child widgets are destroyed before the state
    // they were built on.
    QWidget _window;
    // A child of _window, which deletes it.
    PageStack *_stack = nullptr;
    // Turns null if the screen is deleted, instead of dangling.
    QPointer<SupportScreen> _support;

    // One request in the session of `email`. For a GET, `sent` becomes the query; any other method
    // is sent as a POST with `sent` as the body. A refusal leaves as an ApiException, which
    // statusOf() relies on.
    Json _as(const QString &email, const QString &method, const QString &path, const Json &sent = Json::object(),
             const QString &lang = QStringLiteral("en"))
    {
        auto api = _sessions->as(email, lang);
        if (method == u"GET")
            return await(api->get(path, sent));
        return await(api->post(path, sent));
    }

    // Asks the service who the account is, so no user id is fixed in the tests.
    qint64 _userId(const QString &email)
    {
        return _as(email, QStringLiteral("GET"), QStringLiteral("auth/me"))["user"]["id"].get<qint64>();
    }

    // A timeout is recorded as a failure but returns only from this helper; the calling test
    // carries on with its next line.
    void _waitForDesk() { QTRY_COMPARE_WITH_TIMEOUT(_support->loader()->state(), Loader::State::Loaded, 10000); }

    // Returns null when no card for the ticket is showing or its page does not open. Failures are
    // handed back this way because QVERIFY returns without a value and cannot be used in a
    // function that returns one.
    TicketScreen *_openTicket(qint64 id)
    {
        auto *card = visible<Tappable>(_support, QStringLiteral("ticket_%1").arg(id));
        if (!card)
            return nullptr;
        card->click();
        TicketScreen *ticket = nullptr;
        (void)QTest::qWaitFor([&] { return (ticket = qobject_cast<TicketScreen *>(_stack->currentPage())) != nullptr; });
        // Gives the thread up to ten seconds to load; the caller finds out from the missing
        // bubbles if it did not.
        if (ticket)
            (void)QTest::qWaitFor([&] { return ticket->loader()->state() == Loader::State::Loaded; }, 10000);
        return ticket;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets appear and leave without an animation, and messages clear after 50 ms, which
        // keeps the waits below short.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        // The list of companies is read only after the login has finished.
        await(_client.state->login(demo::owner, demo::password));
        _company = _client.state->companies().first()["id"].get<qint64>();
        _client.state->selectCompany(_company);
        _sessions = std::make_unique<demo::Sessions>(*_client.sandbox);
        // Applies to the outsider's session as well, which is why its requests to this company are
        // refused below until it switches to its own.
        _sessions->setCompany(_company);

        _window.resize(1200, 820);
        _stack = new PageStack(&_window);
        // The stack is in no layout, so it has to be given the window's size by hand.
        _stack->resize(_window.size());
        _support = new SupportScreen(*_client.state);
        _stack->setRoot(_support);
        _window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&_window));
        // The first test looks up buttons at once and needs the screen loaded.
        _waitForDesk();
    }

    void ticketIsAnsweredBySupportAndClosed()
    {
        // Opened on the client's screen.
        visible<QPushButton>(_support, QStringLiteral("newTicket"))->click();
        // The assignment sits inside the polled condition, so the sheet is kept as soon as it
        // shows.
        NewTicketSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownNow<NewTicketSheet>()) != nullptr);
        // Index 1 is the category the service stores as "technical", checked below.
        sheet->findChild<QComboBox *>(QStringLiteral("category"))->setCurrentIndex(1);
        typeIn(sheet, QStringLiteral("subject"), QStringLiteral("Receipt printer stopped"));
        sheet->findChild<QPlainTextEdit *>(QStringLiteral("message"))->setPlainText(QStringLiteral("Nothing prints since this morning."));
        sheet->findChild<QPushButton *>(QStringLiteral("send"))->click();
        // The sheet closing is the sign that the ticket was sent; only then is it looked for on
        // the service.
        QTRY_VERIFY_WITH_TIMEOUT(shownNow<NewTicketSheet>() == nullptr, 10000);
        _waitForDesk();

        // The support account sees it among every company's tickets, and answers.
        const Json staffList = _as(demo::support, QStringLiteral("GET"), QStringLiteral("support-tickets"));
        // Found by its subject, as the support account's list may hold other tickets too.
        const auto found = std::find_if(staffList.begin(), staffList.end(),
                                        [](const Json &t) { return t["subject"] == "Receipt printer stopped"; });
        QVERIFY(found != staffList.end());
        const qint64 id = (*found)["id"].get<qint64>();
        QCOMPARE_JSON((*found)["status"], "open");
        QCOMPARE_JSON((*found)["category"], "technical");
        QCOMPARE((*found)["company"]["id"].get<qint64>(), _company);
        _as(demo::support, QStringLiteral("POST"), QStringLiteral("support-tickets/%1/reply").arg(id),
            body("body", QStringLiteral("Please restart the printer service and try again.")));

        // Only the opener and the staff see a ticket: another member of the company does not.
        QCOMPARE(statusOf([&] { _as(demo::cashier, QStringLiteral("GET"), QStringLiteral("support-tickets/%1").arg(id)); }), 404);
        // The two refusals differ: the cashier belongs to the company and is told the ticket does
        // not exist, while the partner is turned away from the company itself.
        QCOMPARE(statusOf([&] { _as(demo::partner, QStringLiteral("GET"), QStringLiteral("support-tickets/%1").arg(id)); }), 403);

        // Back on the client, the list shows the answer and the thread both sides.
        _support->loader()->reload();
        _waitForDesk();
        // Looked up again after the reload rather than kept from before it.
        auto *card = visible<Tappable>(_support, QStringLiteral("ticket_%1").arg(id));
        QVERIFY(card);
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("status")));
        TicketScreen *ticket = _openTicket(id);
        QVERIFY(ticket);
        auto *own = visible<MessageBubble>(ticket, QStringLiteral("ownMessage"));
        auto *staff = visible<MessageBubble>(ticket, QStringLiteral("staffMessage"));
        QVERIFY(own && staff);
        QCOMPARE(own->body(), QStringLiteral("Nothing prints since this morning."));
        // The client sees the team as the sender of the answer.
        QCOMPARE(staff->heading(), QStringLiteral("Support team"));
        QCOMPARE(staff->body(), QStringLiteral("Please restart the printer service and try again."));

        // Closed from the client: the action goes away and the service records who and when.
        auto *close = ticket->findChild<QPushButton *>(QStringLiteral("closeTicket"));
        QVERIFY(close->isVisibleTo(ticket));
        close->click();
        // The button disappears once the closing has gone through, so the service is not asked too
        // early.
        QTRY_VERIFY_WITH_TIMEOUT(!close->isVisibleTo(ticket), 10000);
        const Json closed = _as(demo::support, QStringLiteral("GET"), QStringLiteral("support-tickets/%1").arg(id));
        QCOMPARE_JSON(closed["status"], "closed");
        QVERIFY(closed["closed_at"].is_string());
        // Closed by the owner, whose client clicked the button, though the record is read here as
        // support.
        QCOMPARE(closed["closed_by"].get<qint64>(), _userId(demo::owner));
        // The question and the answer: closing adds no message of its own.
        QCOMPARE(closed["messages"].size(), 2u);
        QCOMPARE_JSON(closed["messages"][1]["is_staff"], true);
        // Back to the support screen, where the handover test looks for its first button.
        _stack->goBack();
        _waitForDesk();
    }

    void membersChatBothWaysAndOutsidersAreRefused()
    {
        const qint64 owner = _userId(demo::owner);
        const qint64 cashier = _userId(demo::cashier);
        // A chat path names the other person, so these two paths are the same thread seen from its
        // two ends.
        const QString toCashier = QStringLiteral("chat/%1").arg(cashier);
        const QString toOwner = QStringLiteral("chat/%1").arg(owner);

        const Json sent = _as(demo::owner, QStringLiteral("POST"), toCashier, body("body", QStringLiteral("Can you open the till?")));
        QCOMPARE_JSON(sent["mine"], true);
        // The cashier's unread count for one peer. -1 means there is no thread at all, as distinct
        // from 0 for a thread that has been read.
        const auto unreadFrom = [&](qint64 peer) {
            const Json list = _as(demo::cashier, QStringLiteral("GET"), QStringLiteral("chat"));
            for (const Json &thread : list["threads"])
                if (thread["peer"].get<qint64>() == peer)
                    return thread["unread"].get<qint64>();
            return qint64(-1);
        };
        // Has to be checked before the cashier opens the thread, because reading it resets the
        // count.
        QCOMPARE(unreadFrom(owner), qint64(1));

        // The cashier reads it (which clears the count) and answers.
        const Json received = _as(demo::cashier, QStringLiteral("GET"), toOwner);
        // The thread holds nothing but what this test sends. A message between these two from
        // another test would break this count and the last one.
        QCOMPARE(received.size(), 1u);
        QCOMPARE_JSON(received[0]["body"], "Can you open the till?");
        // "mine" depends on who asks: the same message was true for the owner above.
        QCOMPARE_JSON(received[0]["mine"], false);
        QCOMPARE(unreadFrom(owner), qint64(0));
        _as(demo::cashier, QStringLiteral("POST"), toOwner, body("body", QStringLiteral("Done.")));

        // The owner asks for what came after its own message: only the answer.
        Json after = Json::object();
        // The bound is exclusive: the message with this id is not returned, only later ones.
        after["after"] = sent["id"];
        const Json answer = _as(demo::owner, QStringLiteral("GET"), toCashier, after);
        QCOMPARE(answer.size(), 1u);
        QCOMPARE_JSON(answer[0]["body"], "Done.");
        QCOMPARE_JSON(answer[0]["mine"], false);
        // Moved on to the newest message, the same request returns an empty list, as a client
        // polling an idle thread would see.
        after["after"] = answer[0]["id"];
        QCOMPARE(_as(demo::owner, QStringLiteral("GET"), toCashier, after).size(), 0u);

        // The general channel carries the sender's name to everyone.
        _as(demo::owner, QStringLiteral("POST"), QStringLiteral("chat/0"), body("body", QStringLiteral("Stock count at five.")));
        // Peer 0 stands for the general channel, not for a user.
        const Json general = _as(demo::cashier, QStringLiteral("GET"), QStringLiteral("chat/0"));
        // The newest message comes last, so this holds whatever the channel contained before.
        QCOMPARE_JSON(general.back()["body"], "Stock count at five.");
        QCOMPARE_JSON(general.back()["sender"], "Samir Haddad");

        // A member of the other company can neither read nor write: not in this
        // company, and not from its own company to someone of this one.
        QCOMPARE(statusOf([&] { _as(demo::partner, QStringLiteral("GET"), toCashier); }), 403);
        QCOMPARE(statusOf([&] { _as(demo::partner, QStringLiteral("GET"), QStringLiteral("chat/0")); }), 403);
        QCOMPARE(statusOf([&] { _as(demo::partner, QStringLiteral("POST"), toOwner, body("body", QStringLiteral("hi"))); }), 403);
        // The refusals so far came from asking in a company the partner is not in. Now it asks
        // from its own company, where only the peer is foreign.
        auto partner = _sessions->as(demo::partner);
        const qint64 otherCompany = await(partner->get(QStringLiteral("auth/me")))["companies"][0]["id"].get<qint64>();
        // If the two were the same company, the checks below would merely repeat the ones above.
        QVERIFY(otherCompany != _company);
        partner->setCompanyId(otherCompany);
        // Being a member of the chosen company is not enough; the peer has to belong to it too.
        QCOMPARE(statusOf([&] { await(partner->get(toOwner)); }), 403);
        QCOMPARE(statusOf([&] { await(partner->post(toOwner, body("body", QStringLiteral("hi")))); }), 403);
        // Its own thread list is open to the partner, but must name neither of the two people.
        const Json partnerThreads = await(partner->get(QStringLiteral("chat")));
        for (const Json &thread : partnerThreads["threads"])
            QVERIFY(thread["peer"].get<qint64>() != owner && thread["peer"].get<qint64>() != cashier);
        // Nothing of the refused posts reached the thread.
        QCOMPARE(_as(demo::owner, QStringLiteral("GET"), toCashier).size(), 2u);
    }

    // One question in three languages. The titles are the opening lines expected of the replies
    // and must match the articles to the letter.
    void assistantAnswersFromTheArticleInTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");

        QTest::newRow("Arabic") << "ar" << QStringLiteral("كيف أغلق الوردية؟") << QStringLiteral("فتح الوردية وإغلاقها في نقطة البيع");
        QTest::newRow("English") << "en" << QStringLiteral("how do I close a shift") << QStringLiteral("Open and close a shift at the point of sale");
        QTest::newRow("Turkish") << "tr" << QStringLiteral("Vardiyayı nasıl kapatırım?") << QStringLiteral("Satış noktasında vardiya açma ve kapatma");
    }

    void assistantAnswersFromTheArticleInTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, question);
        QFETCH(QString, title);

        Json ask = firstQuestion(question);
        const Json reply = _as(demo::cashier, QStringLiteral("POST"), QStringLiteral("assistant"), ask, lang);
        // The article's key is the same in each language; only its title and text change.
        QCOMPARE_JSON(reply["article"], "pos-shift");
        QCOMPARE_JSON(reply["handoff"], false);
        const QString text = reply["reply"].get<QString>();
        // The reply is the article itself: its title on the first line, then the text.
        QVERIFY2(text.startsWith(title + u'\n'), qPrintable(text));
        // A fourth numbered step shows that the reply runs on into the instructions and is not
        // just an opening line.
        QVERIFY2(text.contains(QStringLiteral("\n4. ")), qPrintable(text));

        // The conversation goes on under the same id, for its own member only.
        ask["conversation"] = reply["conversation"];
        // The request repeats the whole exchange, earlier turns included, beside the conversation
        // id.
        ask["messages"].push_back(Json{{"role", "assistant"}, {"content", text}});
        ask["messages"].push_back(Json{{"role", "user"}, {"content", question}});
        QCOMPARE_JSON(_as(demo::cashier, QStringLiteral("POST"), QStringLiteral("assistant"), ask, lang)["conversation"],
                      reply["conversation"]);
        // The owner sends the very same request, id included, and is given a different
        // conversation instead of joining the cashier's.
        QVERIFY(_as(demo::owner, QStringLiteral("POST"), QStringLiteral("assistant"), ask, lang)["conversation"]
                != reply["conversation"]);
    }

    // Rows that name an article test how loosely words may match: spelling without special
    // letters, vowel marks, other endings. The rest make sure that loose matching does not go too
    // far.
    void assistantPicksTheArticleOrHandsOver_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("article");  // empty: handed over to people

        QTest::newRow("Arabic typed without hamza or teh marbuta") << "ar" << QStringLiteral("كيف اغلق الورديه") << "pos-shift";
        QTest::newRow("Arabic with vowel marks and the article") << "ar" << QStringLiteral("كيف أستورد الأَصناف من إكسل؟") << "import-items";
        QTest::newRow("Turkish typed without Turkish letters") << "tr" << QStringLiteral("vardiyayi nasil kapatirim") << "pos-shift";
        QTest::newRow("Turkish, other endings") << "tr" << QStringLiteral("İki adımlı doğrulamayı nasıl açarım") << "two-step-sign-in";
        QTest::newRow("English, other endings") << "en" << QStringLiteral("How to reconcile my bank statements?") << "bank-reconciliation";
        QTest::newRow("English, a failed sync") << "en" << QStringLiteral("My sync failed with an error") << "failed-change";
        // From here on a handover is expected. A new article covering one of these topics would
        // turn its row into an answer.
        QTest::newRow("one word of two is not enough") << "en" << QStringLiteral("How do I add a teammate?") << "";
        QTest::newRow("a topic no article covers") << "en" << QStringLiteral("How do I issue a return invoice?") << "";
        QTest::newRow("only question words") << "en" << QStringLiteral("How do I do it?") << "";
        // The same words find the shift article when asked in English, so matching depends on the
        // language of the request.
        QTest::newRow("English words asked in Arabic") << "ar" << QStringLiteral("how do I close a shift") << "";
    }

    void assistantPicksTheArticleOrHandsOver()
    {
        QFETCH(QString, lang);
        QFETCH(QString, question);
        QFETCH(QString, article);

        Json ask = firstQuestion(question);
        const Json reply = _as(demo::owner, QStringLiteral("POST"), QStringLiteral("assistant"), ask, lang);
        // Exactly one of the two outcomes: either an article is named or the question is handed
        // over.
        QCOMPARE(reply["handoff"].get<bool>(), article.isEmpty());
        // A null article is read as an empty string, so both kinds of row go through one
        // comparison.
        QCOMPARE(reply["article"].is_null() ? QString() : reply["article"].get<QString>(), article);
    }

    void unrelatedQuestionIsHandedOverToANewTicket()
    {
        visible<Tappable>(_support, QStringLiteral("assistant"))->click();
        AssistantScreen *assistant = nullptr;
        QTRY_VERIFY((assistant = qobject_cast<AssistantScreen *>(_stack->currentPage())) != nullptr);
        // Used again below as the ticket's message and its subject, so the text must survive the
        // handover unchanged.
        const QString question = QStringLiteral("What is the capital of France?");
        assistant->input()->box()->setPlainText(question);
        assistant->input()->sendButton()->click();
        QPushButton *handoff = nullptr;
        // The button is offered only with the reply, hence the longer wait for the service.
        QTRY_VERIFY_WITH_TIMEOUT((handoff = visible<QPushButton>(assistant, QStringLiteral("handoff"))) != nullptr, 10000);
        QVERIFY(assistant->messages().last().content.contains(QStringLiteral("support ticket")));
        handoff->click();

        NewTicketSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownNow<NewTicketSheet>()) != nullptr);
        // The assistant's page has been left, and the sheet opens over the support screen.
        QCOMPARE(_stack->currentPage(), _support.data());
        // The question is already filled in; nothing is typed before sending.
        QCOMPARE(sheet->findChild<QPlainTextEdit *>(QStringLiteral("message"))->toPlainText(), question);
        sheet->findChild<QPushButton *>(QStringLiteral("send"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(shownNow<NewTicketSheet>() == nullptr, 10000);

        const Json mine = _as(demo::owner, QStringLiteral("GET"), QStringLiteral("support-tickets"));
        // The subject was not typed either, yet it equals the question.
        const auto found = std::find_if(mine.begin(), mine.end(), [&](const Json &t) { return t["subject"].get<QString>() == question; });
        QVERIFY(found != mine.end());
        // The single ticket is fetched for its messages, the first of which must be the question.
        const Json thread = _as(demo::owner, QStringLiteral("GET"), QStringLiteral("support-tickets/%1").arg((*found)["id"].get<qint64>()));
        QCOMPARE(thread["messages"][0]["body"].get<QString>(), question);
        _waitForDesk();
        // The new ticket's card is on the support screen without the test asking for a reload.
        QVERIFY(visible<Tappable>(_support, QStringLiteral("ticket_%1").arg((*found)["id"].get<qint64>())));
    }

    // An exit code of 0 is required; a stop that yields no code fails the comparison too.
    void cleanupTestCase() { QCOMPARE(_client.sandbox->stop(), std::optional<int>(0)); }
};

// Creates the QApplication before the test object, which the QWidget member needs in order to be
// constructed.
QTEST_MAIN(TestSupportE2e)
#include "tst_support_e2e.moc"
