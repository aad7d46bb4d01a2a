// The barcode labels screen, driven as a person would against a scripted
// server, with the items in the local store: which items it offers, the
// counts and choices it asks the labels' document with, and what it keeps
// when the request fails.

#include "components/message_bar.h"
#include "components/page_stack.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/inventory/labels_screen.h"
#include "screens/screen_fixture.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/url_catcher.h"
#include "support/widget_lookup.h"
#include "theme/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// The same id goes into the owner's company list, the stored rows and the selected company. If one
// of the three used another id, the screen would look at a company without these items.
constexpr qint64 companyId = 4;
// Method and path together are the key under which the answer is scripted and the requests are
// counted and read back, so each use has to spell it alike.
const QString documentRoute = QStringLiteral("GET items/labels/document");

Json me()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// Every field is taken as Json because its type varies: an id may be a number or text such as
// "local:5b1c", a name may be plain text or an object keyed by language, and nullptr stores a code
// that is absent.
Json item(Json id, Json name, Json sku, Json barcode)
{
    return Json{{"id", std::move(id)},   {"name", std::move(name)}, {"sku", std::move(sku)},
                {"barcode", std::move(barcode)}, {"kind", "stock"},        {"sale_price", 4.5}};
}

// Tea and cups have codes to print; the service knows nothing of the bag made
// on this device; the delivery fee and the blank-coded mug have nothing to draw.
QList<Json> shopItems()
{
    return {item(3, Json{{"en", "Green tea"}, {"ar", "شاي أخضر"}}, "TEA-1", "6291041500213"),
            item(7, "Paper cups", "PC-7", nullptr),
            item(9, "Sugar", nullptr, "6291041500220"),
            item("local:5b1c", "Cloth bag", "BAG-1", nullptr),
            item(11, "Delivery", nullptr, nullptr),
            item(12, "Mug", "  ", "")};
}

// A signed-in installation with the company open, its items stored, a quiet
// synchronisation service, and the labels screen on a page stack.
struct Shop {
    // Members are destroyed in reverse order, so the window goes first and the installation last.
    // The screen is built on the installation's state, which therefore has to stay above the
    // window here.
    Installation installation;
    PageStack *stack = new PageStack;
    // Null until the constructor body runs, because the screen needs the state with its company
    // already selected.
    LabelsScreen *screen = nullptr;
    std::unique_ptr<Window> window;

    explicit Shop(const QList<Json> &items = shopItems(), const QString &lang = u"en"_qs)
        : installation(lang, me())
    {
        // The answers are scripted before the company is selected, so a synchronisation that
        // starts from then on finds them. The pull brings no changes and says there is no more,
        // which leaves the stored rows as the test wrote them.
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        // The print tests compare the opened address with this exact text; a UrlCatcher receives
        // it in place of a browser.
        routes.on(documentRoute, Json{{"url", "http://127.0.0.1:1/documents/1?signature=x"}, {"pdf_url", ""}});
        // The rows are stored before the screen is built, so a test can read the cards right after
        // the constructor without waiting.
        installation.db->putRows(companyId, u"items"_qs, items);
        installation.state->selectCompany(companyId);
        screen = new LabelsScreen(*installation.state);
        stack->setRoot(screen);
        window = std::make_unique<Window>(stack);
    }

    Routes &routes() { return installation.routes; }

    QAbstractButton *button(const QString &name) const { return shown<QAbstractButton>(screen, name); }
    void press(const QString &name, int times = 1) const
    {
        // The macro returns from this helper only: a missing button marks the test as failed, yet
        // the calling test runs on. The button is looked up once for all the clicks, so it has to
        // survive the changes its own clicks cause.
        QAbstractButton *target = button(name);
        QVERIFY2(target, qPrintable(name));
        for (int time = 0; time < times; ++time)
            target->click();
    }
    // Gives an empty string when the item has no visible card, which differs from the "0" of a
    // card that is shown but not counted.
    QString count(qint64 id) const
    {
        const auto *label = shown<QLabel>(screen, u"count_%1"_qs.arg(id));
        return label ? withoutIsolates(label->text()) : QString();
    }
    QString printText() const { return withoutIsolates(screen->printButton()->text()); }
    // Ids in the screen's own order, so comparing with a list checks the order of the cards as
    // well as which ones are there.
    QStringList cards() const
    {
        QStringList names;
        for (const LabelItem &item : screen->shownItems())
            names << QString::number(item.id);
        return names;
    }
    void search(const QString &text) const
    {
        // The old text is deleted before typing, so a second search replaces the first, and
        // searching for an empty text just clears the field.
        QLineEdit *field = shown<QLineEdit>(screen, u"search"_qs);
        field->selectAll();
        field->del();
        typeIn(screen, u"search"_qs, text);
        // New cards show once the event loop runs, as they would for a person.
        QCoreApplication::processEvents();
    }
    // Presses the print button and waits for the document's request.
    QUrlQuery printAndWaitForTheRequest()
    {
        // Taken before the click so that an earlier print in the same test is not mistaken for
        // this one: on the second print the wait ends at 2 > 1. On a timeout the empty query makes
        // the caller's comparison fail.
        const int before = routes().count(documentRoute);
        screen->printButton()->click();
        if (!QTest::qWaitFor([&] { return routes().count(documentRoute) > before; }))
            return {};
        const QUrlQuery query(routes().to(documentRoute).last().url);
        // The next press counts once this request has ended.
        [[maybe_unused]] const bool ended = QTest::qWaitFor([&] { return screen->printButton()->isEnabled(); });
        return query;
    }
};

// Full decoding lets "7:2,3:1" compare as written even if its separators were percent-encoded in
// the address. A missing parameter gives an empty string.
QString parameter(const QUrlQuery &query, const char *name)
{
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

} // namespace

// Each test that needs the screen builds its own Shop, so counts, choices and scripted answers do
// not pass from one test to the next. Only the settings made in initTestCase are shared.
class TestLabelsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Fonts::load();
        QuibelTheme::apply(*qApp, Brightness::Light);
        // A minute is far longer than the QTRY macros wait, so a message cannot vanish before a
        // test has read it.
        MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
    }

    void offersTheItemsTheServiceCanPrint()
    {
        Shop shop;
        // Three of the six items drop out: "local:5b1c" has a sku but no number from the service,
        // 11 has neither code, and 12 has only blanks for a sku and an empty barcode.
        QCOMPARE(shop.cards(), (QStringList{u"3"_qs, u"7"_qs, u"9"_qs}));
        const auto codeOf = [&](int id) {
            // Each card has a label named "code", so the lookup starts from the item's own card
            // rather than from the screen.
            return withoutIsolates(shown<QLabel>(shown<QWidget>(shop.screen, u"item_%1"_qs.arg(id)), u"code"_qs)->text());
        };
        QCOMPARE(codeOf(3), u"6291041500213"_qs);  // the barcode before the sku
        QCOMPARE(codeOf(7), u"PC-7"_qs);
        QCOMPARE(codeOf(9), u"6291041500220"_qs);
        QCOMPARE(shown<QLabel>(shown<QWidget>(shop.screen, u"item_3"_qs), u"name"_qs)->text(), u"Green tea"_qs);
    }

    void searchMatchesCodesAndTheShownName_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("cards");

        // The last two rows fix how the searched text is joined: sku, barcode, then name, with
        // single spaces. For item 3 that is "TEA-1 6291041500213 Green tea", so "tea-1 6291" and
        // "0213 green" both match across a join.
        QTest::newRow("nothing typed: every item") << u"en"_qs << u""_qs << QStringList{u"3"_qs, u"7"_qs, u"9"_qs};
        QTest::newRow("sku, any case") << u"en"_qs << u"pc-"_qs << QStringList{u"7"_qs};
        QTest::newRow("barcode digits") << u"en"_qs << u"500220"_qs << QStringList{u"9"_qs};
        QTest::newRow("name, surrounding blanks dropped") << u"en"_qs << u"  GREEN "_qs << QStringList{u"3"_qs};
        QTest::newRow("name in the interface language") << u"ar"_qs << u"شاي"_qs << QStringList{u"3"_qs};
        QTest::newRow("another language's name does not match") << u"ar"_qs << u"green"_qs << QStringList{};
        QTest::newRow("sku, a space, then the barcode") << u"en"_qs << u"tea-1 6291"_qs << QStringList{u"3"_qs};
        QTest::newRow("barcode then name") << u"en"_qs << u"0213 green"_qs << QStringList{u"3"_qs};
    }

    void searchMatchesCodesAndTheShownName()
    {
        QFETCH(QString, lang);
        QFETCH(QString, search);
        QFETCH(QStringList, cards);

        Shop shop(shopItems(), lang);
        shop.search(search);
        QCOMPARE(shop.cards(), cards);
    }

    void countsAskInTheOrderOfFirstCounting()
    {
        UrlCatcher browser;
        Shop shop;
        QVERIFY(!shop.screen->printButton()->isEnabled());
        QVERIFY(!shop.button(u"fewer_7"_qs)->isEnabled());

        // Item 7 is counted before item 3 although its card comes second, so "7:2,3:1" can only
        // come from the order of counting. The button shows the total number of labels, 2 + 1 = 3,
        // not the number of items.
        shop.press(u"more_7"_qs, 2);
        shop.press(u"more_3"_qs);
        QCOMPARE(shop.count(7), u"2"_qs);
        QCOMPARE(shop.printText(), u"Print barcode labels (3)"_qs);
        QCOMPARE(parameter(shop.printAndWaitForTheRequest(), "labels"), u"7:2,3:1"_qs);
        QTRY_COMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(), u"http://127.0.0.1:1/documents/1?signature=x"_qs);

        // Two presses take item 7 from 2 to 0. It then leaves the request, while its place in the
        // order is remembered for the next count.
        shop.press(u"fewer_7"_qs, 2);
        QCOMPARE(shop.count(7), u"0"_qs);
        QVERIFY(!shop.button(u"fewer_7"_qs)->isEnabled());
        QCOMPARE(shop.printText(), u"Print barcode labels (1)"_qs);
        QCOMPARE(parameter(shop.printAndWaitForTheRequest(), "labels"), u"3:1"_qs);

        // Item 7 was counted first: counted again, it keeps its place.
        shop.press(u"more_7"_qs);
        QCOMPARE(parameter(shop.printAndWaitForTheRequest(), "labels"), u"7:1,3:1"_qs);
        // Printing keeps the counts, so the same set prints again.
        QCOMPARE(shop.printText(), u"Print barcode labels (2)"_qs);
    }

    void nothingCountedPrintsNothing()
    {
        Shop shop;
        shop.press(u"more_9"_qs);
        QVERIFY(shop.screen->printButton()->isEnabled());
        shop.press(u"fewer_9"_qs);
        QVERIFY(!shop.screen->printButton()->isEnabled());
        QCOMPARE(shop.printText(), u"Print barcode labels (0)"_qs);
        // A disabled button ignores clicks, so print() is called directly to show that it refuses
        // an empty set by itself. Waiting for it to finish makes the zero requests below
        // conclusive.
        QCoro::waitFor(shop.screen->print());
        QCOMPARE(shop.routes().count(documentRoute), 0);
    }

    void choicesGoIntoTheRequest_data()
    {
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<bool>("togglePrice");
        QTest::addColumn<bool>("toggleCompanyName");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("companyName");

        // An index of -1 leaves the size list alone, so the row checks what the screen starts
        // with: 50x30, price on, company name off. The two toggles flip those starting values, so
        // "price off" is togglePrice set to true.
        QTest::newRow("as the screen opens") << -1 << false << false << u"50x30"_qs << u"1"_qs << u"0"_qs;
        QTest::newRow("price off, company name on") << -1 << true << true << u"50x30"_qs << u"0"_qs << u"1"_qs;
        QTest::newRow("small roll, company name on") << 2 << false << true << u"38x25"_qs << u"1"_qs << u"1"_qs;
        QTest::newRow("an A4 sheet without prices") << 4 << true << false << u"a4"_qs << u"0"_qs << u"0"_qs;
    }

    void choicesGoIntoTheRequest()
    {
        QFETCH(int, sizeIndex);
        QFETCH(bool, togglePrice);
        QFETCH(bool, toggleCompanyName);
        QFETCH(QString, size);
        QFETCH(QString, price);
        QFETCH(QString, companyName);

        UrlCatcher browser;
        Shop shop;
        if (sizeIndex >= 0)
            shown<QComboBox>(shop.screen, u"labelSize"_qs)->setCurrentIndex(sizeIndex);
        // Switches are toggled as with the keyboard.
        for (const auto &[name, toggle] : {std::pair{u"showPrice"_qs, togglePrice}, {u"showCompanyName"_qs, toggleCompanyName}})
            if (toggle) {
                auto *box = shown<QCheckBox>(shop.screen, name);
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
            }
        shop.press(u"more_3"_qs);
        const QUrlQuery query = shop.printAndWaitForTheRequest();
        QCOMPARE(parameter(query, "labels"), u"3:1"_qs);
        QCOMPARE(parameter(query, "size"), size);
        QCOMPARE(parameter(query, "price"), price);
        QCOMPARE(parameter(query, "company_name"), companyName);
        QCOMPARE(parameter(query, "lang"), u"en"_qs);
    }

    void sizesAreNamedInMillimetres()
    {
        Shop shop;
        auto *sizes = shown<QComboBox>(shop.screen, u"labelSize"_qs);
        QStringList names;
        for (int index = 0; index < sizes->count(); ++index)
            names << withoutIsolates(sizes->itemText(index));
        // The order matters beyond this test, since others choose a size by its index: 2 is 38x25,
        // 3 is 60x40 and 4 is the A4 sheet, which the request calls "a4".
        QCOMPARE(names, (QStringList{u"50x30 mm"_qs, u"40x25 mm"_qs, u"38x25 mm"_qs, u"60x40 mm"_qs,
                                     u"A4 sheet (70×37 mm)"_qs}));
        QCOMPARE(sizes->currentIndex(), 0);
    }

    void theKeyboardCountsLabels()
    {
        Shop shop;
        QAbstractButton *more = shop.button(u"more_9"_qs);
        more->setFocus();
        // Return has to press the button just as Space does: one of each gives 2, and a Return on
        // the other button brings it back to 1.
        QTest::keyClick(more, Qt::Key_Return);
        QTest::keyClick(more, Qt::Key_Space);
        QCOMPARE(shop.count(9), u"2"_qs);
        QAbstractButton *fewer = shop.button(u"fewer_9"_qs);
        fewer->setFocus();
        QTest::keyClick(fewer, Qt::Key_Return);
        QCOMPARE(shop.count(9), u"1"_qs);

        UrlCatcher browser;
        // The key is sent to the focused button inside a card, so this passes only if Ctrl+P works
        // while the focus is away from the print button.
        QTest::keyClick(fewer, Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(shop.routes().count(documentRoute), 1);
        QCOMPARE(parameter(QUrlQuery(shop.routes().to(documentRoute).first().url), "labels"), u"9:1"_qs);
    }

    void aFailureShowsTheServiceMessageAndKeepsTheCounts()
    {
        UrlCatcher browser;
        Shop shop;
        // Scripted for the same route, this replaces the good answer that Shop set up. The delay
        // keeps the request running long enough for the check just after the click to find the
        // button disabled.
        ScriptedReply refusal = failureReply("The selected labels does not exist.");
        refusal.delay = std::chrono::milliseconds(150);
        shop.routes().on(documentRoute, refusal);
        shop.press(u"more_7"_qs, 3);
        shop.screen->printButton()->click();
        // While the request runs, a second press sends nothing.
        QVERIFY(!shop.screen->printButton()->isEnabled());
        QTRY_COMPARE(messageShown(shop.screen), u"The selected labels does not exist."_qs);
        QTRY_VERIFY(shop.screen->printButton()->isEnabled());
        QCOMPARE(shop.routes().count(documentRoute), 1);
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(shop.count(7), u"3"_qs);
        QCOMPARE(shop.printText(), u"Print barcode labels (3)"_qs);
    }

    void cardsAreCappedAndTheSearchReachesTheRest()
    {
        QList<Json> many;
        // Five items more than the cap, with ids from 1. The literal 305 further down is the last
        // of them and holds only while the cap is 300. The sku is padded to four digits, so
        // "sku-0305" finds exactly one item.
        for (int id = 1; id <= LabelsScreen::maxItemCards + 5; ++id)
            many << item(id, u"Item %1"_qs.arg(id).toStdString(), u"SKU-%1"_qs.arg(id, 4, 10, QChar(u'0')).toStdString(),
                         nullptr);
        Shop shop(many);
        QCOMPARE(shop.screen->shownItems().size(), LabelsScreen::maxItemCards);
        QVERIFY(!shown<QWidget>(shop.screen, u"item_305"_qs));
        shop.search(u"sku-0305"_qs);
        QCOMPARE(shop.cards(), QStringList{u"305"_qs});
        // A count made on a card that the search hid again still counts.
        shop.press(u"more_305"_qs);
        // Clearing the search brings back the capped list, which has no card for item 305, yet the
        // total still includes its label.
        shop.search({});
        QCOMPARE(shop.printText(), u"Print barcode labels (1)"_qs);
    }

    void renewalKeepsEveryChoice()
    {
        Shop shop;
        // Item 9 goes to 2 and back to 1 with item 3 counted in between, so "9:1,3:1" shows that
        // the order was carried over along with the numbers.
        shop.press(u"more_9"_qs, 2);
        shop.press(u"more_3"_qs);
        shop.press(u"fewer_9"_qs);
        shown<QComboBox>(shop.screen, u"labelSize"_qs)->setCurrentIndex(3);
        shown<QCheckBox>(shop.screen, u"showCompanyName"_qs)->setChecked(true);
        // Both barcodes, those of items 3 and 9, begin with these digits and item 7 has none, so
        // two cards on the new screen mean that the search text came along.
        shop.search(u"62910"_qs);
        // The new screen is never put on the page stack, so the test owns it. Declared after the
        // shop, it is destroyed before the state it was made from.
        std::unique_ptr<QWidget> fresh(shop.screen->renewed());
        auto *renewed = qobject_cast<LabelsScreen *>(fresh.get());
        QVERIFY(renewed);
        QCOMPARE(renewed->counts().parameter(), u"9:1,3:1"_qs);
        const Json parameters = renewed->parameters();
        QCOMPARE(json::text(parameters["size"]), u"60x40"_qs);
        QCOMPARE(json::text(parameters["company_name"]), u"1"_qs);
        QCOMPARE(json::text(parameters["price"]), u"1"_qs);
        QCOMPARE(renewed->shownItems().size(), 2);
    }

    void theItemsListOpensTheScreen()
    {
        Shop shop;
        auto *items = new CatalogScreen(*shop.installation.state, 0);
        // The items list takes the place of the labels screen as root, so the Shop helpers that go
        // through shop.screen are not used from here on.
        shop.stack->setRoot(items);
        auto *open = shown<QPushButton>(items, u"printLabels"_qs);
        QVERIFY(open);
        QCOMPARE(open->text(), u"Print barcode labels"_qs);
        open->click();
        QTRY_VERIFY(qobject_cast<LabelsScreen *>(shop.stack->currentPage()));
    }

    void screenshots()
    {
        if (!screenshotsWanted())
            QSKIP("QUIBELAR_SCREENSHOTS names no folder");
        // A new Shop for each language and theme starts every picture from the same counts, and
        // both names go into the file name so that the pictures do not overwrite each other.
        forEachLook([](const QString &lang, const QString &theme) {
            Shop shop(shopItems(), lang);
            shop.press(u"more_3"_qs, 2);
            shop.press(u"more_9"_qs);
            shown<QCheckBox>(shop.screen, u"showCompanyName"_qs)->setChecked(true);
            saveScreenshot(shop.window->frame, u"labels-%1-%2"_qs.arg(lang, theme));
            shop.window->frame.resize(620, 760);
            // The resize has to reach the layout before the second picture is taken, or it could
            // still show the wide arrangement.
            QCoreApplication::processEvents();
            saveScreenshot(shop.window->frame, u"labels-narrow-%1-%2"_qs.arg(lang, theme));
        });
    }
};

QTEST_MAIN(TestLabelsScreen)
#include "tst_labels_screen.moc"
