// What the editor sends for each kind of document, and how choosing an item,
// a unit or serials fills a line.

#include "records/invoice_draft.h"
#include "support/json_compare.h"

#include <QTest>

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Contacts and items are picked by position in the tests, not by id: contacts[1] is the wholesaler
// with id 2, items[1] the phone with id 11. Changing an order here changes the meaning of the
// tests below.
InvoiceReferences references()
{
    InvoiceReferences refs;
    // Flags come both as true and as 1, and purchase_price below is a string while sale_price is a
    // number, so the draft has to accept each form.
    refs.contacts = {parse(R"({"id": 1, "name": "Retail", "is_customer": true, "currency": "SAR"})"),
                     parse(R"({"id": 2, "name": "Wholesale", "is_customer": 1, "price_list_id": 7})"),
                     parse(R"({"id": 3, "name": "Mill", "is_supplier": true})")};
    // The sack has no price of its own and is priced by its factor, 2.5 × 12 = 30. The pallet's
    // own price of 1000 differs from 2.5 × 480 = 1200, so a test can tell which of the two was
    // used.
    refs.items = {
        parse(R"({"id": 10, "name": "Flour", "unit": "kg", "sale_price": 2.5, "purchase_price": "1.75",
                  "sales_tax_id": 1, "purchase_tax_id": 2,
                  "units": [{"id": 4, "name": "Sack", "factor": 12}, {"id": 5, "name": "Pallet", "factor": 480, "sale_price": 1000}]})"),
        parse(R"({"id": 11, "name": "Phone", "sale_price": 900, "track_serials": true})"),
        parse(R"({"id": 12, "name": "Milk", "sale_price": 3, "purchase_price": 2, "track_batches": 1})"),
    };
    refs.taxes = {parse(R"({"id": 1, "rate": 15})"), parse(R"({"id": 2, "rate": 5})")};
    // The sack's entry of 25 is deliberately not what the percentage would give (30 less 20 % is
    // 24), so a result shows whether the entry or the adjustment was applied.
    refs.priceLists = {parse(R"({"id": 7, "adjust_percent": -20, "prices": [{"item_id": 10, "unit_id": 4, "price": 25}]})")};
    return refs;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data fills the table for
// the test of the same name.
class TestInvoiceDraft : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosingAnItemKeepsWhatWasTyped();
    void unitsAndPriceLists_data();
    void unitsAndPriceLists();
    void serialsSetTheQuantity();
    void salesInvoiceDocument();
    void purchaseBillDocument();
    void returnAgainstAnInvoice();
    void provisionalRowAndCompleteness();
    void typedNumbers_data();
    void typedNumbers();
};

void TestInvoiceDraft::choosingAnItemKeepsWhatWasTyped()
{
    const InvoiceReferences refs = references();
    InvoiceDraft draft(QStringLiteral("sales_invoice"), QStringLiteral("2026-12-15"));
    draft.contact = refs.contacts[0];
    InvoiceLine &line = draft.lines[0];
    line.description = QStringLiteral("for the bakery");
    line.qty = QStringLiteral("3");
    line.discount = QStringLiteral("10");
    // Tax 2 is not the flour's sales tax, so the comparison below fails if choosing the item
    // leaves the earlier choice in place.
    line.taxIds = {Json(2)};
    draft.chooseItem(0, &refs.items[0], refs);
    QCOMPARE(line.price, QStringLiteral("2.5"));
    QCOMPARE(line.taxIds, QList<Json>{Json(1)});  // the item's sales tax replaces the chosen ones
    QCOMPARE(line.description, QStringLiteral("for the bakery"));
    QCOMPARE(line.qty, QStringLiteral("3"));
    QCOMPARE(line.discount, QStringLiteral("10"));

    // The sack has no price of its own, so the price becomes 2.5 × 12 = 30, while the tax taken
    // from the item stays.
    draft.chooseUnit(0, Json(4), refs);
    QCOMPARE(line.price, QStringLiteral("30"));
    QCOMPARE(line.taxIds, QList<Json>{Json(1)});
    // The phone has no units and no sales_tax_id, so both the sack and tax 1 have to go rather
    // than linger from the flour.
    draft.chooseItem(0, &refs.items[1], refs);  // another item starts at its base unit
    QVERIFY(line.unitId.is_null());
    QVERIFY(line.taxIds.isEmpty());
    draft.chooseItem(0, nullptr, refs);  // back to a free-text line: what was typed stays
    QVERIFY(!line.item);
    QCOMPARE(line.price, QStringLiteral("900"));
}

// The contact column is a position in the reference contacts, not an id. The unit is held as JSON
// text so that a row can also ask for the base unit with null.
void TestInvoiceDraft::unitsAndPriceLists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("contact");
    QTest::addColumn<QByteArray>("unitId");  // JSON
    QTest::addColumn<QString>("price");

    QTest::newRow("retail, base unit") << "sales_invoice" << 0 << QByteArray("null") << "2.5";
    QTest::newRow("retail, sack of 12") << "sales_invoice" << 0 << QByteArray("4") << "30";
    QTest::newRow("retail, pallet with its own price") << "sales_invoice" << 0 << QByteArray("5") << "1000";
    // 25 can come from nothing but the list's entry for the sack, as the percentage would give 24.
    // The row uses a return to show that price lists reach beyond invoices.
    QTest::newRow("price list: the sack's own entry") << "sales_return" << 1 << QByteArray("4") << "25";
    // The list has no entry for the flour's base unit, so its percentage applies: 2.5 × 0.8 = 2.
    QTest::newRow("price list: base unit less 20 %") << "sales_invoice" << 1 << QByteArray("null") << "2";
    // The same wholesaler is used, yet the price comes from the purchase side: 1.75 × 12 = 21.
    QTest::newRow("purchase ignores the list") << "purchase_bill" << 1 << QByteArray("4") << "21";
}

void TestInvoiceDraft::unitsAndPriceLists()
{
    QFETCH(QString, kind);
    QFETCH(int, contact);
    QFETCH(QByteArray, unitId);
    QFETCH(QString, price);
    const InvoiceReferences refs = references();
    InvoiceDraft draft(kind, QStringLiteral("2026-12-15"));
    // The contact is set before the item and the unit, so its price list is in place when the
    // price is worked out.
    draft.contact = refs.contacts[contact];
    draft.chooseItem(0, &refs.items[0], refs);
    draft.chooseUnit(0, Json::parse(unitId.toStdString()), refs);
    QCOMPARE(draft.lines[0].price, price);
}

void TestInvoiceDraft::serialsSetTheQuantity()
{
    const InvoiceReferences refs = references();
    InvoiceDraft draft(QStringLiteral("sales_invoice"), QStringLiteral("2026-12-15"));
    draft.chooseItem(0, &refs.items[1], refs);
    // Line breaks, semicolons and commas all separate serials, spaces around them are trimmed and
    // empty pieces are dropped, which leaves three serials and therefore a quantity of 3.
    draft.setSerials(0, QStringLiteral(" SN-1\n\nSN-2 ; SN-3,"));
    QCOMPARE(draft.lines[0].serialList(), (QStringList{"SN-1", "SN-2", "SN-3"}));
    QCOMPARE(draft.lines[0].qty, QStringLiteral("3"));
    draft.setSerials(0, QString());
    QCOMPARE(draft.lines[0].qty, QStringLiteral("3"));  // clearing them leaves the quantity
}

// Puts one line of each sort into a single sale and compares the whole document, so a field sent
// without need fails the test as much as a missing one.
void TestInvoiceDraft::salesInvoiceDocument()
{
    const InvoiceReferences refs = references();
    InvoiceDraft draft(QStringLiteral("sales_invoice"), QStringLiteral("2026-12-15"));
    draft.contact = refs.contacts[0];
    draft.branchId = 3;
    draft.salespersonId = 8;
    // Notes made of spaces count as empty: the expected document has no notes key.
    draft.notes = QStringLiteral("  ");
    draft.chooseItem(0, &refs.items[0], refs);
    draft.chooseUnit(0, Json(4), refs);
    draft.lines[0].qty = QStringLiteral("2");
    // No quantity is typed on this line, and the document is expected to send 1, the value a new
    // line starts with.
    draft.lines << InvoiceLine();  // free text, discounted, no tax
    draft.lines[1].description = QStringLiteral("  Delivery ");
    draft.lines[1].price = QStringLiteral("40");
    draft.lines[1].discount = QStringLiteral("12.5");
    // Dropping happens when the document is built, not in the draft, so the phone below is still
    // lines[3] although it is the third line sent.
    draft.lines << InvoiceLine();  // blank: dropped
    draft.lines << InvoiceLine();  // phone with serials; batch text of an untracked item is not sent
    draft.chooseItem(3, &refs.items[1], refs);
    // The two serials also give the line its quantity of 2, which is not typed anywhere.
    draft.setSerials(3, QStringLiteral("A1, A2"));
    draft.lines[3].batchNo = QStringLiteral("B-9");
    draft.lines << InvoiceLine();  // batch-tracked milk: a sale sends no expiry
    draft.chooseItem(4, &refs.items[2], refs);
    draft.lines[4].batchNo = QStringLiteral(" L-77 ");
    draft.lines[4].expiryDate = QStringLiteral("2027-03-01");
    // Text that is no number is sent as null, and the line itself is kept rather than dropped or
    // sent as zero.
    draft.lines[4].qty = QStringLiteral("abc");

    // The contact's SAR is not sent because the draft's own currency was never set. An empty
    // tax_ids list is sent, while an empty discount, unit or description is left out.
    QCOMPARE_JSON(draft.document(true), parse(R"({
        "kind": "sales_invoice", "contact_id": 1, "date": "2026-12-15",
        "lines": [
            {"item_id": 10, "unit_id": 4, "qty": 2, "price": 30, "tax_ids": [1]},
            {"description": "Delivery", "qty": 1, "price": 40, "discount_percent": 12.5, "tax_ids": []},
            {"item_id": 11, "qty": 2, "price": 900, "serials": ["A1", "A2"], "tax_ids": []},
            {"item_id": 12, "qty": null, "price": 3, "batch_no": "L-77", "tax_ids": []}
        ],
        "post": true, "branch_id": 3, "salesperson_id": 8})"));
}

// The purchase side of the same rules: the price is the milk's purchase price of 2 instead of its
// sale price of 3, and the expiry date that a sale holds back is sent along with the batch.
void TestInvoiceDraft::purchaseBillDocument()
{
    const InvoiceReferences refs = references();
    InvoiceDraft draft(QStringLiteral("purchase_bill"), QStringLiteral("2026-12-01"));
    draft.contact = refs.contacts[2];
    draft.currency = QStringLiteral("USD");
    draft.salespersonId = 8;  // a purchase has no salesperson
    draft.chooseItem(0, &refs.items[2], refs);
    draft.lines[0].batchNo = QStringLiteral("L-1");
    draft.lines[0].expiryDate = QStringLiteral("2027-03-01");
    draft.lines[0].qty = QStringLiteral("24");

    QCOMPARE_JSON(draft.document(false), parse(R"({
        "kind": "purchase_bill", "contact_id": 3, "date": "2026-12-01", "currency": "USD",
        "lines": [{"item_id": 12, "qty": 24, "price": 2, "batch_no": "L-1", "expiry_date": "2027-03-01", "tax_ids": []}],
        "post": false})"));
    // Mill alone among the three contacts carries is_supplier, so a purchase offers one party.
    QCOMPARE(draft.parties(refs).size(), 1);
}

// A return starts from the original's own data, so it works even when the contact is not among the
// local records: id 99 is not in the references, and the name is taken from the contact embedded
// in the invoice.
void TestInvoiceDraft::returnAgainstAnInvoice()
{
    const InvoiceReferences refs = references();
    // The numbers mix forms on purpose (2.0, "900", 0 and "5"), and the expiry carries a time. The
    // checks below show how each is turned into the text of a field.
    const Json original = parse(R"({
        "id": 41, "number": "INV-000041", "kind": "sales_invoice", "contact_id": 99,
        "contact": {"id": 99, "name": "Gone from this device"}, "currency": "SAR", "branch_id": 3,
        "lines": [
            {"item_id": 10, "unit_id": 4, "description": "Flour", "qty": 2.0, "price": 30, "discount_percent": 0,
             "tax_ids": [1]},
            {"item_id": 11, "qty": 2, "price": "900", "discount_percent": "5", "serials": ["A1", "A2"],
             "expiry_date": "2027-01-31T00:00:00Z", "tax_ids": []}
        ]})");
    InvoiceDraft draft = InvoiceDraft::against(QStringLiteral("sales_return"), original, refs, QStringLiteral("2026-12-15"));
    QCOMPARE(json::text(json::member(*draft.contact, "name")), QStringLiteral("Gone from this device"));
    QCOMPARE(draft.lines.size(), 2);
    QCOMPARE(draft.lines[0].qty, QStringLiteral("2"));
    // A discount of 0 becomes an empty field, and so no discount_percent is sent for that line.
    QCOMPARE(draft.lines[0].discount, QString());
    QCOMPARE(draft.lines[1].discount, QStringLiteral("5"));
    // Serials are joined with line breaks, one of the separators that serialList() splits on.
    QCOMPARE(draft.lines[1].serials, QStringLiteral("A1\nA2"));
    QCOMPARE(draft.lines[1].expiryDate, QStringLiteral("2027-01-31"));
    draft.notes = QStringLiteral(" Damaged ");

    // The expiry date read above stays in the draft but is not sent, as this is no purchase. The
    // SAR is sent here because it was taken over from the original into the draft.
    QCOMPARE_JSON(draft.document(true), parse(R"({
        "kind": "sales_return", "contact_id": 99, "date": "2026-12-15", "currency": "SAR",
        "lines": [
            {"item_id": 10, "unit_id": 4, "description": "Flour", "qty": 2, "price": 30, "tax_ids": [1]},
            {"item_id": 11, "qty": 2, "price": 900, "discount_percent": 5, "serials": ["A1", "A2"], "tax_ids": []}
        ],
        "post": true, "original_invoice_id": 41, "branch_id": 3, "notes": "Damaged"})"));

    // An original without lines or contact still gives a draft with one line to type in and a
    // contact that is set but is an empty object.
    const InvoiceDraft empty = InvoiceDraft::against(QStringLiteral("sales_return"), parse(R"({"id": 1})"), refs, {});
    QCOMPARE(empty.lines.size(), 1);
    QVERIFY(empty.contact && empty.contact->empty());
}

void TestInvoiceDraft::provisionalRowAndCompleteness()
{
    const InvoiceReferences refs = references();
    InvoiceDraft draft(QStringLiteral("sales_invoice"), QStringLiteral("2026-12-15"));
    // A new draft has one blank line and no contact, and both have to be filled before it is
    // complete.
    QVERIFY(!draft.complete());
    draft.lines[0].description = QStringLiteral("   ");
    draft.contact = refs.contacts[0];
    QVERIFY(!draft.complete());  // a blank description is no line
    draft.lines[0].description = QStringLiteral("Service");
    draft.lines[0].qty = QStringLiteral("2");
    draft.lines[0].price = QStringLiteral("57.5");
    draft.lines[0].taxIds = {Json(1)};
    QVERIFY(draft.complete());
    // The total is 2 × 57.5 = 115 plus 15 % tax of 17.25, which is 132.25. The contact's SAR wins
    // over the EGP passed as a fallback.
    QCOMPARE_JSON(draft.provisionalRow(true, refs, QStringLiteral("EGP")), parse(R"({
        "kind": "sales_invoice", "contact_id": 1, "date": "2026-12-15", "currency": "SAR", "total": "132.25",
        "status": "posted"})"));
    // Mill has no currency, so the fallback is used. A currency set on the draft itself, as below,
    // goes before both.
    draft.contact = refs.contacts[2];
    QCOMPARE(json::text(json::member(draft.provisionalRow(false, refs, QStringLiteral("EGP")), "currency")),
             QStringLiteral("EGP"));
    draft.currency = QStringLiteral("USD");
    QCOMPARE(draft.displayCurrency(QStringLiteral("EGP")), QStringLiteral("USD"));
}

void TestInvoiceDraft::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("whole") << "12" << QByteArray("12");
    // A whole value is sent without a fraction, so 12.00 gives 12 and not 12.0.
    QTest::newRow("whole with zeros") << "12.00" << QByteArray("12");
    QTest::newRow("decimal") << "0.1" << QByteArray("0.1");
    QTest::newRow("spaces") << " 7.25 " << QByteArray("7.25");
    QTest::newRow("grouping is not a number") << "1,200" << QByteArray("null");
    QTest::newRow("word") << "two" << QByteArray("null");
    QTest::newRow("empty") << "" << QByteArray("null");
}

void TestInvoiceDraft::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    // Comparing the serialized text instead of the value also catches a whole number that is held
    // as a floating-point one.
    QCOMPARE(typedNumber(typed).dump(), sent.toStdString());
}

// No application object is created, so the code tested here has to work without one. The moc file
// is included below because a Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestInvoiceDraft)
#include "tst_invoice_draft.moc"
