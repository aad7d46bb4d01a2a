/*
 * Checks the host's portable rules against tables and then opens a real window. Each function
 * ending in `_data` fills named columns, and the test of the same name runs once per row, fetching
 * those columns by name and comparing the rule's answer with the expected one. The rest need no
 * table: one converts a whole argument list, the other shows a widget and reads its title, place
 * and size back. That widget needs a running GUI application, which QTEST_MAIN creates before the
 * tests start.
 */
#include "host_rules.h"
#include "host_window.h"

#include <QTest>
#include <QWidget>

// A QTest column can only hold a type known to Qt's metatype system, so the non-Qt types used in
// the tables are declared here.
Q_DECLARE_METATYPE(host::TitleBar)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::u16string)

// The host's pure rules (the Windows build checks the same code under Wine) and
// the window it opens.
class TestHostRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scaleFollowsTheMonitorsDpi_data();
    void scaleFollowsTheMonitorsDpi();
    void titleBarFollowsAppsUseLightTheme_data();
    void titleBarFollowsAppsUseLightTheme();
    void argumentsTurnToUtf8_data();
    void argumentsTurnToUtf8();
    void argumentsKeepTheirOrder();
    void windowOpensWhereAndAsTheProgramSays();
};

void TestHostRules::scaleFollowsTheMonitorsDpi_data()
{
    QTest::addColumn<unsigned>("dpi");
    QTest::addColumn<QRect>("physical");
    QTest::newRow("100 % keeps the logical rectangle") << 96u << QRect(10, 10, 1280, 720);
    QTest::newRow("125 %") << 120u << QRect(12, 12, 1600, 900);
    QTest::newRow("150 % opens at (15, 15), 1920 x 1080") << 144u << QRect(15, 15, 1920, 1080);
    QTest::newRow("200 %") << 192u << QRect(20, 20, 2560, 1440);
    // 10 * 168 / 96 is 17.5. This row tells truncation from rounding to the nearest even number,
    // which would give 18; the 12.5 of the 125 % row gives 12 either way.
    QTest::newRow("175 % truncates 17.5 to 17") << 168u << QRect(17, 17, 2240, 1260);
}

void TestHostRules::scaleFollowsTheMonitorsDpi()
{
    QFETCH(unsigned, dpi);
    QFETCH(QRect, physical);
    const host::Rect scaled = host::scaledToDpi(host::initialWindow, dpi);
    QCOMPARE(QRect(scaled.x, scaled.y, scaled.width, scaled.height), physical);
}

void TestHostRules::titleBarFollowsAppsUseLightTheme_data()
{
    QTest::addColumn<std::optional<std::uint32_t>>("value");
    QTest::addColumn<host::TitleBar>("bar");
    QTest::newRow("0 is dark") << std::optional<std::uint32_t>(0) << host::TitleBar::Dark;
    QTest::newRow("1 is light") << std::optional<std::uint32_t>(1) << host::TitleBar::Light;
    QTest::newRow("any other value is light") << std::optional<std::uint32_t>(7) << host::TitleBar::Light;
    // An empty optional must stay distinct from one holding 0, which would mean dark.
    QTest::newRow("missing leaves the system's bar") << std::optional<std::uint32_t>() << host::TitleBar::Unchanged;
}

void TestHostRules::titleBarFollowsAppsUseLightTheme()
{
    QFETCH(std::optional<std::uint32_t>, value);
    QFETCH(host::TitleBar, bar);
    QCOMPARE(host::titleBarFor(value), bar);
}

void TestHostRules::argumentsTurnToUtf8_data()
{
    QTest::addColumn<std::u16string>("utf16");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("plain") << std::u16string(u"--lang=en") << QByteArray("--lang=en");
    QTest::newRow("Arabic") << std::u16string(u"فاتورة") << QStringLiteral("فاتورة").toUtf8();
    // In UTF-16 this character is the two units D83D DE00; in UTF-8 it is four bytes.
    QTest::newRow("a pair of surrogates is one character") << std::u16string(u"\U0001F600") << QByteArray("\xF0\x9F\x98\x80");
    // The literal is split because a hex escape swallows every hex digit after it, and "c" is one.
    QTest::newRow("an unpaired high surrogate empties the text") << std::u16string(u"ab\xD83D" u"c") << QByteArray();
    QTest::newRow("a high surrogate at the end empties the text") << std::u16string(u"ab\xD83D") << QByteArray();
    QTest::newRow("a lone low surrogate empties the text") << std::u16string(u"\xDE00" u"ab") << QByteArray();
    QTest::newRow("empty stays empty") << std::u16string() << QByteArray();
}

void TestHostRules::argumentsTurnToUtf8()
{
    QFETCH(std::u16string, utf16);
    QFETCH(QByteArray, utf8);
    QCOMPARE(QByteArray::fromStdString(host::utf8FromUtf16(utf16)), utf8);
}

void TestHostRules::argumentsKeepTheirOrder()
{
    const std::vector<std::string> arguments = host::utf8Arguments({u"Quibelar.exe", u"\xD800", u"مرحبا"});
    // A failed QCOMPARE leaves the test here, so the indexing below cannot run past a shorter
    // list.
    QCOMPARE(arguments.size(), std::size_t(3));
    QCOMPARE(arguments[0], std::string("Quibelar.exe"));
    // The argument that cannot be converted keeps its place as an empty text, so the one after it
    // does not move up.
    QVERIFY(arguments[1].empty());
    QCOMPARE(QString::fromStdString(arguments[2]), QStringLiteral("مرحبا"));
}

void TestHostRules::windowOpensWhereAndAsTheProgramSays()
{
    QWidget window;
    QVERIFY(!window.isVisible());
    QVERIFY(showHostWindow(window));
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Quibelar"));
    QCOMPARE(window.pos(), QPoint(10, 10));
    QCOMPARE(window.size(), QSize(1280, 720));
}

QTEST_MAIN(TestHostRules)
#include "tst_host_rules.moc"
