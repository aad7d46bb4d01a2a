// The reports beside the ledger's own, end to end against quibelar-sandbox run
// as a process. A small year of documents, dated in 2021 where the demo
// company has none, is written through the service's own routes; each report
// is checked against the figures those documents must give: the aging by due
// date, the cash flow by what the money was for, the comparison of two
// periods, stock, the tables of parties, items and accounts, a ledger card, a
// contact's statement and its shared page, and a budget. The home screen's
// figures are checked by what today's documents add to them, and on the demo
// year the aging and the cash flow against the accounts they come from. The
// printed reports are checked against the replies of the same parameters.

#include "core/api.h"
#include "core/json.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/browse.h"
#include "support/failure.h"
#include "support/json_compare.h"
#include "test_records.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include <cmath>

namespace {

using e2e::idOf;
using e2e::today;
using e2e::unique;

// The day the aging is taken and the statement ends on.
const QString agingDay = QStringLiteral("2021-06-30");
const QMap<QString, QString> year2021 = {{"from", "2021-01-01"}, {"to", "2021-12-31"}};

double amountOf(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0;
}

double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

// The row of `rows` whose `key` is `id`; a null object when there is none.
Json rowWith(const Json &rows, const char *key, qint64 id)
{
    for (const Json &row : rows)
        if (row.value(key, Json()) == Json(id))
            return row;
    return Json();
}

// Whether every member of `expected` stands in `actual` with the same value
// (numbers to the cent); the first that does not, otherwise.
QString mismatchOf(const Json &actual, const Json &expected)
{
    if (!actual.is_object())
        return QStringLiteral("no such row");
    for (const auto &[key, value] : expected.items()) {
        const Json found = actual.value(key, Json());
        const bool same = value.is_number() ? found.is_number() && cents(found.get<double>()) == cents(value.get<double>())
                                            : found == value;
        if (!same)
            return QStringLiteral("%1 is %2, not %3")
                .arg(QString::fromStdString(key), QString::fromStdString(found.dump()), QString::fromStdString(value.dump()));
    }
    return {};
}

// A member of `reply` by its dotted path ("totals.net").
Json at(const Json &reply, const QString &path)
{
    Json value = reply;
    for (const QString &step : path.split(u'.'))
        value = value.is_object() ? value.value(step.toStdString(), Json()) : Json();
    return value;
}

using Query = QMap<QString, QString>;

// An amount as a printed page shows it: to the cent, with thousands grouped,
// kept left to right.
QString printedAmount(double amount)
{
    return QStringLiteral("<span dir=\"ltr\">%1</span>").arg(QLocale(QLocale::English).toString(amount, 'f', 2));
}

} // namespace

Q_DECLARE_METATYPE(Json)

class TestSandboxReportsE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void agingBucketsOpenAmountsByDueDate();
    void cashFlowTellsWhatTheMoneyWasFor();
    void comparativeIncomeNamesTheEarlierPeriod_data();
    void comparativeIncomeNamesTheEarlierPeriod();
    void stockShowsWhatIsOnTheShelf();
    void tablesAddUpTheYear_data();
    void tablesAddUpTheYear();
    void ledgerCardRunsItsBalance();
    void statementShareLinkOpensWithoutSigningIn();
    void budgetShowsWhatWasUsed();
    void dashboardTakesInTodaysDocuments();
    void demoAgingIsTheReceivable();
    void demoCashFlowEndsOnTheCashAccounts();
    void reportDocumentsPrintTheReport_data();
    void reportDocumentsPrintTheReport();
    void reportDocumentsDrawAfreshAndEscape();
    void reportDocumentsRefuse();

private:
    Json _post(const QString &path, const Json &body);
    Json _get(const QString &path, const QMap<QString, QString> &query = {});
    // A pushed operation's stored record, read back from `path`.
    Json _push(const char *type, const QString &path, const Json &data);
    // A posted invoice of `kind` dated `date`.
    Json _invoice(const char *kind, const QString &date, const Json &data);
    Json _receipt(const QString &date, double amount, const Json &allocations = Json::array());
    // A posted journal entry of one debit and one credit.
    void _journal(const QString &date, const QString &debit, const QString &credit, double amount);
    Json _line(qint64 item, double qty, double price) const;
    qint64 _account(const QString &code);
    // The signed page of a report's document, opened as a browser would.
    Page _printed(const QString &path, const QMap<QString, QString> &query, const QString &lang);
    // Each account's closing balance (debit less credit) in the trial balance up to `date`.
    QHash<QString, double> _closingBalances(const QString &date);

    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    qint64 _usdBox = 0;
    qint64 _tax = 0;
    qint64 _customer = 0;
    qint64 _supplier = 0;
    qint64 _goods = 0;     // bought at 10, kept to a reorder level of 8
    qint64 _hardware = 0;  // bought at 4, no reorder level
    qint64 _service = 0;
    qint64 _seller = 0;
    qint64 _centre = 0;
    Json _firstSale;     // I1: two goods, 110 due 2021-03-03, settled after the aging day
    Json _servicePaid;   // I2: 220 due 2021-05-31, 120 of it received
};

Json TestSandboxReportsE2e::_post(const QString &path, const Json &body)
{
    return await(_sessions.as(demo::owner)->post(path, body));
}

Json TestSandboxReportsE2e::_get(const QString &path, const QMap<QString, QString> &query)
{
    Json parameters = Json::object();
    for (auto entry = query.cbegin(); entry != query.cend(); ++entry)
        parameters[entry.key().toStdString()] = entry.value();
    return await(_sessions.as(demo::owner)->get(path, parameters));
}

Json TestSandboxReportsE2e::_push(const char *type, const QString &path, const Json &data)
{
    const Json operations = Json::array(
        {Json{{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"type", type}, {"data", data}}});
    const Json reply = _post(QStringLiteral("sync/push"), {{"device_uuid", "e2e-reports"}, {"operations", operations}});
    const Json result = reply.at("results").at(0);
    if (result.at("status") != "ok")
        qFatal("%s refused: %s", type, result.dump().c_str());
    return _get(QStringLiteral("%1/%2").arg(path).arg(idOf(result)));
}

Json TestSandboxReportsE2e::_invoice(const char *kind, const QString &date, const Json &data)
{
    Json body = data;
    body["kind"] = kind;
    body["date"] = date;
    body["post"] = true;
    return _push("invoice.create", QStringLiteral("invoices"), body);
}

Json TestSandboxReportsE2e::_receipt(const QString &date, double amount, const Json &allocations)
{
    return _push("payment.create", QStringLiteral("payments"),
                 {{"kind", "receipt"}, {"contact_id", _customer}, {"cash_box_id", _usdBox}, {"date", date},
                  {"amount", amount}, {"allocations", allocations}});
}

void TestSandboxReportsE2e::_journal(const QString &date, const QString &debit, const QString &credit, double amount)
{
    const Json journal = _post(QStringLiteral("journals"),
                               {{"date", date},
                                {"lines", Json::array({Json{{"account_id", _account(debit)}, {"debit", amount}},
                                                       Json{{"account_id", _account(credit)}, {"credit", amount}}})}});
    _post(QStringLiteral("journals/%1/post").arg(idOf(journal)), Json::object());
}

Json TestSandboxReportsE2e::_line(qint64 item, double qty, double price) const
{
    return {{"item_id", item}, {"qty", qty}, {"price", price}, {"tax_ids", Json::array({_tax})}};
}

qint64 TestSandboxReportsE2e::_account(const QString &code)
{
    for (const Json &account : _get(QStringLiteral("accounts")))
        if (account.at("code") == code.toStdString())
            return idOf(account);
    qFatal("no account %s", qPrintable(code));
}

Page TestSandboxReportsE2e::_printed(const QString &path, const QMap<QString, QString> &query, const QString &lang)
{
    Json parameters = {{"lang", lang}};
    for (auto entry = query.cbegin(); entry != query.cend(); ++entry)
        parameters[entry.key().toStdString()] = entry.value();
    const Json links = await(_sessions.as(demo::owner)->get(path + u"/document", parameters));
    return browse(QUrl(links.at("url").get<QString>()));
}

QHash<QString, double> TestSandboxReportsE2e::_closingBalances(const QString &date)
{
    QHash<QString, double> balances;
    const Json report = _get(QStringLiteral("reports/trial-balance"), {{"from", date.left(4) + u"-01-01"}, {"to", date}});
    for (const Json &row : report.at("rows"))
        balances.insert(row.at("code").get<QString>(), amountOf(row.at("closing_debit")) - amountOf(row.at("closing_credit")));
    return balances;
}

// The year of documents every test reads (VAT at 10%, the customer paying in 30 days):
//   2021-01-05 capital of 5,000 paid into the bank        2021-05-01 I2: a service, 200 + 20, for the salesperson
//   2021-01-10 bill: 10 goods at 10 (batch LOT-A), 3 at 4  2021-06-01 receipt of 120 set against I2
//   2021-01-20 one of the 3 sent back                     2021-06-20 I3: one of the goods, 50 + 5
//   2021-02-01 I1: two of the goods at 50 (LOT-A)          2021-06-25 receipt of 30, set against nothing
//   2021-02-15 rent of 200 for the cost centre            2021-06-28 one of I1's goods returned, 50 + 5
//   2021-03-01 furniture of 500 paid from the bank        2021-07-05 I6: a service, 10 + 1
//   2021-03-10 other income of 80 for the cost centre     2021-07-10 receipt of 110 set against I1
//   2021-03-20 I5: a service, 50 + 5
//   2021-04-10 I4: a service, 100 + 10, for the salesperson
void TestSandboxReportsE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _sessions.openFirstCompany(demo::owner);
    for (const Json &box : _get(QStringLiteral("cash-boxes")))
        if (box.at("currency") == "USD" && !_usdBox)
            _usdBox = idOf(box);
    QVERIFY(_usdBox);

    _tax = idOf(_post(QStringLiteral("taxes"), {{"code", unique(QStringLiteral("R"))}, {"name", {{"en", "VAT 10"}}}, {"rate", 10}}));
    _customer = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Report customer "))}}},
                                                        {"is_customer", true}, {"currency", "USD"},
                                                        {"payment_terms_days", 30}, {"phone", "+962 79 000 1111"}}));
    _supplier = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Report supplier "))}}},
                                                        {"is_supplier", true}, {"currency", "USD"}}));
    _goods = idOf(_post(QStringLiteral("items"), {{"name", {{"en", unique(QStringLiteral("Report goods "))}}}, {"kind", "stock"},
                                                  {"sku", unique(QStringLiteral("RG-"))}, {"purchase_price", 10},
                                                  {"reorder_level", 8}}));
    _hardware = idOf(_post(QStringLiteral("items"), {{"name", {{"en", unique(QStringLiteral("Report hardware "))}}},
                                                     {"kind", "stock"}, {"sku", unique(QStringLiteral("RH-"))},
                                                     {"purchase_price", 4}}));
    _service = idOf(_post(QStringLiteral("items"), {{"name", {{"en", unique(QStringLiteral("Report service "))}}},
                                                    {"kind", "service"}, {"sku", unique(QStringLiteral("RS-"))}}));
    _seller = idOf(_post(QStringLiteral("salespeople"), {{"name", {{"en", unique(QStringLiteral("Report seller "))}}},
                                                         {"commission_rate", 5}}));
    _centre = idOf(_post(QStringLiteral("cost-centers"), {{"code", unique(QStringLiteral("CC-"))}, {"name", {{"en", "Reports"}}}}));

    _journal(QStringLiteral("2021-01-05"), QStringLiteral("1102"), QStringLiteral("3101"), 5000);
    Json bought = _line(_goods, 10, 10);
    bought["batch_no"] = "LOT-A";
    bought["expiry_date"] = "2031-12-31";
    const Json bill = _invoice("purchase_bill", QStringLiteral("2021-01-10"),
                               {{"contact_id", _supplier}, {"lines", Json::array({bought, _line(_hardware, 3, 4)})}});
    _invoice("purchase_return", QStringLiteral("2021-01-20"),
             {{"contact_id", _supplier}, {"original_invoice_id", idOf(bill)}, {"lines", Json::array({_line(_hardware, 1, 4)})}});
    Json sold = _line(_goods, 2, 50);
    sold["batch_no"] = "LOT-A";
    _firstSale = _invoice("sales_invoice", QStringLiteral("2021-02-01"), {{"contact_id", _customer}, {"lines", Json::array({sold})}});
    _post(QStringLiteral("expenses"),
          {{"date", "2021-02-15"}, {"cash_box_id", _usdBox},
           {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("5103"))}, {"amount", 200}, {"cost_center_id", _centre}}})}});
    _journal(QStringLiteral("2021-03-01"), QStringLiteral("1201"), QStringLiteral("1102"), 500);
    _post(QStringLiteral("incomes"),
          {{"date", "2021-03-10"}, {"cash_box_id", _usdBox},
           {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("4104"))}, {"amount", 80}, {"cost_center_id", _centre}}})}});
    _invoice("sales_invoice", QStringLiteral("2021-03-20"), {{"contact_id", _customer}, {"lines", Json::array({_line(_service, 1, 50)})}});
    _invoice("sales_invoice", QStringLiteral("2021-04-10"),
             {{"contact_id", _customer}, {"salesperson_id", _seller}, {"lines", Json::array({_line(_service, 1, 100)})}});
    _servicePaid = _invoice("sales_invoice", QStringLiteral("2021-05-01"),
                            {{"contact_id", _customer}, {"salesperson_id", _seller}, {"lines", Json::array({_line(_service, 1, 200)})}});
    _receipt(QStringLiteral("2021-06-01"), 120, Json::array({Json{{"invoice_id", idOf(_servicePaid)}, {"amount", 120}}}));
    _invoice("sales_invoice", QStringLiteral("2021-06-20"), {{"contact_id", _customer}, {"lines", Json::array({_line(_goods, 1, 50)})}});
    _receipt(QStringLiteral("2021-06-25"), 30);
    _invoice("sales_return", QStringLiteral("2021-06-28"),
             {{"contact_id", _customer}, {"original_invoice_id", idOf(_firstSale)}, {"lines", Json::array({_line(_goods, 1, 50)})}});
    _invoice("sales_invoice", QStringLiteral("2021-07-05"), {{"contact_id", _customer}, {"lines", Json::array({_line(_service, 1, 10)})}});
    _receipt(QStringLiteral("2021-07-10"), 110, Json::array({Json{{"invoice_id", idOf(_firstSale)}, {"amount", 110}}}));
}

// On 2021-06-30: I1 is 119 days past due and still whole (its receipt came
// later), I5 72 days, I4 51 days, I2 30 days with 100 left after a part
// payment, I3 not yet due. The receipt set against nothing and the return
// come off what is not due, so the total is what the books say is owed.
void TestSandboxReportsE2e::agingBucketsOpenAmountsByDueDate()
{
    const Json aging = _get(QStringLiteral("reports/aging"), {{"date", agingDay}});
    const Json row = rowWith(aging.at("rows"), "contact_id", _customer);
    const Json buckets = {{"current", -30}, {"1_30", 100}, {"31_60", 110}, {"61_90", 55}, {"over_90", 110}, {"total", 345}};
    QString mismatch = mismatchOf(row, buckets);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(row.at("name").get<QString>().startsWith(u"Report customer "));

    const Json statement = _get(QStringLiteral("reports/statement/%1").arg(_customer), {{"from", "2021-01-01"}, {"to", agingDay}});
    QCOMPARE(amountOf(statement.at("closing")), 345.0);
    // Nobody else owed anything then: the totals are this customer's.
    mismatch = mismatchOf(aging.at("totals"), buckets);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(_closingBalances(agingDay).value(QStringLiteral("1103")), 345.0);

    // Once the last receipt is in, I1 is settled and I6 is not yet due.
    const Json later = rowWith(_get(QStringLiteral("reports/aging"), {{"date", "2021-07-10"}}).at("rows"), "contact_id", _customer);
    mismatch = mismatchOf(later, {{"current", -19}, {"31_60", 100}, {"61_90", 165}, {"over_90", 0}, {"total", 246}});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Receipts from the customer and the year's rent and other income are the
// business, the furniture paid from the bank is investing, the owner's
// capital financing; nothing came before the year, and the year ends on
// what the cash accounts hold.
void TestSandboxReportsE2e::cashFlowTellsWhatTheMoneyWasFor()
{
    const Json flow = _get(QStringLiteral("reports/cash-flow"), year2021);
    const auto net = [&](const char *section, const char *code) {
        for (const Json &row : flow.at("sections").at(section))
            if (row.at("code") == code)
                return amountOf(row.at("net"));
        return std::nan("");
    };
    QCOMPARE(net("operating", "1103"), 260.0);
    QCOMPARE(net("operating", "5103"), -200.0);
    QCOMPARE(net("operating", "4104"), 80.0);
    QCOMPARE(net("investing", "1201"), -500.0);
    QCOMPARE(net("financing", "3101"), 5000.0);
    const Json &totals = flow.at("totals");
    QCOMPARE(amountOf(totals.at("operating")), 140.0);
    QCOMPARE(amountOf(totals.at("investing")), -500.0);
    QCOMPARE(amountOf(totals.at("financing")), 5000.0);
    QCOMPARE(amountOf(flow.at("opening_cash")), 0.0);
    QCOMPARE(amountOf(flow.at("closing_cash")), 4640.0);

    const QHash<QString, double> balances = _closingBalances(QStringLiteral("2021-12-31"));
    QCOMPARE(cents(balances.value(QStringLiteral("1101")) + balances.value(QStringLiteral("1102"))), 4640.0);
    // From the middle of the year on, what came before is the opening cash.
    const Json half = _get(QStringLiteral("reports/cash-flow"), {{"from", "2021-06-01"}, {"to", "2021-12-31"}});
    QCOMPARE(amountOf(half.at("opening_cash")), 4380.0);
    QCOMPARE(amountOf(half.at("totals").at("operating")), 260.0);
    QCOMPARE(amountOf(half.at("closing_cash")), 4640.0);
}

void TestSandboxReportsE2e::comparativeIncomeNamesTheEarlierPeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("compare");
    QTest::addColumn<QString>("previousFrom");
    QTest::addColumn<QString>("previousTo");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("previous");
    QTest::addColumn<Json>("change");  // null: none given

    // May's service (200) against the 31 days before it: April's (100).
    QTest::newRow("days before, grown") << "2021-05-01" << "2021-05-31" << "" << "2021-03-31" << "2021-04-30" << 200.0
                                        << 100.0 << Json(100.0);
    // April's (100) against March's service and other income (50 + 80).
    QTest::newRow("days before, fallen") << "2021-04-01" << "2021-04-30" << "" << "2021-03-02" << "2021-03-31" << 100.0
                                         << 130.0 << Json(-23.1);
    QTest::newRow("a year before, nothing then") << "2021-05-01" << "2021-05-31" << "prior_year" << "2020-05-01"
                                                 << "2020-05-31" << 200.0 << 0.0 << Json();
}

void TestSandboxReportsE2e::comparativeIncomeNamesTheEarlierPeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, compare);
    QFETCH(QString, previousFrom);
    QFETCH(QString, previousTo);
    QFETCH(double, current);
    QFETCH(double, previous);
    QFETCH(Json, change);

    QMap<QString, QString> asked = {{"from", from}, {"to", to}};
    if (!compare.isEmpty())
        asked.insert(QStringLiteral("compare"), compare);
    const Json report = _get(QStringLiteral("reports/comparative-income"), asked);
    QCOMPARE(report.at("previous_period").at("from").get<QString>(), previousFrom);
    QCOMPARE(report.at("previous_period").at("to").get<QString>(), previousTo);
    const Json &income = report.at("total_income");
    QCOMPARE(amountOf(income.at("current")), current);
    QCOMPARE(amountOf(income.at("previous")), previous);
    QCOMPARE_JSON(income.value("change", Json()), change);
    // Nothing was spent in either period: no change to speak of.
    QCOMPARE_JSON(report.at("total_expense").value("change", Json()), Json());
    QCOMPARE(amountOf(report.at("net_profit").at("current")), current);
    QVERIFY(report.at("expense").is_array());
}

// Ten goods in, two and one sold, one back: eight on the shelf, at their
// reorder level, so low; the hardware has no reorder level, so never low.
void TestSandboxReportsE2e::stockShowsWhatIsOnTheShelf()
{
    const Json stock = _get(QStringLiteral("reports/stock"));
    QString mismatch = mismatchOf(rowWith(stock.at("rows"), "item_id", _goods), {{"qty", 8}, {"value", 80}, {"low", true}});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    mismatch = mismatchOf(rowWith(stock.at("rows"), "item_id", _hardware), {{"qty", 2}, {"value", 8}, {"low", false}});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(rowWith(stock.at("rows"), "item_id", _service).is_null());
    double values = 0;
    for (const Json &row : stock.at("rows"))
        values += amountOf(row.at("value"));
    QCOMPARE(cents(values), amountOf(stock.at("total")));
}

void TestSandboxReportsE2e::tablesAddUpTheYear_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rowKey");  // empty: rows by "code"
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<Json>("row");
    QTest::addColumn<Json>("reply");  // members of the reply by dotted path

    QTest::newRow("taxes: collected") << "reports/taxes" << "code" << qint64(2102)
                                      << Json{{"debit", 5}, {"credit", 51}, {"balance", 46}} << Json{{"net_payable", 35.2}};
    QTest::newRow("taxes: paid") << "reports/taxes" << "code" << qint64(1105)
                                 << Json{{"debit", 11.2}, {"credit", 0.4}, {"balance", 10.8}} << Json::object();
    QTest::newRow("cost centre") << "reports/cost-centers" << "id" << _centre
                                 << Json{{"income", 80}, {"expense", 200}, {"result", -120}} << Json::object();
    QTest::newRow("purchases of goods") << "reports/purchases-by-item" << "item_id" << _goods
                                        << Json{{"qty", 10}, {"avg_cost", 10}, {"value", 100}}
                                        << Json{{"totals.qty", 12}, {"totals.value", 108}};
    QTest::newRow("purchases less a return") << "reports/purchases-by-item" << "item_id" << _hardware
                                             << Json{{"qty", 2}, {"avg_cost", 4}, {"value", 8}} << Json::object();
    QTest::newRow("supplier") << "reports/purchases-by-supplier" << "contact_id" << _supplier
                              << Json{{"count", 1}, {"returns", 1}, {"net", 108}, {"tax", 10.8}, {"total", 118.8}}
                              << Json{{"totals.net", 108}, {"totals.total", 118.8}};
    QTest::newRow("customer") << "reports/sales-by-customer" << "contact_id" << _customer
                              << Json{{"count", 6}, {"returns", 1}, {"net", 460}, {"tax", 46}, {"total", 506}}
                              << Json{{"totals.net", 460}, {"totals.tax", 46}, {"totals.total", 506}};
    QTest::newRow("salesperson") << "reports/sales-by-salesperson" << "id" << _seller
                                 << Json{{"count", 2}, {"net", 300}, {"rate", 5}, {"commission", 15}}
                                 << Json{{"net", 300}, {"commission", 15}};
    QTest::newRow("profit of goods") << "reports/invoice-profit" << "id" << idOf(_firstSale)
                                     << Json{{"sales", 100}, {"cost", 20}, {"profit", 80}, {"margin", "80.0"}}
                                     << Json{{"sales", 510}, {"cost", 30}, {"profit", 480}};
    QTest::newRow("profit of a service") << "reports/invoice-profit" << "id" << idOf(_servicePaid)
                                         << Json{{"sales", 200}, {"cost", 0}, {"profit", 200}, {"margin", "100.0"}}
                                         << Json::object();
    QTest::newRow("sales of goods, a return off") << "reports/sales-by-item" << "item_id" << _goods
                                                  << Json{{"qty", 2}, {"net", 100}} << Json{{"total", 460}};
    QTest::newRow("sales of a service") << "reports/sales-by-item" << "item_id" << _service
                                        << Json{{"qty", 4}, {"net", 360}} << Json::object();
    const qint64 daysLeft = QDate::currentDate().daysTo(QDate(2031, 12, 31));
    QTest::newRow("batch") << "reports/batches" << "item_id" << _goods
                           << Json{{"batch_no", "LOT-A"}, {"expiry_date", "2031-12-31"}, {"days_left", daysLeft}, {"qty", 8}}
                           << Json::object();
}

void TestSandboxReportsE2e::tablesAddUpTheYear()
{
    QFETCH(QString, path);
    QFETCH(QString, rowKey);
    QFETCH(qint64, rowId);
    QFETCH(Json, row);
    QFETCH(Json, reply);

    const Json report = _get(path, year2021);
    Json found;
    for (const Json &candidate : report.at("rows"))
        if (rowKey == u"code" ? candidate.at("code") == QString::number(rowId).toStdString()
                              : candidate.value(rowKey.toStdString(), Json()) == Json(rowId))
            found = candidate;
    QString mismatch = mismatchOf(found, row);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    for (const auto &[member, expected] : reply.items()) {
        mismatch = mismatchOf(Json{{member, at(report, QString::fromStdString(member))}}, Json{{member, expected}});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

// Service revenue from April on: March's 50 brought forward, then each
// credit takes the balance further, to the year's close.
void TestSandboxReportsE2e::ledgerCardRunsItsBalance()
{
    const qint64 services = _account(QStringLiteral("4103"));
    const Json card = _get(QStringLiteral("reports/ledger/%1").arg(services), {{"from", "2021-04-01"}, {"to", "2021-12-31"}});
    QCOMPARE(card.at("account").at("code").get<QString>(), QStringLiteral("4103"));
    QCOMPARE(amountOf(card.at("opening")), -50.0);
    QStringList rows;
    for (const Json &row : card.at("rows"))
        rows << QStringLiteral("%1 %2 %3").arg(row.at("date").get<QString>()).arg(amountOf(row.at("credit")), 0, 'f', 2)
                    .arg(amountOf(row.at("balance")), 0, 'f', 2);
    QCOMPARE(rows, QStringList({"2021-04-10 100.00 -150.00", "2021-05-01 200.00 -350.00", "2021-07-05 10.00 -360.00"}));
    QCOMPARE(amountOf(card.at("closing")), -360.0);

    // A group's card is that of every account beneath it: the year's income.
    const Json revenue = _get(QStringLiteral("reports/ledger/%1").arg(_account(QStringLiteral("4"))), year2021);
    QCOMPARE(amountOf(revenue.at("closing")), -540.0);
    QCOMPARE(revenue.at("rows").size(), std::size_t(8));
    QCOMPARE(amountOf(revenue.at("rows").back().at("balance")), -540.0);

    for (const QString &missing : {QStringLiteral("reports/ledger/987654"), QStringLiteral("reports/statement/987654")}) {
        const std::optional<ApiException> failure = failureOf(_sessions.as(demo::owner)->get(missing));
        QVERIFY(failure);
        QCOMPARE(failure->status, 404);
    }
}

// The link shows the customer's statement to whoever opens it, without
// signing in; one whose signature or period was changed is refused.
void TestSandboxReportsE2e::statementShareLinkOpensWithoutSigningIn()
{
    const QString path = QStringLiteral("reports/statement/%1/share-link").arg(_customer);
    const Json link = _get(path, {{"from", "2021-01-01"}, {"to", agingDay}, {"days", "7"}});
    const QUrl url(link.at("url").get<QString>());
    const Page page = browse(url);
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
    const QString body = QString::fromUtf8(page.body);
    QVERIFY(body.contains(u"Statement of account"));
    QVERIFY(body.contains(u"Report customer "));
    QVERIFY(body.contains(u"345.00"));

    QCOMPARE(browse(forged(url)).status, 403);
    QUrl otherPeriod = url;
    otherPeriod.setPath(url.path().replace(agingDay, QStringLiteral("2021-12-31")));
    QCOMPARE(browse(otherPeriod).status, 403);

    const QString whatsapp = link.at("whatsapp_url").get<QString>();
    QVERIFY2(whatsapp.startsWith(u"https://wa.me/962790001111?text="), qPrintable(whatsapp));
    QVERIFY(QUrl::fromPercentEncoding(whatsapp.toUtf8()).contains(url.toString()));
    const QDateTime expires = QDateTime::fromString(link.at("expires_at").get<QString>(), Qt::ISODate);
    QVERIFY(std::abs(expires.secsTo(QDateTime::currentDateTimeUtc().addDays(7))) < 60);

    const std::optional<ApiException> tooLong = failureOf(_sessions.as(demo::owner)->get(path, {{"days", "91"}}));
    QVERIFY(tooLong);
    QCOMPARE(tooLong->status, 422);
}

void TestSandboxReportsE2e::budgetShowsWhatWasUsed()
{
    const Json budget = _post(QStringLiteral("budgets"),
                              {{"name", unique(QStringLiteral("Budget "))}, {"start_date", "2021-01-01"}, {"end_date", "2021-12-31"},
                               {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("5103"))}, {"amount", 1000}},
                                                      Json{{"account_id", _account(QStringLiteral("4104"))}, {"amount", 160}}})}});
    const Json report = _get(QStringLiteral("budgets/%1/report").arg(idOf(budget)));
    QString mismatch = mismatchOf(rowWith(report.at("rows"), "account_id", _account(QStringLiteral("5103"))),
                                  {{"type", "expense"}, {"budget", 1000}, {"actual", 200}, {"used_percent", 20}});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    mismatch = mismatchOf(rowWith(report.at("rows"), "account_id", _account(QStringLiteral("4104"))),
                          {{"type", "income"}, {"budget", 160}, {"actual", 80}, {"used_percent", 50}});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(amountOf(report.at("total_budget")), 1160.0);
    QCOMPARE(amountOf(report.at("total_actual")), 280.0);
}

// What today's sale, expense and an invoice long due add to the home screen.
void TestSandboxReportsE2e::dashboardTakesInTodaysDocuments()
{
    const Json before = _get(QStringLiteral("reports/dashboard"));
    const Json todays =
        _invoice("sales_invoice", today(), {{"contact_id", _customer}, {"lines", Json::array({_line(_service, 1, 40)})}});
    const Json overdue = _invoice("sales_invoice", QDate::currentDate().addDays(-45).toString(Qt::ISODate),
                                  {{"contact_id", _customer}, {"lines", Json::array({_line(_service, 1, 20)})}});
    _post(QStringLiteral("expenses"),
          {{"date", today()}, {"cash_box_id", _usdBox},
           {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("5104"))}, {"amount", 25}}})}});
    _post(QStringLiteral("items"), {{"name", {{"en", unique(QStringLiteral("Empty shelf "))}}}, {"kind", "stock"},
                                    {"sku", unique(QStringLiteral("RE-"))}, {"reorder_level", 3}});
    const Json after = _get(QStringLiteral("reports/dashboard"));

    const auto grew = [&](const char *key) { return cents(amountOf(after.at(key)) - amountOf(before.at(key))); };
    QCOMPARE(grew("month_revenue"), 40.0);
    QCOMPARE(grew("month_expenses"), 25.0);
    QCOMPARE(grew("month_profit"), 15.0);
    QCOMPARE(grew("receivables"), 66.0);
    QCOMPARE(grew("customers"), 0.0);  // the customer owed something already
    QCOMPARE(grew("overdue_invoices"), 1.0);
    QCOMPARE(grew("low_stock"), 1.0);
    QCOMPARE(after.at("currency").get<QString>(), QStringLiteral("USD"));

    const auto box = [&](const Json &dashboard) { return rowWith(dashboard.at("cash"), "id", _usdBox); };
    QCOMPARE(cents(amountOf(box(after).at("balance")) - amountOf(box(before).at("balance"))), -25.0);
    QCOMPARE(cents(amountOf(box(after).at("balance_base")) - amountOf(box(before).at("balance_base"))), -25.0);

    const Json &monthly = after.at("monthly");
    QCOMPARE(monthly.size(), std::size_t(12));
    QCOMPARE(monthly.back().at("month").get<QString>(), QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    QCOMPARE(monthly.front().at("month").get<QString>(), QDate::currentDate().addMonths(-11).toString(QStringLiteral("yyyy-MM")));
    QCOMPARE(amountOf(monthly.back().at("income")), amountOf(after.at("month_revenue")));
    QCOMPARE(after.at("recent").size(), std::size_t(8));
    // Latest by date: today's sale leads, the one dated weeks ago, though
    // stored after it, does not.
    QCOMPARE(after.at("recent").front().at("number").get<QString>(), todays.at("number").get<QString>());
    for (const Json &shown : after.at("recent"))
        QVERIFY(shown.at("number") != overdue.at("number"));
}

void TestSandboxReportsE2e::demoAgingIsTheReceivable()
{
    const Json aging = _get(QStringLiteral("reports/aging"), {{"date", today()}});
    QVERIFY(aging.at("rows").size() > 3);
    QCOMPARE(amountOf(aging.at("totals").at("total")), cents(_closingBalances(today()).value(QStringLiteral("1103"))));
    double rows = 0;
    for (const Json &row : aging.at("rows"))
        rows += amountOf(row.at("total"));
    QCOMPARE(cents(rows), amountOf(aging.at("totals").at("total")));
}

void TestSandboxReportsE2e::demoCashFlowEndsOnTheCashAccounts()
{
    const QString from = QDate::currentDate().addYears(-1).toString(Qt::ISODate);
    const Json flow = _get(QStringLiteral("reports/cash-flow"), {{"from", from}, {"to", today()}});
    const Json &totals = flow.at("totals");
    QCOMPARE(amountOf(flow.at("closing_cash")),
             cents(amountOf(flow.at("opening_cash")) + amountOf(totals.at("operating")) + amountOf(totals.at("investing"))
                   + amountOf(totals.at("financing"))));
    QVERIFY(!flow.at("sections").at("operating").empty());

    QSet<QString> cashCodes;
    for (const Json &box : _get(QStringLiteral("cash-boxes")))
        cashCodes.insert(_get(QStringLiteral("accounts/%1").arg(box.at("account_id").get<qint64>())).at("code").get<QString>());
    const QHash<QString, double> balances = _closingBalances(today());
    double cash = 0;
    for (const QString &code : cashCodes)
        cash += balances.value(code);
    QCOMPARE(amountOf(flow.at("closing_cash")), cents(cash));
}

void TestSandboxReportsE2e::reportDocumentsPrintTheReport_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("figure");  // a member of the JSON reply the page must show
    QTest::addColumn<QString>("list");    // the reply's list whose every row the page names

    const qint64 branch = idOf(_get(QStringLiteral("branches")).at(0));
    Query branchYear = {{"from", QDate::currentDate().toString(u"yyyy-01-01")}, {"to", today()},
                                         {"branch_id", QString::number(branch)}};
    QTest::newRow("trial balance of a branch") << "reports/trial-balance" << branchYear << "en" << "Trial balance"
                                               << "totals.debit" << "rows";
    QTest::newRow("balance sheet in Arabic") << "reports/balance-sheet" << Query{{"date", "2021-12-31"}} << "ar"
                                             << "الميزانية العمومية" << "total_assets" << "assets";
    QTest::newRow("aging") << "reports/aging" << Query{{"date", agingDay}} << "en" << "Receivables aging"
                           << "totals.total" << "rows";
    QTest::newRow("stock") << "reports/stock" << Query{} << "tr" << "Eldeki stok" << "total" << "rows";
    QTest::newRow("ledger of an account") << QStringLiteral("reports/ledger/%1").arg(_account(QStringLiteral("4103")))
                                          << year2021 << "en" << "Account ledger" << "closing" << "rows";
    QTest::newRow("general journal") << "reports/general-journal" << year2021 << "en" << "General journal" << "total_debit" << "entries";
}

// The page shows what the report answers over the same parameters: its
// title in the document's language, the period and branch, its totals and
// the names of its rows.
void TestSandboxReportsE2e::reportDocumentsPrintTheReport()
{
    QFETCH(QString, path);
    QFETCH(Query, query);
    QFETCH(QString, lang);
    QFETCH(QString, heading);
    QFETCH(QString, figure);
    QFETCH(QString, list);

    Json parameters = Json::object();
    for (auto entry = query.cbegin(); entry != query.cend(); ++entry)
        parameters[entry.key().toStdString()] = entry.value();
    const Json report = await(_sessions.as(demo::owner, lang)->get(path, parameters));
    const Page page = _printed(path, query, lang);
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
    const QString body = QString::fromUtf8(page.body);
    QVERIFY2(body.contains(QStringLiteral("<h1>%1</h1>").arg(heading)), qPrintable(body.left(600)));
    QCOMPARE(body.contains(u"dir=\"rtl\""), lang == u"ar");

    const double amount = amountOf(at(report, figure));
    QVERIFY2(amount != 0, "a figure of nothing would prove nothing");
    QVERIFY2(body.contains(printedAmount(amount)), qPrintable(figure + u" " + printedAmount(amount)));
    if (query.contains(QStringLiteral("from")))
        QVERIFY(body.contains(query.value(QStringLiteral("from"))) && body.contains(query.value(QStringLiteral("to"))));
    if (query.contains(QStringLiteral("branch_id"))) {
        const Json branch = _get(QStringLiteral("branches/%1").arg(query.value(QStringLiteral("branch_id"))));
        QVERIFY(body.contains(u"Branch: " + branch.at("name").at(lang.toStdString()).get<QString>()));
    }
    const Json rows = report.at(list.toStdString());
    for (const Json &row : rows) {
        const std::string named = row.contains("name") ? "name" : row.contains("number") ? "number" : "date";
        QVERIFY2(body.contains(row.at(named).get<QString>().toHtmlEscaped()), row.dump().c_str());
    }
    QVERIFY(!rows.empty());
}

// The page is worked out when it is opened, not when the link was handed
// out; names from the records reach it as text, never as markup.
void TestSandboxReportsE2e::reportDocumentsDrawAfreshAndEscape()
{
    const Query year2019 = {{"from", "2019-01-01"}, {"to", "2019-12-31"}};
    const QString path = QStringLiteral("reports/ledger/%1").arg(_account(QStringLiteral("5103")));
    const Json links = await(_sessions.as(demo::owner)->get(path + u"/document", {{"from", "2019-01-01"}, {"to", "2019-12-31"}}));
    const QUrl url(links.at("url").get<QString>());
    QVERIFY(!QString::fromUtf8(browse(url).body).contains(u"77.77"));
    const Json journal = _post(QStringLiteral("journals"),
                               {{"date", "2019-05-05"},
                                {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("5103"))}, {"debit", 77.77}},
                                                       Json{{"account_id", _account(QStringLiteral("1102"))}, {"credit", 77.77}}})}});
    _post(QStringLiteral("journals/%1/post").arg(idOf(journal)), Json::object());
    const QString drawn = QString::fromUtf8(browse(url).body);
    // Undone before anything is checked, so that no later year reads it.
    _post(QStringLiteral("journals/%1/reverse").arg(idOf(journal)), {{"date", "2019-05-05"}});
    QVERIFY(drawn.contains(printedAmount(77.77)));
    QCOMPARE(amountOf(_get(path, year2019).at("closing")), 0.0);

    const QString markup = QStringLiteral("<b>Bold & Co</b><script>alert(1)</script>");
    const qint64 contact = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", markup}}}, {"is_customer", true}}));
    const QString statement = QString::fromUtf8(_printed(QStringLiteral("reports/statement/%1").arg(contact), year2019, "en").body);
    QVERIFY2(statement.contains(markup.toHtmlEscaped()), qPrintable(statement));
    QVERIFY(!statement.contains(u"<b>Bold") && !statement.contains(u"<script>alert"));
}

void TestSandboxReportsE2e::reportDocumentsRefuse()
{
    const struct {
        const char *path;
        Query query;
        int status;
    } refusals[] = {
        {"reports/sales/document", {}, 404},               // no such report
        {"reports/ledger/987654/document", {}, 404},       // an account the company does not have
        {"reports/trial-balance/x/document", {}, 404},
        {"reports/aging/document", {{"date", "someday"}}, 422},  // what the report itself refuses
    };
    for (const auto &refusal : refusals) {
        Json query = Json::object();
        for (auto entry = refusal.query.cbegin(); entry != refusal.query.cend(); ++entry)
            query[entry.key().toStdString()] = entry.value();
        const std::optional<ApiException> failure = failureOf(_sessions.as(demo::owner)->get(refusal.path, query));
        QVERIFY2(failure, refusal.path);
        QCOMPARE(failure->status, refusal.status);
    }

    const Json links = await(_sessions.as(demo::owner)->get(QStringLiteral("reports/stock/document")));
    const QUrl url(links.at("url").get<QString>());
    QCOMPARE(browse(forged(url)).status, 403);
    QUrl otherDocument = url;
    otherDocument.setPath(url.path() + u"0");
    QCOMPARE(browse(otherDocument).status, 403);
    const Page pdf = browse(QUrl(links.at("pdf_url").get<QString>()));
    QCOMPARE(pdf.status, 200);
    QVERIFY(QString::fromUtf8(pdf.body).contains(u"window.addEventListener('load', () => window.print())"));
}

QTEST_GUILESS_MAIN(TestSandboxReportsE2e)
#include "tst_sandbox_reports_e2e.moc"
