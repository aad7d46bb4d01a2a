/*
 * Checks the decimal type, the reading of JSON into it, and the invoice figures built on it:
 * totals with taxes and discounts, prices from a price list, and the default price of a line. Rows
 * give inputs as text or JSON and expected results as text, so a comparison is exact to the last
 * digit and no double takes part in it. The tax list, the item and the price list of the
 * default-price test are fixed inside the test slots, so the expected numbers in the _data()
 * functions can only be understood together with them.
 */
#include "core/format.h"
#include "core/invoice_math.h"

#include <QTest>

// addColumn() and QFETCH look column types up in Qt's meta-type system, so both types are declared
// to it, outside any namespace as the macro requires.
Q_DECLARE_METATYPE(Decimal)
Q_DECLARE_METATYPE(LineFigures)

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// The parse result is dereferenced unchecked, so the text passed must be a readable number;
// unreadable input is tested through toDecimal() instead.
Decimal number(const char *text)
{
    return *Decimal::parse(text);
}

} // namespace

class TestInvoiceMath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decimalArithmetic_data();
    void decimalArithmetic();
    void decimalReading_data();
    void decimalReading();
    void totals_data();
    void totals();
    void listPrice_data();
    void listPrice();
    void defaultPrice_data();
    void defaultPrice();
};

void TestInvoiceMath::decimalArithmetic_data()
{
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<QString>("fixed2");
    QTest::addColumn<QString>("plain");

    QTest::newRow("0.1 + 0.2") << number("0.1") + number("0.2") << "0.30" << "0.3";
    QTest::newRow("1.005 rounds half away from zero") << number("1.005") << "1.01" << "1.005";
    QTest::newRow("-1.005 likewise") << number("-1.005") << "-1.01" << "-1.005";
    // The lambda is called on the spot, so the row holds the finished sum. Ten doubles of 0.1 add
    // up to slightly less than 1, which plain() would show.
    QTest::newRow("ten times 0.1") << [] {
        Decimal sum;
        for (int i = 0; i < 10; ++i)
            sum += number("0.1");
        return sum;
    }() << "1.00" << "1";
    QTest::newRow("product") << number("2.5") * number("12") << "30.00" << "30";
    // 0.335 * 3 is exactly 1.005, a half at the third place, so fixed(2) has to give 1.01.
    QTest::newRow("product of fractions") << number("0.335") * number("3") << "1.01" << "1.005";
    // The quotient is cut to nine places: plain() shows nine threes, while fixed(2) rounds that to
    // 0.33.
    QTest::newRow("division rounds at the ninth place") << Decimal(1) / Decimal(3) << "0.33" << "0.333333333";
    QTest::newRow("230 / 1.15 is exact") << Decimal(230) / number("1.15") << "200.00" << "200";
    QTest::newRow("zero divisor gives zero") << Decimal(5) / Decimal() << "0.00" << "0";
    // With nine decimal places this result has 23 digits, more than a 64-bit integer holds, so the
    // row also guards the width of the arithmetic.
    QTest::newRow("large amounts keep their cents") << number("123456789012.34") * Decimal(100)
                                                    << "12345678901234.00" << "12345678901234";
    QTest::newRow("carry through nines") << number("999999.995") << "1000000.00" << "999999.995";
}

void TestInvoiceMath::decimalArithmetic()
{
    QFETCH(Decimal, value);
    QFETCH(QString, fixed2);
    QFETCH(QString, plain);
    // The two texts check different things: fixed(2) rounds and pads, while plain() shows the
    // value held. For 1.005 they are 1.01 and 1.005, so rounding for display must not change the
    // value.
    QCOMPARE(QString::fromStdString(value.fixed(2)), fixed2);
    QCOMPARE(QString::fromStdString(value.plain()), plain);
}

void TestInvoiceMath::decimalReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("plain");  // of toDecimal

    QTest::newRow("integer") << QByteArray("15") << "15";
    QTest::newRow("binary fraction read as written") << QByteArray("0.1") << "0.1";
    QTest::newRow("text with spaces") << QByteArray(R"(" 12.50 ")") << "12.5";
    QTest::newRow("exponent") << QByteArray(R"("2.5e3")") << "2500";
    QTest::newRow("negative fraction") << QByteArray(R"("-.5")") << "-0.5";
    QTest::newRow("thousands separator is not a number") << QByteArray(R"("1,200")") << "0";
    QTest::newRow("word") << QByteArray(R"("abc")") << "0";
    QTest::newRow("null") << QByteArray("null") << "0";
    QTest::newRow("true") << QByteArray("true") << "0";
    // A number too large for the type reads as 0, just like text that is no number at all.
    QTest::newRow("beyond the range") << QByteArray(R"("1e30")") << "0";
    // The tenth place holds a 5, which rounds away from zero into the ninth.
    QTest::newRow("more than nine places rounds") << QByteArray(R"("0.0000000005")") << "0.000000001";
}

void TestInvoiceMath::decimalReading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, plain);
    QCOMPARE(QString::fromStdString(toDecimal(Json::parse(json.toStdString())).plain()), plain);
}

void TestInvoiceMath::totals_data()
{
    QTest::addColumn<QList<LineFigures>>("lines");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("total");

    // Tax 1: 15 % included in the price; 2: 15 % on top; 3: 5 % withheld;
    // 4: 10 % included; 5: 5 % included; 6: 2 per unit, marked included.
    const auto line = [](const char *qty, const char *price, const char *discount, QSet<QString> taxes) {
        // Figures stay text here, as typed into a line, so empty and unreadable entries can be
        // given too; taxes are named by their ids as text.
        return LineFigures{QString::fromLatin1(qty), QString::fromLatin1(price), QString::fromLatin1(discount),
                           std::move(taxes)};
    };
    // 2 * 115 = 230 already holds the tax: 230 / 1.15 = 200 net, and the remaining 30 is tax.
    QTest::newRow("price includes the tax") << QList{line("2", "115", "", {"1"})} << "200" << "30" << "230";
    QTest::newRow("tax on top") << QList{line("2", "115", "0", {"2"})} << "230" << "34.5" << "264.5";
    // Both rates apply to the same net of 230: 34.5 on top less 11.5 withheld leaves 23.
    QTest::newRow("withholding lowers the tax") << QList{line("2", "115", "", {"2", "3"})} << "230" << "23" << "253";
    // Included rates are added before dividing: 115 / (1 + 0.10 + 0.05) = 100. Dividing by 1.10
    // and then by 1.05 would give about 99.57.
    QTest::newRow("two included taxes") << QList{line("1", "115", "", {"4", "5"})} << "100" << "15" << "115";
    QTest::newRow("withholding alone: total below subtotal")
        << QList{line("1", "100", "", {"3"})} << "100" << "-5" << "95";
    // The quantity reads as 0, so the fixed tax, counted per unit, is 2 * 0 = 0 as well.
    QTest::newRow("unreadable qty adds nothing, fixed tax included")
        << QList{line("abc", "10", "", {"2", "6"})} << "0" << "0" << "0";
    // The discount brings the net and the 15 % tax to 0, but the fixed tax follows the quantity: 2
    // * 3 = 6.
    QTest::newRow("discount 100 keeps the fixed tax")
        << QList{line("3", "10", "100", {"2", "6"})} << "0" << "6" << "6";
    // Although tax 6 is marked as included, the net stays 10 and the 2 is added on top; only
    // percentage taxes are taken out of a price.
    QTest::newRow("fixed tax never reduces the net") << QList{line("1", "10", "", {"6"})} << "10" << "2" << "12";
    QTest::newRow("discount") << QList{line("3", "50", "10", {})} << "135" << "0" << "135";
    QTest::newRow("empty price adds nothing") << QList{line("2", "", "", {"2"})} << "0" << "0" << "0";
    QTest::newRow("unknown tax id ignored") << QList{line("1", "10", "", {"99"})} << "10" << "0" << "10";
    // With doubles the sum would be 0.30000000000000004.
    QTest::newRow("cents add exactly")
        << QList{line("1", "0.1", "", {}), line("1", "0.2", "", {})} << "0.3" << "0" << "0.3";
    // The first line gives 100 net and 15 tax, the second 4 * 2.5 = 10 without tax, so the
    // subtotal is 110.
    QTest::newRow("free-text and item lines alike")
        << QList{line("1", "115", "", {"1"}), line("4", "2.5", "", {})} << "110" << "15" << "125";
}

void TestInvoiceMath::totals()
{
    QFETCH(QList<LineFigures>, lines);
    QFETCH(QString, subtotal);
    QFETCH(QString, tax);
    QFETCH(QString, total);
    // Ids and rates come both as numbers and as text, and some entries leave out "kind" or
    // "price_includes". Tax 2 has no kind and still counts as a percentage, and id "4" must match
    // like the numeric ones.
    const QList<Json> taxes = {
        parse(R"({"id": 1, "rate": 15, "kind": "percent", "price_includes": true})"),
        parse(R"({"id": 2, "rate": "15", "price_includes": false})"),
        parse(R"({"id": 3, "rate": 5, "is_withholding": true})"),
        parse(R"({"id": "4", "rate": 10, "price_includes": true})"),
        parse(R"({"id": 5, "rate": 5, "price_includes": true})"),
        parse(R"({"id": 6, "rate": 2, "kind": "fixed", "price_includes": true})"),
    };
    const InvoiceTotals figures = invoiceTotals(lines, taxes);
    QCOMPARE(QString::fromStdString(figures.subtotal.plain()), subtotal);
    QCOMPARE(QString::fromStdString(figures.tax.plain()), tax);
    QCOMPARE(QString::fromStdString(figures.total.plain()), total);
}

void TestInvoiceMath::listPrice_data()
{
    QTest::addColumn<QByteArray>("list");  // "null" for none
    QTest::addColumn<int>("unitIndex");    // -1: the base unit
    QTest::addColumn<QString>("expected"); // empty: nothing

    // An item's own entry wins over the percentage: 12 stays 12, not 10.8.
    QTest::newRow("own price whatever the percentage")
        << QByteArray(R"({"adjust_percent": -10, "prices": [{"item_id": 15, "price": 12}]})") << -1 << "12";
    QTest::newRow("regular price less 10 %") << QByteArray(R"({"adjust_percent": -10, "prices": []})") << -1 << "45";
    QTest::newRow("percentage 0") << QByteArray(R"({"adjust_percent": 0})") << -1 << "50";
    // With no price of its own the unit costs the base price times its factor, and the percentage
    // comes last: 50 * 6 * 1.05 = 315.
    QTest::newRow("unit without its own price, +5 %") << QByteArray(R"({"adjust_percent": 5})") << 0 << "315";
    // The unit's own 80 replaces 50 * 2 before the 10 % is added, giving 88.
    QTest::newRow("unit with its own price") << QByteArray(R"({"adjust_percent": 10})") << 1 << "88";
    // An entry that is no object is skipped, and an item id given as text still matches. Both the
    // item and the unit have to agree, so the 40 for the base unit is passed over.
    QTest::newRow("entry of the unit, not the base") << QByteArray(
        R"({"prices": ["junk", {"item_id": "15", "unit_id": 3, "price": "250"}, {"item_id": 15, "price": 40}]})")
                                                   << 0 << "250";
    QTest::newRow("base entry: unit_id absent or 0") << QByteArray(
        R"({"prices": [{"item_id": 15, "unit_id": 3, "price": 250}, {"item_id": 15, "unit_id": 0, "price": 40}]})")
                                                     << -1 << "40";
    QTest::newRow("another item's entry") << QByteArray(R"({"prices": [{"item_id": 16, "price": 1}]})") << -1 << "50";
    // An inactive list gives no price at all, even for an item it names.
    QTest::newRow("inactive list") << QByteArray(R"({"is_active": false, "prices": [{"item_id": 15, "price": 12}]})")
                                   << -1 << QString();
    QTest::newRow("no list") << QByteArray("null") << -1 << QString();
}

void TestInvoiceMath::listPrice()
{
    QFETCH(QByteArray, list);
    QFETCH(int, unitIndex);
    QFETCH(QString, expected);
    const Json item = parse(R"({"id": 15, "sale_price": 50, "purchase_price": 30,
        "units": [{"id": 3, "name": "box", "factor": 6}, {"id": 4, "name": "pack", "factor": 2, "sale_price": 80}]})");
    const Json priceList = Json::parse(list.toStdString());
    // A null pointer means the base unit; otherwise the index must be 0 or 1, as the item has two
    // units.
    const Json *unit = unitIndex < 0 ? nullptr : &item["units"][std::size_t(unitIndex)];
    const std::optional<Decimal> price = ::listPrice(priceList.is_null() ? nullptr : &priceList, item, unit);
    // No price becomes an empty string, which keeps it apart from a price of zero, whose text is
    // "0".
    QCOMPARE(price ? QString::fromStdString(price->plain()) : QString(), expected);
}

void TestInvoiceMath::defaultPrice_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<bool>("withList");
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sales, base unit") << true << false << -1 << "2.5";
    // 2.5 * 12 = 30, from the item's sale price and the unit's factor.
    QTest::newRow("sales, unit of 12 without its price") << true << false << 0 << "30";
    QTest::newRow("sales, unit with its own price") << true << false << 1 << "50";
    // The list takes 20 % off: 2.5 * 0.8 = 2.
    QTest::newRow("sales on a price list") << true << true << -1 << "2";
    QTest::newRow("purchase, base unit") << false << false << -1 << "1.75";
    QTest::newRow("purchase, unit with its own purchase price") << false << false << 1 << "35";
    // 1.75 * 12 = 21; had the list's 20 % been taken off, the result would be 16.8.
    QTest::newRow("purchase never consults the list") << false << true << 0 << "21";
}

void TestInvoiceMath::defaultPrice()
{
    QFETCH(bool, sales);
    QFETCH(bool, withList);
    QFETCH(int, unitIndex);
    QFETCH(QString, expected);
    const Json item = parse(R"({"id": 7, "sale_price": "2.5", "purchase_price": 1.75, "units": [
        {"id": 1, "factor": 12}, {"id": 2, "factor": 24, "sale_price": 50, "purchase_price": 35}]})");
    const Json priceList = parse(R"({"id": 1, "adjust_percent": -20, "prices": []})");
    const Json *unit = unitIndex < 0 ? nullptr : &item["units"][std::size_t(unitIndex)];
    const Decimal price = ::defaultPrice(item, unit, sales, withList ? &priceList : nullptr);
    QCOMPARE(QString::fromStdString(price.plain()), expected);
}

// No application object is created, so code tested here must not need an event loop or a
// QCoreApplication.
QTEST_APPLESS_MAIN(TestInvoiceMath)
#include "tst_invoice_math.moc"
