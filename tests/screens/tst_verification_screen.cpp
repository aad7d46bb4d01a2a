// Confirming the e-mail address and mobile number, in both modes, against a
// scripted server.

#include "app.h"
#include "components/link_button.h"
#include "components/page_stack.h"
#include "components/text_field.h"
#include "screen_fixture.h"
#include "screens/verification_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

// Builds the part that the e-mail and phone records have in common; phoneChannel starts from it
// and adds its own keys.
Json channel(const char *mode, bool verified)
{
    Json record = Json::object();
    record["mode"] = mode;
    record["verified"] = verified;
    return record;
}

// The defaults describe an SMS channel with a number already on file, so a test names them only
// when it checks the wording or the number itself.
Json phoneChannel(const char *mode, bool verified, const char *via = "sms", const char *number = "+905551112233")
{
    Json record = channel(mode, verified);
    record["channel"] = via;
    record["number"] = number;
    return record;
}

// A null Json stands for a channel the service does not report. Its key is left out altogether
// rather than written as null, so verificationOf(channel("required", false), Json(), true) gives
// an object with just "email" and "blocked".
Json verificationOf(const Json &email, const Json &phone, bool blocked = false)
{
    Json verification = Json::object();
    if (!email.is_null())
        verification["email"] = email;
    if (!phone.is_null())
        verification["phone"] = phone;
    verification["blocked"] = blocked;
    return verification;
}

// Body of the GET auth/me reply around a given verification object. The user's address is the one
// panelsFollowTheModes looks for in the e-mail panel, so the two must change together.
Json meWith(const Json &verification)
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}, {"email", "samir@example.test"}};
    me["companies"] = Json::array({Json{{"id", 4}, {"name", "Nada Store"}, {"role", "owner"}}});
    me["invitations"] = Json::array();
    me["verification"] = verification;
    return me;
}

// The installation with the verification the service reports, already read.
struct Verifying {
    // The server's side of the story. It must stay declared above installation: members are
    // initialised in declaration order, and installation's initialiser already reads it.
    Json verification;
    Installation installation;

    // The argument is moved into the member first, so everything after that has to read
    // verification and not state, which may be empty by then.
    explicit Verifying(Json state, const QString &lang = u"en"_qs)
        : verification(std::move(state)), installation(lang, meWith(verification))
    {
        // The reply is built anew for each request from the current field, so a test that changes
        // verification changes what the next refresh reports. The handler holds this, so a
        // Verifying must stay where it was built and not be copied or moved.
        installation.routes.on(u"GET auth/me"_qs,
                               [this](const RecordedRequest &) { return jsonReply(meWith(verification)); });
        // The first read arrives through the event loop. Waiting for it here means a screen built
        // after the constructor finds a verification in the state.
        QTRY_VERIFY(installation.state->verification().has_value());
    }

    AppState &state() { return *installation.state; }
};

// Looks up the screen's parts by object name and owns nothing. A lookup gives null when no such
// child exists, which is how blockingModeExpectsACodeAtOnce tells an absent sign-out button from a
// hidden one.
struct Screen {
    VerificationScreen *screen;

    QWidget *panel(const char *name) const { return screen->findChild<QWidget *>(QString::fromLatin1(name)); }
    QPushButton *button(const char *name) const { return screen->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QLineEdit *edit(const char *name) const { return screen->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    LinkButton *resend() const { return screen->findChild<LinkButton *>(u"resendPhoneCode"_qs); }
    // Visibility is judged relative to the screen: a widget inside a hidden panel counts as not
    // shown, while the state of anything above the screen has no influence. The widget must not be
    // null.
    bool shown(QWidget *widget) const { return widget->isVisibleTo(screen); }
};

// A stack with a page below, so the screen can be closed as the shell would.
struct Stacked {
    // Stacked has no destructor and deletes neither the stack nor the screen.
    PageStack *stack = new PageStack;
    VerificationScreen *screen;

    // The screen is created without a parent and in suggested mode, the mode in which it is
    // expected to close itself once everything is confirmed.
    explicit Stacked(AppState &state) : screen(new VerificationScreen(state, VerificationScreen::Mode::Suggested))
    {
        // The empty root page goes in first, so the screen becomes the second page: depth 2 while
        // it is open, 1 after it has closed.
        stack->setRoot(new QWidget);
        stack->push(screen);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each one with the slot
// of the same name ending in _data. Each test builds its own server and state, so what is shared
// is the process-wide look: fonts, theme and language.
class TestVerificationScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void panelsFollowTheModes_data();
    void panelsFollowTheModes();
    void blockingModeExpectsACodeAtOnce_data();
    void blockingModeExpectsACodeAtOnce();
    void sendingTheEmailCode();
    void phoneCodeAndChangingTheNumber();
    void oneRequestAtATime();
    void wrongCodeKeepsTheCode();
    void confirmingBothClosesTheSuggestedScreen();
    void blockingEndsWhenTheServiceSaysSo();
    void signingOutWhileBlocked();
    void screenshots();
};

// Runs once before the other slots, so every widget is created with the fonts loaded and the light
// theme in place.
void TestVerificationScreen::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// Each row gives the service's record and which panels should appear for it. A mode of "off", a
// missing mode and a missing record all have to hide the panel, while "optional" and "required"
// both show it.
void TestVerificationScreen::panelsFollowTheModes_data()
{
    // The record is kept as JSON text because one row needs a phone without "mode", a key that
    // phoneChannel always writes.
    QTest::addColumn<QByteArray>("verification");
    QTest::addColumn<bool>("emailShown");
    QTest::addColumn<bool>("phoneShown");

    QTest::newRow("e-mail off, phone optional")
        << QByteArray(R"({"email":{"mode":"off","verified":false},"phone":{"mode":"optional","verified":false}})")
        << false << true;
    QTest::newRow("both required")
        << QByteArray(R"({"email":{"mode":"required","verified":false},"phone":{"mode":"required","verified":false}})")
        << true << true;
    QTest::newRow("phone without a mode")
        << QByteArray(R"({"email":{"mode":"optional","verified":false},"phone":{"verified":false}})") << true << false;
    // The one row with a verified address. It takes the check through its other branch: the
    // verified mark is shown and the send button is not.
    QTest::newRow("no phone record") << QByteArray(R"({"email":{"mode":"optional","verified":true}})") << true << false;
}

// Parses the row's record, lets the state read it through Verifying and then checks the panels.
void TestVerificationScreen::panelsFollowTheModes()
{
    QFETCH(QByteArray, verification);
    QFETCH(bool, emailShown);
    QFETCH(bool, phoneShown);

    Verifying verifying(Json::parse(verification.toStdString()));
    const Screen screen{new VerificationScreen(verifying.state(), VerificationScreen::Mode::Suggested)};
    Window window(screen.screen);
    QCOMPARE(screen.shown(screen.panel("emailPanel")), emailShown);
    QCOMPARE(screen.shown(screen.panel("phonePanel")), phoneShown);
    // The details are checked only where the panel is expected. Every such row has an "email"
    // object with a "verified" key, which the lookup below relies on.
    if (emailShown) {
        const bool verified = verifying.verification["email"]["verified"] == true;
        QCOMPARE(screen.shown(screen.panel("emailPanel")->findChild<QWidget *>(u"verified"_qs)), verified);
        QCOMPARE(screen.shown(screen.button("sendEmailCode")), !verified);
        QVERIFY(screen.panel("emailPanel")->findChild<QLabel *>(u"detail"_qs)->text().contains(u"samir@example.test"_qs));
    }
}

// The two modes differ in whether a code is taken to be on its way already: blocking opens with
// the code row and offers to resend, suggested starts with the first send.
void TestVerificationScreen::blockingModeExpectsACodeAtOnce_data()
{
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<bool>("codeRow");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("intro");

    QTest::newRow("blocking") << true << true << "Resend code"
                              << "Your account needs to be verified before you can open your companies.";
    QTest::newRow("suggested") << false << false << "Send code"
                               << "Confirm your details to keep your account secure and to receive important notices.";
}

void TestVerificationScreen::blockingModeExpectsACodeAtOnce()
{
    QFETCH(bool, blocking);
    QFETCH(bool, codeRow);
    QFETCH(QString, send);
    QFETCH(QString, intro);

    // The blocked flag follows the mode, so the state and the screen agree in both rows.
    Verifying verifying(verificationOf(channel("required", false), phoneChannel("optional", false), blocking));
    const Screen screen{new VerificationScreen(
        verifying.state(), blocking ? VerificationScreen::Mode::Blocking : VerificationScreen::Mode::Suggested)};
    Window window(screen.screen);
    // The field exists in both modes and is merely hidden in suggested mode; shown could not be
    // asked about a null widget.
    QCOMPARE(screen.shown(screen.edit("emailCode")), codeRow);
    QCOMPARE(screen.button("sendEmailCode")->text(), send);
    QCOMPARE(screen.screen->findChild<QLabel *>(u"intro"_qs)->text(), intro);
    QCOMPARE(screen.screen->findChild<QLabel *>(u"pageTitle"_qs)->text(), u"Verify your account"_qs);
    // The sign-out button is compared with null because in suggested mode it is not created at
    // all.
    QCOMPARE(screen.button("signOut") != nullptr, blocking);
    // The phone's code row waits for a code to be sent in either mode.
    QVERIFY(!screen.shown(screen.edit("phoneCode")));
}

// Follows a first send from the hidden code row to the focused field, then a second send from the
// same button.
void TestVerificationScreen::sendingTheEmailCode()
{
    Verifying verifying(verificationOf(channel("optional", false), Json()));
    verifying.installation.routes.on(u"POST auth/verification/email"_qs,
                                     Json{{"message", "We sent a code to samir@example.test."}});
    Stacked stacked(verifying.state());
    const Screen screen{stacked.screen};
    Window window(stacked.stack);
    QVERIFY(!screen.shown(screen.edit("emailCode")));

    screen.button("sendEmailCode")->click();
    QTRY_VERIFY(screen.shown(screen.edit("emailCode")));
    // The request carries an empty object: the address is not sent along.
    QCOMPARE_JSON(bodyOf(verifying.installation.routes.to(u"POST auth/verification/email"_qs).first()), Json::object());
    QCOMPARE(messageShown(screen.screen), u"We sent a code to samir@example.test."_qs);
    QCOMPARE(screen.button("sendEmailCode")->text(), u"Resend code"_qs);
    // Asking the frame for its focus widget gives the child that last took focus within it, so the
    // check does not need the window to be the active one on the desktop.
    QCOMPARE(window.frame.focusWidget(), screen.edit("emailCode"));
    QCOMPARE(screen.edit("emailCode")->maxLength(), 6);
    QCOMPARE(screen.edit("emailCode")->layoutDirection(), Qt::LeftToRight);

    // No countdown: every press asks again.
    screen.button("sendEmailCode")->click();
    // One request from the first press and one from the second.
    QTRY_COMPARE(verifying.installation.routes.count(u"POST auth/verification/email"_qs), 2);
}

// Walks the phone panel through its states: number editable, code sent with the number locked,
// code resent, and back to editable.
void TestVerificationScreen::phoneCodeAndChangingTheNumber()
{
    // With "whatsapp" instead of the default, the detail line has to name the channel the service
    // reported.
    Verifying verifying(verificationOf(Json(), phoneChannel("optional", false, "whatsapp", "+905551112233")));
    verifying.installation.routes.on(u"POST auth/verification/phone"_qs, Json{{"message", "Code sent."}});
    const Screen screen{new VerificationScreen(verifying.state(), VerificationScreen::Mode::Suggested)};
    Window window(screen.screen);
    QCOMPARE(screen.panel("phonePanel")->findChild<QLabel *>(u"detail"_qs)->text(), u"The code is sent by WhatsApp."_qs);
    QLineEdit *number = screen.edit("phoneNumber");
    QCOMPARE(number->text(), u"+905551112233"_qs);
    QCOMPARE(number->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(screen.button("sendPhoneCode")->text(), u"Send code"_qs);
    QVERIFY(!screen.shown(screen.resend()));

    // Outer spaces are dropped and inner ones kept: " +90 532 000 11 22 " must arrive as "+90 532
    // 000 11 22".
    number->setText(u" +90 532 000 11 22 "_qs);
    // Return in the number field sends the code just as the button would.
    QTest::keyClick(number, Qt::Key_Return);
    QTRY_VERIFY(screen.shown(screen.edit("phoneCode")));
    QCOMPARE_JSON(bodyOf(verifying.installation.routes.to(u"POST auth/verification/phone"_qs).first()),
                  (Json{{"phone", "+90 532 000 11 22"}}));
    // Once a code is out the number is locked, and the send button turns into the way to unlock
    // it. Sending again moves to the separate resend link, which repeats the same number.
    QVERIFY(!number->isEnabled());
    QCOMPARE(screen.button("sendPhoneCode")->text(), u"Change number"_qs);
    QVERIFY(screen.shown(screen.resend()));

    screen.resend()->click();
    QTRY_COMPARE(verifying.installation.routes.count(u"POST auth/verification/phone"_qs), 2);
    QCOMPARE_JSON(bodyOf(verifying.installation.routes.to(u"POST auth/verification/phone"_qs).last()),
                  (Json{{"phone", "+90 532 000 11 22"}}));

    screen.button("sendPhoneCode")->click();
    QVERIFY(number->isEnabled());
    QVERIFY(!screen.shown(screen.edit("phoneCode")));
    QVERIFY(!screen.shown(screen.resend()));
    QCOMPARE(screen.button("sendPhoneCode")->text(), u"Send code"_qs);
    // The count stays at 2, from the first send and the resend: in this state the button only
    // reopens the number and asks the server for nothing.
    QCOMPARE(verifying.installation.routes.count(u"POST auth/verification/phone"_qs), 2);
}

// While one request is under way the other actions are disabled, and neither a click nor Return
// may start a second one.
void TestVerificationScreen::oneRequestAtATime()
{
    Verifying verifying(verificationOf(channel("optional", false), phoneChannel("optional", false)));
    ScriptedReply slow = jsonReply(Json{{"message", "Code sent."}});
    // The delay keeps the request open long enough for the checks below to run while the screen is
    // still busy.
    slow.delay = 300ms;
    verifying.installation.routes.on(u"POST auth/verification/email"_qs, slow);
    // Blocking mode is used because it has both the sign-out button and an open e-mail code row
    // from the start, and both are tried here.
    const Screen screen{new VerificationScreen(verifying.state(), VerificationScreen::Mode::Blocking)};
    Window window(screen.screen);
    screen.button("sendEmailCode")->click();

    // Read directly after the click, without waiting: the screen has to become busy within the
    // click itself, before the event loop runs again.
    QVERIFY(screen.screen->busy());
    QVERIFY(screen.shown(screen.screen->findChild<QProgressBar *>(u"progress"_qs)));
    for (const char *name : {"sendEmailCode", "emailConfirm", "sendPhoneCode", "signOut"})
        QVERIFY2(!screen.button(name)->isEnabled(), name);
    // Confirming is tried both ways, by the button and by Return in the field, since disabling the
    // button alone would not stop the key.
    screen.button("emailConfirm")->click();
    QTest::keyClick(screen.edit("emailCode"), Qt::Key_Return);

    QTRY_VERIFY(!screen.screen->busy());
    QVERIFY(!screen.shown(screen.screen->findChild<QProgressBar *>(u"progress"_qs)));
    for (const char *name : {"sendEmailCode", "emailConfirm", "sendPhoneCode", "signOut"})
        QVERIFY2(screen.button(name)->isEnabled(), name);
    // Apart from the refreshes, exactly one request may have gone out, the e-mail send. With two
    // refreshes the total must be 3; a confirm that slipped through would make it 4.
    QCOMPARE(verifying.installation.routes.total(), verifying.installation.routes.count(u"GET auth/me"_qs) + 1);
}

// A refused code leaves the typed text in place for correction and the account still blocked.
void TestVerificationScreen::wrongCodeKeepsTheCode()
{
    Verifying verifying(verificationOf(channel("required", false), Json(), true));
    verifying.installation.routes.on(u"POST auth/verification/email/confirm"_qs,
                                     failureReply("The code is invalid or has expired."));
    const Screen screen{new VerificationScreen(verifying.state(), VerificationScreen::Mode::Blocking)};
    Window window(screen.screen);
    // Five digits, one fewer than the field's limit of six.
    QTest::keyClicks(screen.edit("emailCode"), u"12345"_qs);
    screen.button("emailConfirm")->click();

    QTRY_COMPARE(messageShown(screen.screen), u"The code is invalid or has expired."_qs);
    // The message and the end of the busy state are waited for separately, so the test does not
    // depend on which comes first.
    QTRY_VERIFY(!screen.screen->busy());
    QCOMPARE(screen.edit("emailCode")->text(), u"12345"_qs);
    // The client sends what was typed, short or not.
    QCOMPARE_JSON(bodyOf(verifying.installation.routes.to(u"POST auth/verification/email/confirm"_qs).first()),
                  (Json{{"code", "12345"}}));
    QVERIFY(verifying.state().verificationBlocked());
}

// Confirms the e-mail, checks that the screen stays open while the phone is outstanding, then
// confirms the phone and expects it to close.
void TestVerificationScreen::confirmingBothClosesTheSuggestedScreen()
{
    Verifying verifying(verificationOf(channel("optional", false), phoneChannel("optional", false)));
    auto &routes = verifying.installation.routes;
    routes.on(u"POST auth/verification/phone"_qs, Json{{"message", "Code sent."}});
    routes.on(u"POST auth/verification/email/confirm"_qs, [&verifying](const RecordedRequest &) {
        // Changing the shared record, rather than only the reply, keeps later GET auth/me answers
        // in step with what was just confirmed.
        verifying.verification["email"]["verified"] = true;
        return jsonReply(verifying.verification);
    });
    routes.on(u"POST auth/verification/phone/confirm"_qs, [&verifying](const RecordedRequest &) {
        verifying.verification["phone"]["verified"] = true;
        return jsonReply(verifying.verification);
    });
    Stacked stacked(verifying.state());
    const Screen screen{stacked.screen};
    Window window(stacked.stack);
    // Turns null when the screen is deleted, so the end of the test can tell a deleted screen from
    // one merely taken off the stack.
    const QPointer<VerificationScreen> open(stacked.screen);

    // The code row shows once a code was sent; here it is typed straight away.
    screen.edit("emailCode")->setText(u"111111"_qs);
    screen.button("emailConfirm")->click();
    QTRY_VERIFY(screen.shown(screen.panel("emailPanel")->findChild<QWidget *>(u"verified"_qs)));
    QVERIFY(!screen.shown(screen.button("sendEmailCode")));
    QCOMPARE_JSON(bodyOf(routes.to(u"POST auth/verification/email/confirm"_qs).first()), (Json{{"code", "111111"}}));
    // Leaves time for a mistaken close to happen. The depth must still be 2, because the phone is
    // not verified yet.
    QTest::qWait(50);
    QCOMPARE(stacked.stack->depth(), 2);

    screen.button("sendPhoneCode")->click();
    QTRY_VERIFY(screen.shown(screen.edit("phoneCode")));
    // Taken just before the last confirmation, so the check at the end measures only the refreshes
    // that closing causes: exactly one.
    const int refreshes = routes.count(u"GET auth/me"_qs);
    QTest::keyClicks(screen.edit("phoneCode"), u"222222"_qs);
    QTest::keyClick(screen.edit("phoneCode"), Qt::Key_Return);
    QTRY_COMPARE(stacked.stack->depth(), 1);
    // Waited for on its own, since the screen may be deleted later than it leaves the stack.
    QTRY_VERIFY(!open);
    QCOMPARE(routes.count(u"GET auth/me"_qs), refreshes + 1);
    QVERIFY(!verifying.state().verificationSuggested());
}

// Runs the whole root widget instead of a lone screen: the blocked state must lead to the
// verification screen, and a confirm reply with blocked set to false must lead on to the choice of
// company.
void TestVerificationScreen::blockingEndsWhenTheServiceSaysSo()
{
    Verifying verifying(verificationOf(channel("required", false), Json(), true));
    verifying.installation.routes.on(u"POST auth/verification/email/confirm"_qs, [&verifying](const RecordedRequest &) {
        verifying.verification["email"]["verified"] = true;
        // The address and the flag change in the same reply, so the root can move on from the
        // confirmation alone.
        verifying.verification["blocked"] = false;
        return jsonReply(verifying.verification);
    });
    QuibelApp root(verifying.state());
    root.resize(1000, 700);
    root.show();
    QCOMPARE(root.screen(), RootScreen::Verification);
    // The root created this screen itself, so it is found among its children and its mode shows
    // what the root chose.
    auto *screen = root.findChild<VerificationScreen *>();
    QCOMPARE(screen->mode(), VerificationScreen::Mode::Blocking);
    QTest::keyClicks(screen->findChild<QLineEdit *>(u"emailCode"_qs), u"654321"_qs);
    QTest::keyClick(screen->findChild<QLineEdit *>(u"emailCode"_qs), Qt::Key_Return);
    QTRY_COMPARE(root.screen(), RootScreen::CompanyChoice);
}

// A blocked user can still leave: the button posts to auth/logout and the state ends up signed
// out.
void TestVerificationScreen::signingOutWhileBlocked()
{
    Verifying verifying(verificationOf(channel("required", false), Json(), true));
    verifying.installation.routes.on(u"POST auth/logout"_qs, Json{{"message", "Signed out."}});
    const Screen screen{new VerificationScreen(verifying.state(), VerificationScreen::Mode::Blocking)};
    Window window(screen.screen);
    screen.button("signOut")->click();
    QTRY_VERIFY(!verifying.state().signedIn());
}

void TestVerificationScreen::screenshots()
{
    // Without a folder to write to, the test is reported as skipped rather than passed.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([&](const QString &lang, const QString &theme) {
        // Each width gets a fresh server and screen, so the code sent for the wide picture does
        // not carry over to the narrow one.
        for (const int width : {1100, 600}) {
            Verifying verifying(verificationOf(channel("required", false), phoneChannel("optional", false), true),
                                lang);
            verifying.installation.routes.on(u"POST auth/verification/phone"_qs, Json{{"message", "Code sent."}});
            const Screen screen{new VerificationScreen(verifying.state(), VerificationScreen::Mode::Blocking)};
            Window window(screen.screen, width, 760);
            // Sending the phone code first puts both code rows in the picture; the e-mail row is
            // already open in blocking mode.
            screen.button("sendPhoneCode")->click();
            QTRY_VERIFY(screen.shown(screen.edit("phoneCode")));
            // Lets pending layout and paint events run before the picture is taken.
            QTest::qWait(20);
            // Language, theme and width all go into the name so that no picture overwrites
            // another: for "en" at 600 it begins verification_en_ and ends in _600.
            saveScreenshot(window.frame, u"verification_%1_%2_%3"_qs.arg(lang, theme, QString::number(width)));
        }
        // Both channels verified, for a picture of the finished state in the suggested screen.
        Verifying verified(verificationOf(channel("optional", true), phoneChannel("optional", true)), lang);
        Stacked stacked(verified.state());
        Window window(stacked.stack, 900, 560);
        QTest::qWait(20);
        saveScreenshot(window.frame, u"verification_done_%1_%2"_qs.arg(lang, theme));
    });
    // The looks are applied to the whole application, so the light theme and English are put back
    // after the loop.
    QuibelTheme::apply(*qApp, Brightness::Light);
    LanguageCatalog::apply(LEn);
}

// Supplies a main with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestVerificationScreen)
#include "tst_verification_screen.moc"
