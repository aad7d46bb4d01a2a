// The counter's arithmetic and look-ups: the price of a cart line, the
// serial rule, the cart total, the sale sent, and what a scan or a typed
// name finds.

#include "records/pos_cart.h"
#include "records/pos_catalogue.h"
#include "support/json_compare.h"

#include <QTest>

namespace {

// Exercises the cart and catalogue records without any window. One list of items, whose order
// matters because scans and filters answer with positions in it, feeds the catalogue. Carts are
// filled by item and unit keys, and the catalogue supplies what a key lacks when a total or a sale
// is worked out. The functions ending in _data supply rows to the slot of the same name, which
// runs once for each row.
QList<Json> items()
{
    // The overlaps are deliberate. Barcode 111 belongs to positions 0 and 3, and 555 is both the
    // Box barcode at position 0 and the SKU at position 2. Prices come as text and as numbers, and
    // one id is text, so both forms pass through the code under test.
    return {Json::parse(R"({"id": 1, "name": "Flour", "sale_price": "2.50", "barcode": "111", "sku": "FL-1",
                            "units": [{"id": 5, "name": "Box", "factor": 12, "barcode": "555"},
                                      {"id": 6, "name": "Sack", "factor": 25, "sale_price": "55.00"}]})"),
            Json::parse(R"({"id": 2, "name": "Phone", "sale_price": 300, "barcode": "222", "track_serials": true})"),
            Json::parse(R"({"id": 3, "name": "Flour sifter", "sale_price": 9, "sku": "555"})"),
            Json::parse(R"({"id": "local:7", "name": "Sugar", "sale_price": "1.25", "barcode": "111"})")};
}

// The catalogue is given a function that picks the name to search by. Here it reads the plain
// name, so the expected matches do not depend on a language.
PosCatalogue catalogue()
{
    return PosCatalogue(items(), [](const Json &item) { return json::text(json::member(item, "name")); });
}

} // namespace

class TestPosCart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unitPrices_data();
    void unitPrices();
    void sameItemInTwoUnitsMakesTwoLines();
    void serialsDecideTheQuantity();
    void lessAndSetQuantity();
    void totalAndSale();
    void scan_data();
    void scan();
    void filter_data();
    void filter();
    void narrowingGivesWhatFilterGives_data();
    void narrowingGivesWhatFilterGives();
};

void TestPosCart::unitPrices_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("price");
    QTest::newRow("base unit") << "" << "2.5";
    // The unit has no price of its own, so its factor multiplies the item's price: 12 × 2.50 = 30.
    QTest::newRow("box of 12 at the item's price") << "5" << "30";
    QTest::newRow("sack with its own price") << "6" << "55";
    // An unknown unit id is not an error: the price falls back to that of one base unit.
    QTest::newRow("a unit the item does not have") << "99" << "2.5";
}

void TestPosCart::unitPrices()
{
    QFETCH(QString, unit);
    QFETCH(QString, price);
    // Comparing the plain text also fixes the form of the number: a price given as "2.50" comes
    // out as 2.5.
    QCOMPARE(QString::fromStdString(unitPrice(items().first(), unit).plain()), price);
}

// A line is identified by item and unit together. The third add therefore raises the first line to
// 2 instead of appending a third line, and the box line stays at 1.
void TestPosCart::sameItemInTwoUnitsMakesTwoLines()
{
    PosCart cart;
    cart.add({"1", ""});
    cart.add({"1", "5"});
    cart.add({"1", ""});
    QCOMPARE(cart.lines().size(), 2);
    QCOMPARE(cart.lines()[0].key, (CartKey{"1", ""}));
    QCOMPARE(cart.quantity({"1", ""}), Decimal(2));
    QCOMPARE(cart.quantity({"1", "5"}), Decimal(1));
}

void TestPosCart::serialsDecideTheQuantity()
{
    PosCart cart;
    // The spaces around the serial are dropped before it is stored, which is why the plain SN-1
    // two lines further on counts as a duplicate.
    QVERIFY(cart.addSerial("2", " SN-1 "));
    QVERIFY(cart.addSerial("2", "SN-2"));
    QVERIFY(!cart.addSerial("2", "SN-1"));  // already in the cart
    QVERIFY(!cart.addSerial("2", "  "));
    QCOMPARE(cart.quantity({"2", ""}), Decimal(2));
    QCOMPARE(cart.serials("2"), (QStringList{"SN-1", "SN-2"}));
    cart.setQuantity({"2", ""}, Decimal(5));  // counted by its serials, not typed
    QCOMPARE(cart.quantity({"2", ""}), Decimal(2));
    // Taking one away from a line with serials drops the serial added last, so SN-1 remains and
    // the quantity follows it down to 1.
    cart.less({"2", ""});
    QCOMPARE(cart.serials("2"), QStringList{"SN-1"});
    QCOMPARE(cart.quantity({"2", ""}), Decimal(1));
    cart.less({"2", ""});
    QVERIFY(cart.empty());
    QVERIFY(cart.serials("2").isEmpty());
    // A refused serial must not leave a line of quantity zero behind, so the cart has to be empty
    // still.
    QVERIFY(!cart.addSerial("3", ""));
    QVERIFY(cart.empty());
}

void TestPosCart::lessAndSetQuantity()
{
    PosCart cart;
    cart.add({"1", "5"});
    // Quantities may be fractions. Each less() takes off a whole 1, so 2.5 goes to 1.5 and then
    // 0.5, and the next one removes the line instead of going below zero.
    cart.setQuantity({"1", "5"}, *Decimal::parse("2.5"));
    QCOMPARE(cart.quantity({"1", "5"}), *Decimal::parse("2.5"));
    cart.less({"1", "5"});
    cart.less({"1", "5"});
    QCOMPARE(cart.quantity({"1", "5"}), *Decimal::parse("0.5"));
    cart.less({"1", "5"});
    QVERIFY(cart.empty());
    cart.add({"3", ""});
    // Setting a quantity of zero removes the line.
    cart.setQuantity({"3", ""}, Decimal());
    QVERIFY(cart.empty());
}

void TestPosCart::totalAndSale()
{
    const PosCatalogue known = catalogue();
    PosCart cart;
    cart.add({"1", ""});
    cart.add({"1", ""});
    cart.add({"1", "5"});
    cart.addSerial("2", "SN-9");
    cart.add({"local:7", ""});
    QCOMPARE(QString::fromStdString(cartTotal(cart, known).plain()), QStringLiteral("336.25"));  // 5 + 30 + 300 + 1.25

    const Json sale = salePayload(cart, known, {.shiftId = 14, .date = QStringLiteral("2026-12-15"),
                                                .received = Decimal(350), .salespersonId = 3});
    // A base unit line carries no unit_id, only the line with serials lists them, and the id that
    // is text stays text instead of being turned into a number.
    QCOMPARE_JSON(sale, Json::parse(R"({"pos_session_id": 14, "date": "2026-12-15",
        "lines": [{"item_id": 1, "qty": 2}, {"item_id": 1, "unit_id": 5, "qty": 1},
                  {"item_id": 2, "qty": 1, "serials": ["SN-9"]}, {"item_id": "local:7", "qty": 1}],
        "payments": [{"amount": 350}], "salesperson_id": 3})"));
    const Json withoutSalesperson = salePayload(cart, known, {.shiftId = 14, .date = QStringLiteral("2026-12-15"),
                                                              .received = *Decimal::parse("336.25")});
    // With no salesperson given the key is left out altogether, not sent as zero or null.
    QVERIFY(!withoutSalesperson.contains("salesperson_id"));
    QCOMPARE(json::text(withoutSalesperson["payments"][0]["amount"]), QStringLiteral("336.25"));
}

void TestPosCart::scan_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("item");  // -1: nothing
    QTest::addColumn<QString>("unit");
    QTest::newRow("an item's barcode: the first item that has it") << "111" << 0 << "";
    QTest::newRow("an item's SKU") << "FL-1" << 0 << "";
    // The same code is the SKU of the item at position 2, but the unit's barcode wins, and the
    // match names the unit as well as the item.
    QTest::newRow("a unit's barcode") << "555" << 0 << "5";
    QTest::newRow("spaces a scanner adds") << " 222 " << 1 << "";
    QTest::newRow("no such code") << "999" << -1 << "";
    QTest::newRow("a name is not a code") << "Flour" << -1 << "";
}

void TestPosCart::scan()
{
    QFETCH(QString, code);
    QFETCH(int, item);
    QFETCH(QString, unit);
    const std::optional<PosCatalogue::Match> match = catalogue().scan(code);
    // No match is turned into -1 so that hits and misses share one column. The unit is compared
    // only when there is a match to read it from.
    QCOMPARE(match ? match->item : -1, item);
    if (match)
        QCOMPARE(match->unit, unit);
}

void TestPosCart::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("nothing typed") << "" << QList<int>{0, 1, 2, 3};
    QTest::newRow("part of names, case counts") << "Flour" << QList<int>{0, 2};
    QTest::newRow("other case") << "flour" << QList<int>{};
    QTest::newRow("a code several items carry") << "111" << QList<int>{0, 3};
    // Unlike a scan, which settles on one match, the filter shows both items that 555 leads to.
    QTest::newRow("a unit barcode and an SKU") << "555" << QList<int>{0, 2};
    QTest::newRow("no match") << "999" << QList<int>{};
}

void TestPosCart::filter()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    QCOMPARE(catalogue().filter(text), shown);
}

// Each row is a search text before and after more typing. Narrowing the earlier result must equal
// filtering from the start, or the tiles would depend on how the text was typed.
void TestPosCart::narrowingGivesWhatFilterGives_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::newRow("a name goes on") << "Fl" << "Flour ";
    QTest::newRow("a code completes") << "11" << "111";
    // No name contains a 5, yet 555 finds positions 0 and 2. Narrowing that looked only through
    // the names already matched would lose them.
    QTest::newRow("a code whose start named nothing") << "5" << "555";
    // The names with an F are at positions 0 and 2, but neither contains FL-1. Position 0 must
    // stay because of its SKU.
    QTest::newRow("a code past a name") << "F" << "FL-1";
    QTest::newRow("to nothing") << "Flour" << "Flourx";
}

void TestPosCart::narrowingGivesWhatFilterGives()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    const PosCatalogue known = catalogue();
    QCOMPARE(known.narrow(known.filter(before), text), known.filter(text));
}

// These tests create no widgets, so an application object without a GUI is enough. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPosCart)
#include "tst_pos_cart.moc"
