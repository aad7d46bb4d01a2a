// The rules behind an invoice's actions: which are offered for each kind,
// state, balance and role, how much an advance settles, what a receipt or
// payment against it carries, and which gateways a payment link may use.

#include "core/format.h"
#include "records/invoice_actions.h"
#include "records/payment_gateways.h"
#include "support/json_compare.h"

#include <QTest>

// Feeds hand-built documents, cash boxes and integration lists straight into the invoice rule
// functions and compares what comes back, with no service, database or window involved. Qt pairs
// each test with the method of the same name ending in _data and runs it once per row, so a new
// case usually needs just a new row. The current day is passed in as fixed text, which keeps the
// results independent of the clock. Several tests share a name with the function they check, so
// those calls need a leading :: to reach the global function instead of the test method.
class TestInvoiceActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offers_data();
    void offers();
    void openAndOverdue_data();
    void openAndOverdue();
    void advanceAmount_data();
    void advanceAmount();
    void settlement_data();
    void settlement();
    void defaultCashBox();
    void gateways();
};

void TestInvoiceActions::offers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("canWrite");
    // The letters must be written in the order r, s, a, l, because the test builds its string in
    // that order and compares the text as a whole.
    QTest::addColumn<QString>("expected");  // r = return, s = settle, a = advance, l = payment link

    QTest::newRow("open sales invoice, owner") << "sales_invoice" << "posted" << 120.0 << "owner" << true << "rsal";
    QTest::newRow("paid sales invoice") << "sales_invoice" << "posted" << 0.0 << "owner" << true << "r";
    // Open means a balance above zero, not merely different from zero: -5 gives the same single
    // offer as a fully paid invoice.
    QTest::newRow("overpaid is not open") << "sales_invoice" << "posted" << -5.0 << "admin" << true << "r";
    QTest::newRow("draft with a balance") << "sales_invoice" << "draft" << 120.0 << "owner" << true << "";
    // A purchase bill differs from an open sales invoice in one letter: a payment link is not
    // offered on it.
    QTest::newRow("open purchase bill") << "purchase_bill" << "posted" << 80.0 << "accountant" << true << "rsa";
    // Write permission alone is not enough. The cashier has canWrite true, yet the role narrows
    // the offers to settling.
    QTest::newRow("cashier who may write") << "sales_invoice" << "posted" << 120.0 << "cashier" << true << "s";
    QTest::newRow("viewer") << "sales_invoice" << "posted" << 120.0 << "viewer" << false << "";
    QTest::newRow("accountant") << "sales_invoice" << "posted" << 120.0 << "accountant" << true << "rsal";
    // A custom role that may write gets everything the accountant gets on the same invoice except
    // the payment link.
    QTest::newRow("custom role writing") << "sales_invoice" << "posted" << 120.0 << "role:4" << true << "rsa";
    // Returns can be settled, but they are not returned again and take no advance, even for an
    // owner with full rights.
    QTest::newRow("open sales return") << "sales_return" << "posted" << 50.0 << "owner" << true << "s";
    QTest::newRow("open purchase return") << "purchase_return" << "posted" << 50.0 << "owner" << true << "s";
}

void TestInvoiceActions::offers()
{
    QFETCH(QString, kind);
    QFETCH(QString, status);
    QFETCH(double, balance);
    QFETCH(QString, role);
    QFETCH(bool, canWrite);
    QFETCH(QString, expected);
    // The balance goes in as text, so 120.0 becomes "120". The document has no icv, and the last
    // check of the test expects the XML offer to stay off for every row.
    const Json invoice{{"kind", kind}, {"status", status}, {"balance", QString::number(balance)}};
    const InvoiceOffers offers = offersFor(invoice, canWrite, role);
    QString offered;
    // The first element is spelled out as std::pair because the list's type is deduced from it;
    // the bare braces that follow could not supply one.
    for (const auto &[letter, on] : {std::pair{'r', offers.returnNote}, {'s', offers.settle}, {'a', offers.applyAdvance},
                                     {'l', offers.paymentLink}})
        if (on)
            offered += QLatin1Char(letter);
    QCOMPARE(offered, expected);
    QVERIFY(!offers.eInvoiceXml);
}

void TestInvoiceActions::openAndOverdue_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("overdue");
    QTest::newRow("due yesterday") << QByteArray(R"({"status":"posted","balance":10,"due_date":"2026-12-14"})") << true << true;
    // The due day itself still counts as on time: with today at 2026-12-15, the 14th is overdue
    // and the 15th is not.
    QTest::newRow("due today") << QByteArray(R"({"status":"posted","balance":10,"due_date":"2026-12-15"})") << true << false;
    // A missing due date can never be overdue. This row also gives the balance as text where the
    // rows above use a number, so both forms must be read.
    QTest::newRow("no due date") << QByteArray(R"({"status":"posted","balance":"10.00"})") << true << false;
    // An old due date does not matter once the balance is zero; overdue requires the document to
    // be open.
    QTest::newRow("settled, due long ago") << QByteArray(R"({"status":"posted","balance":"0.00","due_date":"2025-01-01"})")
                                           << false << false;
    QTest::newRow("draft, due long ago") << QByteArray(R"({"status":"draft","balance":10,"due_date":"2025-01-01"})") << false
                                         << false;
}

void TestInvoiceActions::openAndOverdue()
{
    QFETCH(QByteArray, invoice);
    QFETCH(bool, open);
    QFETCH(bool, overdue);
    const Json parsed = Json::parse(invoice.toStdString());
    QCOMPARE(isOpenDocument(parsed), open);
    QCOMPARE(isOverdue(parsed, QStringLiteral("2026-12-15")), overdue);
}

void TestInvoiceActions::advanceAmount_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("amount");
    QTest::newRow("advance larger than the balance") << "120" << "500" << "120";
    QTest::newRow("advance smaller than the balance") << "120" << "80" << "80";
    QTest::newRow("equal") << "99.99" << "99.99" << "99.99";
    // Guards the fraction: cut to whole numbers, both values would be 0, while the exact smaller
    // one is 0.29.
    QTest::newRow("cents count") << "0.3" << "0.29" << "0.29";
}

void TestInvoiceActions::advanceAmount()
{
    QFETCH(QString, balance);
    QFETCH(QString, available);
    QFETCH(QString, amount);
    // The parse results are dereferenced without a check, so each row must hold text that Decimal
    // can read.
    QCOMPARE(QString::fromStdString(::advanceAmount(*Decimal::parse(balance.toStdString()),
                                                    *Decimal::parse(available.toStdString()))
                                        .plain()),
             amount);
}

void TestInvoiceActions::settlement_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("boxCurrency");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QByteArray>("expected");
    // Sales invoices and purchase returns give a receipt, sales returns and purchase bills a
    // payment. The amount is expected as a JSON number, although the document carries its balance
    // as text.
    QTest::newRow("sales invoice, box in its currency")
        << "sales_invoice" << "USD" << "120"
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":3,"date":"2026-12-15","amount":120,
                         "allocations":[{"invoice_id":41,"amount":120}]})");
    QTest::newRow("part of the balance")
        << "sales_invoice" << "USD" << "45.5"
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":3,"date":"2026-12-15","amount":45.5,
                         "allocations":[{"invoice_id":41,"amount":45.5}]})");
    // With a EUR box against a USD invoice the amount stays 120, unconverted, and the allocation
    // list is empty rather than absent, so the invoice itself is not reduced.
    QTest::newRow("box in another currency: on the contact only")
        << "sales_invoice" << "EUR" << "120"
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":3,"date":"2026-12-15","amount":120,
                         "allocations":[]})");
    QTest::newRow("purchase return brings money in")
        << "purchase_return" << "USD" << "10"
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":3,"date":"2026-12-15","amount":10,
                         "allocations":[{"invoice_id":41,"amount":10}]})");
    QTest::newRow("sales return sends money out")
        << "sales_return" << "USD" << "10"
        << QByteArray(R"({"kind":"payment","contact_id":7,"cash_box_id":3,"date":"2026-12-15","amount":10,
                         "allocations":[{"invoice_id":41,"amount":10}]})");
    QTest::newRow("purchase bill sends money out")
        << "purchase_bill" << "USD" << "10"
        << QByteArray(R"({"kind":"payment","contact_id":7,"cash_box_id":3,"date":"2026-12-15","amount":10,
                         "allocations":[{"invoice_id":41,"amount":10}]})");
}

void TestInvoiceActions::settlement()
{
    QFETCH(QString, kind);
    QFETCH(QString, boxCurrency);
    QFETCH(QString, amount);
    QFETCH(QByteArray, expected);
    const Json invoice{{"id", 41}, {"kind", kind}, {"contact_id", 7}, {"currency", "USD"}, {"balance", "120.00"}};
    const Json box{{"id", 3}, {"name", "Main"}, {"currency", boxCurrency}};
    QCOMPARE_JSON(settlementFor(invoice, box, *Decimal::parse(amount.toStdString()), QStringLiteral("2026-12-15")),
                  Json::parse(expected.toStdString()));
}

void TestInvoiceActions::defaultCashBox()
{
    const QList<Json> boxes{{{"id", 1}, {"currency", "EUR"}}, {{"id", 2}, {"currency", "USD"}}, {{"id", 3}, {"currency", "USD"}}};
    // The result is a position in the list, not a box id: the first USD box has id 2 but sits at
    // index 1, and the later USD box is passed over.
    QCOMPARE(::defaultCashBox(boxes, QStringLiteral("USD")), 1);
    // With no box in the currency the first one is chosen; -1 is kept for an empty list.
    QCOMPARE(::defaultCashBox(boxes, QStringLiteral("TRY")), 0);
    QCOMPARE(::defaultCashBox({}, QStringLiteral("USD")), -1);
}

void TestInvoiceActions::gateways()
{
    const Json integrations = Json::parse(R"([
        {"kind": "payment", "driver": "stripe", "is_active": true},
        {"kind": "payment", "driver": "paypal", "is_active": false},
        {"kind": "sms", "driver": "twilio", "is_active": true},
        {"kind": "payment", "driver": "manual", "is_active": true},
        {"kind": "payment", "driver": "stripe", "is_active": true},
        {"kind": "payment", "driver": "zaincash", "is_active": true}])");
    const QStringList choices = gatewayChoices(integrations);
    // Six entries shrink to three: paypal is inactive, twilio is not a payment driver, and the
    // second stripe is a duplicate. The extra parentheses keep the commas of the list from
    // splitting the macro's arguments.
    QCOMPARE(choices, (QStringList{"manual", "stripe", "zaincash"}));
    QCOMPARE(gatewayChoices(Json{{"data", integrations}}), choices);  // a paged answer
    // An answer that is not a list still leaves manual, so there is a gateway to choose.
    QCOMPARE(gatewayChoices(Json("not a list")), QStringList{"manual"});

    QStringList labels;
    for (const QString &code : choices)
        labels << methodLabel(code);
    // A label need not be unique: manual and zaincash both read "Payment instructions", so code
    // must tell gateways apart by their code and not by the text shown.
    QCOMPARE(labels, (QStringList{"Payment instructions", "Stripe", "Payment instructions"}));
    QCOMPARE(methodLabel(QStringLiteral("bank_transfer")), QStringLiteral("Bank transfer"));
}

// Starts without a GUI application, so nothing called from these tests may create a widget.
QTEST_GUILESS_MAIN(TestInvoiceActions)
#include "tst_invoice_actions.moc"
