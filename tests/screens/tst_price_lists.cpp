// The price lists page and the price list form, driven as a person would
// against a scripted server, with the items in the local store.

#include "components/loader.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "screen_fixture.h"
#include "screens/price_lists/price_list_form.h"
#include "screens/price_lists/price_lists_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/widget_lookup.h"
#include "theme/fonts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The one company the scripted user belongs to. meWithRole offers it, and Shop stores the items
// under it and then selects it, so the same id must serve in all three places.
constexpr qint64 companyId = 4;

// Builds the answer describing the signed-in user. Null permissions leave the key out altogether
// instead of sending a null, so the built-in roles carry a role name and nothing more.
Json meWithRole(const Json &role, const Json &permissions = nullptr)
{
    Json company = Json{{"id", companyId}, {"name", "Nada Store"}, {"role", role}};
    if (!permissions.is_null())
        company["permissions"] = permissions;
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({company});
    return me;
}

// Makes a stock item without an is_active key. Callers change the returned object for other kinds,
// as shopItems does for the inactive item and the expense.
Json item(int id, const char *sku, const char *name, double salePrice, Json units = Json::array())
{
    return Json{{"id", id},   {"name", name},           {"sku", sku},
                {"kind", "stock"}, {"sale_price", salePrice}, {"units", std::move(units)}};
}

// Paper cups sold by the piece and by the box of six; tea; an inactive item
// and an expense, which no price list can hold.
QList<Json> shopItems()
{
    Json inactive = item(17, "OLD-1", "Old mugs", 3);
    inactive["is_active"] = false;
    Json expense = item(18, "EXP-1", "Delivery", 0);
    expense["kind"] = "expense";
    // The two units tell apart the ways a regular price arises. The box has no price of its own,
    // so it counts as 6 × 10 = 60. The carton states 240, which differs from 12.5 × 20 = 250, so a
    // test can see which one was taken.
    return {item(15, "PC-1", "Paper cups", 10, Json::array({Json{{"id", 3}, {"name", "Box"}, {"factor", 6}}})),
            item(16, "TEA-1", "Tea", 20,
                 Json::array({Json{{"id", 5}, {"name", "Carton"}, {"factor", 12.5}, {"sale_price", 240}}})),
            inactive, expense};
}

// Wholesale, named in two languages, with a price for the cups, one for their
// box, and one for an item this device has not stored.
Json wholesale()
{
    // The first entry spells the base unit as unit_id 0 and the last one omits the key. The bodies
    // expected after saving have no unit_id for either.
    return Json{{"id", 7},
                {"name", Json{{"ar", "جملة"}, {"en", "Wholesale"}}},
                {"adjust_percent", -10},
                {"is_active", true},
                {"prices", Json::array({Json{{"item_id", 15}, {"unit_id", 0}, {"price", 12}},
                                        Json{{"item_id", 15}, {"unit_id", 3}, {"price", 60.5}},
                                        Json{{"item_id", 99}, {"price", 5}}})}};
}

// Drops the invisible marks U+2066 and U+2069 that enclose left-to-right text, so expected strings
// can be written plainly. The text is taken by value, so the caller's string stays as it was.
QString withoutIsolates(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// A signed-in installation with the company open, its items stored, a quiet
// synchronisation service, and the price lists page on a page stack.
struct Shop {
    // Declared first so that it is destroyed last: the window goes before it, while the state that
    // the screen was given by reference still exists.
    Installation installation;
    PageStack *stack = new PageStack;
    PriceListsScreen *screen = nullptr;
    std::unique_ptr<Window> window;

    explicit Shop(const Json &lists, const QString &lang = u"en"_qs, const Json &me = meWithRole("owner"),
                  const QList<Json> &items = shopItems())
        : installation(lang, me)
    {
        // The routes are scripted before the company is selected and the page is built, so
        // requests started from there on find an answer.
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        // An empty set of changes with has_more false gives a pull nothing to store and no further
        // page to ask for, so the stored items stay as the test put them.
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        routes.on(u"GET price-lists"_qs, lists);
        // The rows go into the store before the company is selected, so the items are there by the
        // time a page can read them.
        installation.db->putRows(companyId, u"items"_qs, items);
        installation.state->selectCompany(companyId);
        screen = new PriceListsScreen(*installation.state);
        stack->setRoot(screen);
        window = std::make_unique<Window>(stack);
    }

    AppState &state() { return *installation.state; }
    Routes &routes() { return installation.routes; }

    // A failed check inside a helper leaves only the helper by default. The test function goes on
    // after it, so the callers still verify the pointers they get next.
    void waitForList() const { QTRY_COMPARE(screen->loader()->state(), Loader::State::Loaded); }
    // Waits for the synchronisation passes under way to end.
    void waitForQuietSync() { QTRY_VERIFY(!installation.state->sync().running()); }

    Tappable *card(int id) const { return shown<Tappable>(screen, u"priceList_%1"_qs.arg(id)); }

    // Null while the page on top is something else, so the tests also use it to ask whether the
    // form is open or has closed.
    PriceListForm *form() const { return qobject_cast<PriceListForm *>(stack->currentPage()); }
    // Opens the form of a list by its card, as a person would with the keyboard.
    PriceListForm *openCard(int id)
    {
        // Null if the card is not there, or if no form comes up before the wait runs out. Callers
        // must check the result before using it.
        Tappable *target = card(id);
        if (!target)
            return nullptr;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
        return QTest::qWaitFor([this] { return form() != nullptr; }) ? form() : nullptr;
    }
    PriceListForm *openNew()
    {
        // Returns whichever form is on top once there is one. A form still open from before would
        // satisfy the wait at once, so it has to be gone before this is called.
        auto *button = shown<QPushButton>(screen, u"newPriceList"_qs);
        if (!button)
            return nullptr;
        button->click();
        return QTest::qWaitFor([this] { return form() != nullptr; }) ? form() : nullptr;
    }

    // Looks in the form on top at the time of the call, so the same name finds the new field after
    // one form closes and another opens.
    QLineEdit *box(const QString &name) const { return shown<QLineEdit>(form(), name); }
    void type(const QString &name, const QString &text) const
    {
        // The old text is cleared first, then the new text is typed key by key. Empty text
        // therefore just clears the field, which is how the tests remove a price or end a search.
        QLineEdit *edit = box(name);
        QVERIFY2(edit, qPrintable(name));
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    void pressSave() const
    {
        // Ctrl+S goes to the focused field when it lies inside the form, as it would for a person
        // typing there, and otherwise to the form itself. A form must be open.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && form()->isAncestorOf(focus) ? focus : form(), Qt::Key_S, Qt::ControlModifier);
    }
};

using Edit = std::function<void(Shop &)>;

EmptyState *emptyStateIn(const QWidget *root)
{
    // Visibility is judged relative to the window, so a state hidden inside the page is passed
    // over. The first visible one is returned, or null.
    for (EmptyState *state : root->findChildren<EmptyState *>())
        if (state->isVisibleTo(root->window()))
            return state;
    return nullptr;
}

// The yes-or-no question open over the window, if any.
QMessageBox *openQuestion()
{
    // A message box is a window of its own, so it is searched for among the top-level widgets and
    // not below the form.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

QStringList cardNames(const QWidget *form)
{
    // Names of the visible item cards, in the order findChildren gives them. Cards hidden by a
    // search are left out, and the tests compare the order as well as the names.
    QStringList names;
    for (const QWidget *card : form->findChildren<QWidget *>(QRegularExpression(u"^item_"_qs)))
        if (card->isVisibleTo(form->window()))
            names << card->objectName();
    return names;
}

} // namespace

// Lets the type be used as a test data column and fetched again with QFETCH. The macro specialises
// a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(Edit)

class TestPriceLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others. A slot ending in _data fills the rows for the
    // test of the same name, which then runs once for each row.
    void initTestCase();
    void cardSubtitles_data();
    void cardSubtitles();
    void loadFailureAndEmptyList();
    void formStartsFromTheList();
    void savingSendsTheTypedPrices_data();
    void savingSendsTheTypedPrices();
    void requestsByAction_data();
    void requestsByAction();
    void blankNameRefusesSilently();
    void failureKeepsTheFormAndItsText_data();
    void failureKeepsTheFormAndItsText();
    void itemCardsAreCappedAndSearchReachesTheRest();
    void onlyWritersOpenTheForm_data();
    void onlyWritersOpenTheForm();
    void leavingAsksOnlyAfterAChange();
    void renewalKeepsWhatWasTyped();
    void screenshots();
};

void TestPriceLists::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
    // A message stays up for a minute, far longer than a check takes, so a slow run cannot miss a
    // failure text because it has already gone.
    MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
}

void TestPriceLists::cardSubtitles_data()
{
    // The list is kept as raw JSON text so that a row can leave keys out or give them an
    // unexpected type.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subtitle");

    QTest::newRow("three prices, no adjustment")
        << QByteArray(R"({"id":1,"name":"Retail","adjust_percent":0,"prices":[{"item_id":1,"price":2},
                         {"item_id":2,"price":3},{"item_id":3,"unit_id":4,"price":5}]})")
        << "Retail" << "3 items";
    QTest::newRow("one price") << QByteArray(R"({"id":1,"name":"Retail","prices":[{"item_id":1,"price":2}]})")
                               << "Retail" << "1 item";
    QTest::newRow("raised") << QByteArray(R"({"id":1,"name":"Export","adjust_percent":5,"prices":[]})") << "Export"
                            << "0 items · Other items: +5%";
    // There is no prices key at all here, and the card still counts 0 items.
    QTest::newRow("lowered") << QByteArray(R"({"id":1,"name":"Wholesale","adjust_percent":-10})") << "Wholesale"
                             << "0 items · Other items: -10%";
    // A percentage sent as text is read too: the blanks and the trailing zero go and a plus sign
    // is added, so " 2.50 " becomes +2.5%.
    QTest::newRow("fraction, as text") << QByteArray(R"({"id":1,"name":"Agents","adjust_percent":" 2.50 "})")
                                       << "Agents" << "0 items · Other items: +2.5%";
    // Text that cannot be read as a number counts as no adjustment, so that part of the subtitle
    // is missing.
    QTest::newRow("not a number") << QByteArray(R"({"id":1,"name":"Odd","adjust_percent":"ten"})") << "Odd"
                                  << "0 items";
    QTest::newRow("inactive") << QByteArray(R"({"id":1,"name":"Old","adjust_percent":-3,"is_active":false,
                                              "prices":[{"item_id":1,"price":2}]})")
                              << "Old" << "1 item · Other items: -3% · Inactive";
    // The number 0 is not the value false, so the list still counts as active and the subtitle
    // does not say Inactive.
    QTest::newRow("only false is off") << QByteArray(R"({"id":1,"name":"Old","is_active":0})") << "Old" << "0 items";
    QTest::newRow("name per language")
        << QByteArray(R"({"id":1,"name":{"ar":"جملة","en":"Wholesale","tr":"Toptan"}})") << "Wholesale" << "0 items";
}

void TestPriceLists::cardSubtitles()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, name);
    QFETCH(QString, subtitle);

    Json reply = Json::array({Json::parse(list.toStdString())});
    reply.push_back("not a list");  // elements that are not objects make no card
    Shop shop(reply);
    shop.waitForList();
    Tappable *card = shop.card(1);
    QVERIFY(card);
    QCOMPARE(shown<QLabel>(card, u"name"_qs)->text(), name);
    QCOMPARE(withoutIsolates(shown<QLabel>(card, u"subtitle"_qs)->text()), subtitle);
    QCOMPARE(card->accessibleName(), name);
    // The reply held two elements, and the single card shows that the string among them was
    // skipped without spoiling the load.
    QCOMPARE(shop.screen->findChildren<Tappable *>(QRegularExpression(u"^priceList_"_qs)).size(), 1);
    // The print menu of the card prints the catalogue with this list's prices.
    QVERIFY(shown<QPushButton>(card, u"print"_qs));
}

void TestPriceLists::loadFailureAndEmptyList()
{
    Shop empty(Json::array());
    empty.waitForList();
    QVERIFY(emptyStateIn(empty.screen->loader()));

    Shop failing(Json::array());
    // Scripting the same route again changes its answer, so the reload meets a refusal where the
    // page was first given an empty list.
    failing.routes().on(u"GET price-lists"_qs, failureReply("Price lists are not enabled", 403));
    failing.screen->loader()->reload();
    QTRY_COMPARE(failing.screen->loader()->state(), Loader::State::Failed);
    auto *failure = emptyStateIn(failing.screen->loader());
    QVERIFY(failure);
    // The person sees the server's own words, not a general text about a failed load.
    QCOMPARE(failure->text(), u"Price lists are not enabled"_qs);
}

void TestPriceLists::formStartsFromTheList()
{
    Shop shop(Json::array({wholesale()}));
    shop.waitForList();
    PriceListForm *form = shop.openCard(7);
    QVERIFY(form);
    QVERIFY(shown<QPushButton>(form, u"delete"_qs));
    QCOMPARE(shop.box(u"name"_qs)->text(), u"Wholesale"_qs);
    QCOMPARE(shop.box(u"adjustPercent"_qs)->text(), u"-10"_qs);
    QVERIFY(shown<QCheckBox>(form, u"enabled"_qs)->isChecked());
    QCOMPARE(shop.box(u"price_15:0"_qs)->text(), u"12"_qs);
    QCOMPARE(shop.box(u"price_15:3"_qs)->text(), u"60.5"_qs);
    // The list has no entry for tea, so the field is empty. A zero would look like a price that
    // someone had set.
    QCOMPARE(shop.box(u"price_16:0"_qs)->text(), QString());
    // Empty fields hint at the regular price: the item's, the unit's own, or
    // the item's times the unit's factor.
    QCOMPARE(shop.box(u"price_16:0"_qs)->placeholderText(), u"20.00"_qs);
    // The carton's own price of 240 wins over the item's price times the factor, which would be
    // 250.
    QCOMPARE(shop.box(u"price_16:5"_qs)->placeholderText(), u"240.00"_qs);
    // The box has no price of its own, so the hint is 10 × 6 = 60. It is there even though the
    // field already holds 60.5.
    QCOMPARE(shop.box(u"price_15:3"_qs)->placeholderText(), u"60.00"_qs);
    // The inactive item and the expense get no card, and neither does item 99, which has a price
    // in the list but is not in the local store.
    QCOMPARE(cardNames(form), (QStringList{u"item_15"_qs, u"item_16"_qs}));

    // A new list starts at 0 % and on.
    shop.stack->pop();
    // The old form has to leave the top first, or openNew would take it for the new one.
    QTRY_VERIFY(!shop.form());
    PriceListForm *fresh = shop.openNew();
    QVERIFY(fresh);
    QVERIFY(!shown<QPushButton>(fresh, u"delete"_qs));
    QCOMPARE(shop.box(u"adjustPercent"_qs)->text(), u"0"_qs);
    QVERIFY(shown<QCheckBox>(fresh, u"enabled"_qs)->isChecked());
    QCOMPARE(shop.box(u"price_15:0"_qs)->text(), QString());
}

void TestPriceLists::savingSendsTheTypedPrices_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Json>("name");
    QTest::addColumn<Json>("adjust");
    QTest::addColumn<bool>("active");
    QTest::addColumn<Json>("prices");

    const Json bothNames = Json{{"ar", "جملة"}, {"en", "Wholesale"}};
    const Json cups = Json{{"item_id", 15}, {"price", 12}};
    const Json box = Json{{"item_id", 15}, {"unit_id", 3}, {"price", 60.5}};
    // No card stands for this item, so nobody can have edited its price. Each row expects the
    // entry back, because saving replaces the whole price array and a dropped entry would be lost.
    const Json unstored = Json{{"item_id", 99}, {"price", 5}};

    QTest::newRow("unchanged") << u"en"_qs << Edit([](Shop &) {}) << bothNames << Json(-10) << true
                               << Json::array({cups, box, unstored});
    // An emptied field means that the list has no price for that item, so its entry goes and no
    // zero is sent.
    QTest::newRow("cleared price removes its entry")
        << u"en"_qs << Edit([](Shop &shop) { shop.type(u"price_15:0"_qs, {}); }) << bothNames << Json(-10) << true
        << Json::array({box, unstored});
    // Entries the list already had keep their places, so the box changes where it stands. New ones
    // come last in the order the fields were made: the tea's own price comes before its carton,
    // although the carton was typed first.
    QTest::newRow("new prices follow in creation order")
        << u"en"_qs << Edit([](Shop &shop) {
               shop.type(u"price_16:5"_qs, u" 230 "_qs);
               shop.type(u"price_16:0"_qs, u"18.75"_qs);
               // The comma is read as a thousands separator, so the price sent is 1200.
               shop.type(u"price_15:3"_qs, u"1,200"_qs);
           })
        << bothNames << Json(-10) << true
        << Json::array({cups, Json{{"item_id", 15}, {"unit_id", 3}, {"price", 1200}}, unstored,
                        Json{{"item_id", 16}, {"price", 18.75}}, Json{{"item_id", 16}, {"unit_id", 5}, {"price", 230}}});
    // Unreadable text acts like an empty field. The cups had a price of 12, and that entry
    // disappears instead of keeping its old value.
    QTest::newRow("text that is not a price is left out")
        << u"en"_qs << Edit([](Shop &shop) {
               shop.type(u"price_15:0"_qs, u"twelve"_qs);
               shop.type(u"price_16:0"_qs, u"-"_qs);
           })
        << bothNames << Json(-10) << true << Json::array({box, unstored});
    // The name and the percentage lose the blanks around them. Only the English name changes,
    // since the form was opened in English, and the Arabic one is sent back as it was.
    QTest::newRow("percentage, switch and English name")
        << u"en"_qs << Edit([](Shop &shop) {
               shop.type(u"adjustPercent"_qs, u" 2.5 "_qs);
               shown<QCheckBox>(shop.form(), u"enabled"_qs)->click();
               shop.type(u"name"_qs, u"  Wholesale B  "_qs);
           })
        << Json{{"ar", "جملة"}, {"en", "Wholesale B"}} << Json(2.5) << false << Json::array({cups, box, unstored});
    // The old -10 is not kept when the new text cannot be read. The list is saved with no
    // adjustment.
    QTest::newRow("a percentage that is not a number is 0")
        << u"en"_qs << Edit([](Shop &shop) { shop.type(u"adjustPercent"_qs, u"ten"_qs); }) << bothNames << Json(0)
        << true << Json::array({cups, box, unstored});
    // Without a Turkish name the field starts from the Arabic one.
    QTest::newRow("Turkish name keeps the others")
        << u"tr"_qs << Edit([](Shop &shop) { shop.type(u"name"_qs, u"Toptan"_qs); })
        << Json{{"ar", "جملة"}, {"en", "Wholesale"}, {"tr", "Toptan"}} << Json(-10) << true
        << Json::array({cups, box, unstored});
}

void TestPriceLists::savingSendsTheTypedPrices()
{
    QFETCH(QString, lang);
    QFETCH(Edit, edit);
    QFETCH(Json, name);
    QFETCH(Json, adjust);
    QFETCH(bool, active);
    QFETCH(Json, prices);

    Shop shop(Json::array({wholesale()}), lang);
    shop.waitForList();
    QVERIFY(shop.openCard(7));
    edit(shop);
    // Scripted after the edit and before the save, so the answer is ready when the request leaves.
    shop.routes().on(u"PATCH price-lists/7"_qs, Json{{"id", 7}});
    shop.pressSave();
    QTRY_COMPARE(shop.routes().count(u"PATCH price-lists/7"_qs), 1);
    // The form sends all four fields whatever was touched. The row without an edit expects the
    // complete list too.
    Json expected = Json::object();
    expected["name"] = name;
    expected["adjust_percent"] = adjust;
    expected["is_active"] = active;
    expected["prices"] = prices;
    QCOMPARE_JSON(bodyOf(shop.routes().to(u"PATCH price-lists/7"_qs).first()), expected);
    QTRY_VERIFY(!shop.form());
}

void TestPriceLists::requestsByAction_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("route");

    QTest::newRow("new list") << false << u"POST price-lists"_qs;
    QTest::newRow("saved list") << true << u"PATCH price-lists/7"_qs;
    QTest::newRow("deleted list") << true << u"DELETE price-lists/7"_qs;
}

void TestPriceLists::requestsByAction()
{
    QFETCH(bool, existing);
    QFETCH(QString, route);

    Shop shop(Json::array({wholesale()}));
    shop.waitForList();
    // A pass still running from the start could add a pull after the count below is taken and be
    // mistaken for the one this action must start.
    shop.waitForQuietSync();
    const int pulls = shop.routes().count(u"GET sync/pull"_qs);
    shop.routes().on(route, Json{{"id", 7}});
    PriceListForm *form = existing ? shop.openCard(7) : shop.openNew();
    QVERIFY(form);
    if (route.startsWith(u"DELETE")) {
        shown<QPushButton>(form, u"delete"_qs)->click();
    } else {
        // A new list opens without a name, and a blank name is refused, so one has to be typed.
        // The saved list already has its name.
        if (!existing)
            shop.type(u"name"_qs, u"Retail"_qs);
        shown<QPushButton>(form, u"save"_qs)->click();
    }
    QTRY_VERIFY(!shop.form());
    QCOMPARE(shop.routes().count(route), 1);
    // Nothing else changed anything on the server.
    for (const QString &other : {u"POST price-lists"_qs, u"PATCH price-lists/7"_qs, u"DELETE price-lists/7"_qs})
        if (other != route)
            QCOMPARE(shop.routes().count(other), 0);
    if (!existing) {
        // The name is stored under the language in use and no other. The untouched fields give the
        // defaults: no adjustment, active and no prices.
        const Json expected = Json::parse(R"({"name":{"en":"Retail"},"adjust_percent":0,"is_active":true,"prices":[]})");
        QCOMPARE_JSON(bodyOf(shop.routes().to(route).first()), expected);
    }
    // The lists are asked for again and a synchronisation pass starts.
    QTRY_COMPARE(shop.routes().count(u"GET price-lists"_qs), 2);
    // Only an increase over the earlier count is required, so the number of pulls one pass makes
    // does not matter.
    QTRY_VERIFY(shop.routes().count(u"GET sync/pull"_qs) > pulls);
}

void TestPriceLists::blankNameRefusesSilently()
{
    Shop shop(Json::array({wholesale()}));
    shop.waitForList();
    QVERIFY(shop.openNew());
    shop.type(u"name"_qs, u"   "_qs);
    shop.type(u"price_16:0"_qs, u"18"_qs);
    // Both ways of saving are tried, the shortcut and the button, because the refusal must cover
    // each of them.
    shop.pressSave();
    shown<QPushButton>(shop.form(), u"save"_qs)->click();
    // A request that must not happen cannot be waited for, so the event loop gets a short while in
    // which a wrong one would show up.
    QTest::qWait(50);
    QCOMPARE(shop.routes().count(u"POST price-lists"_qs), 0);
    QVERIFY(shop.form());
    QCOMPARE(messageShown(shop.form()), QString());
    QVERIFY(shown<QPushButton>(shop.form(), u"save"_qs)->isEnabled());
}

void TestPriceLists::failureKeepsTheFormAndItsText_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("save") << u"PATCH price-lists/7"_qs;
    QTest::newRow("delete") << u"DELETE price-lists/7"_qs;
}

void TestPriceLists::failureKeepsTheFormAndItsText()
{
    QFETCH(QString, route);

    Shop shop(Json::array({wholesale()}));
    shop.waitForList();
    PriceListForm *form = shop.openCard(7);
    QVERIFY(form);
    shop.type(u"name"_qs, u"Wholesale B"_qs);
    shop.type(u"price_16:0"_qs, u"18"_qs);
    // The refusal is scripted before the click, for the route of this row only.
    shop.routes().on(route, failureReply("This price list is used by 3 customers"));
    auto *save = shown<QPushButton>(form, u"save"_qs);
    auto *remove = shown<QPushButton>(form, u"delete"_qs);
    (route.startsWith(u"DELETE") ? remove : save)->click();
    // Checked straight after the click, before the event loop runs again and the answer can
    // arrive. Both buttons are off, so a second save or a delete cannot overlap the request under
    // way.
    QVERIFY(!save->isEnabled());
    QVERIFY(!remove->isEnabled());
    QTRY_COMPARE(messageShown(form), u"This price list is used by 3 customers"_qs);
    // Comparing the pointers shows that this is the form that was edited, not another one opened
    // in its place.
    QCOMPARE(shop.form(), form);
    QVERIFY(save->isEnabled());
    QVERIFY(remove->isEnabled());
    QCOMPARE(shop.box(u"name"_qs)->text(), u"Wholesale B"_qs);
    QCOMPARE(shop.box(u"price_16:0"_qs)->text(), u"18"_qs);
    // Only the first load is counted: a refused change does not fetch the lists again.
    QCOMPARE(shop.routes().count(u"GET price-lists"_qs), 1);
}

void TestPriceLists::itemCardsAreCappedAndSearchReachesTheRest()
{
    QList<Json> items;
    // More items than the form shows at once. The code is padded to four digits, so item 400 has
    // SKU-0400, and the id doubles as the regular price.
    for (int id = 1; id <= 450; ++id)
        items << item(id, qPrintable(u"SKU-%1"_qs.arg(id, 4, 10, QChar(u'0'))), qPrintable(u"Item number %1"_qs.arg(id)), id);
    Shop shop(Json::array(), u"en"_qs, meWithRole("owner"), items);
    shop.waitForList();
    PriceListForm *form = shop.openNew();
    QVERIFY(form);
    // The form stops at 300 cards of the 450, so item 400 has no price field until a search brings
    // it up.
    QCOMPARE(form->shownItems().size(), 300);
    QCOMPARE(cardNames(form).size(), 300);
    QVERIFY(!shop.box(u"price_400:0"_qs));

    shop.type(u"name"_qs, u"Agents"_qs);
    shop.type(u"price_2:0"_qs, u"1.5"_qs);
    // The search reads the code and the name, whatever their case.
    shop.type(u"search"_qs, u"  sku-0400 "_qs);
    // The blanks around the search text are ignored, and the small letters still match SKU-0400.
    QTRY_COMPARE(cardNames(form), QStringList{u"item_400"_qs});
    // Tab goes from the search through the new card's price to "Save".
    shop.window->frame.activateWindow();
    // Keyboard focus belongs to the active window. Without this wait the application could report
    // no focused widget for the Tab presses below.
    QVERIFY(QTest::qWaitForWindowActive(&shop.window->frame));
    shop.box(u"search"_qs)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shop.box(u"price_400:0"_qs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown<QPushButton>(form, u"save"_qs));
    shop.type(u"price_400:0"_qs, u"390"_qs);
    shop.type(u"search"_qs, u"NUMBER 44"_qs);
    // The text matches anywhere in the name: item 44 itself and the ten from 440 to 449, eleven
    // cards in all.
    QTRY_COMPARE(cardNames(form), (QStringList{u"item_44"_qs, u"item_440"_qs, u"item_441"_qs, u"item_442"_qs,
                                           u"item_443"_qs, u"item_444"_qs, u"item_445"_qs, u"item_446"_qs,
                                           u"item_447"_qs, u"item_448"_qs, u"item_449"_qs}));
    shop.type(u"search"_qs, {});
    // With the search empty the first 300 are back and item 400 is hidden again, although a price
    // has been typed for it.
    QTRY_COMPARE(cardNames(form).size(), 300);
    QVERIFY(!shop.box(u"price_400:0"_qs));
    QCOMPARE(shop.box(u"price_2:0"_qs)->text(), u"1.5"_qs);

    shop.routes().on(u"POST price-lists"_qs, Json{{"id", 8}});
    shop.pressSave();
    QTRY_COMPARE(shop.routes().count(u"POST price-lists"_qs), 1);
    // The price of item 400 is sent although its card is hidden at the time of saving, and that of
    // item 2 has outlived two searches that hid it.
    const Json expected = Json::array({Json{{"item_id", 2}, {"price", 1.5}}, Json{{"item_id", 400}, {"price", 390}}});
    QCOMPARE_JSON(bodyOf(shop.routes().to(u"POST price-lists"_qs).first())["prices"], expected);
}

void TestPriceLists::onlyWritersOpenTheForm_data()
{
    QTest::addColumn<Json>("role");
    QTest::addColumn<Json>("permissions");
    QTest::addColumn<bool>("writes");

    QTest::newRow("owner") << Json("owner") << Json() << true;
    QTest::newRow("administrator") << Json("admin") << Json() << true;
    QTest::newRow("accountant") << Json("accountant") << Json() << true;
    QTest::newRow("viewer") << Json("viewer") << Json() << false;
    QTest::newRow("cashier") << Json("cashier") << Json() << false;
    // Write access to sales is enough to edit price lists, even with no access to cash.
    QTest::newRow("custom role writing sales")
        << Json("role:clerk") << Json{{"sales", "write"}, {"cash", "none"}} << true;
    QTest::newRow("custom role reading") << Json("role:auditor") << Json{{"sales", "read"}, {"cash", "none"}} << false;
}

void TestPriceLists::onlyWritersOpenTheForm()
{
    QFETCH(Json, role);
    QFETCH(Json, permissions);
    QFETCH(bool, writes);

    Shop shop(Json::array({wholesale()}), u"en"_qs, meWithRole(role, permissions));
    shop.waitForList();
    // The button for a new list is found only for those who may write.
    QCOMPARE(bool(shown<QPushButton>(shop.screen, u"newPriceList"_qs)), writes);
    Tappable *card = shop.card(7);
    QVERIFY(card);
    // A card that cannot be opened does not take the keyboard focus either, so Tab passes over it.
    QCOMPARE(card->focusPolicy() != Qt::NoFocus, writes);
    // The card is clicked with the mouse and then through its own click(), so a reader must be
    // held back on both paths.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, card->height() / 2));
    card->click();
    if (writes) {
        QTRY_VERIFY(shop.form());
    } else {
        QTest::qWait(50);
        QVERIFY(!shop.form());
        // The depth shows that no page of any kind was pushed, not merely that the top one is not
        // a price list form.
        QCOMPARE(shop.stack->depth(), 1);
    }
}

void TestPriceLists::leavingAsksOnlyAfterAChange()
{
    Shop shop(Json::array({wholesale()}));
    shop.waitForList();
    PriceListForm *form = shop.openCard(7);
    QVERIFY(form);
    // Searching and a shown empty field change nothing: Escape leaves at once.
    shop.type(u"search"_qs, u"tea"_qs);
    // Escape is pressed in the search field while it still holds text, and one press closes the
    // form.
    QTest::keyClick(shop.box(u"search"_qs), Qt::Key_Escape);
    QTRY_VERIFY(!shop.form());
    QVERIFY(!openQuestion());

    form = shop.openCard(7);
    QVERIFY(form);
    // One real change, from 12 to 13, is enough to make leaving ask first.
    shop.type(u"price_15:0"_qs, u"13"_qs);
    QTest::keyClick(shop.box(u"price_15:0"_qs), Qt::Key_Escape);
    QTRY_VERIFY(openQuestion());
    // Rejecting the question means staying. The short wait afterwards lets a close that was
    // wrongly started take effect, so the next check would notice it.
    openQuestion()->reject();
    QTest::qWait(20);
    QCOMPARE(shop.form(), form);
    QCOMPARE(shop.box(u"price_15:0"_qs)->text(), u"13"_qs);
}

void TestPriceLists::renewalKeepsWhatWasTyped()
{
    Shop shop(Json::array({wholesale()}));
    shop.waitForList();
    PriceListForm *form = shop.openCard(7);
    QVERIFY(form);
    shop.type(u"name"_qs, u"Wholesale B"_qs);
    shop.type(u"adjustPercent"_qs, u"4"_qs);
    shop.type(u"price_16:0"_qs, u"18"_qs);
    shop.type(u"search"_qs, u"paper"_qs);
    // Only the paper cups match, so the tea and the price just typed for it are hidden when the
    // form is built again.
    QTRY_COMPARE(form->shownItems().size(), 1);

    // Built again for another language, the form holds the same list, the
    // prices typed for items the search hides now, and the search.
    const std::unique_ptr<QWidget> copy(form->renewed());
    auto *fresh = qobject_cast<PriceListForm *>(copy.get());
    QVERIFY(fresh);
    QCOMPARE_JSON(fresh->body(), form->body());
    // The four are the cups, their box, the unstored item 99 and the tea typed above.
    QCOMPARE(fresh->body()["prices"].size(), 4u);
    QCOMPARE(fresh->shownItems().size(), 1);
    QCOMPARE(fresh->findChild<QLineEdit *>(u"search"_qs)->text(), u"paper"_qs);
}

void TestPriceLists::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    // A second card for the pictures, showing a raise and the inactive mark that the wholesale
    // list does not have.
    Json inactive = Json{{"id", 8}, {"name", Json{{"ar", "موزعون"}, {"en", "Distributors"}}}, {"adjust_percent", 5},
                         {"is_active", false}, {"prices", Json::array()}};
    // The language is fixed when a Shop is built, so each look gets a new one.
    forEachLook([&](const QString &lang, const QString &theme) {
        Shop shop(Json::array({wholesale(), inactive}), lang);
        shop.waitForList();
        saveScreenshot(shop.window->frame, u"price_lists_%1_%2"_qs.arg(lang, theme));
        QVERIFY(shop.openCard(7));
        QTest::qWait(50);  // the header places its back button once the form is shown
        saveScreenshot(shop.window->frame, u"price_list_form_%1_%2"_qs.arg(lang, theme));
    });
    // The theme belongs to the whole application, so the light one from initTestCase is put back
    // after the last look.
    QuibelTheme::apply(*qApp, Brightness::Light);
}

QTEST_MAIN(TestPriceLists)
#include "tst_price_lists.moc"
