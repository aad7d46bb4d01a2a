#include "app.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "sandbox_process.h"
#include "screens/home_shell/home_shell.h"
#include "screens/home_shell/screen_directory.h"
#include "support/await.h"
#include "support/screenshots.h"
#include "support/widget_lookup.h"
#include "theme/fonts.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The home shell against the sandbox service: the demo owner signs in, opens
// the demo company, walks every menu entry, switches language and theme, and
// sees the shell follow the service going away and coming back.
class TestShellEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void walkTheShell();

private:
    QTemporaryDir _folder;
};

namespace {

QStringList leafKeys(const QList<NavSection> &menu)
{
    QStringList keys;
    for (const NavSection &section : menu)
        for (const NavEntry &entry : section.entries) {
            if (!entry.isGroup())
                keys << entry.key;
            for (const NavEntry &child : entry.children)
                keys << child.key;
        }
    return keys;
}

} // namespace

void TestShellEndToEnd::initTestCase()
{
    Fonts::load();
    QVERIFY(_folder.isValid());
}

void TestShellEndToEnd::walkTheShell()
{
    const QString data = _folder.filePath(QStringLiteral("sandbox"));
    auto sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(sandbox->start({QStringLiteral("--data"), data}), qPrintable(sandbox->error()));
    const QString address = sandbox->baseUrl();
    const QString port = address.section(u':', -1);

    QSettings preferences(_folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    preferences.setValue(QStringLiteral("base_url"), address);
    preferences.setValue(QStringLiteral("locale"), QStringLiteral("ar"));
    auto db = LocalDb::openFile(_folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens;
    AppState state(preferences, *db, tokens);
    QuibelApp root(state);
    root.resize(1280, 800);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QCOMPARE(root.screen(), RootScreen::SignIn);

    await(state.login(QStringLiteral("demo@quibelar.test"), QStringLiteral("demo-password-1")));
    QCOMPARE(root.screen(), RootScreen::CompanyChoice);
    QVERIFY(!state.companies().isEmpty());
    state.selectCompany(json::member(state.companies().first(), "id").get<qint64>());
    QCOMPARE(root.screen(), RootScreen::Home);
    QTRY_VERIFY_WITH_TIMEOUT(!state.sync().running(), 20000);
    QVERIFY(state.sync().online());
    QTRY_VERIFY(root.findChild<HomeShell *>());
    HomeShell *shell = root.findChild<HomeShell *>();
    QCOMPARE(shell->current(), QStringLiteral("dashboard"));

    // Every entry of the owner's menu opens its screen.
    const QStringList keys = leafKeys(buildMenu(state, screenDirectory(state)));
    QVERIFY(keys.size() > 60);
    for (const QString &key : keys) {
        shell->select(key);
        QCOMPARE(shell->current(), key);
        QVERIFY2(shell->content()->currentPage(), qPrintable(key));
        QCOMPARE(shell->content()->depth(), 1);
    }
    saveScreenshot(root, QStringLiteral("e2e_shell_ar_light"));

    // Language and theme change the interface where the user is: the same
    // shell on the same entry, its screen built again in the new language.
    const QString last = shell->current();
    QWidget *page = shell->content()->currentPage();
    state.setLocale(QStringLiteral("en"));
    state.setTheme(QStringLiteral("dark"));
    QTRY_COMPARE(root.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(root.findChild<HomeShell *>(), shell);
    QCOMPARE(shell->current(), last);
    QVERIFY(shell->content()->currentPage() != page);
    QTRY_VERIFY(shown(shell, QStringLiteral("breadcrumb")));
    // The old look fades out over the new one, then is gone.
    QTRY_VERIFY(root.findChildren<QGraphicsOpacityEffect *>().isEmpty());
    saveScreenshot(root, QStringLiteral("e2e_shell_en_dark"));

    // The service goes away: the next pass shows the offline banner.
    QCOMPARE(sandbox->stop(), std::optional<int>(0));
    sandbox.reset();
    QTest::mouseClick(shown(shell, QStringLiteral("syncIndicator")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!state.sync().online(), 20000);
    QTRY_VERIFY(shown(shell, QStringLiteral("syncBanner")));
    QCOMPARE(shown(shell, QStringLiteral("syncBanner"))->accessibleName(),
             QStringLiteral("You are offline. Changes will be sent when you reconnect."));
    QCOMPARE(root.screen(), RootScreen::Home);
    saveScreenshot(root, QStringLiteral("e2e_shell_offline"));

    // It comes back on the same address with the same data.
    sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(sandbox->start({QStringLiteral("--data"), data, QStringLiteral("--port"), port}), qPrintable(sandbox->error()));
    QCOMPARE(sandbox->baseUrl(), address);
    QTest::mouseClick(shown(shell, QStringLiteral("syncBanner")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(state.sync().online() && !state.sync().running(), 20000);
    QTRY_VERIFY(!shown(shell, QStringLiteral("syncBanner")));
    QCOMPARE(shown(shell, QStringLiteral("syncIndicator"))->toolTip(), QStringLiteral("Everything is synced"));
    QVERIFY(state.signedIn());
}

QTEST_MAIN(TestShellEndToEnd)
#include "tst_shell_e2e.moc"
