// The stock count form, the opening balance form and the lines shown under
// their saved records, driven as a person would against a scripted server,
// with warehouses, items and contacts in the local store.

#include "components/date_field.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/search_box.h"
#include "components/ui.h"
#include "screens/inventory/difference_cell.h"
#include "screens/inventory/inventory_sections.h"
#include "screens/inventory/opening_balance_form.h"
#include "screens/inventory/stock_count_form.h"
#include "screens/invoices/segmented_choice.h"
#include "resources/confirmations.h"
#include "screens/screen_fixture.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"

#include <QComboBox>
#include <QCoroTask>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

namespace {

// The user's company, the rows in the local store and the selected company must all carry this
// same id.
constexpr qint64 companyId = 4;
const QColor surplusGreen(0x38, 0x8E, 0x3C);
const QColor shortageRed(0xD3, 0x2F, 0x2F);

Json owner()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// The order counts: tests choose a warehouse by its position, so index 1 means id 5. One name is
// given per language and the other as plain text, so both shapes are covered.
QList<Json> warehouses()
{
    return {Json{{"id", 3}, {"code", "MAIN"}, {"name", Json{{"ar", "المستودع الرئيسي"}, {"en", "Main warehouse"}}}},
            Json{{"id", 5}, {"code", "SHOP"}, {"name", "Shop floor"}}};
}

// What the service holds in the main warehouse: rice (5), a batch-tracked
// yoghurt in two batches, a serial-tracked phone, and cups whose sku holds ABC.
Json countSheet()
{
    return Json::parse(R"([
        {"item_id": 11, "name": {"ar": "أرز", "en": "Rice"}, "sku": "RICE-5", "system_qty": 5},
        {"item_id": 12, "name": "Yoghurt", "sku": "YOG", "system_qty": 9, "track_batches": true,
         "batches": [{"batch_no": "B1", "expiry_date": "2027-02-01", "qty": 6}, {"batch_no": "B2", "qty": 3}]},
        {"item_id": 13, "name": "Phone", "system_qty": 2, "track_serials": 1, "serials": ["P-1", "P-2"]},
        {"item_id": 14, "name": "Paper cups", "sku": "abc-1", "system_qty": 40},
        "not a line"
    ])");
}

// One installation with its window, and the form under test. Members are destroyed in reverse
// order, so the window goes before the installation whose state the forms were built on. The
// coroutine in _push() writes into `closed`, so a Store has to stay where it is while a form is
// open.
struct Store {
    Installation installation;
    PageStack *stack = new PageStack;
    std::unique_ptr<Window> window;
    // Empty while the form is open. A form left without saving closes with false, which is not the
    // same as empty.
    std::optional<QVariant> closed;  // what the form closed with
    QCoro::Task<> opened;

    Store(const QList<Json> &items = {}, const QList<Json> &contacts = {}, const QString &lang = u"en"_qs)
        : installation(lang, owner())
    {
        // The sync answers are scripted before a company is selected, so a sync begun from then on
        // finds them. The pull brings no changes and says there are no more, which ends it after
        // one round.
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        installation.db->putRows(companyId, u"warehouses"_qs, warehouses());
        installation.db->putRows(companyId, u"items"_qs, items);
        installation.db->putRows(companyId, u"contacts"_qs, contacts);
        installation.state->selectCompany(companyId);
        // A blank page at the bottom gives the stack something to go back to when a form closes.
        stack->setRoot(new QWidget);
        window = std::make_unique<Window>(stack);
    }

    Routes &routes() { return installation.routes; }
    AppState &state() { return *installation.state; }

    // Builds a form on the state and pushes it. The result of an earlier form is cleared first, or
    // savedAndClosed() could answer for the wrong one. The push starts at once and stays suspended
    // until the page closes, so the caller gets the form while it is open.
    template <typename Form>
    Form *open()
    {
        auto *form = new Form(state());
        closed.reset();
        opened = _push(form);
        return form;
    }
    // True once the form closed with the result true.
    bool savedAndClosed() const { return closed && closed->toBool(); }

private:
    QCoro::Task<> _push(QWidget *form) { closed = co_await stack->push(form); }
};

// Waits for the button to be enabled, since a form may still be busy with a request. A failed
// check in here returns from this helper only: the failure is recorded, but the calling test runs
// on.
void clickButton(QWidget *root, const QString &name)
{
    auto *button = shown<QPushButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QTRY_VERIFY(button->isEnabled());
    button->click();
}

// Opens a count form and loads the sheet into it. QVERIFY cannot be used in a function that
// returns a value, so a timeout gives null and each caller verifies the pointer.
StockCountForm *loadedCount(Store &store)
{
    store.routes().on(u"GET stock-counts/sheet"_qs, countSheet());
    auto *form = store.open<StockCountForm>();
    clickButton(form, u"loadItems"_qs);
    if (!QTest::qWaitFor([form] { return form->loaded(); }))
        return nullptr;
    return form;
}

// A missing cell gives a marker text, because an empty string is a proper answer here: it is what
// a cell shows when nothing was counted.
QString shownDifference(QWidget *form, int itemId)
{
    auto *cell = form->findChild<DifferenceCell *>(u"difference_%1"_qs.arg(itemId));
    return cell ? cell->shown() : u"<no cell>"_qs;
}

// Replaces the whole text in one step, line breaks included, so an empty `text` clears the box.
void typeSerials(QWidget *form, const QString &name, const QString &text)
{
    auto *box = form->findChild<QPlainTextEdit *>(name);
    QVERIFY2(box, qPrintable(name));
    box->setPlainText(text);
}

// The names of the inputs and buttons that Tab visits inside `in`, from `from`
// on, up to `to`.
QStringList tabOrder(QWidget *in, QWidget *from, QWidget *to)
{
    QStringList names{from->objectName()};
    // The focus chain is a ring, so the walk ends when it is back at `from`; the limit of 100
    // names bounds it as well.
    for (QWidget *next = from->nextInFocusChain(); next != from && names.size() < 100; next = next->nextInFocusChain()) {
        // The chain also holds labels, hidden widgets and widgets outside `in`. What Tab would
        // pass over is skipped, and since the test for `to` comes after this, a hidden or disabled
        // `to` does not end the walk.
        if (!in->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(in->window()) ||
            !next->isEnabled())
            continue;
        names << next->objectName();
        if (next == to)
            break;
    }
    return names;
}

// A null `isCustomer` leaves the key out altogether, which stands for a contact that does not say.
// The code, such as C-31 for id 31, gives the searches something besides the name to find.
Json contact(int id, const char *name, Json isCustomer = nullptr)
{
    Json row = {{"id", id}, {"name", name}, {"code", "C-" + std::to_string(id)}};
    if (!isCustomer.is_null())
        row["is_customer"] = std::move(isCustomer);
    return row;
}

// One item for each case of the opening stock list: a plain one with a price, one tracked by
// serials and without a price, one tracked by batches with its flag as 1, and a service that must
// not appear.
QList<Json> stockItems()
{
    return {Json::parse(R"({"id": 21, "name": "Rice", "sku": "RICE-5", "kind": "stock", "purchase_price": 12.5})"),
            Json::parse(R"({"id": 22, "name": "Phone", "kind": "stock", "track_serials": true})"),
            Json::parse(R"({"id": 23, "name": "Yoghurt", "kind": "stock", "track_batches": 1, "purchase_price": 2})"),
            Json::parse(R"({"id": 24, "name": "Delivery", "kind": "service"})")};
}

} // namespace

// Each test builds its own Store, so entries and scripted replies do not pass from one to the
// next. Replies arrive through the event loop, which is why results of a click are awaited with
// the QTRY macros instead of being read at once. Language and theme belong to the whole process,
// so a test that switches them sets them back at its end.
class TestInventoryForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void differenceFollowsTheCount_data();
    void differenceFollowsTheCount();
    void countStartsAtTheBooksAndSendsWhatWasCounted();
    void batchesAddUpToTheItemsCount();
    void serialNumbersFoundAreTheCount();
    void searchNarrowsTheSheetButNotTheCount();
    void tabRunsThroughTheSheetInOrder();
    void tabRunsThroughTheOpeningRowsInOrder();
    void countRefusedKeepsEverythingEntered();
    void sheetRefusedKeepsTheWarehouseOpen();
    void nothingIsSentWithoutACount();
    void contactsStartOnTheirSide_data();
    void contactsStartOnTheirSide();
    void contactBalancesSentAndSynchronised();
    void openingStockLinesCarryWhatWasTyped();
    void onlyThreeHundredRowsShownButAllSent();
    void openingBalanceRefusedKeepsEntries();
    void languageChangeKeepsEverythingEntered();
    void leavingWithEntriesAsks_data();
    void leavingWithEntriesAsks();
    void countLinesPanelShowsDifferences();
    void openingBalanceLinesPanelByKind();
    void screenshots();
};

void TestInventoryForms::differenceFollowsTheCount_data()
{
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("color");
    // The neutral colour is read from the theme in force while the table is filled; the surplus
    // and shortage colours are fixed values.
    const QColor normal = ColorRef(&ThemeColors::text).resolve();
    QTest::newRow("the books agree") << u"5"_qs << u"—"_qs << normal;
    // The books hold 5 of rice, so a count of 7.5 is 2.5 over, and the 3 in the next row is 2
    // short.
    QTest::newRow("a surplus is green with its plus") << u"7.5"_qs << u"+2.5"_qs << surplusGreen;
    QTest::newRow("a shortage is red with its minus") << u"3"_qs << u"-2"_qs << shortageRed;
    QTest::newRow("spaces around a count are no matter") << u" 6 "_qs << u"+1"_qs << surplusGreen;
    // An empty box is no count at all. Taken as zero it would show -5.
    QTest::newRow("nothing counted shows nothing") << u""_qs << u""_qs << normal;
    QTest::newRow("a text that is no number shows nothing") << u"five"_qs << u""_qs << normal;
}

void TestInventoryForms::differenceFollowsTheCount()
{
    QFETCH(QString, counted);
    QFETCH(QString, shown);
    QFETCH(QColor, color);
    Store store;
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    typeIn(form, u"counted_11"_qs, counted);
    // The box starts at the books' 5, so the row without a count has to empty it outright.
    if (counted.isEmpty())
        form->findChild<QLineEdit *>(u"counted_11"_qs)->clear();
    QCOMPARE(shownDifference(form, 11), shown);
    QCOMPARE(form->findChild<DifferenceCell *>(u"difference_11"_qs)->color(), color);
}

// Lines left alone are sent at the books' quantity, so only clearing a box takes an item out. Here
// 11 is cleared and dropped, 12 and 13 go out with their 9 and 2, and 14 with the typed 38.
void TestInventoryForms::countStartsAtTheBooksAndSendsWhatWasCounted()
{
    Store store;
    store.routes().on(u"POST stock-counts"_qs, Json{{"id", 70}, {"status", "posted"}});
    // The sheet of the second warehouse is asked for when it is chosen.
    store.routes().on(u"GET stock-counts/sheet"_qs, countSheet());
    auto *form = store.open<StockCountForm>();
    // The second warehouse, id 5, rather than the first, so the query below shows that the choice
    // reached the request.
    chooseIn(form, u"warehouse"_qs, 1);
    clickButton(form, u"loadItems"_qs);
    QTRY_VERIFY(form->loaded());
    QCOMPARE(store.routes().to(u"GET stock-counts/sheet"_qs).first().url.query(), u"warehouse_id=5"_qs);
    // Changing the warehouse after loading would send one warehouse's quantities under another's
    // id, so the choice is locked.
    QVERIFY2(!form->findChild<QComboBox *>(u"warehouse"_qs)->isEnabled(), "the sheet belongs to its warehouse");

    QCOMPARE(form->findChild<QLineEdit *>(u"counted_11"_qs)->text(), u"5"_qs);
    QCOMPARE(shownDifference(form, 11), u"—"_qs);
    form->findChild<QLineEdit *>(u"counted_11"_qs)->clear();  // rice not counted: left out
    typeIn(form, u"counted_14"_qs, u"38"_qs);
    typeIn(form, u"note"_qs, u"  year end  "_qs);
    clickButton(form, u"saveAndPost"_qs);

    QTRY_VERIFY(store.savedAndClosed());
    QCOMPARE(store.routes().count(u"POST stock-counts"_qs), 1);
    const Json sent = bodyOf(store.routes().to(u"POST stock-counts"_qs).first());
    QCOMPARE_JSON(sent["warehouse_id"], Json(5));
    // The spaces typed around the note are trimmed, while the one inside it stays.
    QCOMPARE_JSON(sent["notes"], Json("year end"));
    QCOMPARE_JSON(sent["post"], Json(true));
    // The date depends on the day of the run, so only its length is compared: ten characters, as
    // in 2026-12-01.
    QCOMPARE(sent["date"].get<std::string>().size(), std::size_t(10));
    // The yoghurt's batches were not touched: it is sent as one quantity.
    QCOMPARE_JSON(sent["lines"], Json::parse(R"([
        {"item_id": 12, "counted_qty": 9},
        {"item_id": 13, "counted_qty": 2, "serials": []},
        {"item_id": 14, "counted_qty": 38}
    ])"));
}

// Once a batch is counted, the item's own count is the sum of its batches, and a batch of the
// sheet that was left blank counts as zero.
void TestInventoryForms::batchesAddUpToTheItemsCount()
{
    Store store;
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    // Only B1 is typed, so the item's count falls from 9 to 4 and the difference is 4 - 9 = -5.
    typeIn(form, u"batchCounted_12_B1"_qs, u"4"_qs);
    QCOMPARE(form->findChild<QLineEdit *>(u"counted_12"_qs)->text(), u"4"_qs);
    QCOMPARE(shownDifference(form, 12), u"-5"_qs);
    // A batch found with no quantity adds nothing; a number is not needed.
    typeIn(form, u"newBatchNo_12"_qs, u"B9"_qs);
    typeIn(form, u"newBatchQty_12"_qs, u"0"_qs);
    // Index 1 is the yoghurt. B2 is on the sheet and goes out with 0 although nobody typed it,
    // while the added B9 with quantity 0 is left out.
    QCOMPARE_JSON(form->entries().countLines()[1]["batches"],
             Json::parse(R"([{"batch_no": "B1", "counted_qty": 4}, {"batch_no": "B2", "counted_qty": 0}])"));
    // Now the other way round, a quantity without a batch number. It does count: 4 + 0 + 3.5 =
    // 7.5, and the batch is sent with an empty number.
    form->findChild<QLineEdit *>(u"newBatchNo_12"_qs)->clear();
    typeIn(form, u"newBatchQty_12"_qs, u"3.5"_qs);
    QCOMPARE(form->findChild<QLineEdit *>(u"counted_12"_qs)->text(), u"7.5"_qs);
    QCOMPARE_JSON(form->body(false)["lines"][1], Json::parse(R"({"item_id": 12, "counted_qty": 7.5, "batches": [
        {"batch_no": "B1", "counted_qty": 4}, {"batch_no": "B2", "counted_qty": 0}, {"batch_no": "", "counted_qty": 3.5}]})"));
}

void TestInventoryForms::serialNumbersFoundAreTheCount()
{
    Store store;
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    // Commas, semicolons and line breaks all separate serials, and the blank line adds none. The
    // repeated A3 is kept, so the count is 4 against 2 in the books.
    typeSerials(form, u"serials_13"_qs, u"A1, A2;A3\n\nA3"_qs);
    QCOMPARE(form->findChild<QLineEdit *>(u"counted_13"_qs)->text(), u"4"_qs);
    QCOMPARE(shownDifference(form, 13), u"+2"_qs);
    QCOMPARE_JSON(form->body(true)["lines"][2],
                  Json::parse(R"({"item_id": 13, "counted_qty": 4, "serials": ["A1", "A2", "A3", "A3"]})"));
}

// Searching only decides which cards are shown. Both the entries and the body sent must stay
// complete while cards are hidden.
void TestInventoryForms::searchNarrowsTheSheetButNotTheCount()
{
    Store store;
    store.routes().on(u"POST stock-counts"_qs, Json{{"id", 71}, {"status", "draft"}});
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    typeIn(form, u"counted_11"_qs, u"6"_qs);
    auto *search = form->findChild<SearchBox *>()->field();
    // Only the cups match, through their sku abc-1, which also shows that case is ignored.
    QTest::keyClicks(search, u"ABC"_qs);
    QTRY_VERIFY(shown(form, u"line_14"_qs));
    for (const int hidden : {11, 12, 13})
        QVERIFY2(!shown(form, u"line_%1"_qs.arg(hidden)), qPrintable(QString::number(hidden)));
    search->clear();
    QTest::keyClicks(search, u"rice"_qs);  // by name in the interface language
    QTRY_VERIFY(shown(form, u"line_11"_qs));
    // The rice card was hidden by the first search and comes back with the typed 6, not with the
    // books' 5.
    QCOMPARE(shown<QLineEdit>(form, u"counted_11"_qs)->text(), u"6"_qs);

    clickButton(form, u"saveDraft"_qs);
    QTRY_VERIFY(store.savedAndClosed());
    const Json sent = bodyOf(store.routes().to(u"POST stock-counts"_qs).first());
    QCOMPARE_JSON(sent["post"], Json(false));
    // The search is still narrowed to rice when the draft is saved, yet all four items are sent.
    QCOMPARE(sent["lines"].size(), std::size_t(4));
    QCOMPARE_JSON(sent["lines"][0]["counted_qty"], Json(6));
}

void TestInventoryForms::tabRunsThroughTheSheetInOrder()
{
    Store store;
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    // A search rebuilds the cards after the bar was made; Tab must still go
    // through them before it reaches the bar.
    QLineEdit *search = form->findChild<SearchBox *>()->field();
    QTest::keyClicks(search, u"o"_qs);
    search->clear();
    QTRY_VERIFY(shown(form, u"line_14"_qs));
    // Starts at the search box and ends at the last button, so the walk crosses the rebuilt cards
    // and the bar.
    const QStringList order = tabOrder(form, search, form->findChild<QPushButton *>(u"saveAndPost"_qs));
    const QStringList expected = {u"counted_11"_qs,  u"counted_12"_qs,   u"batchCounted_12_B1"_qs, u"batchCounted_12_B2"_qs,
                                  u"newBatchNo_12"_qs, u"newBatchQty_12"_qs, u"counted_13"_qs,        u"serials_13"_qs,
                                  u"counted_14"_qs,  u"saveDraft"_qs,    u"saveAndPost"_qs};
    QStringList visited;
    // Other tab stops in between are allowed: only the expected names are kept, and then both
    // their order and their completeness are compared.
    for (const QString &name : order)
        if (expected.contains(name))
            visited << name;
    QCOMPARE(visited, expected);

}

void TestInventoryForms::tabRunsThroughTheOpeningRowsInOrder()
{
    Store store({}, {contact(31, "Nour Trading"), contact(32, "Atlas Supply", false)});
    auto *form = store.open<OpeningBalanceForm>();
    QLineEdit *search = form->findChild<SearchBox *>()->field();
    // Both contact codes, C-31 and C-32, contain the letter, so the search runs without removing
    // either row.
    QTest::keyClicks(search, u"c"_qs);
    QTRY_VERIFY(shown(form, u"amount_32"_qs));
    QStringList visited;
    // Within a row the side comes before the amount, and a row is finished before the next begins.
    const QStringList expected = {u"side_31"_qs, u"amount_31"_qs, u"side_32"_qs, u"amount_32"_qs, u"saveAndPost"_qs};
    for (const QString &name : tabOrder(form, search, form->findChild<QPushButton *>(u"saveAndPost"_qs)))
        if (expected.contains(name))
            visited << name;
    QCOMPARE(visited, expected);
}

void TestInventoryForms::countRefusedKeepsEverythingEntered()
{
    Store store;
    // The server refuses the save, and the form has to stay open with every entry still in it.
    store.routes().on(u"POST stock-counts"_qs, failureReply("The period of this date is closed."));
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    typeIn(form, u"counted_14"_qs, u"12"_qs);
    typeSerials(form, u"serials_13"_qs, u"P-1"_qs);
    clickButton(form, u"saveAndPost"_qs);
    QTRY_COMPARE(messageShown(form), u"The period of this date is closed."_qs);
    // A refusal must not close the page, so it is still on top and no result was stored.
    QCOMPARE(store.stack->currentPage(), form);
    QVERIFY(!store.closed);
    QCOMPARE(form->findChild<QLineEdit *>(u"counted_14"_qs)->text(), u"12"_qs);
    QCOMPARE(form->findChild<QPlainTextEdit *>(u"serials_13"_qs)->toPlainText(), u"P-1"_qs);
    // 12 counted against 40 in the books. The difference still follows the entry after the
    // refusal.
    QCOMPARE(shownDifference(form, 14), u"-28"_qs);
    // Free to try again.
    QTRY_VERIFY(form->findChild<QPushButton *>(u"saveAndPost"_qs)->isEnabled());
}

void TestInventoryForms::sheetRefusedKeepsTheWarehouseOpen()
{
    Store store;
    // The replies are used up in order: the first request gets the 403 and the second one the
    // sheet.
    store.routes().on(u"GET stock-counts/sheet"_qs,
                      QList<ScriptedReply>{failureReply("You may not count this warehouse.", 403), jsonReply(countSheet())});
    auto *form = store.open<StockCountForm>();
    typeIn(form, u"note"_qs, u"shelf B"_qs);
    clickButton(form, u"loadItems"_qs);
    QTRY_COMPARE(messageShown(form), u"You may not count this warehouse."_qs);
    QVERIFY(!form->loaded());
    // No sheet was loaded, so there is nothing to tie the form to this warehouse and another may
    // still be chosen.
    QVERIFY(form->findChild<QComboBox *>(u"warehouse"_qs)->isEnabled());
    QCOMPARE(form->findChild<QLineEdit *>(u"note"_qs)->text(), u"shelf B"_qs);
    // The same button serves for the second attempt, with no need to reopen the form.
    clickButton(form, u"loadItems"_qs);
    QTRY_VERIFY(form->loaded());
}

void TestInventoryForms::nothingIsSentWithoutACount()
{
    Store store;
    StockCountForm *form = loadedCount(store);
    QVERIFY(form);
    // With every box cleared no line is left to send, and neither saving nor drafting may post an
    // empty count.
    for (const int id : {11, 12, 13, 14})
        form->findChild<QLineEdit *>(u"counted_%1"_qs.arg(id))->clear();
    clickButton(form, u"saveAndPost"_qs);
    clickButton(form, u"saveDraft"_qs);
    // A request that is not sent cannot be waited for. The pause gives a mistaken one time to
    // reach the count below.
    QTest::qWait(50);
    QCOMPARE(store.routes().count(u"POST stock-counts"_qs), 0);
    QCOMPARE(store.stack->currentPage(), form);
}

void TestInventoryForms::contactsStartOnTheirSide_data()
{
    QTest::addColumn<QString>("isCustomer");
    QTest::addColumn<QString>("side");
    // The flag is written as JSON text so that one string column can hold false, 0, true and null;
    // the test parses it.
    QTest::newRow("a supplier only is owed") << u"false"_qs << u"payable"_qs;
    QTest::newRow("0 means not a customer") << u"0"_qs << u"payable"_qs;
    QTest::newRow("a customer owes") << u"true"_qs << u"receivable"_qs;
    // This parses to null, which contact() turns into a row without the key, and the form then
    // takes the contact for a customer.
    QTest::newRow("a contact that does not say owes") << u"null"_qs << u"receivable"_qs;
}

void TestInventoryForms::contactsStartOnTheirSide()
{
    QFETCH(QString, isCustomer);
    QFETCH(QString, side);
    Store store({}, {contact(31, "Nour Trading", Json::parse(isCustomer.toStdString()))});
    auto *form = store.open<OpeningBalanceForm>();
    QCOMPARE(form->mode(), u"contacts"_qs);
    // The item's data is compared rather than its text, since the text depends on the language.
    QCOMPARE(form->findChild<QComboBox *>(u"side_31"_qs)->currentData().toString(), side);
    // A contact without an amount gives no line, so one is typed before the body's side can be
    // read.
    typeIn(form, u"amount_31"_qs, u"10"_qs);
    QCOMPARE_JSON(form->body()["lines"][0]["side"], Json(side.toStdString()));
}

// Amounts of zero and texts that are no number are left out of the request, and a side chosen by
// hand wins over the one the contact started on.
void TestInventoryForms::contactBalancesSentAndSynchronised()
{
    Store store({}, {contact(31, "Nour Trading"), contact(32, "Atlas Supply", false), contact(33, "Zain"),
                     contact(34, "Delta")});
    store.routes().on(u"POST opening-balances/contacts"_qs, Json{{"id", 80}});
    auto *form = store.open<OpeningBalanceForm>();
    typeIn(form, u"amount_31"_qs, u"1500.5"_qs);
    typeIn(form, u"amount_32"_qs, u"200"_qs);
    typeIn(form, u"amount_33"_qs, u"0"_qs);     // nothing owed
    typeIn(form, u"amount_34"_qs, u"a lot"_qs); // no number
    // Nour is owed money by us after all.
    auto *side = form->findChild<QComboBox *>(u"side_31"_qs);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand. Index 1 is the payable side.
    side->setCurrentIndex(1);
    Q_EMIT side->activated(1);
    // Counted just before saving, because the installation may already have pulled by then and
    // only the increase matters.
    const int pullsBefore = store.routes().count(u"GET sync/pull"_qs);
    clickButton(form, u"saveAndPost"_qs);

    QTRY_VERIFY(store.savedAndClosed());
    QVERIFY2(store.routes().count(u"GET sync/pull"_qs) > pullsBefore, "the opening documents are brought down");
    const Json sent = bodyOf(store.routes().to(u"POST opening-balances/contacts"_qs).first());
    // A note left empty is sent as null, not as an empty string.
    QCOMPARE_JSON(sent["notes"], Json());
    // The warehouse belongs to opening stock only, as openingStockLinesCarryWhatWasTyped() shows.
    QVERIFY(!sent.contains("warehouse_id"));
    // Contact 31 is payable by the choice above and 32 by its flag. Contacts 33 and 34, with 0 and
    // "a lot", have no line.
    QCOMPARE_JSON(sent["lines"], Json::parse(R"([
        {"contact_id": 31, "amount": 1500.5, "side": "payable"},
        {"contact_id": 32, "amount": 200, "side": "payable"}
    ])"));
}

// The two lists of the form keep separate entries, and only the list on view is sent. The items
// cover a cleared cost, a count taken from serials, and a cost left as proposed.
void TestInventoryForms::openingStockLinesCarryWhatWasTyped()
{
    Store store(stockItems(), {contact(31, "Nour Trading")});
    store.routes().on(u"POST opening-balances/stock"_qs, Json{{"id", 81}});
    auto *form = store.open<OpeningBalanceForm>();
    typeIn(form, u"amount_31"_qs, u"99"_qs);  // of the other list: not sent with stock
    form->findChild<SegmentedChoice *>(u"mode"_qs)->button(u"stock"_qs)->click();
    QCOMPARE(form->mode(), u"stock"_qs);
    QVERIFY2(!shown(form, u"stock_24"_qs), "a service holds no stock");

    // The cost box is filled from the item's purchase price.
    QCOMPARE(form->findChild<QLineEdit *>(u"cost_21"_qs)->text(), u"12.5"_qs);
    typeIn(form, u"qty_21"_qs, u"10"_qs);
    // A cleared cost is no cost: the line goes out without `unit_cost`, not with 0 and not with
    // the 12.5 proposed.
    form->findChild<QLineEdit *>(u"cost_21"_qs)->clear();
    // Five serials with mixed separators set the quantity to 5.
    typeSerials(form, u"serials_22"_qs, u"S1\nS2, S3;S4\nS5"_qs);
    QCOMPARE(form->findChild<QLineEdit *>(u"qty_22"_qs)->text(), u"5"_qs);
    // Emptying the serials does not take the quantity back to 0. It stays at 5 and is sent with an
    // empty list of serials.
    typeSerials(form, u"serials_22"_qs, u""_qs);
    QCOMPARE(form->findChild<QLineEdit *>(u"qty_22"_qs)->text(), u"5"_qs);
    typeIn(form, u"qty_23"_qs, u"4"_qs);
    form->findChild<DateField *>(u"expiry_23"_qs)->choose(u"2027-03-31"_qs);
    chooseIn(form, u"warehouse"_qs, 1);

    clickButton(form, u"saveAndPost"_qs);
    QTRY_VERIFY(store.savedAndClosed());
    // The 99 typed on the contacts list stayed behind.
    QCOMPARE(store.routes().count(u"POST opening-balances/contacts"_qs), 0);
    const Json sent = bodyOf(store.routes().to(u"POST opening-balances/stock"_qs).first());
    QCOMPARE_JSON(sent["warehouse_id"], Json(5));
    // Item 22 has no price, so it has no `unit_cost`, whereas 23 sends its untouched proposal of
    // 2. Only the serial-tracked item carries a `serials` key.
    QCOMPARE_JSON(sent["lines"], Json::parse(R"([
        {"item_id": 21, "qty": 10},
        {"item_id": 22, "qty": 5, "serials": []},
        {"item_id": 23, "qty": 4, "unit_cost": 2, "expiry_date": "2027-03-31"}
    ])"));
}

// The list draws at most 300 rows, but an entry counts whether or not its row is drawn.
void TestInventoryForms::onlyThreeHundredRowsShownButAllSent()
{
    QList<Json> many;
    // All of them share one name, so only the code can single out a contact.
    for (int id = 1; id <= 450; ++id)
        many << contact(id, "Customer");
    Store store({}, many);
    auto *form = store.open<OpeningBalanceForm>();
    QCOMPARE(form->shownRows().size(), 300);
    // The input boxes are counted as well, so the limit holds for the widgets and not just for the
    // list of rows.
    QCOMPARE(form->findChildren<QLineEdit *>(QRegularExpression(u"^amount_"_qs)).size(), 300);
    // The local store's order decides which 300 come first; one of them is
    // typed, then one of those left out is found by its code.
    const qint64 first = form->shownRows().first()["id"].get<qint64>();
    QSet<qint64> shownIds;
    for (const Json &row : form->shownRows())
        shownIds.insert(row["id"].get<qint64>());
    // Finds the lowest id that is not shown. With 300 rows shown this ends at 301 at the latest,
    // which is still one of the 450 contacts.
    qint64 hidden = 1;
    while (shownIds.contains(hidden))
        ++hidden;
    typeIn(form, u"amount_%1"_qs.arg(first), u"70"_qs);
    // The code is typed in lower case and must still find the capital C of the stored one.
    QTest::keyClicks(form->findChild<SearchBox *>()->field(), u"c-%1"_qs.arg(hidden));
    QTRY_VERIFY(shown(form, u"amount_%1"_qs.arg(hidden)));
    typeIn(form, u"amount_%1"_qs.arg(hidden), u"44"_qs);
    // The search has replaced the rows by now, and the amount typed before it must be in the body
    // all the same.
    const Json lines = form->body()["lines"];
    QCOMPARE(lines.size(), std::size_t(2));
    // Compared as a set, because the order of the lines follows the store and is not fixed here.
    QSet<qint64> sent{lines[0]["contact_id"].get<qint64>(), lines[1]["contact_id"].get<qint64>()};
    QCOMPARE(sent, (QSet<qint64>{first, hidden}));
}

void TestInventoryForms::openingBalanceRefusedKeepsEntries()
{
    Store store(stockItems());
    store.routes().on(u"POST opening-balances/stock"_qs, failureReply("Opening stock was entered for this date already."));
    auto *form = store.open<OpeningBalanceForm>();
    // Switches the list directly; the click on the switch itself is covered by
    // openingStockLinesCarryWhatWasTyped().
    form->setMode(u"stock"_qs);
    typeIn(form, u"qty_21"_qs, u"3"_qs);
    typeIn(form, u"note"_qs, u"from the old system"_qs);
    clickButton(form, u"saveAndPost"_qs);
    QTRY_COMPARE(messageShown(form), u"Opening stock was entered for this date already."_qs);
    QCOMPARE(store.stack->currentPage(), form);
    QCOMPARE(form->findChild<QLineEdit *>(u"qty_21"_qs)->text(), u"3"_qs);
    // Reads the note from what a second attempt would send, so it is not merely still on the
    // screen.
    QCOMPARE_JSON(form->body()["notes"], Json("from the old system"));
    QTRY_VERIFY(form->findChild<QPushButton *>(u"saveAndPost"_qs)->isEnabled());
}

// After a language change renewed() gives a fresh form carrying the entries of the old one. The
// old form stays alive beside it, so the bodies of the two can be compared directly.
void TestInventoryForms::languageChangeKeepsEverythingEntered()
{
    Store store(stockItems(), {contact(31, "Nour Trading")});
    StockCountForm *count = loadedCount(store);
    QVERIFY(count);
    typeIn(count, u"counted_14"_qs, u"12"_qs);
    typeIn(count, u"note"_qs, u"shelf B"_qs);
    chooseIn(count, u"warehouse"_qs, 0);
    // The language is applied before renewed() is called, so the new form is built with the new
    // texts.
    LanguageCatalog::apply(L::fromCode(u"ar"_qs));
    // The renewed form is never pushed on the stack, so the test owns it.
    std::unique_ptr<QWidget> freshCount(count->renewed());
    auto *renewedCount = qobject_cast<StockCountForm *>(freshCount.get());
    // The sheet comes along with the entries: the new form is loaded straight away, with no wait
    // for a reply.
    QVERIFY(renewedCount && renewedCount->loaded());
    QCOMPARE(renewedCount->findChild<QLineEdit *>(u"counted_14"_qs)->text(), u"12"_qs);
    QCOMPARE(renewedCount->findChild<QLineEdit *>(u"note"_qs)->text(), u"shelf B"_qs);
    QVERIFY2(!renewedCount->findChild<QComboBox *>(u"warehouse"_qs)->isEnabled(), "still the sheet's warehouse");
    // In Arabic the figure may be wrapped in invisible direction marks, which are removed before
    // comparing. The value is 12 - 40 = -28.
    QCOMPARE(withoutIsolates(renewedCount->findChild<DifferenceCell *>(u"difference_14"_qs)->shown()), u"-28"_qs);
    QCOMPARE_JSON(renewedCount->body(true), count->body(true));
    QStringList texts;
    for (const ThemedLabel *label : renewedCount->findChildren<ThemedLabel *>())
        texts << label->text();
    QVERIFY2(texts.contains(u"جرد مخزون جديد"_qs), "in the new language");
    // Back to English before the second half, whose opening form is renewed without a change of
    // language.
    LanguageCatalog::apply(L::fromCode(u"en"_qs));

    // The count form leaves the stack before the next one opens, since the Store keeps the result
    // of one form at a time.
    store.stack->pop(false);
    auto *opening = store.open<OpeningBalanceForm>();
    typeIn(opening, u"amount_31"_qs, u"40"_qs);
    // An amount has been typed on the contacts list and a quantity follows on the stock list, so
    // both lists have something to carry over.
    opening->setMode(u"stock"_qs);
    typeIn(opening, u"qty_21"_qs, u"3"_qs);
    std::unique_ptr<QWidget> freshOpening(opening->renewed());
    auto *renewedOpening = qobject_cast<OpeningBalanceForm *>(freshOpening.get());
    QVERIFY(renewedOpening);
    QCOMPARE(renewedOpening->mode(), u"stock"_qs);
    QCOMPARE(renewedOpening->findChild<QLineEdit *>(u"qty_21"_qs)->text(), u"3"_qs);
    QCOMPARE_JSON(renewedOpening->body(), opening->body());
    // body() covers only the list on view, so the contacts need a switch of their own to show that
    // the 40 came along too.
    renewedOpening->setMode(u"contacts"_qs);
    QCOMPARE_JSON(renewedOpening->body()["lines"], Json::parse(R"([{"contact_id": 31, "amount": 40, "side": "receivable"}])"));
}

void TestInventoryForms::leavingWithEntriesAsks_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("discard");
    // Two forms with three cases each give six rows. In the untouched rows `discard` has no part,
    // since no question is asked.
    for (const char *form : {"count", "opening"}) {
        QTest::newRow(qPrintable(u"%1 untouched closes at once"_qs.arg(QLatin1String(form)))) << form << false << false;
        QTest::newRow(qPrintable(u"%1 entered, kept"_qs.arg(QLatin1String(form)))) << form << true << false;
        QTest::newRow(qPrintable(u"%1 entered, discarded"_qs.arg(QLatin1String(form)))) << form << true << true;
    }
}

// Going back asks for confirmation only when something was entered. The result tells the outcomes
// apart: still empty means the form stayed open, and false means it closed without saving.
void TestInventoryForms::leavingWithEntriesAsks()
{
    QFETCH(QString, form);
    QFETCH(bool, entered);
    QFETCH(bool, discard);
    Store store({}, {contact(31, "Nour Trading")});
    QWidget *page = nullptr;
    QString box;
    if (form == u"count") {
        store.routes().on(u"GET stock-counts/sheet"_qs, countSheet());
        auto *count = store.open<StockCountForm>();
        page = count;
        box = u"counted_14"_qs;
        // The count box exists only once the sheet is loaded, so the untouched case goes back from
        // a form that has not loaded anything.
        if (entered) {
            clickButton(count, u"loadItems"_qs);
            QTRY_VERIFY(count->loaded());
            typeIn(count, box, u"12"_qs);
        }
    } else {
        page = store.open<OpeningBalanceForm>();
        box = u"amount_31"_qs;
        if (entered)
            typeIn(page, box, u"12"_qs);
    }
    page->findChild<BackButton *>()->click();
    if (!entered) {
        QTRY_VERIFY(store.closed);
        // The form has closed by now, and it must have done so without leaving a question open.
        QVERIFY(!openConfirmation());
        return;
    }
    QTRY_VERIFY(openConfirmation());
    QCOMPARE(openConfirmation()->windowTitle(), u"Discard changes?"_qs);
    answer(openConfirmation(), discard);
    if (discard) {
        QTRY_VERIFY(store.closed);
        // Discarding closes with false, so the opener does not take it for a save.
        QVERIFY(!store.closed->toBool());
    } else {
        // A moment for a form that closes by mistake to do so; there is no event to wait for when
        // it rightly stays.
        QTest::qWait(20);
        QVERIFY(!store.closed);
        QCOMPARE(page->findChild<QLineEdit *>(box)->text(), u"12"_qs);
    }
}

void TestInventoryForms::countLinesPanelShowsDifferences()
{
    Store store;
    // The second line has no name, and gives its quantities once as 4.0 and once as 4, which must
    // count as equal.
    const Json count = Json::parse(R"({"status": "posted", "gain_value": 12.5, "loss_value": 40, "lines": [
        {"item_id": 11, "name": {"en": "Rice", "ar": "أرز"}, "system_qty": 5, "counted_qty": 7.5},
        {"item_id": 19, "system_qty": 4.0, "counted_qty": 4}]})");
    // The section is built from the record alone, without a form or a request. It has no parent,
    // so the test owns it.
    std::unique_ptr<QWidget> posted(stockCountLinesSection(store.state(), count));
    QVERIFY(posted->findChild<Sub *>()->text().contains(u"Surplus"_qs));
    // Money is shown with two decimals, so 12.5 becomes 12.50 and 40 becomes 40.00.
    QCOMPARE(withoutIsolates(posted->findChild<Sub *>()->text()), u"Surplus: 12.50 · Shortage: 40.00"_qs);
    const QList<DifferenceCell *> cells = posted->findChildren<DifferenceCell *>();
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0]->shown(), u"+2.5"_qs);
    QCOMPARE(cells[1]->shown(), u"—"_qs);
    QStringList texts;
    for (const ThemedLabel *label : posted->findChildren<ThemedLabel *>())
        texts << withoutIsolates(label->text());
    // Without a name the item is shown by its id.
    QVERIFY2(texts.contains(u"#19"_qs), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(u"Book qty: 4 · Counted: 4"_qs), qPrintable(texts.join(u'|')));

    // Only the status differs. The gain and loss are still in the record, so their absence from
    // the panel comes from the status.
    Json draft = count;
    draft["status"] = "draft";
    std::unique_ptr<QWidget> drafted(stockCountLinesSection(store.state(), draft));
    for (const Sub *sub : drafted->findChildren<Sub *>())
        QVERIFY2(!sub->text().contains(u"Surplus"_qs), "a draft booked nothing yet");
}

void TestInventoryForms::openingBalanceLinesPanelByKind()
{
    Store store;
    // Gathers the text of every label in a panel, with the direction marks removed, for comparison
    // as whole strings.
    const auto texts = [](QWidget *panel) {
        QStringList all;
        for (const ThemedLabel *label : panel->findChildren<ThemedLabel *>())
            all << withoutIsolates(label->text());
        return all;
    };
    // Quantities drop needless decimals, so 10.0 reads 10, while money always has two.
    std::unique_ptr<QWidget> stock(openingBalanceLinesSection(store.state(), Json::parse(R"({"kind": "stock", "total": 125,
        "lines": [{"name": "Rice", "item_id": 21, "qty": 10.0, "unit_cost": 12.5, "value": 125}]})")));
    QStringList shownTexts = texts(stock.get());
    for (const QString &expected : {u"Opening stock"_qs, u"Total: 125.00"_qs, u"Qty: 10 · Cost: 12.50"_qs, u"125.00"_qs})
        QVERIFY2(shownTexts.contains(expected), qPrintable(expected + u" in " + shownTexts.join(u'|')));

    // The first line has no name and is shown as #31, with its document number after the side. The
    // second has no number, so its side stands alone.
    std::unique_ptr<QWidget> contacts(openingBalanceLinesSection(store.state(), Json::parse(R"({"kind": "contacts", "total": 300,
        "lines": [{"contact_id": 31, "side": "payable", "number": "OB-7", "amount": 200},
                  {"name": "Zain", "contact_id": 33, "side": "receivable", "amount": 100}]})")));
    shownTexts = texts(contacts.get());
    for (const QString &expected : {u"Customers & suppliers"_qs, u"#31"_qs, u"Credit (we owe) · OB-7"_qs,
                                    u"Debit (owed to us)"_qs, u"200.00"_qs})
        QVERIFY2(shownTexts.contains(expected), qPrintable(expected + u" in " + shownTexts.join(u'|')));
}

void TestInventoryForms::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    // Runs once for each language and theme. A failed QVERIFY in here leaves only this lambda, so
    // the looks that follow are still tried.
    forEachLook([](const QString &lang, const QString &theme) {
        Store store(stockItems(), {contact(31, "Nour Trading"), contact(32, "Atlas Supply", false)}, lang);
        StockCountForm *count = loadedCount(store);
        QVERIFY(count);
        typeIn(count, u"counted_11"_qs, u"7.5"_qs);
        typeIn(count, u"counted_14"_qs, u"38"_qs);
        // With B2 left blank the yoghurt counts 6 of 9, a shortage of 3. Rice shows a surplus and
        // the cups a shortage of 2, so both colours are in the picture.
        typeIn(count, u"batchCounted_12_B1"_qs, u"6"_qs);
        // Lets pending layout and painting run before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(store.window->frame, u"stock_count_%1_%2"_qs.arg(lang, theme));
        store.stack->pop(false);
        auto *opening = store.open<OpeningBalanceForm>();
        typeIn(opening, u"amount_31"_qs, u"1500"_qs);
        QTest::qWait(50);
        saveScreenshot(store.window->frame, u"opening_contacts_%1_%2"_qs.arg(lang, theme));
        opening->setMode(u"stock"_qs);
        typeIn(opening, u"qty_21"_qs, u"10"_qs);
        QTest::qWait(50);
        saveScreenshot(store.window->frame, u"opening_stock_%1_%2"_qs.arg(lang, theme));

        // The two sections need no form, so they are shown in a plain window. The layout makes
        // them children of `panels`, which deletes them at the end of each look.
        QWidget panels;
        auto *column = new QVBoxLayout(&panels);
        column->addWidget(stockCountLinesSection(store.state(), Json::parse(R"({"status": "posted", "gain_value": 12.5,
            "loss_value": 40, "lines": [{"item_id": 11, "name": {"en": "Rice", "ar": "أرز"}, "system_qty": 5, "counted_qty": 7.5},
            {"item_id": 12, "name": "Yoghurt", "system_qty": 9, "counted_qty": 5}, {"item_id": 19, "system_qty": 4, "counted_qty": 4}]})")));
        column->addWidget(openingBalanceLinesSection(store.state(), Json::parse(R"({"kind": "contacts", "total": 300,
            "lines": [{"name": "Nour Trading", "contact_id": 31, "side": "payable", "number": "OB-000007", "amount": 200},
                      {"contact_id": 33, "side": "receivable", "amount": 100}]})")));
        column->addStretch();
        panels.setLayoutDirection(QGuiApplication::layoutDirection());
        panels.resize(700, 520);
        panels.show();
        QTest::qWait(50);
        saveScreenshot(panels, u"inventory_lines_%1_%2"_qs.arg(lang, theme));
    });
    // The last look leaves its language and theme behind for the whole process, so the defaults
    // are put back.
    LanguageCatalog::apply(L::fromCode(u"en"_qs));
    QuibelTheme::apply(*qApp, Brightness::Light);
}

QTEST_MAIN(TestInventoryForms)
#include "tst_inventory_forms.moc"
