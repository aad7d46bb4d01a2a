// The landed cost form, the allocation under a saved landed cost and the
// serial number look-up, driven as a person would against a scripted server,
// with the cash boxes, suppliers and accounts in the local store.

#include "components/badge.h"
#include "components/chip.h"
#include "components/data_card.h"
#include "components/date_field.h"
#include "components/loader.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "records/purchasing_specs.h"
#include "screens/inventory/landed_cost_form.h"
#include "screens/inventory/serials_screen.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/resources/field_input.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/screen_fixture.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// The user's company list, the stored rows and the selected company use this one id, so the rows
// put into the local store belong to the company the screens work in.
constexpr qint64 companyId = 3;

// Lists one company under companyId, so that Desk can select it for this user. Her role there is
// owner.
Json owner()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// Three posted bills: one dated with a time, one without a contact.
Json postedBills()
{
    // The bills differ in form on purpose. A contact name is an object by language, a plain string
    // or missing, a total is a number or a string, and bill 13 has no currency, so a reader that
    // expects one shape fails on another.
    return Json::parse(R"({"data": [
        {"id": 11, "number": "BILL-0011", "contact": {"name": {"ar": "الخليج للشحن", "en": "Gulf Freight"}},
         "date": "2026-10-02T09:30:00Z", "total": 1200, "currency": "USD"},
        {"id": 12, "number": "BILL-0012", "contact": {"name": "Atlas Supplies"}, "date": "2026-10-05",
         "total": "450.5", "currency": "USD"},
        {"id": 13, "number": "BILL-0013", "date": "2026-10-09", "total": 80}
    ], "meta": {"total": 3}})");
}

// Tests compare the whole query where its order matters and single items where one parameter is in
// question.
QUrlQuery queryOf(const RecordedRequest &request)
{
    return QUrlQuery(request.url);
}

// A signed-in installation with the company open, a quiet synchronisation
// service, and a page stack whose root opens the screen under test.
struct Desk {
    // Members are destroyed in reverse order, so the window goes before the installation whose
    // state the screens were built on.
    Installation installation;
    PageStack *stack = new PageStack;
    std::unique_ptr<Window> window;

    // Replies and rows are put in place before the company is selected, so whatever the selection
    // sets off already finds them. A test may script a route again after this, as long as it does
    // so before the screen that asks is made.
    explicit Desk(const QString &lang = u"en"_qs, const Json &bills = postedBills()) : installation(lang, owner())
    {
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        // No changes and no further page: a pull has nothing to write over the rows stored below.
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        routes.on(u"GET invoices"_qs, bills);
        LocalDb &db = *installation.db;
        db.putRows(companyId, u"cash_boxes"_qs, {Json{{"id", 1}, {"name", "Main till"}, {"currency", "USD"}}});
        // One supplier and one customer, so that a picker which forgets to filter shows two names
        // instead of one.
        db.putRows(companyId, u"contacts"_qs,
                   {Json{{"id", 5}, {"name", "Gulf Freight"}, {"is_supplier", true}},
                    Json{{"id", 6}, {"name", "Walk-in buyer"}, {"is_customer", true}}});
        // The group flag comes once as the number 1 and once as a boolean, and both have to be
        // read correctly for only account 31 to be on offer.
        db.putRows(companyId, u"accounts"_qs,
                   {Json{{"id", 30}, {"code", "2100"}, {"name", "Liabilities"}, {"is_group", 1}},
                    Json{{"id", 31}, {"code", "2101"}, {"name", "Payables"}, {"is_group", false}}});
        installation.state->selectCompany(companyId);
        // A plain page at the bottom, so that a pushed form has something to close back to.
        stack->setRoot(new QWidget);
        window = std::make_unique<Window>(stack);
    }

    AppState &state() { return *installation.state; }
    Routes &routes() { return installation.routes; }

    // Opens the form over the root and waits for its bills; `result` gets
    // what it closed with.
    LandedCostForm *openForm(std::shared_ptr<std::optional<QVariant>> result = {})
    {
        // The pushed page yields its value when it closes, long after this method has returned.
        // The callback therefore holds its own share of `result`, and the stack as context keeps
        // it from running once the stack is gone.
        auto *form = new LandedCostForm(state());
        QCoro::connect(stack->push(form), stack, [result](const QVariant &value) {
            if (result)
                *result = value;
        });
        // Lines added to a shown layout show from the next turn of the event loop.
        const bool listed = QTest::qWaitFor([form] {
            // Loading has ended and its outcome is visible: either a bill line or the notice that
            // there are none. A failed request ends in that notice too, so waiting for a bill line
            // alone would time out there.
            return !form->loadingBills() && (shown(form, u"noBills"_qs) || shown(form, u"billCheck"_qs));
        });
        // Null after a timeout, which is why callers verify the form before they use it.
        return listed ? form : nullptr;
    }
};

// The check boxes share one object name, so the line is found first by its bill's id and the box
// within it. Gives null when that line is not shown.
QCheckBox *billCheck(QWidget *form, int id)
{
    QWidget *line = shown(form, u"bill_%1"_qs.arg(id));
    return line ? line->findChild<QCheckBox *>(u"billCheck"_qs) : nullptr;
}

// A failed check here returns from this helper only. The test is marked as failed but goes on with
// its next line.
void choose(QWidget *form, const QString &choice, const QString &value)
{
    auto *segments = form->findChild<SegmentedChoice *>(choice);
    QVERIFY2(segments, qPrintable(choice));
    segments->button(value)->click();
}

// Picks the row with `id` in the picker of a payment source.
void pick(QWidget *form, const QString &source, const QString &label)
{
    // Waits for the picker's rows before searching them. The label needs to match only the start
    // of a row, so "2101" finds an account whose text begins with its code. Index 0 is the "—" row
    // and -1 means not found, so a real choice is above 0. Setting the index from code does not
    // emit activated, which Qt keeps for a person's choice, so it is emitted by hand.
    auto *picker = form->findChild<RefPicker *>(u"picker_"_qs + source);
    QVERIFY2(picker, qPrintable(source));
    QTRY_VERIFY(!picker->loading());
    const int index = picker->findText(label, Qt::MatchStartsWith);
    QVERIFY2(index > 0, qPrintable(label));
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

// Reads what the picker holds at this moment, without waiting for it to load. A missing picker
// gives an empty list, which then fails the caller's comparison instead of crashing.
QStringList pickerTexts(QWidget *form, const QString &source)
{
    auto *picker = form->findChild<RefPicker *>(u"picker_"_qs + source);
    QStringList texts;
    for (int index = 0; picker && index < picker->count(); ++index)
        texts << picker->itemText(index);
    return texts;
}

void pressSave(QWidget *form)
{
    form->findChild<QPushButton *>(u"save"_qs)->click();
}

// Joins the labels of a table row into one string, so that a single comparison covers the cells
// and their order. The direction isolates around the texts are taken out first, since they would
// make equal-looking strings differ.
QString cellTexts(QWidget *row)
{
    QStringList texts;
    for (const ThemedLabel *label : row->findChildren<ThemedLabel *>())
        texts << withoutIsolates(label->text());
    return texts.join(u" | "_qs);
}

// A serial record as the service lists it.
Json serial(const char *number, const char *status, const Json &in, const Json &out = nullptr, const Json &history = nullptr)
{
    // A document or history given as null is left out of the record, so the key is absent instead
    // of holding null. The item's name has both languages, and the English tests expect "Phone X".
    Json row = Json{{"serial", number}, {"status", status}, {"item", Json{{"name", Json{{"ar", "هاتف"}, {"en", "Phone X"}}}}}};
    if (!in.is_null())
        row["in_invoice"] = in;
    if (!out.is_null())
        row["out_invoice"] = out;
    if (!history.is_null())
        row["history"] = history;
    return row;
}

// Without a contact the key is left out altogether, as in a bill that names nobody.
Json document(const char *number, const char *date, const char *contact = nullptr)
{
    Json doc = Json{{"number", number}, {"date", date}};
    if (contact)
        doc["contact"] = Json{{"name", contact}};
    return doc;
}

// The date carries a time, so the tests that expect 2026-09-01 also check that the time is cut
// off.
const Json bill7 = document("BILL-0007", "2026-09-01T08:00:00Z", "Atlas Supplies");
const Json sale9 = document("INV-0009", "2026-11-02", "Huda Stores");
const Json return4 = document("SRN-0004", "2026-11-20", "Huda Stores");
// Written out because document() sets no kind. The kind is what tells this outgoing document from
// sale9: it has to read as a return to the supplier and not as a sale.
const Json returnToSupplier = Json{{"kind", "purchase_return"}, {"number", "PRN-0002"}, {"date", "2026-10-01"},
                                   {"contact", Json{{"name", "Atlas Supplies"}}}};

// Bought, sold and brought back. The last event is a customer's return, which reads differently
// from the status "returned", shown as returned to the supplier.
Json phoneHistory()
{
    return Json::array({Json{{"event", "received"}, {"invoice", bill7}}, Json{{"event", "sold"}, {"invoice", sale9}},
                        Json{{"event", "returned"}, {"invoice", return4}}});
}

// The serial look-up on the stack's root, answering with `reply`.
struct Lookup {
    // Declared before the screen because the screen is built on this desk's state.
    Desk desk;
    SerialsScreen *screen = nullptr;

    // The route has to be scripted before the screen is made, since the screen sends its first
    // request unprompted. The 30 ms is the pause it leaves after typing before it asks.
    explicit Lookup(const ScriptedReply &reply, const QString &lang = u"en"_qs) : desk(lang)
    {
        desk.routes().on(u"GET items/serials"_qs, reply);
        screen = new SerialsScreen(desk.state(), std::chrono::milliseconds(30));
        desk.stack->setRoot(screen);
    }

    // True after a failure as well as after a success, so a test that cares which one it was
    // checks the loader's state itself.
    bool settled() const { return screen->loader()->state() != Loader::State::Loading; }
    // The queries in the order they were sent: index 0 is the request made on opening, and index 1
    // the first one caused by the test.
    QList<QUrlQuery> asked() const
    {
        QList<QUrlQuery> queries;
        for (const RecordedRequest &request : desk.installation.routes.to(u"GET items/serials"_qs))
            queries << queryOf(request);
        return queries;
    }
};

Json landedCost()
{
    // An amount of 100 over three equal values gives 33.33, 33.33 and 33.34, the last taking the
    // odd cent. The third share is split again, 16.67 to inventory and 16.67 to cost of sales,
    // which add up to 33.34.
    return Json::parse(R"({"id": 7, "number": "LC-0007", "date": "2026-11-03", "method": "value", "amount": 100,
        "status": "posted", "lines": [
        {"name": {"ar": "صندوق أ", "en": "Crate A"}, "qty": 1, "share": 33.33, "to_inventory": 33.33, "to_cogs": 0},
        {"name": "Crate B", "qty": 1, "share": 33.33, "to_inventory": 33.33, "to_cogs": 0},
        {"name": "Crate C", "qty": 4.5, "share": 33.34, "to_inventory": 16.67, "to_cogs": 16.67}]})");
}

} // namespace

class TestLandedCostSerials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so a display time
    // changed by one test does not reach the next. Four seconds keeps a message up long enough to
    // be read.
    void init() { MessageBar::setDisplayTime(std::chrono::milliseconds(4000)); }

    // Landed cost form.
    void billsAreListedAsTheServiceGivesThem();
    void pickersOfferTheirSource();
    // Qt Test pairs a slot with the one of the same name ending in _data: the data slot runs
    // first, then the test runs once for each row.
    void incompleteEntriesAreNotSent_data();
    void incompleteEntriesAreNotSent();
    void sendsTheChoice_data();
    void sendsTheChoice();
    void refusalKeepsTheEntries();
    void billListFailureShowsTheMessage();
    void formKeepsItsEntriesAcrossALanguageChange();
    void keyboardSavesAndLeaves();

    // Allocation under a saved landed cost.
    void allocationShowsTheServiceLines();
    void noAllocationLinesNoTable_data();
    void noAllocationLinesNoTable();

    // Serial look-up.
    void typingAsksOnceAfterAPause();
    void statusChipsFilter();
    void recordLines_data();
    void recordLines();
    void statusBadges_data();
    void statusBadges();
    void historyListsEachEvent();
    void failureShowsTheServiceMessage();

    void screenshots();
};

void TestLandedCostSerials::billsAreListedAsTheServiceGivesThem()
{
    Desk desk;
    LandedCostForm *form = desk.openForm();
    QVERIFY(form);
    // With no request recorded, value(0) gives an empty one, so the comparison below fails cleanly
    // instead of reading past the end.
    const RecordedRequest asked = desk.routes().to(u"GET invoices"_qs).value(0);
    QCOMPARE(queryOf(asked).query(), u"kind=purchase_bill&status=posted&per_page=200"_qs);
    QCOMPARE(withoutIsolates(billCheck(form, 11)->text()), u"BILL-0011 · Gulf Freight"_qs);
    // Without a contact the separator stays at the end of the text.
    QCOMPARE(withoutIsolates(billCheck(form, 13)->text()), u"BILL-0013 · "_qs);
    // Only the date of a date-time; the total in money with its currency.
    QCOMPARE(withoutIsolates(shown<ThemedLabel>(shown(form, u"bill_11"_qs), u"billSubtitle"_qs)->text()),
             u"2026-10-02 · 1,200.00 USD"_qs);
    // The total came as the string "450.5" and is still shown as money with two decimals.
    QCOMPARE(withoutIsolates(shown<ThemedLabel>(shown(form, u"bill_12"_qs), u"billSubtitle"_qs)->text()),
             u"2026-10-05 · 450.50 USD"_qs);

    // A second installation whose service has no bills: the form shows its notice and makes no
    // check box at all.
    Desk none(u"en"_qs, Json{{"data", Json::array()}});
    LandedCostForm *empty = none.openForm();
    QVERIFY(empty);
    QVERIFY(shown(empty, u"noBills"_qs));
    QVERIFY(!empty->findChild<QCheckBox *>(u"billCheck"_qs));
}

// Suppliers only, and accounts that can take a posting (a group is stored as 1 here).
void TestLandedCostSerials::pickersOfferTheirSource()
{
    Desk desk;
    LandedCostForm *form = desk.openForm();
    QVERIFY(form);
    // The options arrive after the form is shown, so reading them at once could find an empty
    // picker.
    QTRY_VERIFY(!form->findChild<RefPicker *>(u"picker_account"_qs)->loading());
    // The dash is the row for no choice. The customer who is not a supplier is missing.
    QCOMPARE(pickerTexts(form, u"contact"_qs), QStringList({u"—"_qs, u"Gulf Freight"_qs}));
    // The dash and account 2101. The group account 2100 is left out.
    QCOMPARE(pickerTexts(form, u"account"_qs).size(), 2);
    QVERIFY(pickerTexts(form, u"account"_qs).last().startsWith(u"2101"_qs));
    // Only the current source's picker shows.
    QVERIFY(shown(form, u"paidFrom_box"_qs));
    QVERIFY(!shown(form, u"paidFrom_contact"_qs));
    // Changing the source swaps the visible picker, so the same two checks are made again the
    // other way round.
    choose(form, u"source"_qs, u"contact"_qs);
    QVERIFY(shown(form, u"paidFrom_contact"_qs));
    QVERIFY(!shown(form, u"paidFrom_box"_qs));
}

void TestLandedCostSerials::incompleteEntriesAreNotSent_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("source");       // the source picked from
    QTest::addColumn<QString>("sourceAtSave"); // the one chosen when saving
    QTest::addColumn<bool>("checkBill");
    QTest::newRow("amount not a number") << "twelve" << "box" << "box" << true;
    QTest::newRow("amount zero") << "0.00" << "box" << "box" << true;
    QTest::newRow("amount below zero") << "-5" << "box" << "box" << true;
    QTest::newRow("no bill") << "100" << "box" << "box" << false;
    // The supplier does not count once the source is the cash box again, where nothing was picked,
    // so the entry is incomplete although a choice was made somewhere.
    QTest::newRow("supplier picked, then back to a cash box with none") << "100" << "contact" << "box" << true;
}

void TestLandedCostSerials::incompleteEntriesAreNotSent()
{
    QFETCH(QString, amount);
    QFETCH(QString, source);
    QFETCH(QString, sourceAtSave);
    QFETCH(bool, checkBill);
    Desk desk;
    LandedCostForm *form = desk.openForm();
    QVERIFY(form);
    // Each row spoils one entry and fills in the rest, so a refusal can be traced to that entry.
    typeIn(form, u"amount"_qs, amount);
    choose(form, u"source"_qs, source);
    pick(form, source, source == u"box" ? u"Main till"_qs : u"Gulf Freight"_qs);
    choose(form, u"source"_qs, sourceAtSave);
    if (checkBill)
        billCheck(form, 11)->click();
    pressSave(form);
    // Compared without waiting, because the form refuses during the click itself and asks the
    // service nothing.
    QCOMPARE(messageShown(form), u"Enter the amount, choose a cash box or account and at least one purchase bill"_qs);
    // Gives a request sent by mistake time to be recorded. A count of zero straight after the
    // click would prove little.
    QTest::qWait(20);
    QCOMPARE(desk.routes().count(u"POST landed-costs"_qs), 0);
    QCOMPARE(desk.stack->currentPage(), form);
}

void TestLandedCostSerials::sendsTheChoice_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QList<int>>("clicks");  // bill check lines, in the order pressed
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("body");
    // Bill 12 is pressed twice and so ends up unchecked, which leaves only 11 in the list. The
    // empty note leaves no notes key in the body.
    QTest::newRow("by value from a cash box, a bill unchecked again, no note")
        << "value" << "box" << "Main till" << QList<int>{12, 11, 12} << ""
        << R"({"date":"2026-11-30","method":"value","amount":1250.5,"cash_box_id":1,"invoice_ids":[11]})";
    // The ids keep the order in which the bills were checked, 13 before 11, and not the order of
    // the list. A note of spaces is trimmed to nothing and left out like an empty one.
    QTest::newRow("by quantity owed to a supplier, in the order checked, a note of spaces")
        << "qty" << "contact" << "Gulf Freight" << QList<int>{13, 11} << "   "
        << R"({"date":"2026-11-30","method":"qty","amount":1250.5,"contact_id":5,"invoice_ids":[13,11]})";
    // The picker is searched by the account's code, 2101, but the body carries its id, 31.
    QTest::newRow("against a credit account, the note trimmed")
        << "value" << "account" << "2101" << QList<int>{11, 12, 13} << "  Freight from Jebel Ali "
        << R"({"date":"2026-11-30","method":"value","amount":1250.5,"credit_account_id":31,"invoice_ids":[11,12,13],"notes":"Freight from Jebel Ali"})";
}

// Fills in the form step by step, saves it and compares the one body sent with the text of the
// row. The comparison is of whole strings, so it also fixes the order of the keys and shows that
// the keys of the other sources are absent.
void TestLandedCostSerials::sendsTheChoice()
{
    QFETCH(QString, method);
    QFETCH(QString, source);
    QFETCH(QString, picked);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, note);
    QFETCH(QString, body);
    Desk desk;
    desk.routes().on(u"POST landed-costs"_qs, Json{{"id", 40}, {"number", "LC-0040"}});
    auto result = std::make_shared<std::optional<QVariant>>();
    LandedCostForm *form = desk.openForm(result);
    QVERIFY(form);
    // A new form starts with today's date.
    QCOMPARE(form->findChild<DateField *>(u"date"_qs)->date(), today());
    QLineEdit *date = form->findChild<DateField *>(u"date"_qs)->edit();
    // The default date is selected first, so that typing replaces it instead of adding to it.
    date->selectAll();
    QTest::keyClicks(date, u"2026-11-30"_qs);
    // Typed with a thousands separator and a trailing zero, and sent as the number 1250.5.
    typeIn(form, u"amount"_qs, u"1,250.50"_qs);
    choose(form, u"method"_qs, method);
    // A supplier picked on the way stays unsent unless its source is the one chosen.
    choose(form, u"source"_qs, u"contact"_qs);
    pick(form, u"contact"_qs, u"Gulf Freight"_qs);
    choose(form, u"source"_qs, source);
    pick(form, source, picked);
    for (const int bill : clicks)
        billCheck(form, bill)->click();
    typeIn(form, u"note"_qs, note);
    pressSave(form);
    // The form closes only after the service has replied, so the result arrives some turns of the
    // event loop later.
    QTRY_VERIFY(result->has_value());
    // The first star opens the shared pointer and the second the optional, which was just seen to
    // hold a value.
    QCOMPARE(**result, QVariant(true));
    const QList<RecordedRequest> sent = desk.routes().to(u"POST landed-costs"_qs);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QString::fromUtf8(sent.first().body), body);
}

void TestLandedCostSerials::refusalKeepsTheEntries()
{
    Desk desk;
    desk.routes().on(u"POST landed-costs"_qs, failureReply("Bill BILL-0013 holds no goods.", 422));
    LandedCostForm *form = desk.openForm();
    QVERIFY(form);
    typeIn(form, u"amount"_qs, u"90"_qs);
    pick(form, u"box"_qs, u"Main till"_qs);
    billCheck(form, 13)->click();
    auto *save = form->findChild<QPushButton *>(u"save"_qs);
    save->click();
    QTRY_COMPARE(messageShown(form), u"Bill BILL-0013 holds no goods."_qs);
    // A click on a disabled button does nothing, so the second press below would be lost if Save
    // were not enabled again first.
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(desk.stack->currentPage(), form);
    QCOMPARE(form->findChild<QLineEdit *>(u"amount"_qs)->text(), u"90"_qs);
    QVERIFY(billCheck(form, 13)->isChecked());
    // The same press again sends the same choice again.
    save->click();
    QTRY_COMPARE(desk.routes().count(u"POST landed-costs"_qs), 2);
    // Equal bodies show that the refusal changed none of the entries.
    QCOMPARE(desk.routes().to(u"POST landed-costs"_qs)[0].body, desk.routes().to(u"POST landed-costs"_qs)[1].body);
}

void TestLandedCostSerials::billListFailureShowsTheMessage()
{
    Desk desk;
    // Replaces the reply scripted by Desk. This works because the form asks for its bills only
    // when it is opened, on the next line.
    desk.routes().on(u"GET invoices"_qs, failureReply("You may not read purchases.", 403));
    LandedCostForm *form = desk.openForm();
    QVERIFY(form);
    QCOMPARE(messageShown(form), u"You may not read purchases."_qs);
    // A failed list looks like an empty one in the form, and the message alone tells why.
    QVERIFY(shown(form, u"noBills"_qs));
}

void TestLandedCostSerials::formKeepsItsEntriesAcrossALanguageChange()
{
    Desk desk;
    LandedCostForm *form = desk.openForm();
    QVERIFY(form);
    typeIn(form, u"amount"_qs, u"75"_qs);
    choose(form, u"method"_qs, u"qty"_qs);
    choose(form, u"source"_qs, u"account"_qs);
    pick(form, u"account"_qs, u"2101"_qs);
    billCheck(form, 12)->click();
    // The copy is handed to the caller, and here it never enters a page stack, so the unique_ptr
    // deletes it. As it is not put on screen, its parts are looked up with findChild instead of
    // shown().
    std::unique_ptr<QWidget> renewed(form->renewed());
    auto *copy = qobject_cast<LandedCostForm *>(renewed.get());
    QVERIFY(copy);
    QVERIFY(!copy->loadingBills());
    // Compares what each form would send, which covers the method, source, picked account and
    // checked bill in one step.
    QCOMPARE(copy->entries().body(), form->entries().body());
    QCOMPARE(copy->findChild<QLineEdit *>(u"amount"_qs)->text(), u"75"_qs);
    QVERIFY(copy->findChild<QCheckBox *>(u"billCheck"_qs) != nullptr);
    // Still the one request of the first form: the copy took over the bills instead of asking
    // again.
    QCOMPARE(desk.routes().count(u"GET invoices"_qs), 1);
}

// Ctrl+S saves from any box of the form; Escape leaves it, sending nothing.
void TestLandedCostSerials::keyboardSavesAndLeaves()
{
    Desk desk;
    desk.routes().on(u"POST landed-costs"_qs, Json{{"id", 41}});
    auto saved = std::make_shared<std::optional<QVariant>>();
    LandedCostForm *form = desk.openForm(saved);
    QVERIFY(form);
    typeIn(form, u"amount"_qs, u"12"_qs);
    pick(form, u"box"_qs, u"Main till"_qs);
    billCheck(form, 12)->click();
    QLineEdit *note = form->findChild<QLineEdit *>(u"note"_qs);
    // The focus is in the note and not on the button, so the shortcut has to be caught by the form
    // around it.
    note->setFocus();
    QTest::keyClick(note, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(saved->has_value());
    QCOMPARE(**saved, QVariant(true));

    // A second form on the same desk, so the request count at the end covers both the save and the
    // escape.
    auto left = std::make_shared<std::optional<QVariant>>();
    LandedCostForm *again = desk.openForm(left);
    QVERIFY(again);
    typeIn(again, u"amount"_qs, u"12"_qs);
    QLineEdit *amount = again->findChild<QLineEdit *>(u"amount"_qs);
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Escape);
    QTRY_VERIFY(left->has_value());
    // Closing must yield something that is not true. An empty QVariant also converts to false, so
    // either would pass.
    QVERIFY(!(**left).toBool());
    // The one request is that of the first form. Escape added none, although an amount had been
    // typed.
    QCOMPARE(desk.routes().count(u"POST landed-costs"_qs), 1);
}

// The table shows the service's lines as they are: by value the rounding cent
// sits on the last line, and the share of goods sold goes to cost of sales.
void TestLandedCostSerials::allocationShowsTheServiceLines()
{
    Desk desk;
    desk.routes().on(u"GET landed-costs/7"_qs, landedCost());
    // The row handed over has no lines, so what the table shows can only come from the full record
    // the screen fetches.
    auto *detail = new ResourceDetailScreen(desk.state(), landedCostsSpec(),
                                            Json{{"id", 7}, {"number", "LC-0007"}, {"status", "posted"}});
    desk.stack->setRoot(detail);
    QTRY_VERIFY(shown<DataCard>(detail, u"allocationTable"_qs));
    auto *table = shown<DataCard>(detail, u"allocationTable"_qs);
    // Rows of cells exist in this mode, so it is checked before the rows are read.
    QVERIFY(table->tableMode());
    const QList<QWidget *> rows = table->rowWidgets();
    QCOMPARE(rows.size(), 3);
    // The cells are name, quantity, share, part to inventory and part to cost of sales. Quantities
    // appear without padding, money with two decimals.
    QCOMPARE(cellTexts(rows[0]), u"Crate A | 1 | 33.33 | 33.33 | 0.00"_qs);
    QCOMPARE(cellTexts(rows[1]), u"Crate B | 1 | 33.33 | 33.33 | 0.00"_qs);
    QCOMPARE(cellTexts(rows[2]), u"Crate C | 4.5 | 33.34 | 16.67 | 16.67"_qs);
}

void TestLandedCostSerials::noAllocationLinesNoTable_data()
{
    // Holds JSON text that replaces the record's lines. In the first row the key is still there
    // and holds null. In the last, the list has entries but none of them is an object.
    QTest::addColumn<QString>("lines");
    QTest::newRow("absent") << "null";
    QTest::newRow("empty") << "[]";
    QTest::newRow("no objects") << R"([1, "Crate A", null])";
}

void TestLandedCostSerials::noAllocationLinesNoTable()
{
    QFETCH(QString, lines);
    Desk desk;
    Json record = landedCost();
    record["lines"] = Json::parse(lines.toStdString());
    desk.routes().on(u"GET landed-costs/7"_qs, record);
    auto *detail = new ResourceDetailScreen(desk.state(), landedCostsSpec(), Json{{"id", 7}});
    desk.stack->setRoot(detail);
    // The table is missing before the record arrives as well, so its absence means something only
    // once loading has finished.
    QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
    QVERIFY(!detail->findChild<DataCard *>(u"allocationTable"_qs));
}

void TestLandedCostSerials::typingAsksOnceAfterAPause()
{
    Lookup lookup(jsonReply(Json{{"data", Json::array()}}));
    QTRY_VERIFY(lookup.settled());
    QCOMPARE(lookup.asked().size(), 1);
    // Neither the empty search nor the unset status is sent as a parameter.
    QCOMPARE(lookup.asked()[0].query(), u"per_page=100"_qs);
    auto *search = shown<QLineEdit>(lookup.screen, u"serialSearch"_qs);
    // Five key presses in two calls, a space and then SN10, must end in one request, with the
    // leading space trimmed.
    QTest::keyClicks(search, u" SN1"_qs);
    QTest::keyClick(search, Qt::Key_0);
    QTRY_COMPARE(lookup.asked().size(), 2);
    // Longer than the 30 ms pause given to the screen, so a second request still on its way would
    // show up in the next count.
    QTest::qWait(80);
    QCOMPARE(lookup.asked().size(), 2);
    QCOMPARE(lookup.asked()[1].queryItemValue(u"serial"_qs), u"SN10"_qs);
    QVERIFY(!lookup.asked()[1].hasQueryItem(u"status"_qs));
    // An empty name looks the widget up by its type alone.
    QVERIFY(shown<EmptyState>(lookup.screen, {}));
}

void TestLandedCostSerials::statusChipsFilter()
{
    Lookup lookup(jsonReply(Json{{"data", Json::array()}}));
    QTRY_VERIFY(lookup.settled());
    auto *sold = shown<Chip>(lookup.screen, u"status_sold"_qs);
    auto *all = shown<Chip>(lookup.screen, u"status_all"_qs);
    QVERIFY(all->isChecked());
    // Chosen by keyboard here and by mouse further down, so both ways are covered.
    sold->setFocus();
    QTest::keyClick(sold, Qt::Key_Space);
    QTRY_COMPARE(lookup.asked().size(), 2);
    QCOMPARE(lookup.asked()[1].queryItemValue(u"status"_qs), u"sold"_qs);
    QVERIFY(sold->isChecked());
    // The chips exclude each other: checking one unchecks the other.
    QVERIFY(!all->isChecked());
    all->click();
    QTRY_COMPARE(lookup.asked().size(), 3);
    // Choosing all removes the parameter. There is no value "all" sent to the service.
    QVERIFY(!lookup.asked()[2].hasQueryItem(u"status"_qs));
    QVERIFY(all->isChecked());
    QVERIFY(!sold->isChecked());
}

void TestLandedCostSerials::recordLines_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("details");
    // The item's name is on the first line and each document on a line of its own. A missing
    // purchase still gets its line, with a dash, while a missing sale gets none.
    QTest::newRow("in stock without its purchase")
        << QString::fromStdString(serial("SN-1", "in_stock", nullptr).dump()) << "Phone X\nPurchase: —";
    QTest::newRow("sold: the sale's number, date and customer")
        << QString::fromStdString(serial("SN-2", "sold", bill7, sale9).dump())
        << "Phone X\nPurchase: BILL-0007 · 2026-09-01 · Atlas Supplies\nSale: INV-0009 · 2026-11-02 · Huda Stores";
    QTest::newRow("returned to its supplier: the return, not a sale")
        << QString::fromStdString(serial("SN-4", "returned", bill7, returnToSupplier).dump())
        << "Phone X\nPurchase: BILL-0007 · 2026-09-01 · Atlas Supplies\nReturned to supplier: PRN-0002 · 2026-10-01 · "
           "Atlas Supplies";
    // The document line ends after its date with no separator left hanging, and the missing item
    // leaves its first line empty, so the text begins with a line break.
    QTest::newRow("a document without a contact, a record without an item")
        << R"({"serial": "SN-3", "status": "in_stock", "in_invoice": {"number": "BILL-0008", "date": "2026-09-03"}})"
        << "\nPurchase: BILL-0008 · 2026-09-03";
}

void TestLandedCostSerials::recordLines()
{
    QFETCH(QString, record);
    QFETCH(QString, details);
    const Json row = Json::parse(record.toStdString());
    // The reply is a bare list here and wrapped in "data" in other tests, and the screen has to
    // read both.
    Lookup lookup(jsonReply(Json::array({row})));
    QTRY_VERIFY(lookup.settled());
    QWidget *line = shown(lookup.screen, u"serial_"_qs + json::text(row["serial"]));
    QVERIFY(line);
    QCOMPARE(withoutIsolates(shown<ThemedLabel>(line, u"serialNumber"_qs)->text()), json::text(row["serial"]));
    QCOMPARE(withoutIsolates(shown<ThemedLabel>(line, u"serialDetails"_qs)->text()), details);
    // None of these records has a history, so that part must not appear.
    QVERIFY(!shown(line, u"serialHistory"_qs));
}

void TestLandedCostSerials::statusBadges_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("color");  // empty: the theme's primary colour
    QTest::newRow("in stock") << "in_stock" << "In stock" << "#059669";
    QTest::newRow("sold") << "sold" << "Sold" << "";
    QTest::newRow("returned") << "returned" << "Returned to supplier" << "#d97706";
    QTest::newRow("missing") << "missing" << "Missing" << "#e11d48";
    // A status the screen does not know is shown as it came, in the same colour as "returned".
    QTest::newRow("another value") << "on_loan" << "on_loan" << "#d97706";
}

void TestLandedCostSerials::statusBadges()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QString, color);
    Lookup lookup(jsonReply(Json{{"data", Json::array({serial("SN-9", status.toUtf8().constData(), bill7)})}}));
    QTRY_VERIFY(lookup.settled());
    auto *badge = shown<Badge>(lookup.screen, u"serialStatus"_qs);
    QVERIFY(badge);
    QCOMPARE(badge->text(), label);
    // The primary colour is resolved while the test runs, so the row with no colour follows the
    // current theme instead of a fixed value.
    QCOMPARE(badge->color(), color.isEmpty() ? ColorRef(&ThemeColors::primary).resolve() : QColor(color));
}

void TestLandedCostSerials::historyListsEachEvent()
{
    // In stock again after a sale, because the customer brought it back; the history tells what
    // the status alone does not.
    Lookup lookup(jsonReply(Json::array({serial("SN-5", "in_stock", bill7, nullptr, phoneHistory())})));
    QTRY_VERIFY(lookup.settled());
    auto *events = shown<ThemedLabel>(lookup.screen, u"serialEvents"_qs);
    QVERIFY(events);
    // One label holds a line for each event, in the order the service gave them.
    QCOMPARE(withoutIsolates(events->text()), u"Received: BILL-0007 · 2026-09-01 · Atlas Supplies\n"
                                              "Sold: INV-0009 · 2026-11-02 · Huda Stores\n"
                                              "Returned by customer: SRN-0004 · 2026-11-20 · Huda Stores"_qs);
}

void TestLandedCostSerials::failureShowsTheServiceMessage()
{
    Lookup lookup(failureReply("This company does not track serial numbers.", 404));
    QTRY_VERIFY(lookup.settled());
    // settled() is also true after a success, so the failure is checked on its own.
    QCOMPARE(lookup.screen->loader()->state(), Loader::State::Failed);
    auto *failure = shown<EmptyState>(lookup.screen, {});
    QVERIFY(failure);
    QCOMPARE(failure->text(), u"This company does not track serial numbers."_qs);
    // Retry asks again.
    lookup.desk.routes().on(u"GET items/serials"_qs, Json{{"data", Json::array()}});
    // The button is found by being inside the failure notice, not by a name or its text, which
    // changes with the language. With several buttons the last one found would be pressed.
    QPushButton *retry = nullptr;
    for (QPushButton *button : failure->findChildren<QPushButton *>())
        retry = button;
    QVERIFY(retry);
    retry->click();
    QTRY_COMPARE(lookup.screen->loader()->state(), Loader::State::Loaded);
}

void TestLandedCostSerials::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    // Each scene is a block of its own, so its window and installation are gone before the next is
    // built in the same look. A failed check leaves only this callback, not the whole test.
    forEachLook([](const QString &lang, const QString &theme) {
        {
            Desk desk(lang);
            LandedCostForm *form = desk.openForm();
            QVERIFY(form);
            typeIn(form, u"amount"_qs, u"1,250.50"_qs);
            choose(form, u"method"_qs, u"qty"_qs);
            pick(form, u"box"_qs, u"Main till"_qs);
            billCheck(form, 11)->click();
            billCheck(form, 12)->click();
            desk.window->frame.resize(1100, 1000);
            // Lets the event loop lay out the resized window before its picture is taken.
            QTest::qWait(50);
            saveScreenshot(desk.window->frame, u"landed_cost_form_%1_%2"_qs.arg(lang, theme));
        }
        {
            Desk desk(lang);
            desk.routes().on(u"GET landed-costs/7"_qs, landedCost());
            auto *detail = new ResourceDetailScreen(desk.state(), landedCostsSpec(), Json{{"id", 7}});
            desk.stack->setRoot(detail);
            QTRY_VERIFY(shown<DataCard>(detail, u"allocationTable"_qs));
            desk.window->frame.resize(1100, 900);
            QTest::qWait(50);
            saveScreenshot(desk.window->frame, u"landed_cost_allocation_%1_%2"_qs.arg(lang, theme));
            // The same page again in a narrow window, without fetching the record anew.
            desk.window->frame.resize(620, 900);
            QTest::qWait(50);
            saveScreenshot(desk.window->frame, u"landed_cost_allocation_narrow_%1_%2"_qs.arg(lang, theme));
        }
        {
            // One record for each known status, the first with a history and the last with no
            // documents at all, so a single picture shows the different kinds of line.
            Lookup lookup(jsonReply(Json::array({serial("SN-000123", "in_stock", bill7, nullptr, phoneHistory()),
                                                 serial("SN-000124", "sold", bill7, sale9),
                                                 serial("SN-000125", "returned", bill7, returnToSupplier),
                                                 serial("SN-000126", "missing", nullptr)})),
                          lang);
            QTRY_VERIFY(lookup.settled());
            QTest::qWait(50);
            saveScreenshot(lookup.desk.window->frame, u"serials_%1_%2"_qs.arg(lang, theme));
        }
    });
}

// The class is declared in this source file and uses Q_OBJECT, so the moc output has to be
// included after it.
QTEST_MAIN(TestLandedCostSerials)
#include "tst_landed_cost_serials.moc"
