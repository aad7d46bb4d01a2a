// The catalogue lists of items and of customers and suppliers over the local
// store: type filters, search, order and paging, what each row shows, who may
// open cards and what they offer, following the store, the keys, and the
// CSV export the spreadsheet import reads back.

#include "components/file_choice.h"
#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "components/print_menu.h"
#include "components/ui.h"
#include "core/format.h"
#include "resources/session.h"
#include "screens/catalog/catalog_cards.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/catalog/catalog_table.h"
#include "screens/catalog/import_sheet.h"
#include "screens/invoices/segmented_choice.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/url_catcher.h"
#include "support/widget_lookup.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QUrlQuery>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Parses a raw string literal, so a test can write a row as the JSON the store holds. A price may
// then be a number or a text, and an id a number or a "local:" string.
Json row(const char *text)
{
    return Json::parse(text);
}

// Fills both tables with rows chosen for the differences between them: names as one text or by
// language, prices as numbers or texts, flags as true or 1, fields null, empty or absent. The
// expected lists of the data tests are worked out from these rows, so changing one here changes
// them.
void putCatalogue(Session &session)
{
    // "Zeta new" has a "local:" id and a pending status: it stands for a record made on this
    // device that the server has not numbered yet. "apple crate" has no sku and a plain text name,
    // and begins with a small letter for the order test.
    session.putRows(QStringLiteral("items"), {
        row(R"({"id": 1, "name": {"en": "Flour", "ar": "طحين"}, "kind": "stock", "sku": "FL-0555", "barcode": "111",
                "unit": "Bag", "qty_on_hand": 40, "sale_price": "2.50", "purchase_price": 1.8})"),
        row(R"({"id": 2, "name": {"en": "Delivery", "ar": "توصيل"}, "kind": "service", "sku": "SRV-1",
                "sale_price": 15})"),
        row(R"({"id": 3, "name": {"en": "Gift box", "ar": "علبة هدايا"}, "kind": "bundle", "sku": "GB-1",
                "qty_on_hand": 0, "sale_price": 30})"),
        row(R"({"id": 4, "name": "apple crate", "kind": "stock", "qty_on_hand": 2.5, "sale_price": 12})"),
        row(R"({"id": "local:7c1", "name": {"en": "Zeta new"}, "kind": "stock", "sku": "ZN-1", "qty_on_hand": 0,
                "sale_price": 1, "_status": "pending"})")});
    // "0555" is in one contact's phone and in another's e-mail, while "Counter walk-in" has just
    // "555", so a search for "0555" must find two contacts and not three.
    session.putRows(QStringLiteral("contacts"), {
        row(R"({"id": 10, "name": {"en": "Ahmed Trading", "ar": "تجارة أحمد"}, "phone": "+966 0555 1234",
                "email": "ahmed@trading.test", "is_customer": true, "is_supplier": false})"),
        row(R"({"id": 11, "name": "Blue Harbour", "phone": null, "email": "", "tax_number": "300123",
                "is_customer": false, "is_supplier": 1})"),
        row(R"({"id": 12, "name": "Both Co", "email": "SALES@0555.TEST", "is_customer": 1, "is_supplier": true})"),
        row(R"({"id": 13, "name": "Neither", "phone": "777", "is_customer": false, "is_supplier": false})"),
        row(R"({"id": "local:9f2", "name": "Counter walk-in", "phone": "555", "is_customer": true,
                "_status": "pending"})")});
}

// Reads the screen's matching rows, which run across all pages; namesOnPage reads the row widgets
// instead. Comparing both catches a list that filters correctly but draws something else.
QStringList namesShown(const CatalogScreen &screen)
{
    QStringList names;
    for (const CatalogListRow *each : screen.view().matching)
        names << each->name;
    return names;
}

// Takes the names from the row widgets of the current page, in widget order, so at most one page
// of names comes back.
QStringList namesOnPage(CatalogScreen &screen)
{
    QStringList names;
    for (const CatalogRow *each : screen.card()->rowWidgets())
        names << each->content().name;
    return names;
}

// Waits for a visible widget of type Content anywhere in the application and returns it, or null
// after the timeout. It looks through all widgets because the caller need not know which parent a
// sheet was given.
template <typename Content>
Content *openSheet(int timeout = 3000)
{
    Content *content = nullptr;
    (void)QTest::qWaitFor([&] {
        // The cast result is stored even when the widget is hidden, so after a timeout content may
        // point to a hidden match or be null.
        for (QWidget *widget : QApplication::allWidgets())
            if ((content = qobject_cast<Content *>(widget)) && content->isVisible())
                return true;
        return false;
    }, timeout);
    // Checks visibility again, because a wait that timed out can leave a hidden widget in content;
    // callers may treat a non-null result as open.
    return content && content->isVisible() ? content : nullptr;
}

// The sheet open in the window, whatever it holds.
BottomSheet *anySheet(QWidget &frame)
{
    // A sheet object can exist while hidden, so finding one is not enough; the first visible one
    // counts.
    for (BottomSheet *sheet : frame.findChildren<BottomSheet *>())
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

// One session with its rows and a window for the screen. The order of the members matters: they
// are destroyed in reverse, so the frame deletes the screen, its child, before the session whose
// state the screen was given goes away.
struct Catalogue {
    Session session;
    QWidget frame;
    // The frame owns the screen through its layout; this pointer turns null when the screen is
    // deleted.
    QPointer<CatalogScreen> screen;
    QList<QUrl> opened;

    explicit Catalogue(const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"))
        : session(role, lang)
    {
        // Answers the document requests with two different addresses, so a test can tell from the
        // address opened whether the print or the PDF button was used.
        session.script([](const RecordedRequest &request) {
            if (request.url.path().endsWith(u"/document"))
                return ScriptedReply::json(R"({"url": "https://docs.test/print", "pdf_url": "https://docs.test/pdf"})");
            // Whatever else is asked gets a 404, so the rows on screen come from the store filled
            // below and not from a reply.
            return ScriptedReply::json("{}", 404);
        });
        // The rows go in before show() builds the screen, so the first list drawn already has
        // them.
        putCatalogue(session);
    }

    // Builds the screen for tab 0 (items) or 1 (contacts) and waits for the window. Call it once
    // per fixture, before the other helpers, which all use screen. The default width gives the
    // table form; 600 gives the narrow one.
    void show(int tab, int width = 1200)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new CatalogScreen(*session.state, tab);
        column->addWidget(screen);
        // Takes the application's direction at this moment, so a test that wants right to left
        // must set it before calling show().
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, 900);
        frame.show();
        frame.activateWindow();
        // The focus and key tests need an active window. On failure this macro returns from show()
        // alone: the test is marked failed, but its body goes on.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
    }

    // Null when the button is not shown, which actions() relies on to leave it out.
    QPushButton *action(const QString &name) const { return shown<QPushButton>(screen, name); }

    // The names of the header's buttons, left to right as built.
    QStringList actions() const
    {
        QStringList names;
        // The names come out in this fixed order whatever the layout does, so the result tells
        // which buttons exist, not where they stand; headerActionsByRole compares the positions
        // itself.
        for (const char *name : {"import", "print", "exportCsv", "new"})
            if (shown<QPushButton>(screen, QString::fromLatin1(name)))
                names << QString::fromLatin1(name);
        return names;
    }

    // Looks among the rows of the current page and returns null for a name that is filtered out or
    // on another page. Look the row up again after the list changes instead of keeping the
    // pointer.
    CatalogRow *rowNamed(const QString &name) const
    {
        for (CatalogRow *each : screen->card()->rowWidgets())
            if (each->content().name == name)
                return each;
        return nullptr;
    }

    // Replaces the search text by typing it key by key, as a person would, so the list also goes
    // through the states between. An empty text just clears the field.
    void search(const QString &text)
    {
        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), text);
    }

    // Runs the export through its button and returns the bytes of the file, or an empty array if
    // none appeared in time. The screen must be shown and the button visible, since the result of
    // action() is used unchecked.
    QByteArray exported()
    {
        const QString path = session.folder.filePath(QStringLiteral("export.csv"));
        // A file left by an earlier export would end the wait below at once and be read as the new
        // one.
        QFile::remove(path);
        // Stands in for the save dialog, which would otherwise wait for a person. The path is
        // captured by value because the coroutine may run after this statement.
        FileChoice::setSaveHandler([path](QWidget *, const QString &) -> QCoro::Task<QString> { co_return path; });
        action(QStringLiteral("exportCsv"))->click();
        (void)QTest::qWaitFor([&] { return QFile::exists(path); });
        // The handler is static and outlives this fixture, so it is taken away again before
        // another test can meet it.
        FileChoice::setSaveHandler({});
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The lines of a CSV file without its byte order mark, split on CRLF.
QStringList csvLines(const QByteArray &csv)
{
    // Drops the first three bytes, the UTF-8 byte order mark, without looking at them. Splitting
    // on CRLF keeps a quoted field holding a bare line feed in one piece.
    QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    // A file ending in CRLF leaves an empty last part: "a", CRLF, "b", CRLF splits into "a", "b"
    // and "". That part is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a twin ending in _data
// once per row of that twin. Each test builds its own Catalogue, so rows, role and window do not
// carry over; the static settings made in initTestCase do.
class TestCatalogScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void filters_data();
    void filters();
    void search_data();
    void search();
    void ordersByNameAndPages();
    void columns_data();
    void columns();
    void headerActionsByRole_data();
    void headerActionsByRole();
    void contactPrintFollowsTheFilter();
    void cardsOpenOnlyForSentRecordsAndNotForCashiers_data();
    void cardsOpenOnlyForSentRecordsAndNotForCashiers();
    void itemCardActions();
    void contactCardActions();
    void followsTheStore();
    void keys();
    void keepsTheQueryAcrossALanguageSwitch();
    void narrowWindowsShowTheNameAndTheEnd();
    void exportsFilteredRowsAsTheImportReadsThem_data();
    void exportsFilteredRowsAsTheImportReadsThem();
    void exportGuardsAgainstFormulas();
    void exportedColumnsAreTheImports_data();
    void exportedColumnsAreTheImports();
    void screenshots();
};

// Runs once before the tests and sets timings that hold for the whole program.
void TestCatalogScreen::initTestCase()
{
    // Without the slide a sheet is in place or gone sooner, and the tests do not wait for the
    // movement.
    BottomSheet::setSlideTime(std::chrono::milliseconds(0));
    // A minute is longer than a test needs, so the message about a saved export is still there
    // when it is checked.
    MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
}

void TestCatalogScreen::filters_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // Plain text order: capitals before small letters.
    QTest::newRow("items, all") << 0 << "all" << QStringList{"Delivery", "Flour", "Gift box", "Zeta new", "apple crate"};
    // "Gift box" is of kind bundle and is expected under both "stock" and "bundle": the stock
    // filter means what is not a service, not an exact match of the kind.
    QTest::newRow("stock keeps bundles") << 0 << "stock" << QStringList{"Flour", "Gift box", "Zeta new", "apple crate"};
    QTest::newRow("service") << 0 << "service" << QStringList{"Delivery"};
    QTest::newRow("bundle only bundles") << 0 << "bundle" << QStringList{"Gift box"};
    QTest::newRow("contacts, all") << 1 << "all"
                                   << QStringList{"Ahmed Trading", "Blue Harbour", "Both Co", "Counter walk-in", "Neither"};
    // The flags arrive as true or as 1, and both count. "Counter walk-in" has no is_supplier at
    // all, which reads as not a supplier in the next row.
    QTest::newRow("customers, true or 1") << 1 << "customer" << QStringList{"Ahmed Trading", "Both Co", "Counter walk-in"};
    QTest::newRow("suppliers, true or 1") << 1 << "supplier" << QStringList{"Blue Harbour", "Both Co"};
}

// Presses a filter chip and compares the matches with the drawn rows. The fixture has five rows
// per tab, which fit on one page, so both lists must be equal.
void TestCatalogScreen::filters()
{
    QFETCH(int, tab);
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    Catalogue catalogue;
    catalogue.show(tab);
    QPushButton *chip = catalogue.screen->filterChoice()->button(filter);
    // The chip is found by its key and not its label; an unknown key must stop the test here,
    // before the click.
    QVERIFY(chip);
    chip->click();
    QCOMPARE(namesShown(*catalogue.screen), names);
    QCOMPARE(namesOnPage(*catalogue.screen), names);
}

// The expected names follow from the text of the fixture's rows: "0555" is part of the sku
// "FL-0555", and for contacts part of one phone and of one e-mail.
void TestCatalogScreen::search_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("item by sku") << 0 << "0555" << QStringList{"Flour"};
    QTest::newRow("item name, other case") << 0 << "FLOUR" << QStringList{"Flour"};
    // The spaces are typed too. If they were kept, "  gift " would match nothing, since no name
    // has two spaces before "Gift".
    QTest::newRow("trimmed") << 0 << "  gift " << QStringList{"Gift box"};
    QTest::newRow("sku, other case") << 0 << "srv-1" << QStringList{"Delivery"};
    QTest::newRow("nothing") << 0 << "xyz" << QStringList{};
    QTest::newRow("contact by phone and by e-mail") << 1 << "0555" << QStringList{"Ahmed Trading", "Both Co"};
    QTest::newRow("e-mail, other case") << 1 << "ahmed@TRADING" << QStringList{"Ahmed Trading"};
    QTest::newRow("name, other case") << 1 << "harbour" << QStringList{"Blue Harbour"};
    // The tax number is shown but not searched.
    QTest::newRow("not the tax number") << 1 << "300123" << QStringList{};
}

// Types the text, compares the matches with the drawn rows, and checks that the empty message
// appears exactly when nothing is found.
void TestCatalogScreen::search()
{
    QFETCH(int, tab);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    Catalogue catalogue;
    catalogue.show(tab);
    catalogue.search(text);
    QCOMPARE(namesShown(*catalogue.screen), names);
    QCOMPARE(namesOnPage(*catalogue.screen), names);
    bool emptyShown = false;
    // The screen may hold more than one such widget, so one that is visible is enough. Visibility
    // is asked relative to the frame, which leaves out the state of the window itself.
    for (EmptyState *empty : catalogue.screen->findChildren<EmptyState *>())
        emptyShown = emptyShown || empty->isVisibleTo(&catalogue.frame);
    QCOMPARE(emptyShown, names.isEmpty());
}

// Adds sixty items to the fixture's five and walks through the pages. Searching for "part" leaves
// just the new ones, since no name or sku of the fixture contains that text.
void TestCatalogScreen::ordersByNameAndPages()
{
    Catalogue catalogue;
    QList<Json> many;
    // Written in an order that is neither the names' nor the keys'.
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 share no factor, so each number from 0 to 59 comes up once, but out of order:
        // i = 0, 1, 2 give 0, 37, 14.
        const int n = (i * 37) % 60;
        // The number is padded to two digits so that text order is number order: "Part 02" comes
        // before "Part 10". The ids start at 100 so that no row of the fixture is replaced.
        many << Json{{"id", 100 + i}, {"name", QStringLiteral("Part %1").arg(n, 2, 10, QLatin1Char('0')).toStdString()},
                     {"kind", "stock"}, {"sku", "P-" + std::to_string(n)}};
    }
    catalogue.session.putRows(QStringLiteral("items"), many);
    catalogue.show(0);
    catalogue.search(QStringLiteral("part"));
    CatalogScreen &screen = *catalogue.screen;
    QCOMPARE(screen.view().matching.size(), std::size_t(60));
    // At 25 rows a page, 60 rows make two full pages and a third with ten.
    QCOMPARE(screen.view().pages, 3);
    // Reads the widgets anew on each call, because turning the page or searching changes what they
    // show.
    const auto page = [&] { return namesOnPage(screen); };
    const QStringList first = page();
    QCOMPARE(first.size(), 25);
    QCOMPARE(first.first(), "Part 00");
    QCOMPARE(first.last(), "Part 24");
    QVERIFY(std::is_sorted(first.begin(), first.end()));

    const auto pagerSays = [&] { return withoutIsolates(shown<QLabel>(&screen, QStringLiteral("pagerSummary"))->text()); };
    QCOMPARE(pagerSays(), u"60 records"_qs);
    auto *next = shown<QToolButton>(&screen, QStringLiteral("nextPage"));
    QVERIFY(next);
    next->click();
    next->click();
    // Pages count from zero, so two steps from the first reach index 2, the last of three.
    QCOMPARE(screen.view().page, 2);
    QCOMPARE(page(), (QStringList{"Part 50", "Part 51", "Part 52", "Part 53", "Part 54", "Part 55", "Part 56",
                                  "Part 57", "Part 58", "Part 59"}));
    // A longer search goes back to the first page, clamped to what is left.
    QTest::keyClicks(screen.searchField(), QStringLiteral(" 5"));
    // The field now says "part 5", which matches "Part 50" to "Part 59" but not "Part 05", where a
    // zero stands between. Ten rows fill one page, so staying on index 2 would show an empty list.
    QCOMPARE(screen.view().page, 0);
    QCOMPARE(page(), (QStringList{"Part 50", "Part 51", "Part 52", "Part 53", "Part 54", "Part 55", "Part 56",
                                  "Part 57", "Part 58", "Part 59"}));
    QCOMPARE(pagerSays(), u"10 records"_qs);
}

// For items the note is the sku, the figure the stock on hand and the end the sale price. For
// contacts the note is the e-mail or tax number, the figure is empty and the end is the phone.
void TestCatalogScreen::columns_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("opens");
    QTest::newRow("stock item") << 0 << "Flour" << "inventory_2" << "FL-0555" << QStringList{"Stock item"} << "40"
                                << "2.50" << true;
    // A service has no stock to count, so it shows a dash and not 0, unlike the bundle below with
    // a true zero. The price 15 is shown with two decimals.
    QTest::newRow("service: no stock") << 0 << "Delivery" << "build" << "SRV-1" << QStringList{"Service"} << "—"
                                       << "15.00" << true;
    QTest::newRow("bundle") << 0 << "Gift box" << "inventory_2" << "GB-1" << QStringList{"Bundle"} << "0" << "30.00"
                            << true;
    QTest::newRow("no sku") << 0 << "apple crate" << "inventory_2" << "" << QStringList{"Stock item"} << "2.5"
                            << "12.00" << true;
    // The waiting badge comes after the one for the kind, and the row does not open, because its
    // id is still a "local:" one.
    QTest::newRow("item of this device") << 0 << "Zeta new" << "inventory_2" << "ZN-1"
                                         << QStringList{"Stock item", "Waiting to sync"} << "0" << "1.00" << false;
    QTest::newRow("customer with e-mail") << 1 << "Ahmed Trading" << "" << "ahmed@trading.test"
                                          << QStringList{"Customer"} << "" << "+966 0555 1234" << true;
    // The empty e-mail gives way to the tax number in the note, and the null phone becomes a dash
    // at the end.
    QTest::newRow("supplier: tax number, no phone") << 1 << "Blue Harbour" << "" << "300123" << QStringList{"Supplier"}
                                                    << "" << "—" << true;
    QTest::newRow("both") << 1 << "Both Co" << "" << "SALES@0555.TEST" << QStringList{"Customer", "Supplier"} << ""
                          << "—" << true;
    QTest::newRow("neither: no badge") << 1 << "Neither" << "" << "" << QStringList{} << "" << "777" << true;
    QTest::newRow("contact of this device") << 1 << "Counter walk-in" << "" << ""
                                            << QStringList{"Customer", "Waiting to sync"} << "" << "555" << false;
}

// Finds a row by its name and compares the content it was given, part by part, at the width where
// rows take the table form.
void TestCatalogScreen::columns()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QString, note);
    QFETCH(QStringList, badges);
    QFETCH(QString, figure);
    QFETCH(QString, end);
    QFETCH(bool, opens);
    Catalogue catalogue;
    catalogue.show(tab);
    CatalogRow *shownRow = catalogue.rowNamed(name);
    QVERIFY(shownRow);
    const CatalogRowContent &content = shownRow->content();
    QCOMPARE(content.icon, icon);
    QCOMPARE(content.note, note);
    QStringList badgeTexts;
    for (const CatalogRowContent::Badge &badge : content.badges)
        badgeTexts << badge.text;
    QCOMPARE(badgeTexts, badges);
    QCOMPARE(content.figure, figure);
    QCOMPARE(withoutIsolates(content.end), end);
    // Opens is an optional: without a value the row leads to no card, as for records still waiting
    // to be sent.
    QCOMPARE(content.opens.has_value(), opens);
    QVERIFY(shownRow->tableForm());
    // Assistive technology hears what the row shows.
    QVERIFY(shownRow->accessibleName().startsWith(name));
}

// The roles differ by tab as well: a cashier may add contacts but not items, and has neither
// import nor print. A viewer prints and exports but writes nothing.
void TestCatalogScreen::headerActionsByRole_data()
{
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("newLabel");
    QTest::newRow("owner, items") << QByteArray("owner") << 0
                                  << QStringList{"import", "print", "exportCsv", "new"} << "New item";
    QTest::newRow("owner, contacts") << QByteArray("owner") << 1
                                     << QStringList{"import", "print", "exportCsv", "new"} << "New contact";
    QTest::newRow("cashier, items") << QByteArray("cashier") << 0 << QStringList{"exportCsv"} << "";
    QTest::newRow("cashier adds contacts") << QByteArray("cashier") << 1 << QStringList{"exportCsv", "new"}
                                           << "New contact";
    QTest::newRow("viewer") << QByteArray("viewer") << 0 << QStringList{"print", "exportCsv"} << "";
}

void TestCatalogScreen::headerActionsByRole()
{
    QFETCH(QByteArray, role);
    QFETCH(int, tab);
    QFETCH(QStringList, actions);
    QFETCH(QString, newLabel);
    Catalogue catalogue(role);
    catalogue.show(tab);
    QCOMPARE(catalogue.actions(), actions);
    // An empty label stands for a role without the button; action() would return null there and
    // must not be used.
    if (!newLabel.isEmpty())
        QCOMPARE(catalogue.action(QStringLiteral("new"))->text(), newLabel);
    // In the order the header lays them out.
    QList<QPushButton *> buttons;
    for (const QString &name : actions)
        buttons << catalogue.action(name);
    // Positions are mapped to the screen because x() alone is relative to each button's own
    // parent. The comparison holds for left to right, the direction of the English fixture.
    for (qsizetype i = 1; i < buttons.size(); ++i)
        QVERIFY(buttons[i - 1]->mapTo(catalogue.screen, QPoint()).x() < buttons[i]->mapTo(catalogue.screen, QPoint()).x());
}

// Printing the contact list must ask for the kind the filter shows: "customer" in the filter
// becomes "customers" in the request.
void TestCatalogScreen::contactPrintFollowsTheFilter()
{
    UrlCatcher urls;
    Catalogue catalogue;
    catalogue.show(1);
    // Chooses a filter, triggers the first print entry and returns the kind asked for. The
    // failures return words of their own, so a failed comparison names the step that went wrong.
    const auto printed = [&](const QString &filter) -> QString {
        catalogue.screen->filterChoice()->button(filter)->click();
        PrintMenu *menu = catalogue.screen->printMenu();
        if (!menu || !menu->isVisible())
            return QStringLiteral("no menu");
        // The server keeps the requests of earlier calls too; those from this count on belong to
        // this print.
        const qsizetype before = catalogue.session.server.requests.size();
        menu->entries()->actions().constFirst()->trigger();
        // Waits for the request and for the opened address. Leaving after the request alone would
        // let a late address count for the next call.
        if (!QTest::qWaitFor([&] { return catalogue.session.server.requests.size() > before && !urls.opened.isEmpty(); }))
            return QStringLiteral("nothing asked");
        urls.opened.clear();
        for (const RecordedRequest &request : catalogue.session.server.requests.mid(before))
            if (request.url.path().endsWith(u"contacts/document"))
                return QUrlQuery(request.url).queryItemValue(QStringLiteral("kind"));
        return QStringLiteral("other path");
    };
    QCOMPARE(printed(QStringLiteral("customer")), QStringLiteral("customers"));
    QCOMPARE(printed(QStringLiteral("supplier")), QStringLiteral("suppliers"));
    // A missing query item reads as an empty string, so this expects the request for all contacts
    // to go out without a kind.
    QCOMPARE(printed(QStringLiteral("all")), QString());
}

// The last column is the object name of the card expected to open; empty means that none may.
void TestCatalogScreen::cardsOpenOnlyForSentRecordsAndNotForCashiers_data()
{
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("card");
    QTest::newRow("item the server knows") << QByteArray("owner") << 0 << "Flour" << "itemCard";
    QTest::newRow("item of this device") << QByteArray("owner") << 0 << "Zeta new" << "";
    QTest::newRow("contact the server knows") << QByteArray("owner") << 1 << "Ahmed Trading" << "contactCard";
    QTest::newRow("contact of this device") << QByteArray("owner") << 1 << "Counter walk-in" << "";
    QTest::newRow("viewer sees the card") << QByteArray("viewer") << 0 << "Flour" << "itemCard";
    QTest::newRow("cashier: no item card") << QByteArray("cashier") << 0 << "Flour" << "";
    QTest::newRow("cashier: no contact card") << QByteArray("cashier") << 1 << "Ahmed Trading" << "";
}

// Tries the mouse and the Return key on the same row, so a row that must not open is tested
// against both.
void TestCatalogScreen::cardsOpenOnlyForSentRecordsAndNotForCashiers()
{
    QFETCH(QByteArray, role);
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QString, card);
    Catalogue catalogue(role);
    catalogue.show(tab);
    CatalogRow *target = catalogue.rowNamed(name);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    // That nothing opens can only be shown by waiting, so those cases wait 300 ms; where a card is
    // expected the limit is longer, and the wait ends as soon as it appears.
    CatalogCard *opened = openSheet<CatalogCard>(card.isEmpty() ? 300 : 3000);
    QCOMPARE(opened ? opened->objectName() : QString(), card);
    // A cashier's rows take no focus, as they lead nowhere for that role. For the other roles even
    // a row waiting to be sent takes it.
    QCOMPARE(target->focusPolicy() != Qt::NoFocus, role != "cashier");
}

// Opens the card as a writing and as a reading role, follows both document buttons, then checks
// that "Edit" leads to the filled form.
void TestCatalogScreen::itemCardActions()
{
    UrlCatcher urls;
    const QString year = today().left(4);
    for (const bool writer : {true, false}) {
        Catalogue catalogue(writer ? "owner" : "viewer");
        catalogue.show(0);
        catalogue.rowNamed(QStringLiteral("Flour"))->click();
        CatalogCard *card = openSheet<CatalogCard>();
        QVERIFY(card);
        QCOMPARE(withoutIsolates(shown<QLabel>(card, QStringLiteral("cardTitle"))->text()), u"Item card · Flour"_qs);
        QCOMPARE(shown<QPushButton>(card, QStringLiteral("edit")) != nullptr, writer);
        // Presses a button of the card and checks the address opened and the request behind it.
        // The macros inside return from this lambda alone, so a failure is recorded while the test
        // goes on.
        const auto opens = [&](const QString &button, const QString &url) {
            const qsizetype before = catalogue.session.server.requests.size();
            shown<QPushButton>(card, button)->click();
            QVERIFY(QTest::qWaitFor([&] { return !urls.opened.isEmpty(); }));
            // Taking the address out empties the list, so the wait of the next call cannot end on
            // this one.
            QCOMPARE(urls.opened.takeFirst().toString(), url);
            QStringList asked;
            for (const RecordedRequest &request : catalogue.session.server.requests.mid(before))
                if (request.url.path().endsWith(u"/document"))
                    asked << request.url.path().section(u"/api/v1/"_qs, 1) + u'?'
                                 + QUrlQuery(request.url).queryItemValue(QStringLiteral("from"));
            // Comparing the whole list also checks that one press asks for the document exactly
            // once.
            QCOMPARE(asked, QStringList{u"items/1/document?"_qs + year + u"-01-01"});
        };
        opens(QStringLiteral("print"), QStringLiteral("https://docs.test/print"));
        opens(QStringLiteral("pdf"), QStringLiteral("https://docs.test/pdf"));
        // The card stays for the other document.
        QVERIFY(card->isVisible());
    }
    // "Edit" closes the card and opens the form on the whole stored record.
    Catalogue catalogue;
    catalogue.show(0);
    catalogue.rowNamed(QStringLiteral("Flour"))->click();
    CatalogCard *card = openSheet<CatalogCard>();
    QVERIFY(card);
    // Turns null when the card is deleted, which the next wait looks for; the plain pointer could
    // not tell.
    const QPointer<CatalogCard> closing(card);
    shown<QPushButton>(card, QStringLiteral("edit"))->click();
    // Waiting for the card to be gone first makes sure that the sheet found next is the form and
    // not the card's own sheet on its way out.
    QTRY_VERIFY(!closing);
    QTRY_VERIFY(anySheet(catalogue.frame));
    QLineEdit *name = nullptr;
    // The form's field is found by its content: a field holding "Flour" shows that the stored
    // English name reached the form.
    for (QLineEdit *field : anySheet(catalogue.frame)->findChildren<QLineEdit *>())
        if (field->text() == u"Flour")
            name = field;
    QVERIFY2(name, "the form opens on the item");
}

// A contact's card offers a statement in place of the item's print button. After the first contact
// is checked, one with fewer details shows how the line of phone and e-mail shortens.
void TestCatalogScreen::contactCardActions()
{
    UrlCatcher urls;
    Catalogue catalogue;
    catalogue.show(1);
    catalogue.rowNamed(QStringLiteral("Ahmed Trading"))->click();
    CatalogCard *card = openSheet<CatalogCard>();
    QVERIFY(card);
    QCOMPARE(shown<QLabel>(card, QStringLiteral("cardTitle"))->text(), u"Ahmed Trading"_qs);
    QCOMPARE(withoutIsolates(shown<QLabel>(card, QStringLiteral("cardReach"))->text()),
             u"+966 0555 1234 · ahmed@trading.test"_qs);
    QVERIFY(shown<QPushButton>(card, QStringLiteral("edit")));
    QVERIFY(!shown<QPushButton>(card, QStringLiteral("print")));
    shown<QPushButton>(card, QStringLiteral("statement"))->click();
    QVERIFY(QTest::qWaitFor([&] { return !urls.opened.isEmpty(); }));
    bool asked = false;
    // The path carries the stored id, 10, and the period begins on the first of January of the
    // current year.
    for (const RecordedRequest &request : catalogue.session.server.requests)
        asked = asked || (request.url.path().endsWith(u"/reports/statement/10/document")
                          && QUrlQuery(request.url).queryItemValue(QStringLiteral("from")) == today().left(4) + u"-01-01");
    QVERIFY(asked);
    QCOMPARE(urls.opened.first().toString(), u"https://docs.test/print"_qs);

    // Only the contact's details that exist, without a separator for the rest.
    BottomSheet::of(card)->dismiss();
    // The next openSheet() takes any visible card, so it could return this contact's card if it
    // were still open.
    QTRY_VERIFY(!anySheet(catalogue.frame));
    catalogue.rowNamed(QStringLiteral("Neither"))->click();
    card = openSheet<CatalogCard>();
    QVERIFY(card);
    QCOMPARE(withoutIsolates(shown<QLabel>(card, QStringLiteral("cardReach"))->text()), u"777"_qs);
}

// Changes the store under an open screen in two ways, by a pull and by a queued record, and
// expects the list to follow while its search stays in force.
void TestCatalogScreen::followsTheStore()
{
    Catalogue catalogue;
    catalogue.show(0);
    // "Flour" and "Gift box" contain an "o"; after the change the renamed flour and "Olive oil"
    // must match as well.
    catalogue.search(QStringLiteral("o"));
    const QStringList before = namesShown(*catalogue.screen);
    // Rows a sync pulled: the list reads the index again, with nothing pressed.
    catalogue.session.putRows(QStringLiteral("items"),
                              {row(R"({"id": 5, "name": "Olive oil", "kind": "stock", "sale_price": 9})"),
                               row(R"j({"id": 1, "name": {"en": "Flour (fine)"}, "kind": "stock", "sku": "FL-0555"})j")});
    // Sends the signal by hand in place of a real pull. The comparison follows without a wait, so
    // the list has to be up to date when the signal returns.
    Q_EMIT catalogue.session.state->sync().pulled(1);
    QCOMPARE(namesShown(*catalogue.screen),
             (QStringList{"Flour (fine)", "Gift box", "Olive oil"}));
    QVERIFY(before != namesShown(*catalogue.screen));
    QCOMPARE(namesOnPage(*catalogue.screen), namesShown(*catalogue.screen));

    // A record a form queued shows at once, waiting to be sent and not opening.
    catalogue.search(QString());
    Json item = row(R"({"name": {"en": "Brand new"}, "kind": "stock", "sku": "BN-1", "sale_price": 3})");
    // The queued item and the row for the local table differ: the stock of 0 is added to the local
    // copy alone, and gives the row its figure "0".
    Json local = item;
    local["qty_on_hand"] = 0;
    catalogue.session.state->sync().enqueue(QStringLiteral("item.upsert"), item, local, QStringLiteral("items"));
    // No pulled signal is sent here; queueing the record must be enough to bring the row up.
    QTRY_VERIFY(catalogue.rowNamed(QStringLiteral("Brand new")));
    const CatalogRowContent &content = catalogue.rowNamed(QStringLiteral("Brand new"))->content();
    QCOMPARE(content.figure, u"0"_qs);
    QVERIFY(!content.opens);
    QCOMPARE(content.badges.last().text, u"Waiting to sync"_qs);
}

// Goes through the keyboard shortcuts on both tabs, starting from a focused row, and then checks
// that a viewer cannot start a new item.
void TestCatalogScreen::keys()
{
    for (const int tab : {0, 1}) {
        Catalogue catalogue;
        catalogue.show(tab);
        CatalogRow *first = catalogue.screen->card()->rowWidgets().first();
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // Ctrl+F takes the keyboard to the search box, selecting what was there.
        catalogue.screen->searchField()->setText(QStringLiteral("old"));
        first->setFocus();
        // The key is sent to the row and not to the field, which shows that the shortcut works
        // from inside the list.
        QTest::keyClick(first, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(catalogue.screen->searchField()->hasFocus());
        QCOMPARE(catalogue.screen->searchField()->selectedText(), u"old"_qs);
        catalogue.screen->searchField()->clear();

        // Down and Up cross the rows; Tab leaves the list from any of them.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), catalogue.screen->card()->rowWidgets().at(1));
        // Sent to whatever has the focus now, the second row, so that Up has to lead back to the
        // first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);

        // Ctrl+N opens the new record's form.
        QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(anySheet(catalogue.frame));
        // The cards open in sheets too, so a visible sheet alone would not prove that this is the
        // form.
        QVERIFY(!anySheet(catalogue.frame)->findChild<CatalogCard *>());
    }
    // Not for a role that may not write items.
    Catalogue viewer("viewer");
    viewer.show(0);
    QTest::keyClick(viewer.screen->searchField(), Qt::Key_N, Qt::ControlModifier);
    // Gives a form the time to appear before its absence is checked.
    QTest::qWait(100);
    QVERIFY(!anySheet(viewer.frame));
}

// A language switch replaces the screen with the one renewed() returns; the search text and the
// filter must come along.
void TestCatalogScreen::keepsTheQueryAcrossALanguageSwitch()
{
    Catalogue catalogue;
    catalogue.show(0);
    catalogue.screen->filterChoice()->button(QStringLiteral("stock"))->click();
    catalogue.search(QStringLiteral("f"));
    // The new screen has no parent, so it is owned here. Declared after the catalogue, it is
    // deleted before the session.
    std::unique_ptr<QWidget> fresh(catalogue.screen->renewed());
    auto *renewed = qobject_cast<CatalogScreen *>(fresh.get());
    QVERIFY(renewed);
    QCOMPARE(renewed->searchField()->text(), u"f"_qs);
    // Checked on its own because the names below would not show a lost filter: "Delivery" has no
    // "f" and would be missing either way.
    QCOMPARE(renewed->filterChoice()->current(), u"stock"_qs);
    QCOMPARE(namesShown(*renewed), (QStringList{"Flour", "Gift box"}));
}

// Opens the contacts at 600 pixels, where the rows drop the table form and the column labels hide,
// then widens the window and expects both back.
void TestCatalogScreen::narrowWindowsShowTheNameAndTheEnd()
{
    Catalogue catalogue;
    catalogue.show(1, 600);
    // The form is chosen from the width once the window is laid out, so the test waits for it
    // instead of reading it at once.
    QTRY_VERIFY(!catalogue.screen->card()->tableMode());
    for (CatalogRow *each : catalogue.screen->card()->rowWidgets())
        QVERIFY(!each->tableForm());
    QVERIFY(!shown<QWidget>(catalogue.screen, QStringLiteral("columnLabels")));
    catalogue.frame.resize(1200, 900);
    QTRY_VERIFY(catalogue.screen->card()->tableMode());
    QVERIFY(shown<QWidget>(catalogue.screen, QStringLiteral("columnLabels")));
}

// The first line is the header, and absent fields stay empty between their commas. Prices are
// written as stored, "2.50" and 12, where the screen shows 12.00.
void TestCatalogScreen::exportsFilteredRowsAsTheImportReadsThem_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("stock items searched") << 0 << "stock" << "l"
        << QStringList{"name,sku,barcode,kind,unit,sale price,purchase price",
                       "Flour,FL-0555,111,stock,Bag,2.50,1.8",
                       "apple crate,,,stock,,12,"};
    QTest::newRow("services") << 0 << "service" << ""
        << QStringList{"name,sku,barcode,kind,unit,sale price,purchase price", "Delivery,SRV-1,,service,,15,"};
    // The type column joins the two flags: a contact that is customer and supplier is written as
    // "both", even under the supplier filter.
    QTest::newRow("suppliers, with both") << 1 << "supplier" << ""
        << QStringList{"name,code,phone,email,tax number,address,city,currency,type",
                       "Blue Harbour,,,,300123,,,,supplier",
                       "Both Co,,,SALES@0555.TEST,,,,,both"};
    QTest::newRow("contacts searched") << 1 << "all" << "ahmed"
        << QStringList{"name,code,phone,email,tax number,address,city,currency,type",
                       // A phone starting with + is a formula to a spreadsheet.
                       "Ahmed Trading,,'+966 0555 1234,ahmed@trading.test,,,,,customer"};
}

// Narrows the list by filter and search, exports it and compares the whole file, so rows that were
// filtered out may not appear in it.
void TestCatalogScreen::exportsFilteredRowsAsTheImportReadsThem()
{
    QFETCH(int, tab);
    QFETCH(QString, filter);
    QFETCH(QString, search);
    QFETCH(QStringList, lines);
    Catalogue catalogue;
    catalogue.show(tab);
    catalogue.screen->filterChoice()->button(filter)->click();
    catalogue.search(search);
    const QByteArray csv = catalogue.exported();
    // csvLines() drops three bytes unseen, so the mark itself has to be checked here.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.endsWith("\r\n"));
    QCOMPARE(csvLines(csv), lines);
    const MessageBar *bar = MessageBar::current(&catalogue.frame);
    QVERIFY(bar);
    QCOMPARE(withoutIsolates(bar->text()), u"Saved"_qs);
}

// Exports names, codes and prices that begin like formulas or contain separators, and checks how
// each is written.
void TestCatalogScreen::exportGuardsAgainstFormulas()
{
    Catalogue catalogue("owner", QStringLiteral("ar"));
    // The first literal ends in )j" because its text contains a bracket followed by a quote, which
    // would close the plain form early.
    catalogue.session.putRows(QStringLiteral("items"), {
        row(R"j({"id": 30, "name": {"en": "=HYPERLINK(\"x\")", "ar": "=صيغة"}, "kind": "stock", "sku": "+cmd",
                "barcode": "@x", "sale_price": -5, "purchase_price": "-2.5"})j"),
        row(R"({"id": 31, "name": {"en": "Smith, Jones", "ar": "سميث، \"جونز\", وشركاه"}, "kind": "stock",
                "sku": "-12", "barcode": "1\n2"})")});
    catalogue.show(0);
    catalogue.screen->filterChoice()->button(QStringLiteral("stock"))->click();
    const QByteArray csv = catalogue.exported();
    const QStringList lines = csvLines(csv);
    // Names in the interface language; a signed number stays a number; texts
    // a spreadsheet would run get an apostrophe; commas, quotes and line
    // breaks are quoted.
    QVERIFY2(lines.contains(u"'=صيغة,'+cmd,'@x,stock,,-5,-2.5"_qs), qPrintable(lines.join(u'|')));
    // The quotes inside the name are doubled and the whole field is quoted; the sku "-12" is a
    // number and gets no apostrophe. This is looked up in the raw bytes, with the line feed inside
    // the barcode kept.
    QVERIFY2(csv.contains(QStringLiteral("\"سميث، \"\"جونز\"\", وشركاه\",-12,\"1\n2\",stock,,,").toUtf8()),
             csv.constData());
}

void TestCatalogScreen::exportedColumnsAreTheImports_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("items") << 0;
    QTest::newRow("contacts") << 1;
}

// Holds the export's header against the list in the import sheet's note, so that adding or
// renaming a column on one side alone fails here.
void TestCatalogScreen::exportedColumnsAreTheImports()
{
    QFETCH(int, tab);
    Catalogue catalogue;
    catalogue.show(tab);
    const QString header = csvLines(catalogue.exported()).first();
    // The import sheet tells the person the headers it reads.
    QCoro::connect(openImportSheet(catalogue.screen, *catalogue.session.state,
                                   tab == 0 ? QStringLiteral("items") : QStringLiteral("contacts")),
                   catalogue.screen.data(), [](bool) {});
    QTRY_VERIFY(anySheet(catalogue.frame));
    auto *note = anySheet(catalogue.frame)->findChild<QLabel *>(QStringLiteral("layoutNote"));
    QVERIFY(note);
    // Captures what follows "headers: " up to a bracket or a full stop, so "headers: name, sku ("
    // gives "name, sku".
    const QRegularExpressionMatch listed =
        QRegularExpression(QStringLiteral(R"(headers: ([a-z ,]+?)(?: \(|\.))")).match(note->text());
    QVERIFY2(listed.hasMatch(), qPrintable(note->text()));
    // The note separates the names with a comma and a space, the file with a comma alone.
    QCOMPARE(header, listed.captured(1).replace(QStringLiteral(", "), QStringLiteral(",")));
}

// Saves pictures of both tabs, wide and narrow, for each language and theme, and is skipped unless
// they are asked for. It compares nothing.
void TestCatalogScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        for (const int tab : {0, 1}) {
            for (const int width : {1200, 600}) {
                // Language and direction are set before the fixture is built, because show()
                // copies the application's direction to the frame.
                LanguageCatalog::apply(L::fromCode(lang));
                QGuiApplication::setLayoutDirection(lang == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
                Catalogue catalogue("owner", lang);
                catalogue.show(tab, width);
                QTest::qWait(50);
                const QString name = QStringLiteral("catalog_%1_%2_%3_%4")
                                         .arg(tab == 0 ? u"items"_qs : u"contacts"_qs,
                                              width > 760 ? u"wide"_qs : u"narrow"_qs, lang, theme);
                saveScreenshot(catalogue.frame, name);
                // The card is taken at the wide size alone, from the first row on the page. If no
                // card opens, its picture is left out without failing.
                if (width > 760) {
                    catalogue.rowNamed(catalogue.screen->card()->rowWidgets().first()->content().name)->click();
                    if (openSheet<CatalogCard>()) {
                        QTest::qWait(50);
                        saveScreenshot(catalogue.frame, name + u"_card");
                    }
                }
            }
        }
    });
    // The direction belongs to the whole application, so it is put back for whatever runs
    // afterwards.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Supplies main() and the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestCatalogScreen)
#include "tst_catalog_screen.moc"
