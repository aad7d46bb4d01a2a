/*
 * Drives the application's main window from stored preferences to visible screens, with a scripted
 * server in place of the real service. A window test fills an Installation first, then builds an
 * AppState on it and a QuibelApp on that state, in this order because each refers to the one
 * before and is destroyed ahead of it. Changes of language and theme then go in through the state
 * or the language actions, and the tests check which objects survive, which are built again and
 * what the user had typed. Other tests check the fonts, the colour roles and the choice of
 * brightness, and the last one saves pictures.
 */
#include "app.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/renewal.h"
#include "components/notification_bell.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "screens/auth_screen.h"
#include "screens/company_screen.h"
#include "screens/home_shell/home_shell.h"
#include "screens/notifications_screen.h"
#include "support/await.h"
#include "support/screenshots.h"
#include "support/scripted_server.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Preferences, store and token of one installation, with a scripted server.
struct Installation {
    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // files in it and is removed after the store and the preferences are closed.
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens;
    ScriptedServer server;

    // Points the application at the scripted server. A test that wants another address overwrites
    // the key before it builds its AppState.
    Installation() { preferences.setValue(QStringLiteral("base_url"), server.baseUrl()); }

    // Writes the state that an earlier run would have left behind. It has to be called before the
    // AppState is built, because the tests expect the first screen to follow from it.
    void signedInWith(const QByteArray &companies, std::optional<qint64> open)
    {
        tokens.write(QStringLiteral("t"));
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8(companies));
        // With nullopt the key stays absent, which is how "signed in, but no company open" is set
        // up.
        if (open)
            preferences.setValue(QStringLiteral("company"), *open);
        // The server answers with the same companies that were stored, so a refresh confirms the
        // stored sign-in instead of changing it.
        server.setReply(ScriptedReply::json(R"({"user":{"id":1},"companies":)" + companies + "}"));
    }
};

// The id 4 is the one tests pass as the open company, so the two have to stay equal.
const QByteArray shop = R"([{"id":4,"name":{"ar":"متجر الندى","en":"Nada Store"},"role":"owner"}])";

QString signInHeading(const QWidget &root)
{
    // More than one heading can exist while a form is being replaced or hidden, so the first
    // visible one counts. With none visible the text is empty, and a QTRY_COMPARE on it keeps
    // waiting.
    for (const QLabel *label : root.findChildren<QLabel *>(QStringLiteral("authHeading")))
        if (label->isVisibleTo(&root))
            return label->text();
    return {};
}

void chooseLanguage(const QWidget &root, const QString &code)
{
    // Goes through the same action a user would trigger. The code must belong to an existing
    // action, as the result of the search is not tested for null.
    root.findChild<QAction *>(QStringLiteral("language_") + code)->trigger();
}

template <typename T = QWidget>
T *shownIn(const QWidget &root, const QString &name)
{
    // isVisibleTo asks whether the widget would be visible if the root were, so covered pages with
    // the same object name are passed over. The result is null when nothing matches: wait for the
    // widget with QTRY_VERIFY before using the pointer.
    for (T *widget : root.findChildren<T *>(name))
        if (widget->isVisibleTo(&root))
            return widget;
    return nullptr;
}

// A service that knows the shop, two templates and one notification.
void serveShop(Installation &installation)
{
    // Paths are matched by their ending, so the API prefix does not matter. The lambda needs no
    // capture, because the shop constant has static storage and outlives the server.
    installation.server.setScript([](const RecordedRequest &request) {
        const QString path = request.url.path();
        if (path.endsWith(u"/templates"))
            return ScriptedReply::json(R"({"generic":{"en":"General","ar":"عام"},"retail":{"en":"Retail","ar":"تجزئة"}})");
        if (path.endsWith(u"/notifications"))
            return ScriptedReply::json(R"({"unread":1,"items":[{"key":"n1","title":"Overdue","body":"Due 2027-01-08"}]})");
        if (path.endsWith(u"/announcements"))
            return ScriptedReply::json("[]");
        // An empty change set with "has_more" false gives a sync pass nothing to store and no
        // further page to fetch.
        if (path.endsWith(u"/sync/pull"))
            return ScriptedReply::json(R"({"changes":{},"has_more":false,"server_time":"2026-12-01T00:00:00.000Z"})");
        // Every path not matched above gets the account reply, so an unexpected request succeeds
        // rather than fails.
        return ScriptedReply::json(R"({"user":{"id":1},"companies":)" + shop + "}");
    });
}

// A page with one input that records the language it was built in, and is
// built again with what was typed.
class TypedPage : public QWidget, public Renewable {
public:
    // The language is recorded once, at construction, and does not follow later switches. That
    // makes builtIn() proof of whether a page was built again or merely kept.
    TypedPage() : _builtIn(LanguageCatalog::current().code()), _edit(new QLineEdit(this))
    {
        setObjectName(QStringLiteral("typedPage"));
        _edit->setObjectName(QStringLiteral("note"));
    }

    QString builtIn() const { return _builtIn; }
    QLineEdit *edit() const { return _edit; }

    // Builds a page without a parent, copies the input over and hands it to the caller. This page
    // is left as it is; replacing it is the caller's work.
    QWidget *renewed() override
    {
        auto *fresh = new TypedPage;
        carryInput(this, fresh);
        return fresh;
    }

private:
    QString _builtIn;
    QLineEdit *_edit;
};

// Opens `page` on `stack` and keeps what it closes with.
QCoro::Task<> openAndKeep(PageStack *stack, QWidget *page, std::optional<QVariant> *result)
{
    *result = co_await stack->push(page);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the one named before the suffix.
class TestRoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void productFontsAreLoaded();
    void colourRoles_data();
    void colourRoles();
    void screenFollowsTheState_data();
    void screenFollowsTheState();
    void storedSignInOpensTheCompanyOffline();
    void languageSwitchChangesTextsAndRequests();
    void languageSwitchKeepsTheSignInForm();
    void languageSwitchKeepsTheNewCompanyForm();
    void languageSwitchKeepsThePagesOfTheShell();
    void languageSwitchKeepsTheNotificationsOpen();
    void themeRestylesInPlace();
    void systemThemeIgnoresOurOwnPalette();
    void screenshots();
};

void TestRoot::initTestCase()
{
    // Fonts are registered for the process once, before a window asks for them by family name.
    Fonts::load();
}

void TestRoot::productFontsAreLoaded()
{
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("IBM Plex Sans Arabic")));
    QVERIFY(families.contains(QStringLiteral("Alexandria")));
    // The product's own spelling of the body family finds the same font.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("IBMPlexSansArabic"))).family(), QStringLiteral("IBM Plex Sans Arabic"));
    // Asks for the Bold style by name, so a family that was loaded without a scalable bold face
    // fails here.
    QVERIFY(QFontDatabase::isSmoothlyScalable(QStringLiteral("Alexandria"), QStringLiteral("Bold")));
}

void TestRoot::colourRoles_data()
{
    // The role travels as text, because a row cannot easily carry a member of ThemeColors. The
    // test turns it back into a colour through a map.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");

    QTest::newRow("page background") << "pageBackground" << QColor("#FFFFFF") << QColor("#081429");
    QTest::newRow("surface") << "surface" << QColor("#FFFFFF") << QColor("#0F1F3D");
    QTest::newRow("text") << "text" << QColor("#012148") << QColor("#EAF0FB");
    QTest::newRow("muted") << "muted" << QColor("#4D5B79") << QColor("#9AA8C7");
    QTest::newRow("border") << "border" << QColor("#D6DCE8") << QColor("#22345A");
    QTest::newRow("soft") << "soft" << QColor("#F1F4F9") << QColor("#13264A");
    QTest::newRow("sidebar") << "sidebar" << QColor("#F5F7FA") << QColor("#060F21");
    QTest::newRow("primary") << "primary" << QColor("#0062F0") << QColor("#6FA3FF");
    QTest::newRow("on primary") << "onPrimary" << QColor("#FFFFFF") << QColor("#071A3A");
    QTest::newRow("error") << "error" << QColor("#E11D48") << QColor("#E11D48");
}

void TestRoot::colourRoles()
{
    QFETCH(QString, role);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);

    // at() throws for a name missing from the map, so a new row needs an entry here too; a
    // misspelt role cannot pass unnoticed.
    const auto colourOf = [&role](const ThemeColors &c) {
        const std::map<QString, QColor> roles{
            {u"pageBackground"_qs, c.pageBackground}, {u"surface"_qs, c.surface}, {u"text"_qs, c.text},
            {u"muted"_qs, c.muted}, {u"border"_qs, c.border}, {u"soft"_qs, c.soft}, {u"sidebar"_qs, c.sidebar},
            {u"primary"_qs, c.primary}, {u"onPrimary"_qs, c.onPrimary}, {u"error"_qs, c.error}};
        return roles.at(role);
    };
    QCOMPARE(colourOf(QuibelTheme::light().colors), light);
    QCOMPARE(colourOf(QuibelTheme::dark().colors), dark);
}

void TestRoot::screenFollowsTheState_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("companyOpen");
    // The enum is carried as an int, so it needs no metatype declaration for the column.
    QTest::addColumn<int>("screen");

    QTest::newRow("signed out") << false << false << false << int(RootScreen::SignIn);
    // A company is open in this row as well, so it fixes the precedence: verification comes before
    // the home screen.
    QTest::newRow("blocked by verification") << true << true << true << int(RootScreen::Verification);
    QTest::newRow("no company open") << true << false << false << int(RootScreen::CompanyChoice);
    QTest::newRow("company open") << true << false << true << int(RootScreen::Home);
}

void TestRoot::screenFollowsTheState()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, blocked);
    QFETCH(bool, companyOpen);
    QFETCH(int, screen);

    Installation installation;
    if (signedIn)
        installation.signedInWith(shop, companyOpen ? std::optional<qint64>(4) : std::nullopt);
    AppState state(installation.preferences, *installation.db, installation.tokens);
    // Set before the window is built, so the very first screen has to respect it.
    if (blocked)
        state.setVerification(Json{{"blocked", true}});
    QuibelApp root(state);
    // The window is not shown and no event loop runs in between, so the screen must be settled by
    // the constructor.
    QCOMPARE(int(root.screen()), screen);
    QCOMPARE(root.windowTitle(), QStringLiteral("Quibelar"));
}

void TestRoot::storedSignInOpensTheCompanyOffline()
{
    Installation installation;
    installation.signedInWith(shop, 4);
    // Replaces the scripted server's address, so that neither the refresh nor the sync pass gets
    // an answer. It must come before the AppState is built.
    installation.preferences.setValue(QStringLiteral("base_url"), closedAddress());
    installation.preferences.setValue(QStringLiteral("locale"), QStringLiteral("en"));
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.show();

    // Checked before waiting for any request: the home screen must open from the stored companies
    // alone.
    QCOMPARE(root.screen(), RootScreen::Home);
    auto *shell = root.findChild<HomeShell *>();
    QVERIFY(shell);
    QCOMPARE(state.sync().companyId(), std::optional<qint64>(4));
    // The failed refresh and sync pass leave the company open, offline.
    QTRY_VERIFY(!state.sync().running());
    QCOMPARE(root.screen(), RootScreen::Home);
    // The same pointer shows that the failed requests did not rebuild the shell, which would lose
    // whatever the user had open.
    QCOMPARE(root.findChild<HomeShell *>(), shell);
    QCOMPARE(state.sync().online(), false);
    QTRY_COMPARE(root.findChild<QWidget *>(QStringLiteral("syncBanner"))->accessibleName(),
                 QStringLiteral("You are offline. Changes will be sent when you reconnect."));
}

void TestRoot::languageSwitchChangesTextsAndRequests()
{
    Installation installation;
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.show();
    // No locale was stored, so this is the default: Arabic, laid out from right to left.
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(signInHeading(root), QStringLiteral("مرحبًا بعودتك 👋"));

    chooseLanguage(root, QStringLiteral("en"));
    // Waits, because the form in the new language may take the old one's place only after the
    // action has returned.
    QTRY_COMPARE(signInHeading(root), QStringLiteral("Welcome back 👋"));
    QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(installation.preferences.value(QStringLiteral("locale")).toString(), QStringLiteral("en"));
    // Any request would do. This one is sent after the switch so that its Accept-Language header
    // can be read from the end of the server's list.
    await(state.api().get(QStringLiteral("ping")));
    QCOMPARE(installation.server.requests.back().header("Accept-Language"), QByteArray("en"));

    // A second switch, between two languages that are both written from left to right, shows that
    // texts and header follow even when the direction stays the same.
    chooseLanguage(root, QStringLiteral("tr"));
    QTRY_COMPARE(signInHeading(root), QStringLiteral("Tekrar hoş geldiniz 👋"));
    await(state.api().get(QStringLiteral("ping")));
    QCOMPARE(installation.server.requests.back().header("Accept-Language"), QByteArray("tr"));
}

void TestRoot::languageSwitchKeepsTheSignInForm()
{
    Installation installation;
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.resize(1100, 700);
    root.show();
    root.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, and the
    // last check depends on it.
    QVERIFY(QTest::qWaitForWindowActive(&root));
    auto *screen = root.findChild<AuthScreen *>();
    // Registering is not the mode the form starts in, so a form rebuilt with its defaults would be
    // noticed.
    screen->setMode(AuthScreen::Mode::Register);
    // Unfolds the server field. Until then shownIn would not find it, and the loop below would use
    // a null pointer.
    shownIn<QToolButton>(root, u"serverSection"_qs)->click();
    const std::pair<QString, QString> typed[] = {{u"name"_qs, u"Huda Salem"_qs},
                                                 {u"email"_qs, u"huda@nada.test"_qs},
                                                 {u"password"_qs, u"long-secret-1"_qs},
                                                 {u"server"_qs, u"https://books.nada.test"_qs}};
    for (const auto &[field, text] : typed) {
        QLineEdit *edit = shownIn<QLineEdit>(root, field);
        // keyClicks adds to the text already there, so a prefilled field is emptied first.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Typing ended in the server field. Moving the focus elsewhere makes sure that the restored
    // focus is the user's and not just the last field filled.
    shownIn<QLineEdit>(root, u"email"_qs)->setFocus();

    chooseLanguage(root, u"en"_qs);
    // This is the heading for registering, in English, so it proves the new language and the kept
    // mode together.
    QTRY_COMPARE(signInHeading(root), u"Start free with Quibelar"_qs);
    auto *fresh = shownIn<AuthScreen>(root, u"authScreen"_qs);
    // The old form may already be deleted, so its pointer is compared and not followed.
    QVERIFY(fresh != screen);
    QCOMPARE(fresh->mode(), AuthScreen::Mode::Register);
    // A field that cannot be found gives an empty text, which differs from what was typed, so the
    // row fails instead of crashing. The server field is among them, so its section must be
    // unfolded again too.
    for (const auto &[field, text] : typed)
        QCOMPARE(shownIn<QLineEdit>(root, field) ? shownIn<QLineEdit>(root, field)->text() : QString(), text);
    QTRY_COMPARE(QApplication::focusWidget(), shownIn<QLineEdit>(root, u"email"_qs));
}

void TestRoot::languageSwitchKeepsTheNewCompanyForm()
{
    Installation installation;
    installation.signedInWith(shop, std::nullopt);
    // The fixed reply set by signedInWith knows only the account; the new company form also needs
    // the list of templates.
    serveShop(installation);
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.resize(1100, 700);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QCOMPARE(root.screen(), RootScreen::CompanyChoice);
    auto *companies = root.findChild<CompanyScreen *>();
    shownIn<QPushButton>(root, u"newCompany"_qs)->click();
    // The form's fields may appear after the click has returned, and the lines below use them
    // without a null check.
    QTRY_VERIFY(shownIn<QLineEdit>(root, u"companyName"_qs));
    QTest::keyClicks(shownIn<QLineEdit>(root, u"companyName"_qs), u"Nada Trading"_qs);
    // Typed in lower case on purpose: the field turns "usd" into "USD", and the rebuilt form must
    // hold that result.
    QTest::keyClicks(shownIn<QLineEdit>(root, u"baseCurrency"_qs), u"usd"_qs);
    // The object name ends in the template's key from the server's reply, here "retail", and so
    // stays the same in every language.
    shownIn<QPushButton>(root, u"template_retail"_qs)->click();
    auto *form = companies->stack()->currentPage();

    state.setLocale(u"en"_qs);
    // The company screen itself survives the switch; what gets replaced is the page on top of its
    // stack.
    QCOMPARE(root.findChild<CompanyScreen *>(), companies);
    // Depth 2 is the list of companies with the form above it. A lost form would leave 1.
    QCOMPARE(companies->stack()->depth(), 2);
    QVERIFY(companies->stack()->currentPage() != form);
    QTRY_COMPARE(shownIn<QLabel>(root, u"pageTitle"_qs)->text(), u"New company"_qs);
    QTRY_VERIFY(shownIn<QLineEdit>(root, u"companyName"_qs));
    QCOMPARE(shownIn<QLineEdit>(root, u"companyName"_qs)->text(), u"Nada Trading"_qs);
    QCOMPARE(shownIn<QLineEdit>(root, u"baseCurrency"_qs)->text(), u"USD"_qs);
    QVERIFY(shownIn<QPushButton>(root, u"template_retail"_qs)->isChecked());
    // The choice is kept by key while the label is taken from the reply's "en" name, so the button
    // is checked and reads "Retail".
    QCOMPARE(shownIn<QPushButton>(root, u"template_retail"_qs)->text(), u"Retail"_qs);

    // The list below was built in Arabic: it follows once it is back on top.
    companies->stack()->goBack();
    QTRY_COMPARE(shownIn<QLabel>(root, u"pageTitle"_qs)->text(), u"Choose a company"_qs);
    QVERIFY(shownIn<QPushButton>(root, u"newCompany"_qs));
}

void TestRoot::languageSwitchKeepsThePagesOfTheShell()
{
    Installation installation;
    installation.signedInWith(shop, 4);
    // Starts in English so that the later "ar" from builtIn() can come only from a page built
    // after the switch.
    installation.preferences.setValue(QStringLiteral("locale"), QStringLiteral("en"));
    serveShop(installation);
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.resize(1200, 760);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    auto *shell = root.findChild<HomeShell *>();
    shell->select(u"items"_qs);
    PageStack *content = shell->content();
    // Kept as a pointer to the entry's own screen, the bottom page, to tell later whether it was
    // replaced.
    QWidget *list = content->currentPage();
    auto *lower = new TypedPage;
    auto *upper = new TypedPage;
    std::optional<QVariant> lowerResult;
    std::optional<QVariant> upperResult;
    // The coroutine runs up to its co_await before the call returns, so the page is on the stack
    // when typing starts. The result stays empty until the page closes, and then holds the value
    // given to pop().
    openAndKeep(content, lower, &lowerResult);
    QTest::keyClicks(lower->edit(), u"first draft"_qs);
    openAndKeep(content, upper, &upperResult);
    QTest::keyClicks(upper->edit(), u"second draft"_qs);

    state.setLocale(u"ar"_qs);
    QCOMPARE(root.findChild<HomeShell *>(), shell);
    QCOMPARE(shell->current(), u"items"_qs);
    // The entry's screen, the lower page and the upper page: the switch must neither drop nor add
    // one.
    QCOMPARE(content->depth(), 3);
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
    // TypedPage has no Q_OBJECT macro, so qobject_cast cannot be used for it and a dynamic_cast
    // takes its place.
    auto *top = dynamic_cast<TypedPage *>(content->currentPage());
    QVERIFY(top && top != upper);
    QCOMPARE(top->builtIn(), u"ar"_qs);
    QCOMPARE(top->edit()->text(), u"second draft"_qs);

    // Whoever opened a page before the switch still gets what it closes with.
    content->pop(u"upper closed"_qs);
    // The coroutine pushed the old page, yet it is the new one that closes. The stack has to hand
    // the value over to whoever waited for the page it replaced.
    QTRY_COMPARE(upperResult, std::optional<QVariant>(u"upper closed"_qs));
    // The page below may be rebuilt after it comes to the top, so the test waits for the exchange
    // before looking at its language and text.
    QTRY_VERIFY(content->currentPage() != lower);
    auto *below = dynamic_cast<TypedPage *>(content->currentPage());
    QVERIFY(below);
    QCOMPARE(below->builtIn(), u"ar"_qs);
    QCOMPARE(below->edit()->text(), u"first draft"_qs);
    content->pop(u"lower closed"_qs);
    // The same hand-over, for a page that was covered during the switch.
    QTRY_COMPARE(lowerResult, std::optional<QVariant>(u"lower closed"_qs));
    // The entry's own screen is built again for the new language.
    QTRY_VERIFY(content->currentPage() != list);
    // Rebuilding the entry's screen swaps the bottom page in place, so the stack must not grow and
    // the selected entry stays "items".
    QCOMPARE(content->depth(), 1);
    QCOMPARE(shell->current(), u"items"_qs);
    // Lets a running sync pass finish before the state, the store and the server go out of scope.
    QTRY_VERIFY(!state.sync().running());
}

void TestRoot::languageSwitchKeepsTheNotificationsOpen()
{
    Installation installation;
    installation.signedInWith(shop, 4);
    installation.preferences.setValue(QStringLiteral("locale"), QStringLiteral("en"));
    serveShop(installation);
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.resize(1200, 760);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    auto *shell = root.findChild<HomeShell *>();
    shownIn<NotificationBell>(root, u"notificationBell"_qs)->click();
    // The cover has one page of its own at the bottom, so 2 means that the notifications are open
    // above it.
    QTRY_COMPARE(shell->cover()->depth(), 2);
    QWidget *list = shell->cover()->currentPage();

    chooseLanguage(root, u"ar"_qs);
    // Waits for the list in the new language. The depth below then shows that it replaced the old
    // list and was not stacked on it.
    QTRY_VERIFY(shell->cover()->currentPage() != list);
    QCOMPARE(shell->cover()->depth(), 2);
    QVERIFY(qobject_cast<NotificationsScreen *>(shell->cover()->currentPage()));
    QTRY_COMPARE(shownIn<QLabel>(root, u"pageTitle"_qs)->text(), u"الإشعارات"_qs);
    // The bell knows its list is still open: a second press opens no other.
    QCOMPARE(root.findChildren<NotificationBell *>().size(), 1);
    // The bell may have been rebuilt during the switch, so it is looked up again rather than kept
    // from the first press.
    root.findChild<NotificationBell *>()->click();
    QCOMPARE(shell->cover()->depth(), 2);
    QTRY_VERIFY(!state.sync().running());
}

void TestRoot::themeRestylesInPlace()
{
    Installation installation;
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.resize(600, 500);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // The pointer is kept to show that a theme change restyles this button and does not create
    // another, unlike a change of language.
    auto *signIn = root.findChild<QPushButton *>(QStringLiteral("submit"));

    // Dark comes first and light second, so the restyling is tested in both directions.
    for (const QString &mode : {u"dark"_qs, u"light"_qs}) {
        state.setTheme(mode);
        // Read after setTheme, so that the expected colours are those of the new theme.
        const QuibelTheme &theme = QuibelTheme::current();
        QCOMPARE(QuibelTheme::isDark(), mode == u"dark");
        // The same widgets, restyled: the primary button is filled with the
        // theme's primary colour, the page with its background.
        QCOMPARE(root.findChild<QPushButton *>(QStringLiteral("submit")), signIn);
        const QImage image = signIn->grab().toImage();
        // The point is halfway across and 6 pixels above the lower edge: inside the button's fill,
        // but below its centred label, whose text colour would spoil the comparison.
        QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() - 6)), theme.colors.primary);
        // The old look fades out over the restyled window, then is gone.
        QTRY_COMPARE(QColor(root.grab().toImage().pixel(root.width() / 2, 3)), theme.colors.pageBackground);
        // The new style must keep the button's size, or the form would jump when the theme
        // changes.
        QCOMPARE(signIn->height(), ThemeShapes::buttonHeight);
    }
}

void TestRoot::systemThemeIgnoresOurOwnPalette()
{
    // The offscreen platform is light; choosing dark, then "system", must not
    // read our own dark palette back as the system's.
    const Brightness system = brightnessFor(QStringLiteral("system"));
    // Applies the dark palette to the whole application, which a careless reading of the system's
    // brightness would then pick up.
    QuibelTheme::apply(*qApp, Brightness::Dark);
    QCOMPARE(brightnessFor(QStringLiteral("system")), system);
    // An unknown mode, such as a damaged preference, is treated like "system".
    QCOMPARE(brightnessFor(QStringLiteral("anything else")), system);
    // The theme belongs to the process, so light is put back for the tests that follow.
    QuibelTheme::apply(*qApp, Brightness::Light);
}

void TestRoot::screenshots()
{
    // The second member is the company to open; nullopt means signed out. Two screens, two
    // languages and two themes give eight pictures.
    const std::pair<const char *, std::optional<qint64>> screens[] = {{"signin", std::nullopt}, {"home", 4}};
    for (const auto &[name, company] : screens) {
        for (const QString &lang : {u"ar"_qs, u"en"_qs}) {
            for (const QString &theme : {u"light"_qs, u"dark"_qs}) {
                // A fresh installation for each picture keeps preferences, token and stored data
                // from carrying over to the next one.
                Installation installation;
                if (company)
                    installation.signedInWith(shop, company);
                // Language and theme are stored before the AppState exists, so the window starts
                // in them and no switch or fade is in the picture.
                installation.preferences.setValue(QStringLiteral("locale"), lang);
                installation.preferences.setValue(QStringLiteral("theme"), theme);
                AppState state(installation.preferences, *installation.db, installation.tokens);
                QuibelApp root(state);
                root.resize(1100, 700);
                root.show();
                QVERIFY(QTest::qWaitForWindowExposed(&root));
                // Waits for the sync pass to end, so the picture does not depend on how far it had
                // got.
                QTRY_VERIFY(!state.sync().running());
                QCOMPARE(root.layoutDirection(), lang == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
                // The open company in Arabic and dark, for example, is saved as
                // "root_home_ar_dark". The three parts together keep the names distinct.
                saveScreenshot(root, QStringLiteral("root_%1_%2_%3").arg(QLatin1String(name), lang, theme));
            }
        }
    }
}

QTEST_MAIN(TestRoot)
#include "tst_root.moc"
