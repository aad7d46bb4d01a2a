// The help desk: contacts, tickets, a new ticket and a ticket's thread,
// driven as a person would against a scripted server.

#include "components/loader.h"
#include "components/status.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "desk_fixture.h"
#include "screens/support/message_bubble.h"
#include "screens/support/message_input.h"
#include "screens/support/new_ticket_sheet.h"
#include "screens/support/support_screen.h"
#include "screens/support/ticket_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/url_catcher.h"
#include "theme/fonts.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace desk;

namespace {

// Without an announcement the key is left out altogether, not set to null. The numbers are written
// with signs, spaces and brackets so that contactsOpenTheirAddresses can check how they are
// cleaned.
Json platform(bool contacts = true, const char *announcement = nullptr)
{
    Json platform = Json{{"name", "Quibelar"}};
    if (contacts) {
        platform["support_whatsapp"] = "+962 (79) 555-0100";
        platform["support_email"] = "help@quibelar.test";
        platform["support_phone"] = "+962 6 551 2345";
    }
    if (announcement)
        platform["announcement"] = announcement;
    return platform;
}

// `last_reply_at` is always present; for a ticket nobody has answered it is JSON null. A null
// pointer must not go into Json as a string, hence the choice.
Json ticketSummary(int id, const char *subject, const char *status, const char *createdAt, const char *lastReplyAt)
{
    Json ticket = Json{{"id", id}, {"subject", subject}, {"status", status}, {"created_at", createdAt}};
    ticket["last_reply_at"] = lastReplyAt ? Json(lastReplyAt) : Json();
    return ticket;
}

// One ticket without a reply and one with, since the date in the list is taken from a different
// field for each.
Json twoTickets()
{
    return Json::array({ticketSummary(7, "Printer does not print", "open", "2026-11-02T09:00:00Z", nullptr),
                        ticketSummary(5, "VAT question", "answered", "2026-10-01T08:00:00Z", "2026-10-03T12:30:00Z")});
}

// The id stays 7, so the thread belongs under the path support-tickets/7. One message comes from
// each side, which lets a test find either bubble by name alone.
Json ticketThread(const char *status)
{
    return Json{{"id", 7},
                {"subject", "Printer does not print"},
                {"status", status},
                {"messages",
                 Json::array({Json{{"is_staff", false}, {"user", Json{{"name", "Samir Haddad"}}}, {"body", "It stopped."}},
                              Json{{"is_staff", true}, {"user", Json{{"name", "Maya"}}}, {"body", "Which printer?"}}})}};
}

// Turns each visible ticket card into one line, such as "VAT question | #5 · 2026-10-03 |
// Answered": the accessible name, the description and the text of the status pill. Reading the
// accessible texts also checks what a screen reader would be given. A card is expected to hold a
// pill.
QStringList ticketLines(const SupportScreen *screen)
{
    QStringList lines;
    for (Tappable *card : screen->findChildren<Tappable *>())
        if (card->objectName().startsWith(u"ticket_") && card->isVisibleTo(screen->window()))
            lines << card->accessibleName() + u" | " + withoutIsolates(card->accessibleDescription()) + u" | "
                         + card->findChild<Pill *>()->text();
    return lines;
}

struct DeskScreen : Desk {
    SupportScreen *screen;

    explicit DeskScreen(const Json &tickets, const Json &info = platform(), const QString &lang = u"en"_qs) : Desk(lang)
    {
        // Both routes are set before the screen is made, because it starts loading on its own and
        // would otherwise ask a server that has no answer ready. The constructor returns once the
        // first load is over, so later counts start from one request each.
        routes().on(u"GET platform"_qs, info);
        routes().on(u"GET support-tickets"_qs, tickets);
        screen = show(new SupportScreen(state()));
        waitLoaded();
    }

    void waitLoaded() const { QTRY_COMPARE(screen->loader()->state(), Loader::State::Loaded); }

    // Null when the button is not on screen or no sheet appears before the wait runs out. The
    // result of the wait is dropped because the pointer already tells, and callers verify it.
    NewTicketSheet *openNewTicket()
    {
        auto *button = shown<QPushButton>(screen, u"newTicket"_qs);
        if (!button)
            return nullptr;
        button->click();
        NewTicketSheet *sheet = nullptr;
        (void)QTest::qWaitFor([&] { return (sheet = shownNow<NewTicketSheet>()) != nullptr; });
        return sheet;
    }

    // Opened with the Space key and not a click, so each test that goes through here also shows
    // that a card works from the keyboard. The cast stays null until the ticket's page is the
    // current one, which is what ends the wait.
    TicketScreen *openTicket(int id)
    {
        auto *card = shown<Tappable>(screen, u"ticket_%1"_qs.arg(id));
        if (!card)
            return nullptr;
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Space);
        TicketScreen *ticket = nullptr;
        (void)QTest::qWaitFor([&] { return (ticket = qobject_cast<TicketScreen *>(stack->currentPage())) != nullptr; });
        return ticket;
    }
};

// The category is chosen by position: 1 is sent as "technical" and 2 as "billing". The message is
// set whole because it may contain line breaks.
void fill(NewTicketSheet *sheet, const QString &subject, const QString &message, int category = 0)
{
    sheet->findChild<QComboBox *>(u"category"_qs)->setCurrentIndex(category);
    typeIn(sheet, u"subject"_qs, subject);
    auto *box = sheet->findChild<QPlainTextEdit *>(u"message"_qs);
    box->setPlainText(message);
}

} // namespace

class TestSupportScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ticketListShapes_data();
    void ticketListShapes();
    void contactsAndNotice_data();
    void contactsAndNotice();
    void contactsOpenTheirAddresses();
    void blankSubjectOrMessageSendsNothing_data();
    void blankSubjectOrMessageSendsNothing();
    void newTicketIsSentTrimmedAndTheListReloads();
    void refusedTicketKeepsTheSheetAndWhatWasTyped();
    void ticketThreadShowsBothSides();
    void closeTicketOnlyWhileOpen();
    void replyIsSentClearedAndReloaded();
    void refusedReplyKeepsItsText();
    void withoutConnectionTheLoaderSaysSo();
    void screenshots();
};

// Runs once, before the first test. The theme is applied to the application, and messages stay up
// for a minute so that none fades before it is read.
void TestSupportScreen::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
    MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
}

void TestSupportScreen::ticketListShapes_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QStringList>("lines");

    // Ticket 7 has no reply and shows the day it was created. Ticket 5 was created on 2026-10-01
    // but shows 2026-10-03, the day of its last reply.
    const QStringList both = {u"Printer does not print | #7 · 2026-11-02 | Open"_qs,
                              u"VAT question | #5 · 2026-10-03 | Answered"_qs};
    QTest::newRow("a plain list; the reply date once there is one") << twoTickets() << both;
    // The same tickets wrapped in an object: the service may answer in either shape, and the list
    // must come out the same.
    QTest::newRow("a list inside data") << Json{{"data", twoTickets()}} << both;
    QTest::newRow("no tickets") << Json::array() << QStringList();
    QTest::newRow("no tickets inside data") << Json{{"data", Json::array()}} << QStringList();
}

void TestSupportScreen::ticketListShapes()
{
    QFETCH(Json, reply);
    QFETCH(QStringList, lines);

    DeskScreen desk(reply);
    QCOMPARE(ticketLines(desk.screen), lines);
    auto *none = shown<EmptyState>(desk.screen, u"noTickets"_qs);
    // The empty notice and the list exclude each other: it must be there without tickets and must
    // be absent with them.
    QCOMPARE(none != nullptr, lines.isEmpty());
    if (none)
        QCOMPARE(none->text(), u"No tickets yet. Write to us if you need help."_qs);
    // The platform is asked first, then the tickets.
    QCOMPARE(desk.routes().count(u"GET platform"_qs), 1);
    // One request each, so opening the screen does not load twice.
    QCOMPARE(desk.routes().count(u"GET support-tickets"_qs), 1);
}

void TestSupportScreen::contactsAndNotice_data()
{
    QTest::addColumn<Json>("info");
    QTest::addColumn<QStringList>("contacts");
    QTest::addColumn<QString>("notice");

    QTest::newRow("every contact and a notice")
        << platform(true, "Maintenance tonight from 22:00") << QStringList{u"WhatsApp"_qs, u"Email"_qs, u"Phone"_qs}
        << u"Maintenance tonight from 22:00"_qs;
    QTest::newRow("no contact, no notice") << platform(false) << QStringList() << QString();
    // Two spaces count as no text, so the notice is absent and not an empty box.
    QTest::newRow("a blank notice is no notice")
        << Json{{"support_email", "help@quibelar.test"}, {"announcement", "  "}} << QStringList{u"Email"_qs} << QString();
}

void TestSupportScreen::contactsAndNotice()
{
    QFETCH(Json, info);
    QFETCH(QStringList, contacts);
    QFETCH(QString, notice);

    DeskScreen desk(Json::array(), info);
    auto *card = shown(desk.screen, u"contacts"_qs);
    QVERIFY2(card, "the contact card shows even when empty");
    QStringList shownContacts;
    // The rows are compared in order, so a contact that is missing from the reply must leave no
    // gap or empty row behind.
    for (Tappable *row : card->findChildren<Tappable *>())
        shownContacts << row->accessibleName();
    QCOMPARE(shownContacts, contacts);

    auto *announcement = shown(desk.screen, u"announcement"_qs);
    QCOMPARE(announcement != nullptr, !notice.isEmpty());
    if (announcement)
        QCOMPARE(withoutIsolates(announcement->findChild<ThemedLabel *>(u"announcementText"_qs)->text()), notice);
    // Checked for all rows of data: the assistant is offered even when the platform names no
    // contact.
    QVERIFY(shown<Tappable>(desk.screen, u"assistant"_qs));
}

void TestSupportScreen::contactsOpenTheirAddresses()
{
    UrlCatcher browser;
    // The person's mail and phone programs are stood in for as well.
    for (const QString &scheme : {u"mailto"_qs, u"tel"_qs})
        QDesktopServices::setUrlHandler(scheme, &browser, "open");
    // URL handlers belong to the whole application and would outlive this test. The guard is
    // declared after `browser`, so it runs before that is destroyed, also when a check fails and
    // returns early.
    const auto restore = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(u"mailto"_qs);
        QDesktopServices::unsetUrlHandler(u"tel"_qs);
    });
    DeskScreen desk(Json::array());
    for (const char *key : {"support_whatsapp", "support_email", "support_phone"}) {
        auto *row = shown<Tappable>(desk.screen, QString::fromLatin1(key));
        QVERIFY2(row, key);
        // Each row is opened by keyboard, with Return where openTicket uses Space.
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Return);
    }
    QTRY_COMPARE(browser.opened.size(), 3);
    // The number's plus sign, spaces, brackets and dashes are not part of the chat address.
    QCOMPARE(browser.opened[0], QUrl(u"https://wa.me/962795550100"_qs));
    QCOMPARE(browser.opened[1], QUrl(u"mailto:help@quibelar.test"_qs));
    // Spaces are dropped here too, but the plus sign stays: "+962 6 551 2345" becomes
    // +96265512345.
    QCOMPARE(browser.opened[2], QUrl(u"tel:+96265512345"_qs));
}

void TestSupportScreen::blankSubjectOrMessageSendsNothing_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing typed") << QString() << QString();
    QTest::newRow("no subject") << QString() << u"It stopped."_qs;
    QTest::newRow("a subject of spaces") << u"   "_qs << u"It stopped."_qs;
    QTest::newRow("no message") << u"Printer"_qs << QString();
    QTest::newRow("a message of spaces and lines") << u"Printer"_qs << u"  \n  "_qs;
}

void TestSupportScreen::blankSubjectOrMessageSendsNothing()
{
    QFETCH(QString, subject);
    QFETCH(QString, message);

    DeskScreen desk(Json::array());
    // The route would accept the ticket, so a count of zero is the sheet's own doing and not the
    // result of a refusal.
    desk.routes().on(u"POST support-tickets"_qs, Json{{"id", 9}});
    NewTicketSheet *sheet = desk.openNewTicket();
    QVERIFY(sheet);
    fill(sheet, subject, message);
    sheet->findChild<QPushButton *>(u"send"_qs)->click();
    // Nothing happening cannot be waited for, so the request gets 50 ms in which to arrive before
    // the count is read.
    QTest::qWait(50);
    QCOMPARE(desk.routes().count(u"POST support-tickets"_qs), 0);
    QVERIFY2(shownNow<NewTicketSheet>() == sheet, "the sheet stays open");
}

void TestSupportScreen::newTicketIsSentTrimmedAndTheListReloads()
{
    DeskScreen desk(Json::array());
    desk.routes().on(u"POST support-tickets"_qs, Json{{"id", 9}});
    NewTicketSheet *sheet = desk.openNewTicket();
    QVERIFY(sheet);
    // Blanks and a line break surround both texts; the body compared below has them cut off at the
    // ends and the words inside unchanged.
    fill(sheet, u"  Printer does not print "_qs, u"\n It stopped this morning.  "_qs, 1);
    // The list's answer is changed after the first load and before sending. Ticket 9 can therefore
    // appear only through a reload, not because the screen had it from the start.
    desk.routes().on(u"GET support-tickets"_qs, Json::array({ticketSummary(9, "Printer does not print", "open",
                                                                             "2026-11-05T10:00:00Z", nullptr)}));
    sheet->findChild<QPushButton *>(u"send"_qs)->click();

    QTRY_COMPARE(desk.routes().count(u"POST support-tickets"_qs), 1);
    QCOMPARE_JSON(bodyOf(desk.routes().to(u"POST support-tickets"_qs).first()),
                  (Json{{"subject", "Printer does not print"}, {"body", "It stopped this morning."}, {"category", "technical"}}));
    QTRY_VERIFY(shownNow<NewTicketSheet>() == nullptr);
    // The first request was made when the screen opened, the second comes from the sent ticket.
    QTRY_COMPARE(desk.routes().count(u"GET support-tickets"_qs), 2);
    desk.waitLoaded();
    QCOMPARE(ticketLines(desk.screen), QStringList{u"Printer does not print | #9 · 2026-11-05 | Open"_qs});
}

void TestSupportScreen::refusedTicketKeepsTheSheetAndWhatWasTyped()
{
    DeskScreen desk(Json::array());
    desk.routes().on(u"POST support-tickets"_qs, failureReply("The subject is too long."));
    NewTicketSheet *sheet = desk.openNewTicket();
    QVERIFY(sheet);
    fill(sheet, u"Printer"_qs, u"It stopped."_qs, 2);
    sheet->findChild<QPushButton *>(u"send"_qs)->click();

    QTRY_COMPARE(messageShown(desk.screen), u"The subject is too long."_qs);
    QVERIFY(shownNow<NewTicketSheet>() == sheet);
    QCOMPARE(sheet->findChild<QLineEdit *>(u"subject"_qs)->text(), u"Printer"_qs);
    QCOMPARE(sheet->findChild<QPlainTextEdit *>(u"message"_qs)->toPlainText(), u"It stopped."_qs);
    // Position 2 of the categories was chosen, so "billing" here shows that the refusal did not
    // put the box back to its first entry.
    QCOMPARE(sheet->findChild<QComboBox *>(u"category"_qs)->currentData().toString(), u"billing"_qs);
    QVERIFY(sheet->findChild<QPushButton *>(u"send"_qs)->isEnabled());
    // Still the single request from opening: a refused ticket changes nothing in the list, so
    // nothing is reloaded.
    QCOMPARE(desk.routes().count(u"GET support-tickets"_qs), 1);
}

void TestSupportScreen::ticketThreadShowsBothSides()
{
    DeskScreen desk(twoTickets());
    desk.routes().on(u"GET support-tickets/7"_qs, ticketThread("answered"));
    TicketScreen *ticket = desk.openTicket(7);
    QVERIFY(ticket);
    QTRY_COMPARE(ticket->loader()->state(), Loader::State::Loaded);

    auto *own = shown<MessageBubble>(ticket, u"ownMessage"_qs);
    auto *staff = shown<MessageBubble>(ticket, u"staffMessage"_qs);
    QVERIFY(own && staff);
    QCOMPARE(own->heading(), u"Samir Haddad"_qs);
    QCOMPARE(own->body(), u"It stopped."_qs);
    // The reply names the sender Maya, but the bubble shows the team's name instead of hers; the
    // person's own bubble keeps the name from the reply.
    QCOMPARE(staff->heading(), u"Support team"_qs);
    QCOMPARE(staff->body(), u"Which printer?"_qs);
    // In English the person's message keeps to the left, the team's to the right.
    const int middle = ticket->width() / 2;
    // Positions are turned into the ticket page's coordinates. The left edge of one bubble and the
    // right edge of the other are compared with the middle; the bubbles may still reach across it.
    QVERIFY(own->mapTo(ticket, QPoint(0, 0)).x() < middle);
    QVERIFY(staff->mapTo(ticket, QPoint(staff->width(), 0)).x() > middle);
    QVERIFY(staff->width() <= 520);

    // Coming back reloads the list.
    desk.stack->goBack();
    QTRY_COMPARE(desk.routes().count(u"GET support-tickets"_qs), 2);
}

void TestSupportScreen::closeTicketOnlyWhileOpen()
{
    DeskScreen desk(twoTickets());
    // The replies are handed out in turn: the thread is open when the page loads and closed when
    // it is loaded again after the press.
    desk.routes().on(u"GET support-tickets/7"_qs, QList<ScriptedReply>{jsonReply(ticketThread("open")), jsonReply(ticketThread("closed"))});
    desk.routes().on(u"POST support-tickets/7/close"_qs, Json::object());
    TicketScreen *ticket = desk.openTicket(7);
    QVERIFY(ticket);
    QTRY_COMPARE(ticket->loader()->state(), Loader::State::Loaded);
    // Fetched with findChild and not `shown`, because the same button is checked again later, when
    // it must be hidden.
    auto *close = ticket->findChild<QPushButton *>(u"closeTicket"_qs);
    QVERIFY(close->isVisibleTo(ticket));
    close->click();

    QTRY_COMPARE(desk.routes().count(u"POST support-tickets/7/close"_qs), 1);
    QTRY_COMPARE(desk.routes().count(u"GET support-tickets/7"_qs), 2);
    QTRY_COMPARE(ticket->loader()->state(), Loader::State::Loaded);
    // Hidden because of the second reply's status: the answer to the close request is an empty
    // object and says nothing about it.
    QVERIFY(!close->isVisibleTo(ticket));
    // A closed ticket still takes replies.
    QVERIFY(ticket->input()->isVisibleTo(ticket));
    QVERIFY(ticket->input()->sendButton()->isEnabled());
}

void TestSupportScreen::replyIsSentClearedAndReloaded()
{
    DeskScreen desk(twoTickets());
    desk.routes().on(u"GET support-tickets/7"_qs, ticketThread("answered"));
    desk.routes().on(u"POST support-tickets/7/reply"_qs, Json::object());
    TicketScreen *ticket = desk.openTicket(7);
    QVERIFY(ticket);
    QTRY_COMPARE(ticket->loader()->state(), Loader::State::Loaded);

    // Blank replies send nothing.
    ticket->input()->box()->setPlainText(u"  \n "_qs);
    QTest::keyClick(ticket->input()->box(), Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(desk.routes().count(u"POST support-tickets/7/reply"_qs), 0);

    ticket->input()->box()->setPlainText(u" The HP one. "_qs);
    QTest::keyClick(ticket->input()->box(), Qt::Key_Return);
    QTRY_COMPARE(desk.routes().count(u"POST support-tickets/7/reply"_qs), 1);
    QCOMPARE_JSON(bodyOf(desk.routes().to(u"POST support-tickets/7/reply"_qs).first()), (Json{{"body", "The HP one."}}));
    // One load from opening and one after the reply. The blank attempt before it caused none, or
    // the count would be three.
    QTRY_COMPARE(desk.routes().count(u"GET support-tickets/7"_qs), 2);
    QCOMPARE(ticket->input()->text(), QString());
}

void TestSupportScreen::refusedReplyKeepsItsText()
{
    DeskScreen desk(twoTickets());
    desk.routes().on(u"GET support-tickets/7"_qs, ticketThread("answered"));
    desk.routes().on(u"POST support-tickets/7/reply"_qs, failureReply("Replies are paused.", 503));
    TicketScreen *ticket = desk.openTicket(7);
    QVERIFY(ticket);
    QTRY_COMPARE(ticket->loader()->state(), Loader::State::Loaded);
    ticket->input()->box()->setPlainText(u"The HP one."_qs);
    ticket->input()->sendButton()->click();

    QTRY_COMPARE(messageShown(ticket), u"Replies are paused."_qs);
    QCOMPARE(ticket->input()->text(), u"The HP one."_qs);
    // The button is polled, as it may come back slightly later than the message.
    QTRY_VERIFY(ticket->input()->sendButton()->isEnabled());
    // No second load: a refused reply leaves the thread as it was.
    QCOMPARE(desk.routes().count(u"GET support-tickets/7"_qs), 1);
}

void TestSupportScreen::withoutConnectionTheLoaderSaysSo()
{
    // A plain Desk is used because DeskScreen waits for a successful load, which cannot happen
    // here. The address is changed before the screen is made, so its very first request already
    // fails.
    Desk desk;
    desk.state().setServer(closedAddress());
    auto *screen = desk.show(new SupportScreen(desk.state()));
    QTRY_COMPARE(screen->loader()->state(), Loader::State::Failed);
    auto *failure = screen->loader()->findChild<EmptyState *>();
    QVERIFY(failure);
    // The full text goes into the failure message, so a changed wording can be seen at once.
    QVERIFY2(failure->text().contains(u"connection"_qs), qPrintable(failure->text()));
    // The failed state must offer a button and not leave the person at a dead end.
    QVERIFY(screen->loader()->findChild<QPushButton *>());
}

void TestSupportScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        // The desk is built anew for each look, since the language is given when it is made.
        DeskScreen desk(twoTickets(), platform(true, "Scheduled maintenance on 2026-12-20 from 22:00 to 23:00."), lang);
        desk.window->frame.resize(1100, 820);
        saveScreenshot(desk.window->frame, u"support-%1-%2"_qs.arg(lang, theme));
        desk.routes().on(u"GET support-tickets/7"_qs, ticketThread("answered"));
        TicketScreen *ticket = desk.openTicket(7);
        QVERIFY(ticket);
        QTRY_COMPARE(ticket->loader()->state(), Loader::State::Loaded);
        QTest::qWait(20);
        saveScreenshot(desk.window->frame, u"support-ticket-%1-%2"_qs.arg(lang, theme));
        desk.stack->goBack();
        // Going back reloads the list, so the test waits for it before it opens the sheet for the
        // last picture.
        QTRY_COMPARE(desk.screen->loader()->state(), Loader::State::Loaded);
        NewTicketSheet *sheet = desk.openNewTicket();
        QVERIFY(sheet);
        QTest::qWait(20);
        saveScreenshot(desk.window->frame, u"support-new-ticket-%1-%2"_qs.arg(lang, theme));
    });
}

// As the class with Q_OBJECT lives in this .cpp file, its moc output is included right after.
QTEST_MAIN(TestSupportScreen)
#include "tst_support_screen.moc"
