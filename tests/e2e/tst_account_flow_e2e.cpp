// From the sign-in screen to a company's home shell against quibelar-sandbox
// running as a process: the demo owner and the two-factor account sign in
// and open their company; a new person registers, creates a company from a
// template and verifies the account; a forgotten password is reset; a
// registration passes the robot check. Codes that the service would send
// come from the sandbox's output.

#include "app.h"
#include "components/announcements_bar.h"
#include "components/loader.h"
#include "components/notification_bell.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "sandbox_process.h"
#include "screens/auth_screen.h"
#include "screens/company_screen.h"
#include "screens/notifications_screen.h"
#include "screens/verification_screen.h"
#include "support/dialogs.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QDialog>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace {

// Waits without this limit use QTest's default of five seconds.
constexpr int patience = 15'000;  // ms for anything that goes through the service

const QString demoPassword = QStringLiteral("demo-password-1");

// One installation of the client, pointed at the sandbox, showing its root.
struct Client {
    // Members are built in this order and destroyed in reverse: the window goes first, then the
    // state it shows, then the preferences, store and tokens the state was given, and last the
    // folder holding their files. Reordering them would leave references to destroyed objects.
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QuibelApp> root;

    explicit Client(const QString &address)
    {
        // Written before AppState is made from these preferences, so it starts with the sandbox's
        // address, in English and with the light theme.
        preferences.setValue(QStringLiteral("base_url"), address);
        preferences.setValue(QStringLiteral("locale"), QStringLiteral("en"));
        preferences.setValue(QStringLiteral("theme"), QStringLiteral("light"));
        state = std::make_unique<AppState>(preferences, *db, tokens);
        root = std::make_unique<QuibelApp>(*state);
        // A fixed size keeps the screenshots comparable between runs.
        root->resize(1280, 800);
        root->show();
    }

    // The widget of that name on the screen now (an old screen may linger
    // hidden until it is deleted).
    template <typename T = QWidget>
    T *shown(const QString &name) const
    {
        // Visibility is asked relative to the root, so a widget on a hidden page is passed over
        // even if it has the right name and type. The answer is null when none matches; callers
        // poll where the widget may still be on its way.
        for (T *widget : root->findChildren<T *>(name))
            if (widget->isVisibleTo(root.get()))
                return widget;
        return nullptr;
    }

    void type(const QString &field, const QString &text) const
    {
        QLineEdit *edit = shown<QLineEdit>(field);
        // A failed check in a helper marks the test as failed but returns only from the helper;
        // the message names the missing field.
        QVERIFY2(edit, qPrintable(field));
        // keyClicks() adds to what is there. In the password reset test the e-mail is typed before
        // signIn() types it again, and without clearing the field would hold it twice.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Only presses the button: the reply comes later, and the caller waits for what it expects,
    // the company screen or the two-factor dialog.
    void signIn(const QString &email, const QString &password) const
    {
        QCOMPARE(root->screen(), RootScreen::SignIn);
        type(QStringLiteral("email"), email);
        type(QStringLiteral("password"), password);
        shown<QPushButton>(QStringLiteral("submit"))->click();
    }

    // Opens the company card showing `name`, once the company screen shows it.
    void open(const QString &name) const
    {
        // Searches afresh at each call, because cards appear only once the companies have arrived
        // and a pointer kept from an earlier look could belong to a replaced screen. Both the
        // object name's prefix and the accessible name have to match.
        const auto card = [this, &name]() -> Tappable * {
            for (Tappable *candidate : root->findChildren<Tappable *>())
                if (candidate->objectName().startsWith(u"company_") && candidate->accessibleName() == name &&
                    candidate->isVisibleTo(root.get()))
                    return candidate;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(card(), patience);
        card()->click();
    }
};


// Stands in for the person's browser: records the robot-check page it is
// asked to open, and completes the check there when told to.
class Browser : public QObject {
    Q_OBJECT

public:
    // QDesktopServices calls the handler by its name, so open() must remain a slot of a Q_OBJECT
    // class taking a QUrl. Only http links are caught, the scheme of the sandbox's address.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    // Takes the registration back, so that links opened later are not sent to a destroyed object.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    QList<QUrl> opened;

    // Presses the page's confirmation button: the page's form posts to itself.
    int completeCheck()
    {
        // The manager is declared before the reply and so outlives it; the reply needs its manager
        // while it exists.
        QNetworkAccessManager network;
        // At least one page must have been opened before, as last() needs a non-empty list.
        QNetworkRequest request(opened.last());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the loop if no reply comes. The status attribute is then unset and the method
        // returns 0, which the caller's comparison with 200 turns into a failure.
        QTimer::singleShot(patience, &loop, &QEventLoop::quit);
        loop.exec();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

QString uniqueEmail()
{
    // Id128 writes the UUID as hex digits without braces or dashes, so the part taken fits an
    // address as it is.
    return QStringLiteral("new-%1@example.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
}

} // namespace

// QTest runs these slots in the order declared, and the first four tests share one sandbox, so
// what one changes there stays for the next. On the client side nothing carries over: each test
// builds its own Client with an empty folder and token store.
class TestAccountFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void demoOwnerOpensTheCompany();
    void twoFactorAccountSignsIn();
    void newPersonRegistersCreatesAndVerifies();
    void forgottenPasswordIsReset();
    void registrationPassesTheRobotCheck();

private:
    // The code the sandbox printed after `mark` on a line matching `pattern`.
    QString printedCode(const QString &pattern, qsizetype mark);

    std::unique_ptr<SandboxProcess> _sandbox;
};

void TestAccountFlow::initTestCase()
{
    // Loaded before the first Client builds its widgets, so that the windows and screenshots can
    // use these fonts.
    Fonts::load();
    _sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(_sandbox->start(), qPrintable(_sandbox->error()));
}

void TestAccountFlow::cleanupTestCase()
{
    // The exit code is part of the test: the sandbox has to end normally with 0 after SIGTERM, not
    // be killed after the time limit.
    if (_sandbox)
        QCOMPARE(_sandbox->stop(), std::optional<int>(0));
}

// `mark` has to be taken before the action that makes the sandbox print, or the line could fall
// before it and be missed. It is a line count and so also the index of the first new line: with 3
// lines read, the search starts at index 3. The answer is empty when no code comes in time, so
// callers check it before typing it.
QString TestAccountFlow::printedCode(const QString &pattern, qsizetype mark)
{
    // The request that makes the sandbox print is still to be sent: the event
    // loop keeps running while the output is read.
    const QRegularExpression expression(pattern);
    QString code;
    // The loop runs on after a match, so with several matching lines the latest code wins.
    const auto find = [&] {
        const QStringList lines = _sandbox->lines().mid(mark);
        for (const QString &line : lines)
            if (const QRegularExpressionMatch match = expression.match(line); match.hasMatch())
                code = match.captured(1);
        return !code.isEmpty();
    };
    // lineCount() has to be called first because it reads pending output, while lines() only
    // returns what was read. SandboxProcess::waitForLine() would not do here, as it blocks on the
    // process without running this event loop.
    if (!QTest::qWaitFor([&] { return _sandbox->lineCount() > mark && find(); }, patience))
        return {};
    return code;
}

void TestAccountFlow::demoOwnerOpensTheCompany()
{
    Client client(_sandbox->baseUrl());
    client.signIn(QStringLiteral("demo@quibelar.test"), demoPassword);
    QTRY_COMPARE_WITH_TIMEOUT(client.root->screen(), RootScreen::CompanyChoice, patience);

    // The company the owner works in, and the invitation from another one.
    QTRY_VERIFY_WITH_TIMEOUT(!client.state->invitations().isEmpty(), patience);
    // The card's name carries the invitation's id, which ties the widget to the record in the
    // state.
    QVERIFY(client.root->findChild<QWidget *>(
        QStringLiteral("invitation_%1").arg(client.state->invitations().first()["id"].get<qint64>())));
    saveScreenshot(*client.root, QStringLiteral("e2e_companies"));
    client.open(QStringLiteral("Al Nakheel Trading"));
    QTRY_COMPARE(client.root->screen(), RootScreen::Home);
    QCOMPARE(client.state->role(), QStringLiteral("owner"));

    // The shell's bell and bar speak to the same service.
    QTRY_VERIFY_WITH_TIMEOUT(!client.root->findChildren<AnnouncementsBar *>().isEmpty(), patience);
    auto *bar = client.root->findChild<AnnouncementsBar *>();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->announcements().isEmpty(), patience);
    // One bar for the shell's whole life: changes of the state while the
    // company opens build no second one.
    QCOMPARE(client.root->findChildren<AnnouncementsBar *>().size(), 1);
    auto *bell = client.shown<NotificationBell>(QStringLiteral("notificationBell"));
    QVERIFY(bell);
    // There must be something unread at first, or the count of 0 checked at the end would prove
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(bell->unread() > 0, patience);
    bell->click();
    NotificationsScreen *list = nullptr;
    // The assignment is repeated at each poll, so `list` holds the screen that was finally found;
    // the extra parentheses mark it as intended.
    QTRY_VERIFY((list = client.shown<NotificationsScreen>(QStringLiteral("notificationsScreen"))));
    QTRY_COMPARE_WITH_TIMEOUT(list->loader()->state(), Loader::State::Loaded, patience);
    saveScreenshot(*client.root, QStringLiteral("e2e_notifications"));
    list->findChild<QPushButton *>(QStringLiteral("markAllRead"))->click();
    // Waits for the marking to finish and the list to be loaded again, so that leaving the page
    // does not interrupt either.
    QTRY_VERIFY_WITH_TIMEOUT(!list->busy() && list->loader()->state() == Loader::State::Loaded, patience);
    PageStack::of(list)->goBack();
    // The bell has to drop to 0 by itself: nothing in the test asks it to refresh.
    QTRY_COMPARE_WITH_TIMEOUT(bell->unread(), 0, patience);
}

void TestAccountFlow::twoFactorAccountSignsIn()
{
    Client client(_sandbox->baseUrl());
    // Taken before signing in, since the sign-in request itself makes the sandbox print the code.
    const qsizetype mark = _sandbox->lineCount();
    client.signIn(QStringLiteral("twofactor@quibelar.test"), demoPassword);
    QDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialogNamed(QStringLiteral("twoFactorDialog"))), patience);
    const QString code = printedCode(QStringLiteral("^two-factor code for twofactor@quibelar\\.test: (\\d{6})$"), mark);
    QVERIFY(!code.isEmpty());
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("code"));
    QTest::keyClicks(field, code);
    // Return confirms the code here, so the dialog is tested from the keyboard without a button.
    QTest::keyClick(field, Qt::Key_Return);

    QTRY_COMPARE_WITH_TIMEOUT(client.root->screen(), RootScreen::CompanyChoice, patience);
    QTRY_VERIFY_WITH_TIMEOUT(!client.state->companies().isEmpty(), patience);
    client.open(QStringLiteral("Al Nakheel Trading"));
    QTRY_COMPARE(client.root->screen(), RootScreen::Home);
    // The same company as in the owner's test, but with another role: the role depends on the
    // person signed in and not on the company alone.
    QCOMPARE(client.state->role(), QStringLiteral("accountant"));
}

void TestAccountFlow::newPersonRegistersCreatesAndVerifies()
{
    Client client(_sandbox->baseUrl());
    const QString email = uniqueEmail();
    // Turns the sign-in form into the registration form, which also has the name field typed into
    // next.
    client.shown<QPushButton>(QStringLiteral("switchMode"))->click();
    client.type(QStringLiteral("name"), QStringLiteral("Nadia Karam"));
    client.type(QStringLiteral("email"), email);
    client.type(QStringLiteral("password"), QStringLiteral("a long enough password"));
    client.shown<QPushButton>(QStringLiteral("submit"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(client.root->screen(), RootScreen::CompanyChoice, patience);
    // value_or() supplies an empty Json when no user is set, so that an empty optional is never
    // read.
    QCOMPARE(json::text(json::member(client.state->user().value_or(Json()), "email")), email);
    QTRY_VERIFY_WITH_TIMEOUT(client.shown<EmptyState>(QStringLiteral("noCompanies")), patience);

    // A company from the service's retail template.
    client.shown<QPushButton>(QStringLiteral("newCompany"))->click();
    QPushButton *retail = nullptr;
    // The template buttons depend on the service's reply, so the button is looked for until it
    // appears.
    QTRY_VERIFY_WITH_TIMEOUT((retail = client.shown<QPushButton>(QStringLiteral("template_retail"))), patience);
    retail->click();
    client.type(QStringLiteral("companyName"), QStringLiteral("Karam Home Goods"));
    // Typed in lower case on purpose: the state is expected to hold EUR below.
    client.type(QStringLiteral("baseCurrency"), QStringLiteral("eur"));
    saveScreenshot(*client.root, QStringLiteral("e2e_new_company"));
    client.shown<QPushButton>(QStringLiteral("create"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(client.root->screen(), RootScreen::Home, patience);
    QCOMPARE(client.state->t((*client.state->company())["name"]), QStringLiteral("Karam Home Goods"));
    QCOMPARE(client.state->baseCurrency(), QStringLiteral("EUR"));
    QCOMPARE(client.state->role(), QStringLiteral("owner"));

    // The shell suggests verifying; both codes come from the sandbox's output.
    QVERIFY(client.state->verificationSuggested());
    QPushButton *verifyNow = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((verifyNow = client.shown<QPushButton>(QStringLiteral("verifyNow"))), patience);
    verifyNow->click();
    VerificationScreen *verification = nullptr;
    QTRY_VERIFY((verification = client.shown<VerificationScreen>(QStringLiteral("verificationScreen"))));
    // Becomes null once the screen is deleted, which the plain pointer cannot show; the checks on
    // whether the page is still open rely on it.
    const QPointer<VerificationScreen> open(verification);

    qsizetype mark = _sandbox->lineCount();
    verification->findChild<QPushButton *>(QStringLiteral("sendEmailCode"))->click();
    const QString emailCode =
        printedCode(QStringLiteral("^e-mail verification code for %1: (\\d{6})$").arg(QRegularExpression::escape(email)), mark);
    QVERIFY(!emailCode.isEmpty());
    // The field exists from the start but stays hidden until the code has been requested, so the
    // wait is for it to be shown and not for it to be created.
    QTRY_VERIFY_WITH_TIMEOUT(verification->findChild<QLineEdit *>(QStringLiteral("emailCode"))->isVisibleTo(verification),
                             patience);
    QTest::keyClicks(verification->findChild<QLineEdit *>(QStringLiteral("emailCode")), emailCode);
    verification->findChild<QPushButton *>(QStringLiteral("emailConfirm"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(json::member(json::member(*client.state->verification(), "email"), "verified") == true,
                             patience);
    // One of the two verifications is still to be done, so the page must not have closed yet.
    QVERIFY(open);

    // A fresh mark limits the search to what is printed from here on.
    mark = _sandbox->lineCount();
    client.type(QStringLiteral("phoneNumber"), QStringLiteral("+905321112233"));
    verification->findChild<QPushButton *>(QStringLiteral("sendPhoneCode"))->click();
    const QString phoneCode = printedCode(QStringLiteral("^phone verification code for \\+905321112233: (\\d{6})$"), mark);
    QVERIFY(!phoneCode.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(verification->findChild<QLineEdit *>(QStringLiteral("phoneCode"))->isVisibleTo(verification),
                             patience);
    QTest::keyClicks(verification->findChild<QLineEdit *>(QStringLiteral("phoneCode")), phoneCode);
    // The phone code is confirmed with Return, the e-mail code with its button, so both ways are
    // covered.
    QTest::keyClick(verification->findChild<QLineEdit *>(QStringLiteral("phoneCode")), Qt::Key_Return);
    // Nothing more is suggested: the page closes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!open, patience);
    QVERIFY(!client.state->verificationSuggested());
}

void TestAccountFlow::forgottenPasswordIsReset()
{
    Client client(_sandbox->baseUrl());
    // The reset changes this account's password in the shared sandbox, so a test added after this
    // one cannot sign the cashier in with demoPassword.
    const QString email = QStringLiteral("cashier@quibelar.test");
    // The address is typed only on the sign-in form. The code printed for it shows that the dialog
    // took it over from there.
    client.type(QStringLiteral("email"), email);
    const qsizetype mark = _sandbox->lineCount();
    client.shown<Tappable>(QStringLiteral("forgotPassword"))->click();
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogNamed(QStringLiteral("forgotPasswordDialog"))));
    // The same button serves both steps: this press requests the code, and the later one sends the
    // code with the new password.
    dialog->findChild<QPushButton *>(QStringLiteral("resetAction"))->click();
    const QString code =
        printedCode(QStringLiteral("^password reset code for cashier@quibelar\\.test: (\\d{6})$"), mark);
    QVERIFY(!code.isEmpty());
    auto *codeField = dialog->findChild<QLineEdit *>(QStringLiteral("resetCode"));
    QTRY_VERIFY_WITH_TIMEOUT(codeField->isVisible(), patience);
    QTest::keyClicks(codeField, code);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("newPassword")), QStringLiteral("brand new password"));
    dialog->findChild<QPushButton *>(QStringLiteral("resetAction"))->click();
    // The dialog closing is the sign that the service accepted the code and the new password.
    QTRY_VERIFY_WITH_TIMEOUT(!openDialogNamed(QStringLiteral("forgotPasswordDialog")), patience);
    QCOMPARE(client.shown<QLineEdit>(QStringLiteral("password"))->text(), QString());

    client.signIn(email, QStringLiteral("brand new password"));
    QTRY_COMPARE_WITH_TIMEOUT(client.root->screen(), RootScreen::CompanyChoice, patience);
}

void TestAccountFlow::registrationPassesTheRobotCheck()
{
    // A sandbox of its own, because the robot check is switched on for the whole process and the
    // registration test above expects none. If a check fails before stop(), its destructor kills
    // it.
    SandboxProcess guarded;
    QVERIFY2(guarded.start({QStringLiteral("--captcha")}), qPrintable(guarded.error()));
    // Has to exist before the form is sent, or the page would open in the real browser.
    Browser browser;
    Client client(guarded.baseUrl());
    client.shown<QPushButton>(QStringLiteral("switchMode"))->click();
    client.type(QStringLiteral("name"), QStringLiteral("Omar Haddad"));
    client.type(QStringLiteral("email"), uniqueEmail());
    client.type(QStringLiteral("password"), QStringLiteral("a long enough password"));
    client.shown<QPushButton>(QStringLiteral("submit"))->click();

    // "Continue" before the check is done shows the dialog again.
    QDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialogNamed(QStringLiteral("robotCheck"))), patience);
    QCOMPARE(browser.opened.size(), 1);
    dialog->findChild<QPushButton *>(QStringLiteral("continue"))->click();
    // Looked up again because the dialog shown now need not be the one whose button was just
    // pressed.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialogNamed(QStringLiteral("robotCheck"))), patience);
    // Still on the sign-in screen: an unfinished check must not let the registration through.
    QCOMPARE(client.root->screen(), RootScreen::SignIn);

    QCOMPARE(browser.completeCheck(), 200);
    // The form is not filled in again: after the check, continuing is enough to complete the
    // registration begun above.
    dialog->findChild<QPushButton *>(QStringLiteral("continue"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(client.root->screen(), RootScreen::CompanyChoice, patience);
    QCOMPARE(guarded.stop(), std::optional<int>(0));
}

// Widgets need a full QApplication, which this macro creates, unlike the guiless and appless ones
// used for the core tests.
QTEST_MAIN(TestAccountFlow)
#include "tst_account_flow_e2e.moc"
