// The ledger behind the figures, end to end against quibelar-sandbox run as a
// process: what each posted document writes (read back through the general
// journal), and the demo year's trial balance, which balances for the whole
// company and for every branch.

#include "core/api.h"
#include "core/json.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"
#include "test_records.h"

#include <QDate>
#include <QTest>
#include <QUuid>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using e2e::idOf;
using e2e::today;
using e2e::unique;

double amountOf(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0;
}

// An entry's lines as "code debit credit", in a stable order.
QStringList linesOf(const Json &entry)
{
    QStringList lines;
    for (const Json &line : entry.at("lines"))
        lines << QStringLiteral("%1 %2 %3")
                     .arg(line.at("code").get<QString>())
                     .arg(amountOf(line.at("debit")), 0, 'f', 2)
                     .arg(amountOf(line.at("credit")), 0, 'f', 2);
    lines.sort();
    return lines;
}

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

} // namespace

class TestSandboxLedgerE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demoDocumentsPost();
    void documentsPostBalancedEntries();
    void recordsPostBalancedEntries();
    void chequeStepsPost_data();
    void chequeStepsPost();
    void payrollPostsWagesAndTheirPayment();
    void assetLifePosts_data();
    void assetLifePosts();
    void landedCostsRaiseTheCostOfStock();
    void stockIsTheSumOfItsMovements();
    void paymentsTakeTheirBranch();
    void demoYearBalances_data();
    void demoYearBalances();
    void trialBalanceRefusesABadDate();

private:
    Json _post(const QString &path, const Json &body);
    Json _get(const QString &path, const QMap<QString, QString> &query = {});
    // A pushed operation's stored record, read back from `path`.
    Json _push(const char *type, const QString &path, const Json &data);
    // A pushed "invoice.create", dated today and posted.
    Json _invoice(const Json &data);
    // The general journal's entries from `from` to today whose members hold
    // all of `match`'s ("number", or "type" and "id"), oldest first.
    QList<Json> _entriesOf(const Json &match, const QString &from = today());
    // The entries of today's general journal that belong to the document numbered `number`.
    QList<Json> _entries(const QString &number);
    // The lines of all of them, as linesOf gives them.
    QStringList _linesOf(const QString &number);
    qint64 _account(const QString &code);

    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    qint64 _usdBox = 0;
    QString _usdBoxCode;
};

Json TestSandboxLedgerE2e::_post(const QString &path, const Json &body)
{
    return await(_sessions.as(demo::owner)->post(path, body));
}

Json TestSandboxLedgerE2e::_get(const QString &path, const QMap<QString, QString> &query)
{
    Json parameters = Json::object();
    for (auto entry = query.cbegin(); entry != query.cend(); ++entry)
        parameters[entry.key().toStdString()] = entry.value();
    return await(_sessions.as(demo::owner)->get(path, parameters));
}

Json TestSandboxLedgerE2e::_push(const char *type, const QString &path, const Json &data)
{
    const Json operations = Json::array(
        {Json{{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"type", type}, {"data", data}}});
    const Json reply = _post(QStringLiteral("sync/push"), {{"device_uuid", "e2e-ledger"}, {"operations", operations}});
    const Json result = reply.at("results").at(0);
    if (result.at("status") != "ok")
        qFatal("%s refused: %s", type, result.dump().c_str());
    return _get(QStringLiteral("%1/%2").arg(path).arg(idOf(result)));
}

Json TestSandboxLedgerE2e::_invoice(const Json &data)
{
    Json body = data;
    body["date"] = today();
    body["post"] = true;
    return _push("invoice.create", QStringLiteral("invoices"), body);
}

QList<Json> TestSandboxLedgerE2e::_entriesOf(const Json &match, const QString &from)
{
    const Json journal = _get(QStringLiteral("reports/general-journal"), {{"from", from}, {"to", today()}});
    QList<Json> found;
    for (const Json &entry : journal.at("entries"))
        if (std::all_of(match.items().begin(), match.items().end(),
                        [&](const auto &member) { return entry.value(member.key(), Json()) == member.value(); }))
            found.append(entry);
    return found;
}

QList<Json> TestSandboxLedgerE2e::_entries(const QString &number)
{
    return _entriesOf({{"number", number}});
}

QStringList TestSandboxLedgerE2e::_linesOf(const QString &number)
{
    QStringList lines;
    for (const Json &entry : _entries(number))
        lines << linesOf(entry);
    lines.sort();
    return lines;
}

qint64 TestSandboxLedgerE2e::_account(const QString &code)
{
    for (const Json &account : _get(QStringLiteral("accounts")))
        if (account.at("code") == code.toStdString())
            return idOf(account);
    qFatal("no account %s", qPrintable(code));
}

void TestSandboxLedgerE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _sessions.openFirstCompany(demo::owner);
    for (const Json &box : _get(QStringLiteral("cash-boxes")))
        if (box.at("currency") == "USD" && !_usdBox) {
            _usdBox = idOf(box);
            _usdBoxCode = _get(QStringLiteral("accounts/%1").arg(box.at("account_id").get<qint64>())).at("code").get<QString>();
        }
    QVERIFY(_usdBox);
}

// The demo's cheques, payroll run and landed cost post through the same
// rules; read first, before the other tests write documents of their own.
void TestSandboxLedgerE2e::demoDocumentsPost()
{
    QMap<QString, QStringList> byType;
    for (const Json &entry : _entriesOf(Json::object(), QDate::currentDate().addYears(-1).toString(Qt::ISODate)))
        byType[entry.at("type").get<QString>()] << linesOf(entry);
    // Two received cheques under collection (one deposited, which moves nothing), one issued.
    QCOMPARE(sorted(byType.value(QStringLiteral("cheques"))),
             sorted({"1106 2350.00 0.00", "1103 0.00 2350.00", "1106 980.00 0.00", "1103 0.00 980.00", "2101 3125.00 0.00",
                     "2105 0.00 3125.00"}));
    // Last month's run, posted and not yet paid: each employee's salary, nothing withheld.
    QCOMPARE(sorted(byType.value(QStringLiteral("payrolls"))),
             sorted({"5102 1150.00 0.00", "5102 820.00 0.00", "5102 700.00 0.00", "2103 0.00 2670.00"}));
    // The freight of the newest bill, paid from the main cash box (1101).
    double debits = 0;
    QStringList credits;
    for (const QString &line : byType.value(QStringLiteral("landed_costs"))) {
        const QStringList parts = line.split(u' ');
        QVERIFY2(parts[0] == u"1104" || parts[0] == u"5101" || parts[2] != u"0.00", qPrintable(line));
        if (parts[2] == u"0.00")
            debits += parts[1].toDouble();
        else
            credits << line;
    }
    QCOMPARE(std::round(debits * 100) / 100, 240.0);
    QCOMPARE(credits, QStringList{"1101 0.00 240.00"});
}

// Each document's entry, line by line: the template's accounts (1103
// receivable, 1104 inventory, 1105 and 2102 the two sides of VAT, 2101
// payable, 4101 sales, 4102 sales returns, 4103 service revenue, 5101 cost of
// goods sold) and the cash box's own account.
void TestSandboxLedgerE2e::documentsPostBalancedEntries()
{
    const qint64 vat = idOf(_post(QStringLiteral("taxes"), {{"code", unique(QStringLiteral("V"))}, {"name", {{"en", "VAT 15"}}}, {"rate", 15}}));
    const qint64 customer = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Ledger customer "))}}},
                                                                    {"is_customer", true}, {"currency", "USD"}}));
    const qint64 supplier = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Ledger supplier "))}}},
                                                                    {"is_supplier", true}, {"currency", "USD"}}));
    const qint64 goods = idOf(_post(QStringLiteral("items"), {{"name", {{"en", "Ledger goods"}}}, {"kind", "stock"},
                                                              {"sku", unique(QStringLiteral("LG-"))}, {"sale_price", 50},
                                                              {"purchase_price", 10}}));
    const qint64 service = idOf(_post(QStringLiteral("items"), {{"name", {{"en", "Ledger service"}}}, {"kind", "service"},
                                                                {"sku", unique(QStringLiteral("LS-"))}, {"sale_price", 30}}));
    auto line = [&](qint64 item, double qty, double price, bool taxed = true) {
        return Json{{"item_id", item}, {"qty", qty}, {"price", price}, {"tax_ids", taxed ? Json::array({vat}) : Json::array()}};
    };

    struct Step {
        const char *name;
        std::function<Json()> write;  // answers the document, with its "number"
        QStringList lines;
    };
    Json bill;
    Json sale;
    Json receipt;
    const QString box = _usdBoxCode;
    const QList<Step> steps = {
        // Ten received at 12: the average cost of the goods becomes 12.
        {"purchase bill", [&] { return bill = _invoice({{"kind", "purchase_bill"}, {"contact_id", supplier},
                                                        {"lines", Json::array({line(goods, 10, 12)})}}); },
         {"1104 120.00 0.00", "1105 18.00 0.00", "2101 0.00 138.00"}},
        // Goods and a service with VAT; two pieces leave stock at 12.
        {"sales invoice", [&] { return sale = _invoice({{"kind", "sales_invoice"}, {"contact_id", customer},
                                                        {"lines", Json::array({line(goods, 2, 50), line(service, 1, 30)})}}); },
         {"1103 149.50 0.00", "4101 0.00 100.00", "4103 0.00 30.00", "2102 0.00 19.50", "5101 24.00 0.00", "1104 0.00 24.00"}},
        {"partial receipt", [&] { return receipt = _push("payment.create", QStringLiteral("payments"), {{"kind", "receipt"}, {"contact_id", customer},
                                                                                   {"cash_box_id", _usdBox}, {"date", today()}, {"amount", 100},
                                                                                   {"allocations", Json::array({Json{{"invoice_id", idOf(sale)}, {"amount", 100}}})}}); },
         {box + u" 100.00 0.00", "1103 0.00 100.00"}},
        // One piece comes back at the cost it left with.
        {"sales return", [&] { return _invoice({{"kind", "sales_return"}, {"contact_id", customer}, {"original_invoice_id", idOf(sale)},
                                               {"lines", Json::array({line(goods, 1, 50)})}}); },
         {"4102 50.00 0.00", "2102 7.50 0.00", "1103 0.00 57.50", "1104 12.00 0.00", "5101 0.00 12.00"}},
        {"purchase return", [&] { return _invoice({{"kind", "purchase_return"}, {"contact_id", supplier}, {"original_invoice_id", idOf(bill)},
                                                  {"lines", Json::array({line(goods, 1, 12)})}}); },
         {"2101 13.80 0.00", "1104 0.00 12.00", "1105 0.00 1.80"}},
        // A euro invoice is booked at the day's rate (1.08 in the demo).
        {"invoice in euros", [&] { return _invoice({{"kind", "sales_invoice"}, {"contact_id", customer}, {"currency", "EUR"},
                                                   {"lines", Json::array({line(service, 1, 10, false)})}}); },
         {"1103 10.80 0.00", "4103 0.00 10.80"}},
    };
    for (const Step &step : steps) {
        const Json document = step.write();
        const QList<Json> entries = _entries(document.at("number").get<QString>());
        QVERIFY2(!entries.isEmpty(), step.name);
        QStringList lines;
        for (const Json &entry : entries)
            lines << linesOf(entry);
        QVERIFY2(sorted(lines) == sorted(step.lines),
                 qPrintable(QStringLiteral("%1 posted %2").arg(QString::fromLatin1(step.name), sorted(lines).join(u", "))));
    }

    // A void writes the mirror as an entry of its own; the original stays.
    _post(QStringLiteral("payments/%1/void").arg(idOf(receipt)), Json::object());
    const QList<Json> entries = _entries(receipt.at("number").get<QString>());
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries[1].at("reversal").get<bool>());
    QCOMPARE(linesOf(entries[1]), sorted({box + u" 0.00 100.00", "1103 100.00 0.00"}));

    // A draft posts nothing.
    const Json draft = _push("invoice.create", QStringLiteral("invoices"),
                             {{"kind", "sales_invoice"}, {"contact_id", customer}, {"date", today()}, {"post", false},
                              {"lines", Json::array({line(service, 1, 30)})}});
    QVERIFY(_entries(draft.at("number").get<QString>()).isEmpty());
}

// Records of the generic screens that post: expenses and other income against
// their cash box, transfers between boxes, journal entries once posted (and
// their reversal, a posted entry of its own), and the mirror of a void.
void TestSandboxLedgerE2e::recordsPostBalancedEntries()
{
    const QString box = _usdBoxCode;
    const qint64 bank = idOf(_post(QStringLiteral("cash-boxes"), {{"name", {{"en", unique(QStringLiteral("Ledger bank "))}}},
                                                                  {"kind", "bank"}, {"account_id", _account(QStringLiteral("1102"))},
                                                                  {"currency", "USD"}}));
    const Json expense = _post(QStringLiteral("expenses"),
                               {{"date", today()}, {"cash_box_id", _usdBox},
                                {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("5103"))}, {"amount", 200}},
                                                       Json{{"account_id", _account(QStringLiteral("5104"))}, {"amount", 35.5}}})}});
    QCOMPARE(_linesOf(expense.at("number").get<QString>()),
             sorted({box + u" 0.00 235.50", "5103 200.00 0.00", "5104 35.50 0.00"}));

    const Json income = _post(QStringLiteral("incomes"),
                              {{"date", today()}, {"cash_box_id", _usdBox},
                               {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("4104"))}, {"amount", 50}}})}});
    QCOMPARE(_linesOf(income.at("number").get<QString>()), sorted({box + u" 50.00 0.00", "4104 0.00 50.00"}));

    const Json transfer = _post(QStringLiteral("cash-transfers"),
                                {{"date", today()}, {"from_box_id", _usdBox}, {"to_box_id", bank}, {"amount", 75}});
    QCOMPARE(_linesOf(transfer.at("number").get<QString>()), sorted({box + u" 0.00 75.00", "1102 75.00 0.00"}));

    const Json journal = _post(QStringLiteral("journals"),
                               {{"date", today()}, {"memo", "Owner's drawing"},
                                {"lines", Json::array({Json{{"account_id", _account(QStringLiteral("3101"))}, {"debit", 40}},
                                                       Json{{"account_id", _account(QStringLiteral("1101"))}, {"credit", 40}}})}});
    const QString number = journal.at("number").get<QString>();
    QVERIFY2(_linesOf(number).isEmpty(), "a draft entry posted");
    _post(QStringLiteral("journals/%1/post").arg(idOf(journal)), Json::object());
    QCOMPARE(_linesOf(number), sorted({"3101 40.00 0.00", "1101 0.00 40.00"}));
    const Json reversed = _post(QStringLiteral("journals/%1/reverse").arg(idOf(journal)), Json::object());
    const Json reversal = _get(QStringLiteral("journals/%1").arg(reversed.at("reversed_by_id").get<qint64>()));
    QCOMPARE(_linesOf(reversal.at("number").get<QString>()), sorted({"3101 0.00 40.00", "1101 40.00 0.00"}));
    QCOMPARE(_linesOf(number), sorted({"3101 40.00 0.00", "1101 0.00 40.00"}));

    // Opening stock comes in against the opening balance equity; a count that
    // finds less books the shortage at the average cost.
    const qint64 goods = idOf(_post(QStringLiteral("items"), {{"name", {{"en", "Counted goods"}}}, {"kind", "stock"},
                                                              {"sku", unique(QStringLiteral("CG-"))}, {"purchase_price", 8}}));
    const qint64 warehouse = idOf(_get(QStringLiteral("warehouses")).at(0));
    const Json opening = _post(QStringLiteral("opening-balances"),
                               {{"date", today()}, {"kind", "stock"}, {"warehouse_id", warehouse},
                                {"lines", Json::array({Json{{"item_id", goods}, {"qty", 5}, {"unit_cost", 8.5}}})}});
    QCOMPARE(_linesOf(opening.at("number").get<QString>()), sorted({"1104 42.50 0.00", "3103 0.00 42.50"}));
    QCOMPARE(amountOf(_get(QStringLiteral("items/%1").arg(goods)).at("qty_on_hand")), 5.0);
    const Json count = _post(QStringLiteral("stock-counts"),
                             {{"date", today()}, {"warehouse_id", warehouse}, {"post", true},
                              {"lines", Json::array({Json{{"item_id", goods}, {"counted_qty", 3}}})}});
    QCOMPARE(_linesOf(count.at("number").get<QString>()), sorted({"5108 17.00 0.00", "1104 0.00 17.00"}));
    QCOMPARE(amountOf(count.at("loss_value")), 17.0);
    QCOMPARE(amountOf(count.at("lines").at(0).at("system_qty")), 5.0);
    QCOMPARE(amountOf(_get(QStringLiteral("items/%1").arg(goods)).at("qty_on_hand")), 3.0);
    // A count refused for its lines leaves nothing behind: no record, no stock moved.
    const Json before = _get(QStringLiteral("stock-counts"));
    QVERIFY(before.is_array());
    const std::optional<ApiException> refused = failureOf(_sessions.as(demo::owner)->post(
        QStringLiteral("stock-counts"), {{"date", today()}, {"warehouse_id", warehouse}, {"post", true},
                                         {"lines", Json::array({Json{{"item_id", goods}, {"counted_qty", "lots"}}})}}));
    QVERIFY(refused);
    QCOMPARE(refused->status, 422);
    QCOMPARE(_get(QStringLiteral("stock-counts")).size(), before.size());
    QCOMPARE(amountOf(_get(QStringLiteral("items/%1").arg(goods)).at("qty_on_hand")), 3.0);

    _post(QStringLiteral("expenses/%1/void").arg(idOf(expense)), Json::object());
    const QList<Json> entries = _entries(expense.at("number").get<QString>());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(linesOf(entries[1]), sorted({box + u" 235.50 0.00", "5103 0.00 200.00", "5104 0.00 35.50"}));
}

// A day `days` from today, as documents are dated.
QString dayFromToday(qint64 days)
{
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}

void TestSandboxLedgerE2e::chequeStepsPost_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QStringList>("steps");
    // The lines of each entry the cheque has, oldest first; "~" marks a reversal.
    QTest::addColumn<QList<QStringList>>("entries");

    // 1106 cheques under collection, 2105 cheques payable, 1102 the bank.
    const QStringList received = {"1106 640.00 0.00", "1103 0.00 640.00"};
    const QStringList issued = {"2101 640.00 0.00", "2105 0.00 640.00"};
    QTest::newRow("received, deposited, cleared")
        << "received" << QStringList{"deposit", "clear"}
        << QList<QStringList>{received, {"1102 640.00 0.00", "1106 0.00 640.00"}};
    QTest::newRow("received, bounced in hand")
        << "received" << QStringList{"bounce"} << QList<QStringList>{received, {"1103 640.00 0.00", "1106 0.00 640.00"}};
    QTest::newRow("received, cleared, bounced")
        << "received" << QStringList{"clear", "bounce"}
        << QList<QStringList>{received, {"1102 640.00 0.00", "1106 0.00 640.00"}, {"1103 640.00 0.00", "1102 0.00 640.00"}};
    // A bounced cheque of ours leaves the supplier owed again.
    QTest::newRow("issued, cleared, bounced")
        << "issued" << QStringList{"clear", "bounce"}
        << QList<QStringList>{issued, {"2105 640.00 0.00", "1102 0.00 640.00"}, {"1102 640.00 0.00", "2101 0.00 640.00"}};
    QTest::newRow("issued, cancelled")
        << "issued" << QStringList{"cancel"} << QList<QStringList>{issued, {"~", "2105 640.00 0.00", "2101 0.00 640.00"}};
}

// Each step of a cheque's life posts an entry of its own on the step's day.
void TestSandboxLedgerE2e::chequeStepsPost()
{
    QFETCH(QString, direction);
    QFETCH(QStringList, steps);
    QFETCH(QList<QStringList>, entries);

    const qint64 bank = idOf(_post(QStringLiteral("cash-boxes"), {{"name", {{"en", unique(QStringLiteral("Cheque bank "))}}},
                                                                  {"kind", "bank"}, {"account_id", _account(QStringLiteral("1102"))},
                                                                  {"currency", "USD"}}));
    const QString written = dayFromToday(-steps.size());
    const Json cheque = _post(QStringLiteral("cheques"),
                              {{"direction", direction}, {"contact_id", idOf(_get(QStringLiteral("contacts")).at(0))},
                               {"cheque_no", unique(QStringLiteral("CQ"))}, {"amount", 640}, {"currency", "USD"},
                               {"issue_date", written}, {"due_date", written}});
    bool deposited = false;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        const QString path = QStringLiteral("cheques/%1/%2").arg(idOf(cheque)).arg(steps[index]);
        Json body = {{"date", dayFromToday(index + 1 - steps.size())}};
        if (steps[index] == u"deposit") {
            body = {{"bank_box_id", bank}};
            deposited = true;
        } else if (steps[index] == u"clear" && !deposited) {
            // The money needs a bank to land in: the deposit's, else one named now.
            const std::optional<ApiException> refused = failureOf(_sessions.as(demo::owner)->post(path, body));
            QVERIFY(refused);
            QCOMPARE(refused->status, 422);
            QVERIFY2(refused->message.contains(u"bank_box_id"), qPrintable(refused->message));
            body["bank_box_id"] = bank;
        }
        _post(path, body);
    }

    const QList<Json> found = _entriesOf({{"type", "cheques"}, {"id", idOf(cheque)}}, written);
    QCOMPARE(found.size(), entries.size());
    for (qsizetype index = 0; index < found.size(); ++index) {
        QStringList expected = entries[index];
        QCOMPARE(found[index].at("reversal").get<bool>(), expected.removeAll(QStringLiteral("~")) > 0);
        QCOMPARE(linesOf(found[index]), sorted(expected));
    }
}

// A run whose lines pay less than they earn: wages at the gross, the
// difference withheld, and the net owed to the staff until the run is paid.
void TestSandboxLedgerE2e::payrollPostsWagesAndTheirPayment()
{
    const qint64 centre = idOf(_post(QStringLiteral("cost-centers"), {{"code", unique(QStringLiteral("CC"))},
                                                                      {"name", {{"en", "Payroll centre"}}}}));
    const qint64 employee = idOf(_post(QStringLiteral("employees"), {{"name", {{"en", unique(QStringLiteral("Clerk "))}}},
                                                                     {"currency", "USD"}, {"base_salary", 1000},
                                                                     {"cost_center_id", centre}}));
    const QString runDate = dayFromToday(-1);
    auto run = [&](double net) {
        return Json{{"period", runDate.left(7)}, {"date", runDate}, {"currency", "USD"},
                    {"lines", Json::array({Json{{"employee_id", employee}, {"gross", 1000}, {"net", net}}})}};
    };
    const std::optional<ApiException> refused = failureOf(_sessions.as(demo::owner)->post(QStringLiteral("payrolls"), run(1200)));
    QVERIFY(refused);
    QCOMPARE(refused->status, 422);
    QVERIFY2(refused->message.contains(u"lines.0.net"), qPrintable(refused->message));

    const Json payroll = _post(QStringLiteral("payrolls"), run(870));
    QCOMPARE(amountOf(payroll.at("net")), 870.0);
    QCOMPARE(payroll.at("lines").at(0).at("cost_center_id").get<qint64>(), centre);
    const Json match = {{"type", "payrolls"}, {"id", idOf(payroll)}};
    QVERIFY2(_entriesOf(match, runDate).isEmpty(), "a draft run posted");

    const QString path = QStringLiteral("payrolls/%1/").arg(idOf(payroll));
    _post(path + u"post", Json::object());
    _post(path + u"pay", {{"cash_box_id", _usdBox}, {"date", today()}});
    const QList<Json> entries = _entriesOf(match, runDate);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(linesOf(entries[0]), sorted({"5102 1000.00 0.00", "2103 0.00 870.00", "2104 0.00 130.00"}));
    QCOMPARE(linesOf(entries[1]), sorted({"2103 870.00 0.00", _usdBoxCode + u" 0.00 870.00"}));
}

void TestSandboxLedgerE2e::assetLifePosts_data()
{
    QTest::addColumn<double>("proceeds");
    // "box" stands for the cash box's account.
    QTest::addColumn<QStringList>("disposal");

    // Bought at 1,200 and depreciated by 100 in its first month: a book value
    // of 1,100 leaves with the asset (5109 loss, 4105 gain on disposal).
    QTest::newRow("sold at a loss") << 1000.0
                                    << QStringList{"1203 100.00 0.00", "box 1000.00 0.00", "5109 100.00 0.00", "1201 0.00 1200.00"};
    QTest::newRow("sold at a gain") << 1150.0
                                    << QStringList{"1203 100.00 0.00", "box 1150.00 0.00", "4105 0.00 50.00", "1201 0.00 1200.00"};
    QTest::newRow("scrapped") << 0.0 << QStringList{"1203 100.00 0.00", "5109 1100.00 0.00", "1201 0.00 1200.00"};
}

// A fixed asset paid from a cash box, a month's depreciation and its disposal,
// each an entry on its own day.
void TestSandboxLedgerE2e::assetLifePosts()
{
    QFETCH(double, proceeds);
    QFETCH(QStringList, disposal);

    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    const QString acquired = QDate(lastMonth.year(), lastMonth.month(), 1).toString(Qt::ISODate);
    const Json asset = _post(QStringLiteral("assets"),
                             {{"code", unique(QStringLiteral("FA-"))}, {"name", {{"en", "Ledger desk"}}},
                              {"asset_account_id", _account(QStringLiteral("1201"))}, {"acquired_on", acquired},
                              {"cost", 1200}, {"salvage_value", 0}, {"useful_life_months", 12}, {"cash_box_id", _usdBox}});
    const QString path = QStringLiteral("assets/%1").arg(idOf(asset));
    // What the purchase posted is not changed afterwards.
    const std::optional<ApiException> edited = failureOf(_sessions.as(demo::owner)->patch(path, {{"cost", 1500}}));
    QVERIFY(edited);
    QCOMPARE(edited->status, 422);

    _post(QStringLiteral("depreciation"),
          {{"date", QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth()).toString(Qt::ISODate)}});
    Json sale = {{"date", today()}, {"proceeds", proceeds}};
    if (proceeds > 0) {
        // Proceeds come into a cash box, which the disposal must name.
        const std::optional<ApiException> refused = failureOf(_sessions.as(demo::owner)->post(path + u"/dispose", sale));
        QVERIFY(refused);
        QVERIFY2(refused->message.contains(u"cash_box_id"), qPrintable(refused->message));
        sale["cash_box_id"] = _usdBox;
    }
    _post(path + u"/dispose", sale);

    const QList<Json> entries = _entriesOf({{"type", "assets"}, {"id", idOf(asset)}}, acquired);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(linesOf(entries[0]), sorted({"1201 1200.00 0.00", _usdBoxCode + u" 0.00 1200.00"}));
    QCOMPARE(linesOf(entries[1]), sorted({"5105 100.00 0.00", "1203 0.00 100.00"}));
    QCOMPARE(linesOf(entries[2]), sorted(disposal.replaceInStrings(QStringLiteral("box "), _usdBoxCode + u' ')));
}

// Freight spread over a bill's goods by value and by quantity, to the cent
// with the rounding on the last line: what is still on hand takes its share
// into stock and its average cost, the share of goods sold goes to cost of sales.
void TestSandboxLedgerE2e::landedCostsRaiseTheCostOfStock()
{
    const qint64 supplier = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Freight supplier "))}}},
                                                                    {"is_supplier", true}, {"currency", "USD"}}));
    const qint64 customer = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Freight customer "))}}},
                                                                    {"is_customer", true}, {"currency", "USD"}}));
    QList<qint64> goods;
    for (const char *name : {"Crate A", "Crate B", "Crate C"})
        goods.append(idOf(_post(QStringLiteral("items"), {{"name", {{"en", name}}}, {"kind", "stock"},
                                                          {"sku", unique(QStringLiteral("LC-"))}, {"sale_price", 20}})));
    auto line = [](qint64 item, double qty, double price) {
        return Json{{"item_id", item}, {"qty", qty}, {"price", price}, {"tax_ids", Json::array()}};
    };
    // Worth 30 each; bought one, one and four.
    const Json bill = _invoice({{"kind", "purchase_bill"}, {"contact_id", supplier},
                                {"lines", Json::array({line(goods[0], 1, 30), line(goods[1], 1, 30), line(goods[2], 4, 7.5)})}});
    // Two of the four C are sold before the freight is known.
    const Json sale = _invoice({{"kind", "sales_invoice"}, {"contact_id", customer}, {"lines", Json::array({line(goods[2], 2, 20)})}});
    auto averages = [&] {
        QList<double> costs;
        for (const qint64 item : std::as_const(goods))
            costs.append(amountOf(_get(QStringLiteral("items/%1").arg(item)).at("avg_cost")));
        return costs;
    };
    // Each goods line as "share to_inventory to_cogs".
    auto allocation = [](const Json &landedCost) {
        QStringList lines;
        for (const Json &allocated : landedCost.at("lines"))
            lines << QStringLiteral("%1 %2 %3")
                         .arg(amountOf(allocated.at("share")), 0, 'f', 2)
                         .arg(amountOf(allocated.at("to_inventory")), 0, 'f', 2)
                         .arg(amountOf(allocated.at("to_cogs")), 0, 'f', 2);
        return lines;
    };
    auto landedCost = [&](const char *method, const Json &paidBy) {
        Json body = {{"date", today()}, {"amount", 100}, {"method", method}, {"invoice_ids", Json::array({idOf(bill)})}};
        body.update(paidBy);
        return _post(QStringLiteral("landed-costs"), body);
    };

    const Json byValue = landedCost("value", {{"cash_box_id", _usdBox}});
    QCOMPARE(allocation(byValue), QStringList({"33.33 33.33 0.00", "33.33 33.33 0.00", "33.34 16.67 16.67"}));
    QCOMPARE(_linesOf(byValue.at("number").get<QString>()),
             sorted({"1104 33.33 0.00", "1104 33.33 0.00", "1104 16.67 0.00", "5101 16.67 0.00", _usdBoxCode + u" 0.00 100.00"}));
    QCOMPARE(averages(), QList<double>({63.33, 63.33, 15.835}));

    const Json byQty = landedCost("qty", {{"contact_id", supplier}});
    QCOMPARE(allocation(byQty), QStringList({"16.67 16.67 0.00", "16.67 16.67 0.00", "66.66 33.33 33.33"}));
    QCOMPARE(_linesOf(byQty.at("number").get<QString>()),
             sorted({"1104 16.67 0.00", "1104 16.67 0.00", "1104 33.33 0.00", "5101 33.33 0.00", "2101 0.00 100.00"}));
    QCOMPARE(averages(), QList<double>({80.0, 80.0, 32.5}));

    // A cost on anything but a posted purchase bill, or paid from nowhere, is refused and moves nothing.
    const QList<std::pair<Json, const char *>> refusals = {
        {{{"date", today()}, {"amount", 100}, {"method", "value"}, {"cash_box_id", _usdBox}, {"invoice_ids", Json::array({idOf(sale)})}},
         "invoice_ids"},
        {{{"date", today()}, {"amount", 100}, {"method", "value"}, {"invoice_ids", Json::array({idOf(bill)})}}, "cash_box_id"},
    };
    for (const auto &[body, field] : refusals) {
        const std::optional<ApiException> refused = failureOf(_sessions.as(demo::owner)->post(QStringLiteral("landed-costs"), body));
        QVERIFY2(refused && refused->message.contains(QLatin1String(field)), field);
    }
    QCOMPARE(averages(), QList<double>({80.0, 80.0, 32.5}));

    // The void writes the mirror and takes its share back out of the averages.
    _post(QStringLiteral("landed-costs/%1/void").arg(idOf(byValue)), Json::object());
    const QList<Json> entries = _entries(byValue.at("number").get<QString>());
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries[1].at("reversal").get<bool>());
    QCOMPARE(linesOf(entries[1]),
             sorted({"1104 0.00 33.33", "1104 0.00 33.33", "1104 0.00 16.67", "5101 0.00 16.67", _usdBoxCode + u" 100.00 0.00"}));
    QCOMPARE(averages(), QList<double>({46.67, 46.67, 24.165}));
}

// Each warehouse holds what its movements add up to, and the item's on-hand
// figure is their sum over all warehouses, after every kind of document that
// moves stock and after a void.
void TestSandboxLedgerE2e::stockIsTheSumOfItsMovements()
{
    QList<qint64> warehouses;
    for (const Json &warehouse : _get(QStringLiteral("warehouses")))
        warehouses.append(idOf(warehouse));
    std::sort(warehouses.begin(), warehouses.end());
    QVERIFY(warehouses.size() >= 2);
    // A bill names no warehouse, so its goods go to the first one.
    const qint64 a = warehouses[0];
    const qint64 b = warehouses[1];
    const qint64 supplier = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Shelf supplier "))}}},
                                                                    {"is_supplier", true}, {"currency", "USD"}}));
    const qint64 customer = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Shelf customer "))}}},
                                                                    {"is_customer", true}, {"currency", "USD"}}));
    const qint64 item = idOf(_post(QStringLiteral("items"), {{"name", {{"en", "Shelf box"}}}, {"kind", "stock"},
                                                              {"sku", unique(QStringLiteral("SM-"))}, {"sale_price", 20}}));
    const Json line = {{"item_id", item}, {"price", 8}, {"tax_ids", Json::array()}};
    auto lineOf = [&](double qty) {
        Json priced = line;
        priced["qty"] = qty;
        return Json::array({priced});
    };
    // What a warehouse's count sheet says the books hold of each item.
    auto sheetOf = [&](qint64 warehouse) {
        QHash<qint64, double> held;
        for (const Json &row : _get(QStringLiteral("stock-counts/sheet"), {{"warehouse_id", QString::number(warehouse)}}))
            held.insert(row.at("item_id").get<qint64>(), amountOf(row.at("system_qty")));
        return held;
    };
    auto onHand = [&](qint64 id) { return amountOf(_get(QStringLiteral("items/%1").arg(id)).at("qty_on_hand")); };

    Json sale;
    Json count;
    struct Step {
        const char *name;
        std::function<void()> write;
        double inA;
        double inB;
    };
    const QList<Step> steps = {
        {"bill of 10", [&] { _invoice({{"kind", "purchase_bill"}, {"contact_id", supplier}, {"lines", lineOf(10)}}); }, 10, 0},
        {"transfer of 4 to B",
         [&] {
             _post(QStringLiteral("stock-transfers"), {{"date", today()}, {"from_warehouse_id", a}, {"to_warehouse_id", b},
                                                       {"lines", Json::array({Json{{"item_id", item}, {"qty", 4}}})}});
         },
         6, 4},
        {"sale of 3 from B",
         [&] {
             sale = _invoice({{"kind", "sales_invoice"}, {"contact_id", customer}, {"warehouse_id", b}, {"lines", lineOf(3)}});
         },
         6, 1},
        {"count of A finding 5",
         [&] {
             count = _post(QStringLiteral("stock-counts"), {{"warehouse_id", a}, {"date", today()}, {"post", true},
                                                            {"lines", Json::array({Json{{"item_id", item}, {"counted_qty", 5}}})}});
         },
         5, 1},
        {"void of the sale", [&] { _post(QStringLiteral("invoices/%1/void").arg(idOf(sale)), Json::object()); }, 5, 4},
    };
    for (const Step &step : steps) {
        step.write();
        QVERIFY2(sheetOf(a).value(item) == step.inA, step.name);
        QVERIFY2(sheetOf(b).value(item) == step.inB, step.name);
        QVERIFY2(onHand(item) == step.inA + step.inB, step.name);
    }
    // The count compared against A alone and noted the shortage of one at cost.
    QCOMPARE(amountOf(count.at("lines").at(0).at("system_qty")), 6.0);
    QCOMPARE(amountOf(count.at("loss_value")), 8.0);
    QCOMPARE(_get(QStringLiteral("invoices/%1").arg(idOf(sale))).at("status").get<QString>(), QStringLiteral("void"));

    // Across the whole company, no item's figure strays from its movements.
    QHash<qint64, double> held;
    for (const qint64 warehouse : std::as_const(warehouses)) {
        const QHash<qint64, double> there = sheetOf(warehouse);
        for (auto entry = there.cbegin(); entry != there.cend(); ++entry)
            held[entry.key()] += entry.value();
    }
    int stocked = 0;
    for (const Json &row : _get(QStringLiteral("items"))) {
        if (row.at("kind") != "stock" || row.value("is_active", Json(true)) == false)
            continue;
        ++stocked;
        QVERIFY2(std::abs(held.value(idOf(row)) - amountOf(row.at("qty_on_hand"))) < 1e-6,
                 qPrintable(QStringLiteral("item %1").arg(idOf(row))));
    }
    QVERIFY(stocked > 10);
}

// A receipt posts in its cash box's branch, else in that of the invoice it
// settles; one that settles nothing from a box of no branch stays out of every branch.
void TestSandboxLedgerE2e::paymentsTakeTheirBranch()
{
    const qint64 branch = idOf(_post(QStringLiteral("branches"), {{"code", unique(QStringLiteral("BR"))},
                                                                  {"name", {{"en", "Ledger branch"}}}}));
    auto box = [&](const Json &branchId) {
        return idOf(_post(QStringLiteral("cash-boxes"), {{"name", {{"en", unique(QStringLiteral("Till "))}}}, {"kind", "cash"},
                                                         {"account_id", _account(QStringLiteral("1101"))},
                                                         {"currency", "USD"}, {"branch_id", branchId}}));
    };
    const qint64 branchTill = box(branch);
    const qint64 looseTill = box(nullptr);
    const qint64 customer = idOf(_post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Branch customer "))}}},
                                                                    {"is_customer", true}, {"currency", "USD"}}));
    const qint64 service = idOf(_post(QStringLiteral("items"), {{"name", {{"en", "Branch service"}}}, {"kind", "service"},
                                                                {"sku", unique(QStringLiteral("BS-"))}, {"sale_price", 100}}));
    const Json sale = _invoice({{"kind", "sales_invoice"}, {"contact_id", customer}, {"branch_id", branch},
                                {"lines", Json::array({Json{{"item_id", service}, {"qty", 1}, {"price", 100}, {"tax_ids", Json::array()}}})}});
    auto receipt = [&](qint64 till, double amount, const Json &allocations) {
        _push("payment.create", QStringLiteral("payments"),
              {{"kind", "receipt"}, {"contact_id", customer}, {"cash_box_id", till}, {"date", today()}, {"amount", amount},
               {"allocations", allocations}});
    };
    receipt(looseTill, 60, Json::array({Json{{"invoice_id", idOf(sale)}, {"amount", 60}}}));
    receipt(branchTill, 40, Json::array());
    receipt(looseTill, 7, Json::array());

    QStringList lines;
    const Json report = _get(QStringLiteral("reports/trial-balance"),
                             {{"from", today()}, {"to", today()}, {"branch_id", QString::number(branch)}});
    for (const Json &row : report.at("rows"))
        if (!row.at("is_group").get<bool>())
            lines << QStringLiteral("%1 %2 %3")
                         .arg(row.at("code").get<QString>())
                         .arg(amountOf(row.at("debit")), 0, 'f', 2)
                         .arg(amountOf(row.at("credit")), 0, 'f', 2);
    QCOMPARE(sorted(lines), sorted({"1101 100.00 0.00", "1103 100.00 100.00", "4103 0.00 100.00"}));
}

void TestSandboxLedgerE2e::demoYearBalances_data()
{
    QTest::addColumn<bool>("byBranch");
    QTest::newRow("whole company") << false;
    QTest::newRow("each branch") << true;
}

// The result line the balance sheet adds to equity, 0 when there is none.
double resultLine(const Json &sheet)
{
    for (const Json &row : sheet.at("equity"))
        if (row.at("code") == "")
            return amountOf(row.at("balance"));
    return 0;
}

// The demo year is written through the same rules, so its books balance: the
// trial balance, the balance sheet (assets = liabilities + equity), and the
// income statement, whose result is what the year added to equity.
void TestSandboxLedgerE2e::demoYearBalances()
{
    QFETCH(bool, byBranch);
    QList<QMap<QString, QString>> asks;
    const QString from = QDate::currentDate().addYears(-1).toString(Qt::ISODate);
    if (byBranch) {
        for (const Json &branch : _get(QStringLiteral("branches")))
            asks.append({{"from", from}, {"to", today()}, {"branch_id", QString::number(idOf(branch))}});
        QVERIFY(asks.size() >= 2);
    } else {
        asks.append({{"from", from}, {"to", today()}});
    }
    for (const auto &ask : asks) {
        const Json report = _get(QStringLiteral("reports/trial-balance"), ask);
        const Json &totals = report.at("totals");
        QVERIFY(amountOf(totals.at("debit")) > 0);
        QCOMPARE(amountOf(totals.at("debit")), amountOf(totals.at("credit")));
        QCOMPARE(amountOf(totals.at("closing_debit")), amountOf(totals.at("closing_credit")));
        // Every group sums what lies under it: the five top groups make the totals.
        double debits = 0;
        for (const Json &row : report.at("rows"))
            if (row.at("depth") == 0)
                debits += amountOf(row.at("debit"));
        QCOMPARE(std::round(debits * 100) / 100, amountOf(totals.at("debit")));

        QMap<QString, QString> atEnd = ask;
        atEnd.remove(QStringLiteral("from"));
        atEnd.remove(QStringLiteral("to"));
        atEnd.insert(QStringLiteral("date"), today());
        const Json sheet = _get(QStringLiteral("reports/balance-sheet"), atEnd);
        QVERIFY(sheet.at("balanced").get<bool>());
        // A branch's own assets may stand below zero (its goods bought on another).
        QVERIFY(byBranch || amountOf(sheet.at("total_assets")) > 0);
        if (!byBranch) {
            // The goods on the shelf came in through documents: opening stock and bills.
            for (const Json &row : sheet.at("assets"))
                if (row.at("code") == "1104")
                    QVERIFY(amountOf(row.at("balance")) > 0);
        }
        QCOMPARE(amountOf(sheet.at("total_assets")),
                 std::round((amountOf(sheet.at("total_liabilities")) + amountOf(sheet.at("total_equity"))) * 100) / 100);

        QMap<QString, QString> atStart = atEnd;
        atStart.insert(QStringLiteral("date"), QDate::fromString(from, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
        const Json income = _get(QStringLiteral("reports/income-statement"), ask);
        QVERIFY(amountOf(income.at("total_income")) > 0);
        QCOMPARE(amountOf(income.at("net_profit")),
                 std::round((amountOf(income.at("total_income")) - amountOf(income.at("total_expense"))) * 100) / 100);
        QCOMPARE(amountOf(income.at("net_profit")),
                 std::round((resultLine(sheet) - resultLine(_get(QStringLiteral("reports/balance-sheet"), atStart))) * 100) / 100);
    }
}

void TestSandboxLedgerE2e::trialBalanceRefusesABadDate()
{
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(demo::owner)->get(QStringLiteral("reports/trial-balance"), {{"from", "31/12/2026"}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, 422);
}

QTEST_GUILESS_MAIN(TestSandboxLedgerE2e)
#include "tst_sandbox_ledger_e2e.moc"
