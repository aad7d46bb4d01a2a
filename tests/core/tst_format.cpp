/*
 * Checks how JSON values become money text, doubles and quantity text, and how the current date is
 * written. QTest runs a _data() function first and then the slot of the same name once per row,
 * where QFETCH takes the row's columns by name. Inputs are kept as JSON source and parsed in the
 * slot, so null, quoted text, booleans and objects take the same path as numbers. The rows share
 * no state, so one can be run alone.
 */
#include "core/format.h"

#include <QDate>
#include <QTest>

class TestFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void money_data();
    void money();
    void toNum_data();
    void toNum();
    void qty_data();
    void qty();
    void today();
};

void TestFormat::money_data()
{
    QTest::addColumn<QByteArray>("value");  // JSON
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // QTest stores a plain literal as a QString, which fits the last column; the value needs
    // QByteArray spelled out, because the stored type must match the column's.
    QTest::newRow("grouping") << QByteArray("1234.5") << QString() << 2 << "1,234.50";
    QTest::newRow("no decimals rounds half up") << QByteArray("1234.5") << QString() << 0 << "1,235";
    QTest::newRow("with currency") << QByteArray("1234.5") << "USD" << 2 << "1,234.50 USD";
    QTest::newRow("nothing is zero") << QByteArray("null") << QString() << 2 << "0.00";
    QTest::newRow("numeric text") << QByteArray(R"("12.5")") << QString() << 2 << "12.50";
    QTest::newRow("negative millions") << QByteArray("-1234567.891") << QString() << 2 << "-1,234,567.89";
    QTest::newRow("three decimals TRY") << QByteArray("1") << "TRY" << 3 << "1.000 TRY";
    QTest::newRow("half away from zero, negative") << QByteArray("-2.5") << QString() << 0 << "-3";
    // The double nearest to 1.005 lies just below it and would round to 1.00; expecting 1.01 asks
    // for rounding of the decimal digits as written.
    QTest::newRow("decimal half, not binary") << QByteArray("1.005") << QString() << 2 << "1.01";
    QTest::newRow("2.675 rounds up") << QByteArray("2.675") << QString() << 2 << "2.68";
    QTest::newRow("carry through nines") << QByteArray("999999.995") << QString() << 2 << "1,000,000.00";
    QTest::newRow("below half") << QByteArray("0.004") << QString() << 2 << "0.00";
    // -0.004 rounds to zero, so the sign has to be settled after rounding, or the text would be
    // -0.00.
    QTest::newRow("tiny negative has no sign") << QByteArray("-0.004") << QString() << 2 << "0.00";
    QTest::newRow("text with thousands separator") << QByteArray(R"("1,200")") << QString() << 2 << "0.00";
    QTest::newRow("word") << QByteArray(R"("abc")") << QString() << 2 << "0.00";
    QTest::newRow("boolean is not a number") << QByteArray("true") << QString() << 2 << "0.00";
    QTest::newRow("hundred exactly") << QByteArray("100") << QString() << 2 << "100.00";
    QTest::newRow("thousand") << QByteArray("1000") << QString() << 0 << "1,000";
    QTest::newRow("large") << QByteArray("123456789012.345") << QString() << 2 << "123,456,789,012.35";
    QTest::newRow("integer text with spaces") << QByteArray(R"(" 42 ")") << "SAR" << 2 << "42.00 SAR";
}

void TestFormat::money()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, currency);
    QFETCH(int, decimals);
    QFETCH(QString, expected);

    // The leading :: reaches the free function; inside the class the bare name would mean this
    // slot.
    QCOMPARE(::money(Json::parse(value.toStdString()), {.currency = currency, .decimals = decimals}), expected);
}

void TestFormat::toNum_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("number unchanged") << QByteArray("4.5") << 4.5;
    QTest::newRow("integer") << QByteArray("-7") << -7.0;
    QTest::newRow("spaces around text") << QByteArray(R"("  4.5  ")") << 4.5;
    QTest::newRow("word") << QByteArray(R"("abc")") << 0.0;
    QTest::newRow("thousands separator") << QByteArray(R"("1,200")") << 0.0;
    QTest::newRow("nothing") << QByteArray("null") << 0.0;
    QTest::newRow("empty text") << QByteArray(R"("")") << 0.0;
    QTest::newRow("signed decimal text") << QByteArray(R"("-0.25")") << -0.25;
    QTest::newRow("leading point") << QByteArray(R"(".5")") << 0.5;
    QTest::newRow("exponent") << QByteArray(R"("1e3")") << 1000.0;
    // This row and the next two ask for 0 where a plain conversion could give NaN or infinity.
    QTest::newRow("not a number word") << QByteArray(R"("NaN")") << 0.0;
    QTest::newRow("infinity word") << QByteArray(R"("Infinity")") << 0.0;
    QTest::newRow("overflow") << QByteArray(R"("1e999")") << 0.0;
    QTest::newRow("trailing garbage") << QByteArray(R"("12abc")") << 0.0;
    QTest::newRow("object") << QByteArray(R"({"a":1})") << 0.0;
}

void TestFormat::toNum()
{
    QFETCH(QByteArray, value);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at 0, so the rows
    // expecting 0.0 accept only zero.
    QCOMPARE(::toNum(Json::parse(value.toStdString())), expected);
}

void TestFormat::qty_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << QByteArray("7") << "7";
    QTest::newRow("whole double") << QByteArray("7.0") << "7";
    QTest::newRow("fraction") << QByteArray("0.25") << "0.25";
    QTest::newRow("half") << QByteArray("2.5") << "2.5";
    QTest::newRow("shortest form") << QByteArray("0.1") << "0.1";
    QTest::newRow("negative") << QByteArray("-3.75") << "-3.75";
    QTest::newRow("text") << QByteArray(R"("12.50")") << "12.5";
    QTest::newRow("not a number") << QByteArray(R"("x")") << "0";
    // Unlike money(), a quantity gets no thousands separators, and "12.50" above loses its padding
    // zero.
    QTest::newRow("no grouping") << QByteArray("12000") << "12000";
}

void TestFormat::qty()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QCOMPARE(::qty(Json::parse(value.toStdString())), expected);
}

void TestFormat::today()
{
    const QString text = ::today();
    // The pattern fixes the written form, zero padding and ASCII digits included; parsing the text
    // back then checks that it is the current day.
    QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)")).match(text).hasMatch());
    QCOMPARE(QDate::fromString(text, Qt::ISODate), QDate::currentDate());
}

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
