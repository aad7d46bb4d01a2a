// The sign-in screen as a person uses it, against a scripted server: the
// form's rule for empty fields, the two modes, the second sign-in step, the
// browser robot check, the forgotten password and the width rule.

#include "components/link_button.h"
#include "components/loader.h"
#include "components/text_field.h"
#include "screen_fixture.h"
#include "screens/auth_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/url_catcher.h"
#include "theme/fonts.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// Works the sign-in screen through its widgets and checks what reaches the scripted server, then
// the state, preferences and messages that remain. Tests typically build an Installation, script
// its routes before submitting, show the screen in a Window and reach the fields through a Form.
// Requests run on the event loop, so results are polled, while checks of the busy state follow the
// click directly. A sign-in takes two replies, the token and user here and then the account from
// meReply(). Installation comes before Window, so the screen is destroyed before the state it
// uses.
Json signedInReply()
{
    Json reply = Json::object();
    reply["token"] = "token-2";
    reply["user"] = Json{{"id", 7}, {"name", "Samir"}};
    return reply;
}

// Answers the request for the account that follows a sign-in: the same user as in signedInReply(),
// with a list of companies that is present but empty.
Json meReply()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 7}, {"name", "Samir"}};
    me["companies"] = Json::array();
    return me;
}

// The parts of the form, found as a person (or assistive technology) would.
struct Form {
    // Borrowed: the window's layout owns the screen, so a Form may be used only while that window
    // lives.
    AuthScreen *screen;

    // Matches the object name of the line edit inside each TextField, not that of the TextField
    // itself. Returns null when no field has the name.
    TextField *field(const QString &name) const
    {
        for (TextField *candidate : screen->findChildren<TextField *>())
            if (candidate->edit()->objectName() == name)
                return candidate;
        return nullptr;
    }
    // The name must exist in the form, because the result of field() is used without a check.
    QLineEdit *edit(const QString &name) const { return field(name)->edit(); }
    // Sends real key presses after emptying the field, so it replaces what was there. Spaces are
    // typed as given, which the trimming tests rely on.
    void type(const QString &name, const QString &text) const
    {
        edit(name)->clear();
        QTest::keyClicks(edit(name), text);
    }
    QPushButton *submit() const { return screen->findChild<QPushButton *>(u"submit"_qs); }
    QPushButton *switchMode() const { return screen->findChild<QPushButton *>(u"switchMode"_qs); }
    LinkButton *forgot() const { return screen->findChild<LinkButton *>(u"forgotPassword"_qs); }
    QString label(const char *name) const { return screen->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
};

QPushButton *buttonOf(QDialog *dialog, const QString &name)
{
    return dialog->findChild<QPushButton *>(name);
}

} // namespace

// Qt Test runs a slot ending in _data first and then its partner once for each row, so column
// names and types must match the QFETCH lines of that partner.
class TestAuthScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void requiredFieldsStopTheSubmission_data();
    void requiredFieldsStopTheSubmission();
    void switchingModesKeepsTypedValues();
    void signInSendsTheFormWhileBusy();
    void failedSignInKeepsTheForm_data();
    void failedSignInKeepsTheForm();
    void twoStepSignIn_data();
    void twoStepSignIn();
    void registrationWithRobotCheck_data();
    void registrationWithRobotCheck();
    void forgottenPasswordInTwoStages_data();
    void forgottenPasswordInTwoStages();
    void brandPanelFromWindowWidth_data();
    void brandPanelFromWindowWidth();
    void languageMenuSwitchesTheLanguage();
    void screenshots();
};

void TestAuthScreen::initTestCase()
{
    // Set once for the application before any screen exists; the width checks depend on the fonts
    // and style in force.
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
}

void TestAuthScreen::requiredFieldsStopTheSubmission_data()
{
    QTest::addColumn<bool>("registration");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("failing");

    // Only has to count as filled in. No row gets as far as sending, so this address is not
    // contacted.
    const QString server = u"https://books.example.test"_qs;
    // The last column lists the failing fields in the order of the form, because the test takes
    // its first entry as the field that must get the focus. Text made only of spaces counts as
    // empty.
    QTest::newRow("email of spaces") << false << "" << "   " << "secret-pass" << server << QStringList{u"email"_qs};
    // The name is empty here too but is not listed, since signing in does not ask for it.
    QTest::newRow("nothing typed") << false << "" << "" << "" << server << QStringList{u"email"_qs, u"password"_qs};
    QTest::newRow("password of spaces") << false << "" << "a@b.test" << "  " << server << QStringList{u"password"_qs};
    QTest::newRow("registration without a name")
        << true << " " << "a@b.test" << "secret-pass" << server << QStringList{u"name"_qs};
    QTest::newRow("blank server address") << false << "" << "a@b.test" << "secret-pass" << "  "
                                          << QStringList{u"server"_qs};
}

void TestAuthScreen::requiredFieldsStopTheSubmission()
{
    QFETCH(bool, registration);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, server);
    QFETCH(QStringList, failing);

    Installation installation;
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    if (registration)
        form.switchMode()->click();
    // Uses setText() because the name is hidden when signing in and the server field lies in a
    // closed section, where a person could not type.
    form.edit(u"name"_qs)->setText(name);
    form.edit(u"email"_qs)->setText(email);
    form.edit(u"password"_qs)->setText(password);
    form.edit(u"server"_qs)->setText(server);
    form.submit()->click();

    // Goes through all four fields, so an error on a field that was filled in fails the test as
    // well.
    for (const QString &field : {u"name"_qs, u"email"_qs, u"password"_qs, u"server"_qs})
        QCOMPARE(form.field(field)->error(), failing.contains(field) ? u"Required"_qs : QString());
    // The keyboard goes to the first field to fill, even inside the closed section.
    QCOMPARE(window.frame.focusWidget(), form.edit(failing.first()));
    // The closed section opens only when the server field itself is at fault; in the other rows it
    // must stay shut.
    QCOMPARE(form.field(u"server"_qs)->isVisible(), failing.contains(u"server"_qs));
    QVERIFY(!screen->busy());
    // Leaves time for a request sent by mistake to arrive before the total is read.
    QTest::qWait(50);
    QCOMPARE(installation.routes.total(), 0);

    // Typing into a field takes its error away.
    QTest::keyClicks(form.edit(failing.first()), u"x"_qs);
    QCOMPARE(form.field(failing.first())->error(), QString());
}

void TestAuthScreen::switchingModesKeepsTypedValues()
{
    Installation installation;
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    QVERIFY(!form.field(u"name"_qs)->isVisible());
    QCOMPARE(form.label("authHeading"), u"Welcome back 👋"_qs);
    form.type(u"email"_qs, u"lina@example.test"_qs);
    // The spaces are part of the password and must survive both changes of mode unchanged.
    form.type(u"password"_qs, u"  spaced pass "_qs);

    form.switchMode()->click();
    QCOMPARE(screen->mode(), AuthScreen::Mode::Register);
    QVERIFY(form.field(u"name"_qs)->isVisible());
    QVERIFY(!form.forgot()->isVisible());
    QCOMPARE(form.label("authHeading"), u"Start free with Quibelar"_qs);
    QCOMPARE(form.label("authSubheading"),
             u"Create your account in a minute, then add your company and issue your first invoice."_qs);
    QCOMPARE(form.submit()->text(), u"Create account"_qs);
    QCOMPARE(form.label("switchPrompt"), u"Already have an account?"_qs);
    QCOMPARE(form.switchMode()->text(), u"Sign in"_qs);
    QCOMPARE(form.edit(u"email"_qs)->text(), u"lina@example.test"_qs);
    QCOMPARE(form.edit(u"password"_qs)->text(), u"  spaced pass "_qs);
    form.type(u"name"_qs, u"Lina Khoury"_qs);

    form.switchMode()->click();
    QCOMPARE(screen->mode(), AuthScreen::Mode::SignIn);
    QVERIFY(!form.field(u"name"_qs)->isVisible());
    QVERIFY(form.forgot()->isVisible());
    QCOMPARE(form.submit()->text(), u"Sign in"_qs);
    QCOMPARE(form.label("switchPrompt"), u"New to Quibelar?"_qs);
    QCOMPARE(form.switchMode()->text(), u"Create a free account"_qs);
    QCOMPARE(form.edit(u"email"_qs)->text(), u"lina@example.test"_qs);
    QCOMPARE(form.edit(u"password"_qs)->text(), u"  spaced pass "_qs);
    // The name typed in registration is still there when the person comes back.
    form.switchMode()->click();
    QCOMPARE(form.edit(u"name"_qs)->text(), u"Lina Khoury"_qs);
}

void TestAuthScreen::signInSendsTheFormWhileBusy()
{
    Installation installation;
    ScriptedReply slow = jsonReply(signedInReply());
    // Holds the reply back, so that the form can be examined while the request is still on its
    // way.
    slow.delay = 300ms;
    installation.routes.on(u"POST auth/login"_qs, slow);
    installation.routes.on(u"GET auth/me"_qs, meReply());
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    // Spaces around the address must not stop the sign-in from reaching the server.
    form.edit(u"server"_qs)->setText(u"  "_qs + installation.server.baseUrl() + u"  "_qs);
    form.type(u"email"_qs, u"  samir@example.test "_qs);
    form.type(u"password"_qs, u" pass word "_qs);
    QTest::keyClick(form.edit(u"password"_qs), Qt::Key_Return);

    // Checked without polling: the screen has to be busy by the time the key press returns, or a
    // quick second Return could send the form again.
    QVERIFY(screen->busy());
    QVERIFY(!form.submit()->isEnabled());
    QVERIFY(form.submit()->findChild<Spinner *>()->isVisible());
    QVERIFY(!form.forgot()->isEnabled());
    QVERIFY(!form.switchMode()->isEnabled());
    // Enter again while busy sends nothing more.
    QTest::keyClick(form.edit(u"password"_qs), Qt::Key_Return);

    // Signing in and leaving the busy state are separate events, so each is waited for before the
    // requests are counted.
    QTRY_VERIFY(installation.state->signedIn());
    QTRY_VERIFY(!screen->busy());
    QCOMPARE(installation.routes.count(u"POST auth/login"_qs), 1);
    // The email is trimmed, while the password goes out with the spaces typed around it.
    QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST auth/login"_qs).first()),
                  (Json{{"email", "samir@example.test"}, {"password", " pass word "}, {"device", "quibel-app"}}));
    // The address is stored without the spaces typed around it.
    QCOMPARE(installation.preferences.value(u"base_url"_qs).toString(), installation.server.baseUrl());
    QVERIFY(form.submit()->isEnabled());
    QVERIFY(!form.submit()->findChild<Spinner *>()->isVisible());
}

void TestAuthScreen::failedSignInKeepsTheForm_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("message");

    // The first message is the service's own wording, passed through; the second is the app's, as
    // no reply arrives to take one from.
    QTest::newRow("wrong password") << true << "The email or password is not correct.";
    QTest::newRow("no connection") << false << "No connection to the server.";
}

void TestAuthScreen::failedSignInKeepsTheForm()
{
    QFETCH(bool, reachable);
    QFETCH(QString, message);

    Installation installation;
    // Scripted for both rows. In the second, the form is given another address, so this refusal
    // must not be what the screen shows.
    installation.routes.on(u"POST auth/login"_qs, failureReply("The email or password is not correct."));
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    if (!reachable)
        form.edit(u"server"_qs)->setText(closedAddress());
    form.type(u"email"_qs, u"samir@example.test"_qs);
    form.type(u"password"_qs, u"wrong-pass"_qs);
    form.submit()->click();

    QTRY_COMPARE(messageShown(screen), message);
    QTRY_VERIFY(!screen->busy());
    QVERIFY(!installation.state->signedIn());
    // Nothing typed is lost after a failure, not even the password, so the person can correct one
    // field and try again.
    QCOMPARE(form.edit(u"email"_qs)->text(), u"samir@example.test"_qs);
    QCOMPARE(form.edit(u"password"_qs)->text(), u"wrong-pass"_qs);
    QVERIFY(form.submit()->isEnabled() && form.switchMode()->isEnabled() && form.forgot()->isEnabled());
}

void TestAuthScreen::twoStepSignIn_data()
{
    QTest::addColumn<QString>("code");  // typed into the dialog
    QTest::addColumn<int>("key");       // that closes it
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("message");

    QTest::newRow("cancelled with Escape") << "123456" << int(Qt::Key_Escape) << false << "";
    // Three spaces are trimmed to nothing, which ends the step like a cancellation: no request and
    // no message.
    QTest::newRow("empty code") << "   " << int(Qt::Key_Return) << false << "";
    QTest::newRow("code from the app") << " 123456 " << int(Qt::Key_Return) << true << "";
    // A recovery code has letters and a dash, so the field must accept more than digits.
    QTest::newRow("recovery code refused") << "ABCD-EFGH" << int(Qt::Key_Return) << true << "The code is not correct.";
}

void TestAuthScreen::twoStepSignIn()
{
    QFETCH(QString, code);
    QFETCH(int, key);
    QFETCH(bool, sent);
    QFETCH(QString, message);

    Installation installation;
    // This login reply has no token. The two_factor mark makes the screen ask for a code, and the
    // challenge must come back with it.
    Json twoFactor = Json::object();
    twoFactor["two_factor"] = true;
    twoFactor["challenge"] = "ch-1";
    installation.routes.on(u"POST auth/login"_qs, twoFactor);
    // An empty message column stands for success here; the row with a message gets the refusal
    // instead.
    installation.routes.on(u"POST auth/login/two-factor"_qs,
                           message.isEmpty() ? jsonReply(signedInReply()) : failureReply("The code is not correct."));
    installation.routes.on(u"GET auth/me"_qs, meReply());
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    form.type(u"email"_qs, u"karim@example.test"_qs);
    form.type(u"password"_qs, u"secret-pass"_qs);
    form.submit()->click();

    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogNamed(u"twoFactorDialog"_qs)));
    // The sign-in is still under way while the code is asked for, so the form behind the dialog
    // stays busy.
    QVERIFY(screen->busy());
    QCOMPARE(dialog->windowTitle(), u"Two-step verification"_qs);
    auto *field = dialog->findChild<QLineEdit *>(u"code"_qs);
    QCOMPARE(field->accessibleName(), u"Code"_qs);
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key(key));
    if (key == Qt::Key_Escape) {
        // Escape asks before it throws a typed code away.
        QMessageBox *question = nullptr;
        // The question is a second modal window on top of the code dialog. Its "proceed" button
        // confirms that the code may go.
        QTRY_VERIFY((question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
        question->findChild<QPushButton *>(u"proceed"_qs)->click();
    }

    // Every way out of the dialog, cancelling included, must free the form again.
    QTRY_VERIFY(!screen->busy());
    QTRY_VERIFY(!openDialogNamed(u"twoFactorDialog"_qs));
    QCOMPARE(installation.routes.count(u"POST auth/login/two-factor"_qs), sent ? 1 : 0);
    if (sent) {
        // The challenge is returned as received and the code is trimmed, so " 123456 " goes out as
        // "123456".
        QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST auth/login/two-factor"_qs).first()),
                      (Json{{"challenge", "ch-1"}, {"code", code.trimmed()}}));
    }
    // Sending a code is not enough: in the refused row one request is made, yet the person stays
    // signed out.
    QCOMPARE(installation.state->signedIn(), sent && message.isEmpty());
    QTRY_COMPARE(messageShown(screen), message);
}

void TestAuthScreen::registrationWithRobotCheck_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("states");  // answers to the state requests
    QTest::addColumn<QStringList>("presses");  // on the check's dialogs, in order
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("message");

    QTest::newRow("not asked") << false << QStringList{} << QStringList{} << true << 0 << "";
    // "openAgain" opens the browser a second time and leaves the dialog up. The first "continue"
    // is answered "pending", so the dialog returns; the second is answered "verified". The page is
    // thus opened twice, at the start and on request.
    QTest::newRow("verified after a pending answer")
        << true << QStringList{u"pending"_qs, u"verified"_qs}
        << QStringList{u"openAgain"_qs, u"continue"_qs, u"continue"_qs} << true << 2 << "";
    QTest::newRow("expired") << true << QStringList{u"expired"_qs} << QStringList{u"continue"_qs} << false << 1
                             << "The check expired, please try again.";
    // No state replies are needed, because cancelling ends the check without asking how it went.
    QTest::newRow("cancelled") << true << QStringList{} << QStringList{u"cancel"_qs} << false << 1 << "";
}

void TestAuthScreen::registrationWithRobotCheck()
{
    QFETCH(bool, asked);
    QFETCH(QStringList, states);
    QFETCH(QStringList, presses);
    QFETCH(bool, registered);
    QFETCH(int, opened);
    QFETCH(QString, message);

    // Stands in for the browser for the length of the test and keeps the addresses that the screen
    // opens. It must exist before the form is submitted.
    UrlCatcher browser;
    Installation installation;
    Json platform = Json::object();
    // The platform's setting decides whether registering starts with the check.
    platform["captcha_register"] = asked;
    installation.routes.on(u"GET platform"_qs, platform);
    Json started = Json::object();
    // The slash is deliberate: it must be escaped in the path of the state request, but travels as
    // it is in the registration's JSON body.
    started["nonce"] = "n/1";
    started["url"] = "https://check.example.test/captcha/n1";
    installation.routes.on(u"POST auth/captcha"_qs, started);
    // May stay empty, as in the "not asked" and "cancelled" rows. Routes then looks up index
    // min(0, -1) = -1, for which QList::value() gives a default reply.
    QList<ScriptedReply> answers;
    for (const QString &state : states)
        answers.append(jsonReply(Json{{"state", state}}));
    // The nonce travels as one path segment.
    installation.routes.on(u"GET auth/captcha/n%2F1"_qs, answers);
    // Registering answers 201 instead of 200, which must count as success too.
    installation.routes.on(u"POST auth/register"_qs, jsonReply(signedInReply(), 201));
    installation.routes.on(u"GET auth/me"_qs, meReply());

    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    form.switchMode()->click();
    form.type(u"name"_qs, u" Lina Khoury "_qs);
    form.type(u"email"_qs, u"lina@example.test"_qs);
    form.type(u"password"_qs, u"long-enough-1"_qs);
    form.submit()->click();

    // The dialog is looked up afresh for each press, since "continue" closes it and a pending
    // answer brings it back.
    for (const QString &press : presses) {
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogNamed(u"robotCheck"_qs)));
        QCOMPARE(dialog->windowTitle(), u"Quick check"_qs);
        QPushButton *button = buttonOf(dialog, press);
        QVERIFY2(button, qPrintable(press));
        button->click();
        // Waits for the dialog to go, so that the next round does not find the one just dismissed.
        // "openAgain" is left out because it keeps the dialog open.
        if (press != u"openAgain")
            QTRY_VERIFY(!openDialogNamed(u"robotCheck"_qs));
    }

    QTRY_VERIFY(!screen->busy());
    QTRY_COMPARE(installation.state->signedIn(), registered);
    QCOMPARE(installation.routes.count(u"POST auth/register"_qs), registered ? 1 : 0);
    if (registered) {
        // The name is trimmed, and the locale is the language of the installation, "en" by
        // default. The nonce is added only when the check took place.
        Json expected = {{"name", "Lina Khoury"}, {"email", "lina@example.test"}, {"password", "long-enough-1"},
                         {"locale", "en"}};
        if (asked)
            expected["captcha_nonce"] = "n/1";
        QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST auth/register"_qs).first()), expected);
    }
    // Counts the first opening and each "openAgain", so a row that skips the check must leave the
    // browser alone.
    QCOMPARE(browser.opened.size(), opened);
    if (opened)
        QCOMPARE(browser.opened.first(), QUrl(u"https://check.example.test/captcha/n1"_qs));
    QCOMPARE(messageShown(screen), message);
    QVERIFY(!openDialogNamed(u"robotCheck"_qs));
}

void TestAuthScreen::forgottenPasswordInTwoStages_data()
{
    QTest::addColumn<QString>("serviceMessage");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the service's words") << "A code is on its way to samir@example.test."
                                         << "A code is on its way to samir@example.test.";
    // With no message from the service, the dialog falls back on the app's own text.
    QTest::newRow("no message") << "" << "We sent the code to your email. Enter it with your new password.";
}

void TestAuthScreen::forgottenPasswordInTwoStages()
{
    QFETCH(QString, serviceMessage);
    QFETCH(QString, shown);

    Installation installation;
    // In the row without a message the key is left out altogether, rather than sent with an empty
    // text.
    Json sent = Json::object();
    if (!serviceMessage.isEmpty())
        sent["message"] = serviceMessage;
    installation.routes.on(u"POST auth/forgot"_qs, sent);
    // The first attempt is refused and the second accepted, which lets the test go through a retry
    // in the same dialog.
    installation.routes.on(u"POST auth/reset"_qs,
                           QList<ScriptedReply>{failureReply("The reset code is invalid or has expired."),
                                                jsonReply(Json{{"message", "Password changed."}})});
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    const Form form{screen};
    form.type(u"email"_qs, u"  samir@example.test "_qs);
    // Typed so that the last check can show that the old password is cleared from the form after
    // the reset.
    form.type(u"password"_qs, u"old-password"_qs);
    form.forgot()->click();

    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogNamed(u"forgotPasswordDialog"_qs)));
    QCOMPARE(dialog->width(), 380);
    auto *email = dialog->findChild<QLineEdit *>(u"resetEmail"_qs);
    auto *code = dialog->findChild<QLineEdit *>(u"resetCode"_qs);
    auto *password = dialog->findChild<QLineEdit *>(u"newPassword"_qs);
    // One button serves both stages: it first sends the code and later saves the new password, so
    // its text tells which stage the dialog is in.
    QPushButton *action = buttonOf(dialog, u"resetAction"_qs);
    // Taken over from the sign-in form, already trimmed.
    QCOMPARE(email->text(), u"samir@example.test"_qs);
    QVERIFY(!code->isVisible() && !password->isVisible());
    QCOMPARE(action->text(), u"Send code"_qs);

    // Return in the email field does the work of the button.
    QTest::keyClick(email, Qt::Key_Return);
    QTRY_VERIFY(code->isVisible());
    QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST auth/forgot"_qs).first()), (Json{{"email", "samir@example.test"}}));
    QCOMPARE(dialog->findChild<QLabel *>(u"promptText"_qs)->text(), shown);
    // The address is locked once the code is on its way, because the second request sends it again
    // together with that code.
    QVERIFY(!email->isEnabled());
    QVERIFY(password->isVisible());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(code->maxLength(), 6);
    QCOMPARE(action->text(), u"Save"_qs);

    // With its two spaces this is exactly six characters, the field's limit, so all of it fits.
    // The spaces are removed only when sending, which gives "4821".
    QTest::keyClicks(code, u" 4821 "_qs);
    QTest::keyClicks(password, u"new password 1"_qs);
    action->click();
    // The refusal is shown in the dialog, where the person is working, and not on the screen
    // behind it.
    QTRY_COMPARE(messageShown(dialog), u"The reset code is invalid or has expired."_qs);
    QTRY_VERIFY(action->isEnabled());
    QVERIFY(dialog->isVisible());
    QCOMPARE(code->text(), u" 4821 "_qs);

    // Nothing is typed again: the code and new password kept from the refused attempt are sent
    // once more.
    action->click();
    QTRY_VERIFY(!openDialogNamed(u"forgotPasswordDialog"_qs));
    QCOMPARE(installation.routes.count(u"POST auth/reset"_qs), 2);
    QCOMPARE_JSON(bodyOf(installation.routes.to(u"POST auth/reset"_qs).last()),
                  (Json{{"email", "samir@example.test"}, {"code", "4821"}, {"password", "new password 1"}}));
    // The service's "Password changed." is followed by the app's own request to sign in.
    QTRY_COMPARE(messageShown(screen), u"Password changed. Sign in now."_qs);
    QCOMPARE(form.edit(u"email"_qs)->text(), u"samir@example.test"_qs);
    QCOMPARE(form.edit(u"password"_qs)->text(), QString());
}

void TestAuthScreen::brandPanelFromWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");

    // The two widths on either side of the limit: the panel appears from 980 pixels on.
    QTest::newRow("979") << 979 << false;
    QTest::newRow("980") << 980 << true;
}

void TestAuthScreen::brandPanelFromWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, shown);

    Installation installation;
    auto *screen = new AuthScreen(*installation.state);
    // Window's layout has no margins, so the screen is exactly as wide as the window and the limit
    // can be tested to the pixel.
    Window window(screen, width);
    auto *brand = screen->findChild<QWidget *>(u"brandPanel"_qs);
    QTRY_COMPARE(brand->isVisible(), shown);
    auto *form = screen->findChild<QWidget *>(u"formPane"_qs);
    // The tolerance allows for whole pixels. At 980 a split of 467 and 513 gives 5137 against
    // 5130, a difference of 7; moving one pixel across changes the difference by 11 + 10 = 21.
    if (shown) {
        // Ten parts of the width for the form, eleven for the panel.
        QVERIFY(qAbs(form->width() * 11 - brand->width() * 10) <= 21);
        QVERIFY(screen->findChild<QLineEdit *>(u"email"_qs)->width() <= AuthScreen::formWidth);
    }
    // Across the breakpoint the other way.
    window.frame.resize(shown ? 979 : 980, window.frame.height());
    // The same screen must change while it is open, in either direction, and not only choose its
    // layout when built.
    QTRY_COMPARE(brand->isVisible(), !shown);
}

void TestAuthScreen::languageMenuSwitchesTheLanguage()
{
    Installation installation(u"ar"_qs);
    auto *screen = new AuthScreen(*installation.state);
    Window window(screen);
    auto *menuButton = screen->findChild<QToolButton *>(u"languageMenu"_qs);
    QCOMPARE(menuButton->text(), u"العربية"_qs);
    // tr() is evaluated here, after the installation has applied Arabic, so the expected text is
    // in the language on screen.
    QCOMPARE(menuButton->toolTip(), AuthScreen::tr("Language"));
    QMenu *menu = menuButton->menu();
    QStringList names;
    for (QAction *action : menu->actions())
        names.append(action->text());
    // Each language is listed under its own name whatever the current one is, so people can find
    // theirs on a screen they cannot read.
    QCOMPARE(names, (QStringList{u"العربية"_qs, u"English"_qs, u"Türkçe"_qs}));
    QVERIFY(menu->findChild<QAction *>(u"language_ar"_qs)->isChecked());

    menu->findChild<QAction *>(u"language_tr"_qs)->trigger();
    // The choice takes effect in the running state and is also written to the preferences.
    QCOMPARE(installation.state->lang(), u"tr"_qs);
    QCOMPARE(installation.preferences.value(u"locale"_qs).toString(), u"tr"_qs);
    // The catalogue applies to the whole application and outlives this installation, so English is
    // put back for the tests that follow.
    LanguageCatalog::apply(LEn);
}

void TestAuthScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([&](const QString &lang, const QString &theme) {
        // One width on each side of the 980 limit, so the pictures show the form with the brand
        // panel and without it.
        for (const int width : {1280, 720}) {
            for (const bool registration : {false, true}) {
                // A new installation for each picture, so nothing carries over from the one
                // before.
                Installation installation(lang);
                auto *screen = new AuthScreen(*installation.state);
                Window window(screen, width, 820);
                if (registration)
                    screen->setMode(AuthScreen::Mode::Register);
                QTest::qWait(20);
                saveScreenshot(window.frame, u"auth_%1_%2_%3_%4"_qs.arg(registration ? u"register"_qs : u"signin"_qs,
                                                                         lang, theme, QString::number(width)));
            }
        }
        Installation installation(lang);
        auto *screen = new AuthScreen(*installation.state);
        Window window(screen, 720, 820);
        const Form form{screen};
        // Submitting the empty form marks both required fields. Typing the email then clears its
        // mark, so the picture shows one field in order and one at fault.
        form.submit()->click();
        form.type(u"email"_qs, u"samir@example.test"_qs);
        QTest::qWait(20);
        saveScreenshot(window.frame, u"auth_required_%1_%2"_qs.arg(lang, theme));
        screen->findChild<QToolButton *>(u"serverSection"_qs)->click();
        form.forgot()->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogNamed(u"forgotPasswordDialog"_qs)));
        saveScreenshot(*dialog, u"auth_forgot_%1_%2"_qs.arg(lang, theme));
        // Closes the dialog before the window and installation go out of scope at the end of the
        // lambda.
        dialog->reject();
    });
    // Returns the application to the light theme set in initTestCase() and to English, since the
    // looks above changed both.
    QuibelTheme::apply(*qApp, Brightness::Light);
    LanguageCatalog::apply(LEn);
}

QTEST_MAIN(TestAuthScreen)
#include "tst_auth_screen.moc"
