#include "app.h"
#include "l10n/language_catalog.h"
#include "preferences.h"
#include "support/screenshots.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

class TestRoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void productFontsAreLoaded();
    void colourRoles_data();
    void colourRoles();
    void themeRestylesInPlace();
    void languageSwitchRebuildsInTheNewLanguage();
    void directionFollowsLanguageAlone_data();
    void directionFollowsLanguageAlone();
    void screenshots();
};

void TestRoot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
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

void TestRoot::themeRestylesInPlace()
{
    QWidget page;
    page.setAttribute(Qt::WA_StyledBackground);
    page.resize(200, 120);
    auto *button = new QPushButton(QStringLiteral("Save"), &page);
    button->setProperty("kind", "primary");
    button->setGeometry(20, 20, 160, 42);
    page.show();

    for (const Brightness brightness : {Brightness::Dark, Brightness::Light}) {
        QuibelTheme::apply(*qApp, brightness);
        const QuibelTheme &theme = QuibelTheme::current();
        QCOMPARE(QuibelTheme::isDark(), brightness == Brightness::Dark);
        QCOMPARE(QuibelTheme::textOf(&page), theme.colors.text);
        // The same widgets, restyled: the primary button is filled with the
        // theme's primary colour, the page with its background.
        const QImage image = page.grab().toImage();
        QCOMPARE(QColor(image.pixel(100, 41)), theme.colors.primary);
        QCOMPARE(QColor(image.pixel(5, 5)), theme.colors.pageBackground);
        QCOMPARE(button->height(), ThemeShapes::buttonHeight);
    }
}

void TestRoot::languageSwitchRebuildsInTheNewLanguage()
{
    LanguageCatalog::apply(LAr);
    QuibelApp root;
    root.resize(900, 600);
    root.show();
    const auto title = [&root] { return root.findChild<QLabel *>(QString(), Qt::FindChildrenRecursively)->text(); };
    QCOMPARE(title(), QStringLiteral("أهلاً بك في كويبلار"));
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);

    root.findChild<QPushButton *>(QStringLiteral("language_en"))->click();
    QCoreApplication::processEvents();
    QTRY_COMPARE(title(), QStringLiteral("Welcome to Quibelar"));
    QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(QSettings().value(Preferences::locale).toString(), QStringLiteral("en"));

    root.findChild<QPushButton *>(QStringLiteral("language_tr"))->click();
    QTRY_COMPARE(title(), QStringLiteral("Quibelar'a hoş geldiniz"));
    QCOMPARE(root.windowTitle(), QStringLiteral("Quibel"));
}

void TestRoot::directionFollowsLanguageAlone_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("direction");

    QTest::newRow("ar") << "ar" << int(L::Kind::Ar) << int(Qt::RightToLeft);
    QTest::newRow("ar_EG normalised") << "ar_EG" << int(L::Kind::Ar) << int(Qt::RightToLeft);
    QTest::newRow("en") << "en" << int(L::Kind::En) << int(Qt::LeftToRight);
    QTest::newRow("en-GB normalised") << "en-GB" << int(L::Kind::En) << int(Qt::LeftToRight);
    QTest::newRow("tr") << "tr" << int(L::Kind::Tr) << int(Qt::LeftToRight);
    QTest::newRow("unsupported falls to arabic") << "fr" << int(L::Kind::Ar) << int(Qt::RightToLeft);
    QTest::newRow("empty falls to arabic") << "" << int(L::Kind::Ar) << int(Qt::RightToLeft);
}

void TestRoot::directionFollowsLanguageAlone()
{
    QFETCH(QString, code);
    QFETCH(int, kind);
    QFETCH(int, direction);

    const L language = L::fromCode(code);
    QCOMPARE(int(language.kind()), kind);
    LanguageCatalog::apply(language);
    QCOMPARE(int(QGuiApplication::layoutDirection()), direction);
    QCOMPARE(L::of(), language);
    QCOMPARE(language.pick(QStringLiteral("ع"), QStringLiteral("e"), QStringLiteral("t")),
             language == LTr ? QStringLiteral("t") : language == LEn ? QStringLiteral("e") : QStringLiteral("ع"));
}

void TestRoot::screenshots()
{
    for (const L language : {LAr, LEn}) {
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            LanguageCatalog::apply(language);
            QuibelTheme::apply(*qApp, brightness);
            QuibelApp root;
            root.resize(1100, 700);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            saveScreenshot(root, QStringLiteral("root_%1_%2").arg(language.code(),
                                                             brightness == Brightness::Dark ? u"dark"_qs : u"light"_qs));
            QCOMPARE(root.layoutDirection(), language.direction());
        }
    }
}

QTEST_MAIN(TestRoot)
#include "tst_root.moc"
