// The chart of accounts: its order, indentation and line ends, from the
// local store.

#include "resources/session.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/screen_fixture.h"
#include "support/screenshots.h"

#include "components/ui.h"

#include <QListView>
#include <QPushButton>
#include <QTest>

// Checks how account rows become an indented chart, first through accountLines() alone and then on
// a screen that reads rows placed in a session's store. Slots that show a screen build their own
// Session, so no rows pass from one slot to the next. The Window's layout takes the screen over,
// so the screen is made with new and not deleted here. Declare the session before the window: the
// window and its screen are then destroyed first, while the state they refer to still exists.
class TestAccountsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orderAndLines();
    void treeOnScreen();
    void emptyChart();
    void screenshots();
};

void TestAccountsScreen::orderAndLines()
{
    // Out of order on purpose, and uneven: one code is a number, one group has no depth, and two
    // accounts have no is_group.
    const QList<Json> accounts{
        Json::parse(R"({"code": "2", "name": "Liabilities", "is_group": true})"),
        Json::parse(R"({"code": 11, "name": {"en": "Cash", "ar": "النقد"}, "depth": 1, "currency": "EUR"})"),
        Json::parse(R"({"code": "1", "name": "Assets", "is_group": true, "depth": 0})"),
        Json::parse(R"({"code": "1101", "name": "Till", "depth": 2})")};
    const QList<AccountLine> lines = accountLines(accounts, [](const Json &name) {
        return name.is_object() ? json::text(name["en"]) : json::text(name);
    });
    QStringList shown;
    for (const AccountLine &line : lines)
        shown << QStringLiteral("%1 %2 %3 %4%5").arg(line.code, line.name).arg(line.depth).arg(line.currency,
                                                                                               line.group ? u"G"_qs : u""_qs);
    // Codes sort as text, so 11 and 1101 come before 2; sorted as numbers, 2 would come second. A
    // missing depth counts as 0, and Till, which has no currency, ends in a bare space.
    QCOMPARE(shown, (QStringList{"1 Assets 0 G", "11 Cash 1 EUR", "1101 Till 2 ", "2 Liabilities 0 G"}));
}

void TestAccountsScreen::treeOnScreen()
{
    Session session("viewer", QStringLiteral("ar"));
    session.putRows(QStringLiteral("accounts"),
                    {Json::parse(R"({"id": 1, "code": "1", "name": {"en": "Assets", "ar": "الأصول"}, "is_group": true})"),
                     Json::parse(R"({"id": 2, "code": "11", "name": {"en": "Cash", "ar": "النقد"}, "depth": 1, "currency": "USD"})"),
                     Json::parse(R"({"id": 3, "code": "9", "name": "Suspense"})")});
    auto *screen = new AccountsScreen(*session.state);
    Window window(screen);
    QListView *tree = screen->tree();
    QVERIFY(tree);
    QCOMPARE(tree->model()->rowCount(), 3);
    QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("الأصول"));
    // The accessible text joins name, code and currency, so a screen reader gets the whole line
    // and not just the name.
    QCOMPARE(tree->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("النقد, 11, USD"));
    QCOMPARE(tree->model()->index(2, 0).data().toString(), QStringLiteral("Suspense"));
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("print")));
    // Up and Down walk the lines.
    tree->setFocus();
    // One press must land on row 1, so row 0 has to be the starting point once the list has the
    // focus.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentIndex().row(), 1);
}

void TestAccountsScreen::emptyChart()
{
    Session session;
    auto *screen = new AccountsScreen(*session.state);
    Window window(screen);
    // Without rows the screen builds no list at all, so callers of tree() must allow for null.
    QVERIFY(!screen->tree());
    QVERIFY(screen->findChild<EmptyState *>());
}

void TestAccountsScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        Session session("owner", lang);
        session.putRows(QStringLiteral("accounts"), {
            Json::parse(R"({"id": 1, "code": "1", "name": {"en": "Assets", "ar": "الأصول"}, "is_group": true})"),
            Json::parse(R"({"id": 2, "code": "11", "name": {"en": "Current assets", "ar": "الأصول المتداولة"}, "is_group": true, "depth": 1})"),
            Json::parse(R"({"id": 3, "code": "1101", "name": {"en": "Cash in hand", "ar": "النقد في الصندوق"}, "depth": 2})"),
            Json::parse(R"({"id": 4, "code": "1102", "name": {"en": "Bank, euro account", "ar": "البنك - حساب اليورو"}, "depth": 2, "currency": "EUR"})"),
            Json::parse(R"({"id": 5, "code": "2", "name": {"en": "Liabilities", "ar": "الخصوم"}, "is_group": true})"),
            Json::parse(R"({"id": 6, "code": "21", "name": {"en": "Suppliers", "ar": "الموردون"}, "depth": 1})")});
        auto *screen = new AccountsScreen(*session.state);
        Window window(screen, 1000, 600);
        saveScreenshot(window.frame, u"accounts-" + lang + u'-' + theme);
    });
}

QTEST_MAIN(TestAccountsScreen)
#include "tst_accounts_screen.moc"
