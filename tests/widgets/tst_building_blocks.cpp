// The building blocks as a person meets them: drawn offscreen, driven with
// the keyboard and the mouse, resized across the breakpoints, loading from a
// real HTTP server on 127.0.0.1.

#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/external_links.h"
#include "components/language_picker.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/pager.h"
#include "components/search_box.h"
#include "components/stat_card.h"
#include "components/status.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "support/scripted_server.h"
#include "theme/fonts.h"
#include "theme/icons.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A window of a given width holding one widget, as a screen would.
struct Window {
    // The frame is declared before the column because the column's initializer hands &frame to the
    // layout. Adding the content to the layout makes it a child of the frame, so content placed in
    // a Window is destroyed with it and the tests don't delete it.
    QWidget frame;
    QVBoxLayout *column = new QVBoxLayout(&frame);

    // The content gets the full width of the window, as the margins are zero. Tests can therefore
    // treat the width they pass as the width of the widget and compare exact pixels. The call to
    // processEvents lets the first layout pass run before a test reads any geometry.
    explicit Window(QWidget *content, int width = 1100, int height = 700)
    {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        frame.resize(width, height);
        frame.show();
        QCoreApplication::processEvents();
    }

    // Only the width changes; the height stays as it was. Pending events are processed before
    // returning, so callers may check the new layout on the next line.
    void resize(int width)
    {
        frame.resize(width, frame.height());
        QCoreApplication::processEvents();
    }
};

// Records the addresses QDesktopServices would have handed to the system.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Called by name through the meta-object, as setUrlHandler is given the string "open".
    // Renaming it, changing its QUrl parameter or taking it out of the slots would break the
    // hand-over at run time without a compile error.
    void open(const QUrl &url) { opened.append(url); }
};

// Builds one row in the shape that invoiceColumns() and the tap handlers read: an integer id, a
// text name and a floating-point total. A cell asking for another type would fail when the row is
// built.
Json rowOf(int id, const char *name, double total)
{
    Json row = Json::object();
    row["id"] = id;
    row["name"] = name;
    row["total"] = total;
    return row;
}

// Two columns share the free width by weight, 2 to 1, and the third has a fixed 120 pixels.
// dataCardColumnsShareTheRow checks these very numbers, so the two must be changed together. Each
// cell function returns a fresh widget without a parent.
QList<Col> invoiceColumns()
{
    return {
        {.label = u"Name"_qs, .cell = [](const Json &row) -> QWidget * {
             return new ThemedLabel(row["name"].get<QString>());
         }, .flex = 2},
        {.label = u"Total"_qs, .cell = [](const Json &row) -> QWidget * {
             return new Amount(QString::number(row["total"].get<double>()));
         }, .flex = 1, .end = true},
        {.label = u"Status"_qs, .cell = [](const Json &) -> QWidget * { return new Pill(u"posted"_qs); },
         .width = 120},
    };
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the test of the same name, which then runs once for each row. initTestCase runs
// once at the start, while init and cleanup enclose every test and every row of data.
class TestBuildingBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void iconsAreGlyphsOfTheFont();
    void directionalIconsMirrorInRightToLeft();
    void themedPiecesRestyleInPlace();
    void tappableAnswersKeyboardAndMouse_data();
    void tappableAnswersKeyboardAndMouse();
    void pagerShowsAndTurnsPages();
    void dataCardFollowsWindowWidth();
    void dataCardColumnsShareTheRow();
    void dataCardRowsTapAndMayReplaceThemselves();
    void dataCardEmptyState();
    void gridsLayOutByTheirWidth();
    void figuresStayLeftToRight();
    void partsWithoutLettersFollowTheInterface_data();
    void partsWithoutLettersFollowTheInterface();
    void textKeepsToTheInterfaceSide_data();
    void textKeepsToTheInterfaceSide();
    void pageMarginsFollowWindow();
    void pageHeaderWrapsActionsWhenNarrow();
    void statCardFitsItsValue();
    void loaderShowsBuiltData();
    void loaderFailures_data();
    void loaderFailures();
    void loaderRetryLoadsAgain();
    void loaderDropsStaleAndOrphanedResults();
    void messageBarsShowErrorsAndConfirmations();
    void messageBarLeavesFocusAndGoes();
    void openExternalHandsOverOnlySafeAddresses();
    void languagePickerStoresTheChoice();
    void searchBoxReportsEveryKeystroke();
    void emptyStateSpeaksTheLanguage();
};

void TestBuildingBlocks::initTestCase()
{
    // Moves the standard paths to test locations before anything asks for them, so the tests don't
    // write among the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    Fonts::load();
    // A minute is far longer than a test takes, so a message bar can't time out between being
    // shown and being checked. messageBarLeavesFocusAndGoes shortens the time for itself.
    MessageBar::setDisplayTime(60s);
}

// Language and theme belong to the whole process, and some tests change them. Setting both before
// each test keeps the expected English texts and light colours independent of the order in which
// tests run.
void TestBuildingBlocks::init()
{
    LanguageCatalog::apply(LEn);
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// A failing QVERIFY returns from the test at once and skips the lines after it. What must be
// restored in any case is therefore restored here, not only at the end of a test.
void TestBuildingBlocks::cleanup()
{
    QDesktopServices::unsetUrlHandler(u"https"_qs);
    MessageBar::setDisplayTime(60s);
}

void TestBuildingBlocks::iconsAreGlyphsOfTheFont()
{
    // Every icon the building blocks draw is one glyph of the font; a name
    // the font lacks would come out as a row of letters.
    for (const char *name : {"search", "arrow_back", "chevron_left", "chevron_right", "calendar_today", "inbox",
                             "cloud_off", "error_outline", "print", "receipt_long", "payments"})
        QVERIFY2(Icons::isKnown(QString::fromLatin1(name)), name);
    // The opposite cases: without them, an isKnown() that answered yes to everything would pass
    // the loop above.
    QVERIFY(!Icons::isKnown(u"no_such_icon_at_all"_qs));
    QVERIFY(!Icons::isKnown(QString()));

    // At 24 pixels and a ratio of 1 the picture has 576 pixels. One counts as ink when it is more
    // than half opaque, and the count must lie between 41 and 399, which rules out both an empty
    // and a nearly solid square.
    const QImage image = Icons::pixmap(u"search"_qs, Qt::black, 24, 1, Qt::LeftToRight).toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 128;
    // A magnifier fills a fair part of its square; letters at 24 pixels
    // would overflow it and leave little ink inside.
    QVERIFY2(inked > 40 && inked < 400, qPrintable(QString::number(inked)));

    // The icon of a QIcon draws at any size, sharp on high-density screens.
    const QIcon icon = Icons::icon(u"print"_qs);
    // A size of 32 at a pixel ratio of 2 must give 64 by 64 real pixels. A result of 32 by 32
    // would mean that the icon is scaled up and blurred.
    QCOMPARE(icon.pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
}

void TestBuildingBlocks::directionalIconsMirrorInRightToLeft()
{
    // All pictures are brought to one format, so that they can be compared pixel by pixel and, for
    // the magnifier, as whole images.
    const auto image = [](const char *name, Qt::LayoutDirection direction) {
        return Icons::pixmap(QString::fromLatin1(name), Qt::black, 24, 1, direction)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    // Antialiasing of a mirrored outline may differ by a shade at its rim.
    const auto alike = [](const QImage &a, const QImage &b) {
        // Counts the pixels whose opacity differs by more than 96 of 255 and accepts up to four of
        // them. The loops take their bounds from the first picture, so the second must be at least
        // as large; here both are 24 by 24.
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 96;
        return differing <= 4;
    };
    QVERIFY(alike(image("arrow_back", Qt::RightToLeft), image("arrow_back", Qt::LeftToRight).mirrored(true, false)));
    QVERIFY(alike(image("chevron_left", Qt::RightToLeft), image("chevron_left", Qt::LeftToRight).mirrored(true, false)));
    // Shows that the two checks above mean something: if the arrow looked alike in both
    // directions, or the tolerance were too wide, an icon that was never mirrored would pass them.
    QVERIFY(!alike(image("arrow_back", Qt::RightToLeft), image("arrow_back", Qt::LeftToRight)));
    // A magnifier has no direction.
    QCOMPARE(image("search", Qt::RightToLeft), image("search", Qt::LeftToRight));

    // Drawn by a widget of a right-to-left screen, it is mirrored once.
    QWidget screen;
    screen.setLayoutDirection(Qt::RightToLeft);
    // The view is a child of the screen and takes its direction from there. Mirroring could thus
    // happen twice, once in the pixmap and once while painting, and two flips would cancel each
    // other out.
    auto *view = new IconView(u"arrow_back"_qs, 24, QColor(Qt::black), &screen);
    screen.show();
    QImage drawn(24, 24, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background. Together with the transparent fill,
    // this leaves only the icon's own opacity in the picture, which is what alike() compares.
    view->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(alike(drawn, image("arrow_back", Qt::RightToLeft)));
    // And as part of its whole window, as a screenshot takes it.
    const QImage window = screen.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage part = window.copy(view->geometry());
    // A grab of the whole window has an opaque background, so its alpha says nothing about the
    // icon. Darkness is turned into opacity instead: black (grey 0) becomes 255 and white (grey
    // 255) becomes 0, after which alike() can be used again.
    const auto inkOf = [](const QImage &picture) {
        QImage ink(picture.size(), QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink.setPixel(x, y, qRgba(0, 0, 0, 255 - qGray(picture.pixel(x, y))));
        return ink;
    };
    QVERIFY(alike(inkOf(part), image("arrow_back", Qt::RightToLeft)));
}

void TestBuildingBlocks::themedPiecesRestyleInPlace()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *muted = new Sub(u"Secondary"_qs);
    auto *tile = new IconTile(u"receipt_long"_qs, 38);
    column->addWidget(muted);
    column->addWidget(tile);
    page.show();

    // init() has set the light theme, so starting with the dark one makes both rounds a real
    // change. The same two widgets live through both, which proves that they restyle without being
    // rebuilt.
    for (const Brightness brightness : {Brightness::Dark, Brightness::Light}) {
        QuibelTheme::apply(*qApp, brightness);
        // Lets the events caused by the theme change reach the widgets before their colours are
        // read.
        QCoreApplication::processEvents();
        const ThemeColors &colors = QuibelTheme::current().colors;
        QCOMPARE(muted->palette().color(muted->foregroundRole()), colors.muted);
        // The tile's corner area: a 10 % tint of primary over the page.
        const QColor corner = tile->grab().toImage().pixelColor(5, 5);
        // Mixes the two colours by hand, channel by channel. With a primary channel of 0 over a
        // background of 255, for instance, the result is 0 * 0.1 + 255 * 0.9, about 230. The
        // comparison allows 3 steps for rounding.
        const QColor expected = QColor::fromRgbF(
            float(colors.primary.redF() * 0.1 + colors.pageBackground.redF() * 0.9),
            float(colors.primary.greenF() * 0.1 + colors.pageBackground.greenF() * 0.9),
            float(colors.primary.blueF() * 0.1 + colors.pageBackground.blueF() * 0.9));
        QVERIFY2(std::abs(corner.red() - expected.red()) <= 3 && std::abs(corner.blue() - expected.blue()) <= 3,
                 qPrintable(corner.name() + u" vs "_qs + expected.name()));
    }
}

void TestBuildingBlocks::tappableAnswersKeyboardAndMouse_data()
{
    // The key travels as an int and is cast back to Qt::Key in the test.
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter on the keypad") << int(Qt::Key_Enter);
}

void TestBuildingBlocks::tappableAnswersKeyboardAndMouse()
{
    QFETCH(int, key);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *card = new Tappable;
    card->setObjectName(u"card"_qs);
    (new QVBoxLayout(card))->addWidget(new QLabel(u"Sales"_qs));
    auto *still = new Tappable;
    // Switching interaction off must do two things, both checked at the end: take the card out of
    // the focus order and stop it from emitting clicked.
    still->setInteractive(false);
    (new QVBoxLayout(still))->addWidget(new QLabel(u"Figures"_qs));
    column->addWidget(card);
    column->addWidget(still);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy tapped(card, &QAbstractButton::clicked);
    card->setFocus();
    QTest::keyClick(card, Qt::Key(key));
    // The tap from the keyboard is waited for, so it may arrive through the event loop. The count
    // then goes from 1 to 2 with the mouse click, which shows that each input taps exactly once.
    QTRY_COMPARE(tapped.size(), 1);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(tapped.size(), 2);

    // A card that nobody listens to is no stop for Tab and ignores clicks.
    QSignalSpy stillTapped(still, &QAbstractButton::clicked);
    QCOMPARE(still->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(still, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(stillTapped.size(), 0);
}

void TestBuildingBlocks::pagerShowsAndTurnsPages()
{
    QList<int> asked;
    // The callback writes to a list on the stack. The list is declared before the window that owns
    // the pager, so it is destroyed after it.
    auto *pager = new Pager(u"41 invoices"_qs, 0, 1, [&asked](int page) { asked.append(page); });
    Window window(pager);
    auto *previous = pager->findChild<QToolButton *>(u"previousPage"_qs);
    auto *next = pager->findChild<QToolButton *>(u"nextPage"_qs);
    auto *counter = pager->findChild<QLabel *>(u"pageCounter"_qs);
    QCOMPARE(pager->findChild<QLabel *>(u"pagerSummary"_qs)->text(), u"41 invoices"_qs);
    // With a single page there is nowhere to turn to, so buttons and counter are hidden while the
    // summary stays.
    QVERIFY(!previous->isVisible() && !next->isVisible() && !counter->isVisible());

    // Page numbers are counted from 0 inside and from 1 on the screen: page 0 of 5 reads "1 / 5".
    // Setting the state must not call the callback, or the list checked after the click would hold
    // more than one entry.
    pager->setState(u"41 invoices"_qs, 0, 5);
    QVERIFY(previous->isVisible() && next->isVisible());
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    // U+2066 and U+2069 are the Unicode marks that isolate a left-to-right run. They keep "1 / 5"
    // from turning into "5 / 1" on a right-to-left screen, so they are part of the expected text.
    QCOMPARE(counter->text(), QString(QChar(0x2066)) + u"1 / 5"_qs + QChar(0x2069));
    QCOMPARE(previous->accessibleName(), previous->toolTip());
    QCOMPARE(next->accessibleName(), u"Next page"_qs);

    next->click();
    QCOMPARE(asked, QList<int>{1});
    // Page 4 is the last of 5, so there is no next page, and going back asks for 4 - 1 = 3. The
    // callback receives the page wanted, not the current one.
    pager->setState(u"41 invoices"_qs, 4, 5);
    QVERIFY(!next->isEnabled());
    previous->click();
    QCOMPARE(asked, (QList<int>{1, 3}));
}

void TestBuildingBlocks::dataCardFollowsWindowWidth()
{
    auto *card = new DataCard({.rows = {rowOf(1, "Ali", 10), rowOf(2, "Huda", 20)},
                               .columns = invoiceColumns(),
                               .compactRow = [](const Json &row) -> QWidget * {
                                   auto *tile = new ThemedLabel(row["name"].get<QString>());
                                   tile->setObjectName(u"compactTile"_qs);
                                   return tile;
                               }});
    Window window(card, 1000);
    // The widths tried here put the switch between table and compact rows above 700 and no higher
    // than 760: 1000 and 760 give a table, 700 doesn't.
    QVERIFY(card->tableMode());
    QCOMPARE(card->rowWidgets().size(), 2);
    QTRY_VERIFY(card->findChildren<QLabel *>(u"compactTile"_qs).isEmpty());

    window.resize(700);
    QVERIFY(!card->tableMode());
    QTRY_COMPARE(card->findChildren<QLabel *>(u"compactTile"_qs).size(), 2);
    // rowWidgets() holds the rows of the current form only. Were the table rows still listed after
    // the switch, there would be four.
    QCOMPARE(card->rowWidgets().size(), 2);

    window.resize(760);
    QVERIFY(card->tableMode());

    // Without a compact row the table stays, however narrow.
    auto *plain = new DataCard({.rows = {rowOf(1, "Ali", 10)}, .columns = invoiceColumns()});
    Window narrow(plain, 500);
    QVERIFY(plain->tableMode());
}

void TestBuildingBlocks::dataCardColumnsShareTheRow()
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto *card = new DataCard({.rows = {rowOf(1, "Ali", 10)}, .columns = invoiceColumns()});
        Window window(card, 1000);
        // The direction changes after the card has been built and shown, so the rows that already
        // exist must follow it. The events are processed first because the new layout isn't
        // immediate.
        window.frame.setLayoutDirection(direction);
        QCoreApplication::processEvents();
        // value() gives a null pointer when there is no such row, where operator[] would be out of
        // range. The check on the next line then reports a plain failure.
        QWidget *row = card->rowWidgets().value(0);
        QVERIFY(row);
        // The first label found is the name, as its column comes first.
        auto *name = row->findChildren<ThemedLabel *>().value(0);
        auto *total = row->findChild<Amount *>();
        auto *pill = row->findChild<Pill *>();
        QVERIFY(name && total && pill);
        // The cells' boxes: flex 2 against flex 1, and a fixed 120.
        const QWidget *nameBox = name->parentWidget();
        const QWidget *totalBox = total->parentWidget();
        QCOMPARE(pill->parentWidget()->width(), 120);
        // The boxes have whole pixels, so the ratio of 2 to 1 can be slightly off. If 880 pixels
        // were shared, 587 and 293 would be a correct split: 587 - 2 * 293 = 1, within the allowed
        // 2.
        QVERIFY2(std::abs(nameBox->width() - 2 * totalBox->width()) <= 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(nameBox->width()).arg(totalBox->width())));
        // The total is aligned to the end edge of its box; the name to the start.
        const QRect totalInBox = total->geometry();
        const QRect nameInBox = name->geometry();
        if (direction == Qt::LeftToRight) {
            // QRect::right() is left + width - 1, so a cell that touches the right edge of its box
            // ends at width - 1, not at width.
            QCOMPARE(totalInBox.right(), totalBox->width() - 1);
            QCOMPARE(nameInBox.left(), 0);
            QVERIFY(nameBox->x() < totalBox->x());
        } else {
            QCOMPARE(totalInBox.left(), 0);
            QCOMPARE(nameInBox.right(), nameBox->width() - 1);
            QVERIFY(nameBox->x() > totalBox->x());
        }
    }
}

void TestBuildingBlocks::dataCardRowsTapAndMayReplaceThemselves()
{
    QList<int> tapped;
    // The pointer is declared first because the tap handler captures it by reference and is
    // created before the constructor has returned the card. The handler reads it only on a tap,
    // when it has been assigned.
    DataCard *card = nullptr;
    card = new DataCard({.rows = {rowOf(1, "Ali", 10), rowOf(2, "Huda", 20)},
                         .columns = invoiceColumns(),
                         .onRowTap = [&tapped, &card](const Json &row) {
                             // The id is read before setRows(), since the row passed in may belong
                             // to the data that the call replaces. The tapped row is also still
                             // handling its own click at this point, so the card must not destroy
                             // it until the handler has returned.
                             tapped.append(row["id"].get<int>());
                             // A screen reloads its list from the tap itself.
                             card->setRows({rowOf(3, "Omar", 30)});
                         }});
    Window window(card, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(&window.frame));
    auto *second = qobject_cast<Tappable *>(card->rowWidgets().value(1));
    QVERIFY(second);
    QCOMPARE(second->focusPolicy(), Qt::StrongFocus);
    // A person who can't see the table hears what the row is about, so the name of the control
    // must include the row's contents.
    QVERIFY2(second->accessibleName().contains(u"Huda"_qs), qPrintable(second->accessibleName()));
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QTRY_COMPARE(tapped, QList<int>{2});
    QTRY_COMPARE(card->rowWidgets().size(), 1);

    // The tap goes to the row that came in during the first one and must report id 3. This proves
    // that replaced rows are connected to the handler as well.
    QTest::mouseClick(card->rowWidgets().value(0), Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(tapped, (QList<int>{2, 3}));

    // Rows of a card without a tap are not controls.
    auto *still = new DataCard({.rows = {rowOf(1, "Ali", 10)}, .columns = invoiceColumns()});
    Window other(still, 1000);
    QCOMPARE(still->rowWidgets().value(0)->focusPolicy(), Qt::NoFocus);
}

void TestBuildingBlocks::dataCardEmptyState()
{
    // The test keeps this pointer and uses it after rows have come and gone. The card must
    // therefore hide and show the same widget, not delete and rebuild it.
    auto *empty = new EmptyState(u"receipt_long"_qs, u"No invoices yet"_qs);
    auto *card = new DataCard({.columns = invoiceColumns(), .empty = empty});
    Window window(card, 1000);
    QVERIFY(empty->isVisible());
    // The empty state is no row and must not be counted as one.
    QVERIFY(card->rowWidgets().isEmpty());
    card->setRows({rowOf(1, "Ali", 10)});
    QVERIFY(!empty->isVisible());
    QCOMPARE(card->rowWidgets().size(), 1);
    card->setRows({});
    QVERIFY(empty->isVisible());
}

void TestBuildingBlocks::gridsLayOutByTheirWidth()
{
    QList<QWidget *> cards;
    for (int i = 0; i < 6; ++i)
        cards.append(new StatCard({.icon = u"payments"_qs, .label = u"Label"_qs, .value = u"1"_qs}));
    auto *grid = new StatGrid(cards, 200);
    // Room for four cards of 200 with their gaps, not five.
    Window window(grid, 4 * 200 + 3 * 14 + 100);
    // The window is 4 * 200 + 3 * 14 + 100 = 942 wide and three columns are expected. Two gaps of
    // 14 leave 914, so each card is about 304.67 wide, and the check allows one pixel for
    // rounding.
    QCOMPARE(grid->columns(), 3);
    const double width = columnWidth(grid->width(), 3, 14);
    QVERIFY(std::abs(cards[0]->width() - width) <= 1);
    // With three columns, the card at index 3 opens the second row, one gap of 14 below the first
    // card. The next line checks the same gap between neighbours in a row.
    QCOMPARE(cards[3]->y(), cards[0]->y() + cards[0]->height() + 14);
    QCOMPARE(cards[1]->x(), cards[0]->x() + cards[0]->width() + 14);

    window.frame.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    // The first card starts at the right edge.
    QCOMPARE(cards[0]->geometry().right(), grid->width() - 1);

    QList<QWidget *> fields;
    for (int i = 0; i < 4; ++i)
        fields.append(new QLineEdit);
    auto *form = new FormGrid(fields, 300);
    Window formWindow(form, 1000);
    // The sums below start from 1000, so they hold only if the form really fills the window.
    QCOMPARE(form->width(), 1000);
    // Three fields of 300 with two gaps of 16 need 932 pixels and fit into 1000, while four would
    // need 1248. Each field then grows to (1000 - 32) / 3, about 322.67. The gap between rows is
    // only 4.
    QCOMPARE(form->columns(), 3);
    QVERIFY(std::abs(fields[0]->width() - (1000 - 32) / 3.0) <= 1);
    QCOMPARE(fields[3]->y(), fields[0]->y() + fields[0]->height() + 4);
    // At 650 three fields no longer fit, but two need 616. Each becomes (650 - 16) / 2 = 317 wide.
    formWindow.resize(650);
    QCOMPARE(form->columns(), 2);
    QVERIFY(std::abs(fields[0]->width() - (650 - 16) / 2.0) <= 1);
}

// A text made only of figures and codes joined by marks ("date · number") has
// no direction of its own: its parts follow the interface, so in Arabic the
// first part is on the right. Here the first part is one narrow digit and the
// second a long run; the run of ink nearest the start edge must be the digit.
void TestBuildingBlocks::partsWithoutLettersFollowTheInterface_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("elided");
    QTest::newRow("Arabic") << true << false;
    QTest::newRow("Arabic, elided") << true << true;
    QTest::newRow("English") << false << false;
}

void TestBuildingBlocks::partsWithoutLettersFollowTheInterface()
{
    QFETCH(bool, rightToLeft);
    QFETCH(bool, elided);
    QWidget holder;
    holder.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto *label = new ThemedLabel(ltr(u"1"_qs) + u" · "_qs + ltr(u"88888888"_qs), {}, &holder);
    label->setElided(elided);
    // The label is much wider than its text, so the side at which the text begins is clearly
    // visible.
    label->setFixedSize(400, 40);
    const QImage image = label->grab().toImage();
    // A column of pixels counts as inked if one of its pixels is darker than the middle grey. This
    // relies on the light theme set by init(), with dark text on a light ground.
    const auto inkAt = [&image](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        return false;
    };
    // From the start edge inwards: the first run of inked columns.
    const int step = rightToLeft ? -1 : 1;
    // The walk starts at the edge where reading starts, at the last column for Arabic and at
    // column 0 for English, and moves inwards.
    int x = rightToLeft ? image.width() - 1 : 0;
    // The bounds are tested before inkAt() is called, so a blank picture ends the loop at the far
    // edge instead of reading outside the image.
    while (x >= 0 && x < image.width() && !inkAt(x))
        x += step;
    int run = 0;
    while (x >= 0 && x < image.width() && inkAt(x)) {
        x += step;
        ++run;
    }
    // One digit is narrower than the two used as the limit. A label that drew nothing gives a run
    // of 0 and fails as well, so an empty picture can't pass for a correct one.
    QVERIFY2(run > 0 && run < label->fontMetrics().horizontalAdvance(u"88"_qs),
             qPrintable(u"the run at the start edge is "_qs + QString::number(run) + u" pixels wide"_qs));
}

void TestBuildingBlocks::figuresStayLeftToRight()
{
    // In a right-to-left screen a negative amount keeps its minus sign in
    // front and a date keeps its order: laid out on their own they draw the
    // same glyphs in the same order as in a left-to-right screen.
    QWidget rtl;
    rtl.setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(&rtl);
    auto *amount = new Amount(u"-1,234.50 SAR"_qs);
    auto *date = new DateCell(u"2025-03-14T10:00:00Z"_qs);
    column->addWidget(amount);
    column->addWidget(date);
    rtl.show();
    // The cell shortens the full timestamp to its date.
    QCOMPARE(date->text(), u"2025-03-14"_qs);
    // The accessible name is the bare figure. The isolate marks are in text() only, as the size
    // check further down confirms.
    QCOMPARE(amount->accessibleName(), u"-1,234.50 SAR"_qs);

    // The rule, whatever font ends up drawing the isolate marks: the caret
    // between two characters of the figure moves rightwards as it moves
    // through the text, and the marks take no room, so the line is as wide as
    // the bare text laid out left to right. (Only carets inside the figure
    // count: at its ends the caret may belong to the neighbouring run.)
    struct Layout {
        QList<qreal> innerCarets;
        int width = 0;
    };
    // Lays out the text on one line in a forced paragraph direction and collects the caret
    // positions inside the figure. The figure starts at firstVisible, which is 1 when an opening
    // mark comes before it and 0 for the bare text.
    const auto layOut = [](const QString &text, Qt::LayoutDirection direction, qsizetype firstVisible,
                           qsizetype visibleLength) {
        QTextLayout layout(text, QFont(ThemeFonts::body));
        QTextOption option;
        option.setTextDirection(direction);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        Layout result{.innerCarets = {}, .width = qRound(line.naturalTextWidth())};
        // Both ends are left out, so a figure of n characters gives n - 1 carets: the 13
        // characters of "-1,234.50 SAR" give 12.
        for (qsizetype i = firstVisible + 1; i < firstVisible + visibleLength; ++i)
            result.innerCarets.append(line.cursorToX(int(i)));
        return result;
    };
    // Looks for a neighbouring pair that doesn't rise. Finding none means that the carets move
    // strictly to the right; two equal positions already count as a failure.
    const auto leftToRight = [](const QList<qreal> &carets) {
        return std::adjacent_find(carets.begin(), carets.end(), [](qreal left, qreal right) {
                   return right <= left;
               }) == carets.end();
    };
    const QString bare = u"-1,234.50 SAR"_qs;
    // One mark before the figure and one after it: 13 characters become 15.
    QCOMPARE(amount->text().size(), bare.size() + 2);
    const Layout isolated = layOut(amount->text(), Qt::RightToLeft, 1, bare.size());
    QVERIFY2(leftToRight(isolated.innerCarets), "the figure is reordered inside a right-to-left line");
    QCOMPARE(isolated.width, layOut(bare, Qt::LeftToRight, 0, bare.size()).width);
    // Without the marks the same text in a right-to-left line is reordered.
    QVERIFY(!leftToRight(layOut(bare, Qt::RightToLeft, 0, bare.size()).innerCarets));
}

void TestBuildingBlocks::textKeepsToTheInterfaceSide_data()
{
    // The direction is stored as an int and cast back in the test. Both names are tried with
    // eliding off and on, since neither setting may move a text that has room to the other side.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");

    // A name in the other script than the interface's, as in any table.
    QTest::newRow("latin name in arabic") << int(Qt::RightToLeft) << "Ali Hasan" << false;
    QTest::newRow("arabic name in english") << int(Qt::LeftToRight) << "مؤسسة النور" << false;
    QTest::newRow("latin name in arabic, elided") << int(Qt::RightToLeft) << "Ali Hasan" << true;
    QTest::newRow("arabic name in english, elided") << int(Qt::LeftToRight) << "مؤسسة النور" << true;
}

void TestBuildingBlocks::textKeepsToTheInterfaceSide()
{
    QFETCH(int, direction);
    QFETCH(QString, text);
    QFETCH(bool, elided);

    QWidget screen;
    screen.setLayoutDirection(Qt::LayoutDirection(direction));
    auto *label = new ThemedLabel(text, {}, &screen);
    label->setElided(elided);
    label->setGeometry(0, 0, 400, 30);
    screen.resize(400, 30);
    screen.show();
    const QImage image = label->grab().toImage();
    // The starting values are impossible on purpose. If nothing is drawn, first stays at the width
    // and last at -1, and the check that last is greater than first fails.
    int first = image.width();
    int last = -1;
    // The top left pixel stands for the background, and every pixel that differs from it counts as
    // text.
    const QColor background = image.pixelColor(0, 0);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    QVERIFY(last > first);
    // The label is 400 wide, so 200 is its middle. The whole text must lie in the half where the
    // interface begins, not merely lean towards it.
    if (direction == Qt::RightToLeft)
        QVERIFY2(first > 200, qPrintable(QString::number(first)));
    else
        QVERIFY2(last < 200, qPrintable(QString::number(last)));
}

void TestBuildingBlocks::pageMarginsFollowWindow()
{
    auto *section = new QLabel(u"Section"_qs);
    auto *page = new AppPage({.title = u"Items"_qs, .subtitle = u"Everything you sell"_qs, .children = {section}});
    Window window(page, 1000);
    // Mapping to the window adds up every offset between the section and the frame, so this is the
    // margin as it is seen: 24 on a wide window and 14 on a narrow one.
    QCOMPARE(section->mapTo(&window.frame, QPoint()).x(), 24);
    window.resize(600);
    QCOMPARE(section->mapTo(&window.frame, QPoint()).x(), 14);
    QCOMPARE(page->header()->findChild<QLabel *>(u"pageTitle"_qs)->text(), u"Items"_qs);

    // Without a header the first section keeps a margin's distance from the top.
    auto *first = new QLabel(u"First"_qs);
    auto *bare = new AppPage({.showHeader = false, .children = {first}});
    Window other(bare, 1000);
    QCOMPARE(first->mapTo(&other.frame, QPoint()), QPoint(24, 24));
    other.resize(600);
    QCOMPARE(first->mapTo(&other.frame, QPoint()), QPoint(14, 14));
}

void TestBuildingBlocks::pageHeaderWrapsActionsWhenNarrow()
{
    auto *add = new QPushButton(u"New invoice"_qs);
    // The trailing underscore is needed, as export is a keyword of C++.
    auto *export_ = new QPushButton(u"Export to spreadsheet"_qs);
    auto *header = new PageHeader(u"Invoices"_qs, u"Sales and returns"_qs, {add, export_});
    Window window(header, 1100);
    QVERIFY(!header->actionsWrapped());
    // The same height for both means that the buttons stand side by side and haven't wrapped.
    QCOMPARE(add->y(), export_->y());
    // Actions sit at the end edge, beside the title.
    QVERIFY(export_->mapTo(header, QPoint()).x() > 1100 / 2);

    window.resize(420);
    QVERIFY(header->actionsWrapped());
    auto *title = header->findChild<QLabel *>(u"pageTitle"_qs);
    // The position of the title plus its height less 1 is its last row of pixels, so the actions
    // must start below the title and not overlap it.
    QVERIFY(add->mapTo(header, QPoint()).y() > title->mapTo(header, QPoint()).y() + title->height() - 1);
    QVERIFY(title->width() >= PageHeader::minimumTitleWidth);

    // Wrapping must be undone when the room returns, so it has to be decided anew at each width
    // and not only once.
    window.resize(1100);
    QVERIFY(!header->actionsWrapped());
}

void TestBuildingBlocks::statCardFitsItsValue()
{
    int taps = 0;
    // Designated initializers must keep the order in which the fields are declared. Fields left
    // out take their defaults; for the card without onTap at the end, this means that it can't
    // take the focus.
    auto *card = new StatCard({.tone = Tone::Emerald, .icon = u"payments"_qs, .label = u"Collected"_qs,
                               .value = u"1,234,567,890.00 SAR"_qs, .footnote = u"This month"_qs,
                               .onTap = [&taps] { ++taps; }});
    Window window(card, 600, 200);
    auto *value = card->findChild<FittedText *>();
    // The font size at 600 pixels is the yardstick. At 220 the long amount must be drawn smaller
    // than this.
    const int roomy = value->fittedPixelSize();
    window.resize(220);
    QVERIFY2(value->fittedPixelSize() < roomy, qPrintable(QString::number(value->fittedPixelSize())));
    QCOMPARE(card->accessibleName(), u"Collected"_qs);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Space);
    QTRY_COMPARE(taps, 1);

    auto *still = new StatCard({.icon = u"payments"_qs, .label = u"Stock"_qs, .value = u"12"_qs});
    Window other(still, 300, 200);
    QCOMPARE(still->focusPolicy(), Qt::NoFocus);
}

void TestBuildingBlocks::loaderShowsBuiltData()
{
    ScriptedServer server;
    server.setReply(ScriptedReply::json(R"({"total":42})"));
    Api api;
    api.setBaseUrl(server.baseUrl());
    int built = 0;
    // The first function starts a load and is called again for each one; the second turns the
    // result into a widget. Server, Api and counter are declared before the window, so they
    // outlive the loader that refers to them.
    auto *loader = new Loader([&api] { return api.get(u"reports/dashboard"_qs); },
                              [&built](const Json &data, Loader &loader) -> QWidget * {
                                  ++built;
                                  auto *reload = new QPushButton(QString::number(data["total"].get<int>()));
                                  reload->setObjectName(u"reload"_qs);
                                  // The button is part of the content that its own click sets out
                                  // to replace. The loader must therefore not destroy it before
                                  // the click has been handled.
                                  QObject::connect(reload, &QPushButton::clicked, &loader, &Loader::reload);
                                  return reload;
                              });
    Window window(loader);
    QCOMPARE(loader->state(), Loader::State::Loading);
    QVERIFY(loader->findChild<Spinner *>());
    QTRY_COMPARE(loader->state(), Loader::State::Loaded);
    QCOMPARE(qobject_cast<QPushButton *>(loader->content())->text(), u"42"_qs);

    // The builder's own reload asks again.
    server.setReply(ScriptedReply::json(R"({"total":43})"));
    // The new reply is in place before the click, as the click starts the next request.
    qobject_cast<QPushButton *>(loader->content())->click();
    QCOMPARE(loader->state(), Loader::State::Loading);
    QTRY_COMPARE(loader->state(), Loader::State::Loaded);
    QCOMPARE(qobject_cast<QPushButton *>(loader->content())->text(), u"43"_qs);
    // Two builds and two requests for two loads: nothing was fetched or built twice.
    QCOMPARE(built, 2);
    QCOMPARE(server.requests.size(), 2);
}

void TestBuildingBlocks::loaderFailures_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");

    // An empty text marks the row with unreadable data, where the message isn't compared in full.
    // With the server down, the loader has to show another icon and its own sentence, as there is
    // no reply to quote.
    QTest::newRow("server's message") << true << QByteArray(R"({"message":"Report not available."})")
                                      << "error_outline" << "Report not available.";
    QTest::newRow("no connection") << false << QByteArray() << "cloud_off"
                                   << "This report needs an internet connection.";
    // Data the builder cannot read fails like the load.
    QTest::newRow("unreadable data") << true << QByteArray(R"({"total":"many"})") << "error_outline" << "";
}

void TestBuildingBlocks::loaderFailures()
{
    QFETCH(bool, serverUp);
    QFETCH(QByteArray, reply);
    QFETCH(QString, icon);
    QFETCH(QString, text);

    ScriptedServer server;
    // An empty expected text selects the case in which the load itself succeeds with status 200
    // and the builder fails afterwards: reading "many" as an int throws. The other replies are
    // given status 422.
    const bool unreadable = text.isEmpty();
    server.setReply(ScriptedReply::json(reply, unreadable ? 200 : 422));
    Api api;
    // With no server, the request goes to a closed address, and the reply prepared above is never
    // asked for.
    api.setBaseUrl(serverUp ? server.baseUrl() : closedAddress());
    auto *loader = new Loader([&api] { return api.get(u"reports/x"_qs); },
                              [](const Json &data, Loader &) -> QWidget * {
                                  return new QLabel(QString::number(data["total"].get<int>()));
                              });
    Window window(loader);
    QTRY_COMPARE(loader->state(), Loader::State::Failed);
    auto *failure = loader->findChild<EmptyState *>(u"loadFailure"_qs);
    QVERIFY(failure);
    QCOMPARE(failure->icon(), icon);
    // The message comes from the exception thrown while reading the JSON, so the test asks only
    // for the word "number" and not for an exact sentence.
    if (unreadable)
        QVERIFY2(failure->text().contains(u"number"_qs), qPrintable(failure->text()));
    else
        QCOMPARE(failure->text(), text);
    auto *retry = failure->findChild<QPushButton *>(u"retry"_qs);
    QVERIFY(retry);
    QCOMPARE(retry->text(), u"Retry"_qs);
    QCOMPARE(retry->accessibleName(), u"Retry"_qs);
}

void TestBuildingBlocks::loaderRetryLoadsAgain()
{
    ScriptedServer server;
    server.setReply(ScriptedReply::json(R"({"message":"Busy."})", 503));
    Api api;
    api.setBaseUrl(server.baseUrl());
    auto *loader = new Loader([&api] { return api.get(u"reports/x"_qs); },
                              [](const Json &, Loader &) -> QWidget * { return new QLabel(u"Ready"_qs); });
    Window window(loader);
    QTRY_COMPARE(loader->state(), Loader::State::Failed);
    // An empty object is enough, because this builder ignores its data; only the status decides
    // between failure and success here.
    server.setReply(ScriptedReply::json(R"({})"));
    auto *retry = loader->findChild<QPushButton *>(u"retry"_qs);
    retry->setFocus();
    QTest::keyClick(retry, Qt::Key_Space);
    QTRY_COMPARE(loader->state(), Loader::State::Loaded);
    QCOMPARE(qobject_cast<QLabel *>(loader->content())->text(), u"Ready"_qs);
    // One request for the failed load and one for the retry: pressing the key asks the server
    // once.
    QCOMPARE(server.requests.size(), 2);
}

void TestBuildingBlocks::loaderDropsStaleAndOrphanedResults()
{
    ScriptedServer server;
    // The first request answers late, the second at once.
    server.setScript([&server](const RecordedRequest &) {
        // The request being answered is already in the list, so the size is 1 for the first one.
        // That reply is held back for 300 ms.
        if (server.requests.size() == 1)
            return ScriptedReply{.body = R"({"n":"first"})", .delay = 300ms};
        return ScriptedReply::json(R"({"n":"second"})");
    });
    Api api;
    api.setBaseUrl(server.baseUrl());
    QStringList built;
    // A coroutine lambda with a capture: its closure lives in the loader, which
    // may die before the lambda resumes.
    const auto load = [&api, path = u"reports/x"_qs]() -> QCoro::Task<Json> { co_return co_await api.get(path); };
    const auto build = [&built](const Json &data, Loader &) -> QWidget * {
        built.append(data["n"].get<QString>());
        return new QLabel(built.last());
    };
    auto *loader = new Loader(load, build);
    Window window(loader);
    // Gives the first request time to reach the server, so that it gets the slow reply and is
    // still open when reload() starts the second.
    QTest::qWait(50);
    loader->reload();
    QTRY_COMPARE(loader->state(), Loader::State::Loaded);
    // 400 ms outlast the delay of 300 ms, so the late first reply has had its chance to arrive. It
    // must not be built over the newer data.
    QTest::qWait(400);
    QCOMPARE(built, QStringList{u"second"_qs});

    // A loader destroyed while its load runs is left alone when it ends.
    server.requests.clear();
    // The list of requests was just emptied, so this loader's request counts as the first again
    // and gets the slow reply. The loader has no window or parent, so the test deletes it itself.
    auto *orphan = new Loader(load, build);
    // The loader may be deleted only after its request has arrived; before that, no load would be
    // under way to be interrupted.
    QTRY_COMPARE(server.requests.size(), 1);
    delete orphan;
    QTest::qWait(400);
    QCOMPARE(built, QStringList{u"second"_qs});
}

void TestBuildingBlocks::messageBarsShowErrorsAndConfirmations()
{
    auto *anchor = new QLabel(u"Screen"_qs);
    Window window(anchor, 900, 600);

    showError(anchor, ApiException(u"The invoice is already posted."_qs, 422));
    // The bar is looked up through the widget that reported the message, not through a pointer
    // returned by showError().
    MessageBar *bar = MessageBar::current(anchor);
    QVERIFY(bar);
    QCOMPARE(bar->kind(), MessageBar::Kind::Error);
    QCOMPARE(bar->text(), u"The invoice is already posted."_qs);
    QCOMPARE(bar->accessibleName(), bar->text());
    QVERIFY(bar->isVisible());
    // Floating over the bottom of the window, within it.
    QVERIFY(window.frame.rect().contains(bar->geometry()));
    // The window is 600 high, so the lower edge of the bar must lie within its last 80 pixels.
    QVERIFY(bar->geometry().bottom() > 600 - 80);

    // Any standard exception can be shown too, with the text of its what().
    showError(anchor, std::make_exception_ptr(std::runtime_error("Disk full")));
    QCoreApplication::processEvents();
    QCOMPARE(MessageBar::current(anchor)->text(), u"Disk full"_qs);
    // A new message replaces the old one instead of stacking on it. The events processed before
    // this let the old bar go.
    QCOMPARE(window.frame.findChildren<MessageBar *>().size(), 1);

    showDone(anchor, u"Saved"_qs);
    QCoreApplication::processEvents();
    QCOMPARE(MessageBar::current(anchor)->kind(), MessageBar::Kind::Done);
    QCOMPARE(MessageBar::current(anchor)->text(), u"Saved"_qs);

    // The window narrows: the bar stays inside it.
    window.resize(320);
    QVERIFY(window.frame.rect().contains(MessageBar::current(anchor)->geometry()));
}

void TestBuildingBlocks::messageBarLeavesFocusAndGoes()
{
    // Short enough for the wait at the end of the test to see the bar disappear. cleanup() sets
    // the long time again.
    MessageBar::setDisplayTime(80ms);
    auto *field = new QLineEdit;
    Window window(field);
    // QApplication::focusWidget() needs an active window, so being visible isn't enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window.frame));
    field->setFocus();
    QTest::keyClicks(field, u"12"_qs);
    showError(field, u"Price must be a number."_qs);
    QVERIFY(MessageBar::current(field));
    QCOMPARE(QApplication::focusWidget(), field);
    // Typing goes on after the bar has appeared. If the bar took the focus, the "3" would be lost
    // and the field would still read "12".
    QTest::keyClicks(field, u"3"_qs);
    QCOMPARE(field->text(), u"123"_qs);
    QTRY_VERIFY(!MessageBar::current(field));
}

void TestBuildingBlocks::openExternalHandsOverOnlySafeAddresses()
{
    UrlCatcher catcher;
    const QStringList schemes{u"https"_qs, u"http"_qs, u"mailto"_qs, u"tel"_qs, u"file"_qs, u"ms-settings"_qs,
                              u"javascript"_qs};
    // The schemes that must be refused get the catcher as well. If one were passed on after all,
    // it would be recorded here and spoil the count instead of starting a program on the machine.
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    auto *anchor = new QLabel(u"Screen"_qs);
    Window window(anchor);

    QVERIFY(openExternal(anchor, u"https://docs.example.test/inv/7?sig=x"_qs));
    QVERIFY(openExternal(anchor, u"mailto:sales@example.test"_qs));
    QVERIFY(openExternal(anchor, u"tel:+905551112233"_qs));
    // The addresses must arrive unchanged and in order, including the query after the question
    // mark.
    QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(u"https://docs.example.test/inv/7?sig=x"_qs),
                                          QUrl(u"mailto:sales@example.test"_qs), QUrl(u"tel:+905551112233"_qs)}));
    QVERIFY(!MessageBar::current(anchor));

    // A local file, a system settings page, a script, an address without a scheme and an empty
    // one. For each, the call returns false and an error bar tells the user.
    for (const QString &refused : {u"file:///C:/Windows/System32/calc.exe"_qs, u"ms-settings:privacy"_qs,
                                   u"javascript:alert(1)"_qs, u"invoices/7"_qs, QString()}) {
        QVERIFY(!openExternal(anchor, refused));
        QVERIFY(MessageBar::current(anchor));
        QCOMPARE(MessageBar::current(anchor)->kind(), MessageBar::Kind::Error);
    }
    // Still the three accepted addresses: none of the refused ones reached a handler.
    QCOMPARE(catcher.opened.size(), 3);
    // The empty address came last in the loop, so its message is the one showing. This check
    // depends on that order.
    QCOMPARE(MessageBar::current(anchor)->text(), u"There is no address to open."_qs);
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestBuildingBlocks::languagePickerStoresTheChoice()
{
    // Declared first and therefore destroyed last, after the settings and the database that keep
    // their files in it. The state comes after the objects it is built from for the same reason.
    QTemporaryDir folder;
    QSettings preferences(folder.filePath(u"prefs.ini"_qs), QSettings::IniFormat);
    const auto db = LocalDb::openFile(folder.filePath(u"quibel.db"_qs));
    MemoryTokenStore tokens;
    AppState state(preferences, *db, tokens);
    // With an empty settings file the state starts in Arabic, even though init() has applied
    // English to the catalogue.
    QCOMPARE(state.lang(), u"ar"_qs);

    auto *picker = new LanguagePicker(state);
    Window window(picker);
    auto *arabic = picker->findChild<QPushButton *>(u"language_ar"_qs);
    auto *english = picker->findChild<QPushButton *>(u"language_en"_qs);
    auto *turkish = picker->findChild<QPushButton *>(u"language_tr"_qs);
    QVERIFY(arabic && english && turkish);
    QVERIFY(arabic->isChecked());
    // Each language is named in itself, so that people find theirs whatever the interface is set
    // to.
    QCOMPARE(turkish->accessibleName(), u"Türkçe"_qs);
    QCOMPARE(arabic->text(), u"العربية"_qs);

    QSignalSpy changed(&state, &AppState::changed);
    english->setFocus();
    QTest::keyClick(english, Qt::Key_Space);
    QCOMPARE(state.lang(), u"en"_qs);
    // The choice is written to the settings at once, so that it can be found at the next start.
    QCOMPARE(preferences.value(u"locale"_qs).toString(), u"en"_qs);
    QCOMPARE(changed.size(), 1);
    // The buttons exclude each other: checking one releases the one before.
    QVERIFY(english->isChecked() && !arabic->isChecked());
    // Choosing the language already in use changes nothing.
    english->click();
    QCOMPARE(changed.size(), 1);
    turkish->click();
    QCOMPARE(state.lang(), u"tr"_qs);
    QCOMPARE(changed.size(), 2);
}

void TestBuildingBlocks::searchBoxReportsEveryKeystroke()
{
    QStringList seen;
    auto *filter = new QPushButton(u"Overdue"_qs);
    auto *box = new SearchBox(u"Search..."_qs, [&seen](const QString &text) { seen.append(text); }, {filter});
    Window window(box, 1000);
    QLineEdit *field = box->field();
    QCOMPARE(field->accessibleName(), u"Search..."_qs);
    QCOMPARE(field->placeholderText(), u"Search..."_qs);
    // At 1000 pixels there is more room than the field may take, so it stops at its maximum width.
    // At 300 it must not shrink below its minimum, and the filter gives way.
    QCOMPARE(field->width(), SearchBox::maximumFieldWidth);
    QCOMPARE(filter->geometry().center().y(), field->geometry().center().y());
    // keyClicks() types one character at a time. The callback must get the whole text after each,
    // with no delay and no merging, which gives "a", "al" and "ali".
    QTest::keyClicks(field, u"ali"_qs);
    QCOMPARE(seen, (QStringList{u"a"_qs, u"al"_qs, u"ali"_qs}));

    // Narrow: the field keeps its least width and the filter moves below.
    window.resize(300);
    QVERIFY(field->width() >= SearchBox::minimumFieldWidth);
    QVERIFY(filter->y() > field->y());
}

void TestBuildingBlocks::emptyStateSpeaksTheLanguage()
{
    // The default text is taken from the language in force when the object is made, so a new one
    // is created after each change. A text passed in is shown as it is, even in Arabic.
    QCOMPARE(EmptyState().text(), u"Nothing here yet"_qs);
    LanguageCatalog::apply(LAr);
    QCOMPARE(EmptyState().text(), u"لا توجد بيانات بعد"_qs);
    QCOMPARE(EmptyState(u"inbox"_qs, u"No items"_qs).text(), u"No items"_qs);
}

// Supplies main() with a QApplication and runs the slots of the class. Both classes with Q_OBJECT
// are defined in this source file, so the generated moc code has to be included below them.
QTEST_MAIN(TestBuildingBlocks)
#include "tst_building_blocks.moc"
