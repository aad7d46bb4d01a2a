#include "app.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "screens/home_shell/home_shell.h"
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
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Preferences, store and token of one installation, with a scripted server.
struct Installation {
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens;
    ScriptedServer server;

    Installation() { preferences.setValue(QStringLiteral("base_url"), server.baseUrl()); }

    void signedInWith(const QByteArray &companies, std::optional<qint64> open)
    {
        tokens.write(QStringLiteral("t"));
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8(companies));
        if (open)
            preferences.setValue(QStringLiteral("company"), *open);
        server.setReply(ScriptedReply::json(R"({"user":{"id":1},"companies":)" + companies + "}"));
    }
};

const QByteArray shop = R"([{"id":4,"name":{"ar":"متجر الندى","en":"Nada Store"},"role":"owner"}])";

QString signInHeading(const QWidget &root)
{
    for (const QLabel *label : root.findChildren<QLabel *>(QStringLiteral("authHeading")))
        if (label->isVisibleTo(&root))
            return label->text();
    return {};
}

void chooseLanguage(const QWidget &root, const QString &code)
{
    root.findChild<QAction *>(QStringLiteral("language_") + code)->trigger();
}

} // namespace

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
    void themeRestylesInPlace();
    void systemThemeIgnoresOurOwnPalette();
    void screenshots();
};

void TestRoot::initTestCase()
{
    Fonts::load();
}

void TestRoot::productFontsAreLoaded()
{
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("IBM Plex Sans Arabic")));
    QVERIFY(families.contains(QStringLiteral("Alexandria")));
    // The product's own spelling of the body family finds the same font.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("IBMPlexSansArabic"))).family(), QStringLiteral("IBM Plex Sans Arabic"));
    QVERIFY(QFontDatabase::isSmoothlyScalable(QStringLiteral("Alexandria"), QStringLiteral("Bold")));
}

void TestRoot::colourRoles_data()
{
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
    QTest::addColumn<int>("screen");

    QTest::newRow("signed out") << false << false << false << int(RootScreen::SignIn);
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
    if (blocked)
        state.setVerification(Json{{"blocked", true}});
    QuibelApp root(state);
    QCOMPARE(int(root.screen()), screen);
    QCOMPARE(root.windowTitle(), QStringLiteral("Quibel"));
}

void TestRoot::storedSignInOpensTheCompanyOffline()
{
    Installation installation;
    installation.signedInWith(shop, 4);
    installation.preferences.setValue(QStringLiteral("base_url"), closedAddress());
    installation.preferences.setValue(QStringLiteral("locale"), QStringLiteral("en"));
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.show();

    QCOMPARE(root.screen(), RootScreen::Home);
    auto *shell = root.findChild<HomeShell *>();
    QVERIFY(shell);
    QCOMPARE(state.sync().companyId(), std::optional<qint64>(4));
    // The failed refresh and sync pass leave the company open, offline.
    QTRY_VERIFY(!state.sync().running());
    QCOMPARE(root.screen(), RootScreen::Home);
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
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(signInHeading(root), QStringLiteral("مرحبًا بعودتك 👋"));

    chooseLanguage(root, QStringLiteral("en"));
    QTRY_COMPARE(signInHeading(root), QStringLiteral("Welcome back 👋"));
    QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(installation.preferences.value(QStringLiteral("locale")).toString(), QStringLiteral("en"));
    await(state.api().get(QStringLiteral("ping")));
    QCOMPARE(installation.server.requests.back().header("Accept-Language"), QByteArray("en"));

    chooseLanguage(root, QStringLiteral("tr"));
    QTRY_COMPARE(signInHeading(root), QStringLiteral("Tekrar hoş geldiniz 👋"));
    await(state.api().get(QStringLiteral("ping")));
    QCOMPARE(installation.server.requests.back().header("Accept-Language"), QByteArray("tr"));
}

void TestRoot::themeRestylesInPlace()
{
    Installation installation;
    AppState state(installation.preferences, *installation.db, installation.tokens);
    QuibelApp root(state);
    root.resize(600, 500);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    auto *signIn = root.findChild<QPushButton *>(QStringLiteral("submit"));

    for (const QString &mode : {u"dark"_qs, u"light"_qs}) {
        state.setTheme(mode);
        const QuibelTheme &theme = QuibelTheme::current();
        QCOMPARE(QuibelTheme::isDark(), mode == u"dark");
        // The same widgets, restyled: the primary button is filled with the
        // theme's primary colour, the page with its background.
        QCOMPARE(root.findChild<QPushButton *>(QStringLiteral("submit")), signIn);
        const QImage image = signIn->grab().toImage();
        QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() - 6)), theme.colors.primary);
        // The old look fades out over the restyled window, then is gone.
        QTRY_COMPARE(QColor(root.grab().toImage().pixel(root.width() / 2, 3)), theme.colors.pageBackground);
        QCOMPARE(signIn->height(), ThemeShapes::buttonHeight);
    }
}

void TestRoot::systemThemeIgnoresOurOwnPalette()
{
    // The offscreen platform is light; choosing dark, then "system", must not
    // read our own dark palette back as the system's.
    const Brightness system = brightnessFor(QStringLiteral("system"));
    QuibelTheme::apply(*qApp, Brightness::Dark);
    QCOMPARE(brightnessFor(QStringLiteral("system")), system);
    QCOMPARE(brightnessFor(QStringLiteral("anything else")), system);
    QuibelTheme::apply(*qApp, Brightness::Light);
}

void TestRoot::screenshots()
{
    const std::pair<const char *, std::optional<qint64>> screens[] = {{"signin", std::nullopt}, {"home", 4}};
    for (const auto &[name, company] : screens) {
        for (const QString &lang : {u"ar"_qs, u"en"_qs}) {
            for (const QString &theme : {u"light"_qs, u"dark"_qs}) {
                Installation installation;
                if (company)
                    installation.signedInWith(shop, company);
                installation.preferences.setValue(QStringLiteral("locale"), lang);
                installation.preferences.setValue(QStringLiteral("theme"), theme);
                AppState state(installation.preferences, *installation.db, installation.tokens);
                QuibelApp root(state);
                root.resize(1100, 700);
                root.show();
                QVERIFY(QTest::qWaitForWindowExposed(&root));
                QTRY_VERIFY(!state.sync().running());
                QCOMPARE(root.layoutDirection(), lang == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
                saveScreenshot(root, QStringLiteral("root_%1_%2_%3").arg(QLatin1String(name), lang, theme));
            }
        }
    }
}

QTEST_MAIN(TestRoot)
#include "tst_root.moc"
