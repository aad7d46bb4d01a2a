// Invoices as the service writes them, end to end against quibelar-sandbox run
// as a process: exact totals (the same figures the client's editor shows),
// default prices from price lists, the refusals a real service gives, retried
// pushes, and the customer credit a client asks for before posting.

#include "core/api.h"
#include "core/invoice_math.h"
#include "core/json.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"
#include "test_records.h"

#include <QSet>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace {

using e2e::idOf;
using e2e::unique;

const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString viewerEmail = QStringLiteral("viewer@quibelar.test");

#define QCOMPARE_JSON(actual, expected) \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Json line(const char *description, double qty, double price, Json taxIds = Json::array())
{
    return {{"description", description}, {"qty", qty}, {"price", price}, {"tax_ids", std::move(taxIds)}};
}

} // namespace

class TestSandboxInvoicesE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void totals_data();
    void totals();
    void defaultPrices_data();
    void defaultPrices();
    void refusals_data();
    void refusals();
    void returnsStayWithinTheirInvoice();
    void resentOperationCreatesNothingTwice();
    void creditOfACustomer();
    void creditIsRefusedOrMissing();

private:
    // One pushed operation's answer.
    Json _pushOne(Api &api, const QString &uuid, const QString &type, const Json &data);
    // An "invoice.create" pushed by the owner: the stored invoice, or the refusal's message.
    Json _write(const Json &data);
    QString _refusal(const Json &data, const QString &lang = QStringLiteral("en"));
    Json _contact(const Json &data);
    Json _create(const QString &path, const Json &data);

    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    qint64 _company = 0;
    // Taxes by what they do.
    QMap<QString, qint64> _taxes;
    qint64 _customer = 0;
    qint64 _supplier = 0;
    qint64 _listCustomer = 0;     // buys on the price list
    qint64 _listBoth = 0;         // customer and supplier, on the price list
    qint64 _offListCustomer = 0;  // on a switched-off list
    qint64 _piece = 0;            // sells at 2.5, buys at 2; a box of 12, a pack of 6 at its own 14
    qint64 _crate = 0;            // sells at 50; a crate of 6 without its own price
    QString _closedDate;
};

Json TestSandboxInvoicesE2e::_pushOne(Api &api, const QString &uuid, const QString &type, const Json &data)
{
    const Json operations = Json::array({Json{{"uuid", uuid}, {"type", type}, {"data", data}}});
    const Json reply = await(api.post(QStringLiteral("sync/push"), {{"device_uuid", "e2e-invoices"}, {"operations", operations}}));
    return reply.at("results").at(0);
}

Json TestSandboxInvoicesE2e::_write(const Json &data)
{
    std::unique_ptr<Api> api = _sessions.as(ownerEmail);
    const Json result = _pushOne(*api, newUuid(), QStringLiteral("invoice.create"), data);
    if (result.at("status") != "ok")
        return result;
    return await(api->get(QStringLiteral("invoices/%1").arg(idOf(result))));
}

QString TestSandboxInvoicesE2e::_refusal(const Json &data, const QString &lang)
{
    std::unique_ptr<Api> api = _sessions.as(ownerEmail, lang);
    const Json result = _pushOne(*api, newUuid(), QStringLiteral("invoice.create"), data);
    if (result.at("status") != "error")
        return QStringLiteral("accepted: ") + QString::fromStdString(result.dump());
    return result.at("message").get<QString>();
}

Json TestSandboxInvoicesE2e::_contact(const Json &data)
{
    Json body = data;
    body["name"] = {{"en", unique(QStringLiteral("Contact "))}};
    return _create(QStringLiteral("contacts"), body);
}

Json TestSandboxInvoicesE2e::_create(const QString &path, const Json &data)
{
    return await(_sessions.as(ownerEmail)->post(path, data));
}

void TestSandboxInvoicesE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _company = _sessions.openFirstCompany(ownerEmail);
    auto api = _sessions.as(ownerEmail);

    const std::pair<const char *, Json> taxes[] = {
        {"added 15", {{"rate", 15}}},
        {"included 15", {{"rate", 15}, {"price_includes", true}}},
        {"included 10", {{"rate", 10}, {"price_includes", true}}},
        {"included 5", {{"rate", 5}, {"price_includes", true}}},
        {"withheld 5", {{"rate", 5}, {"is_withholding", true}}},
        {"fixed 2", {{"rate", 2}, {"kind", "fixed"}}},
        {"fixed 2 included", {{"rate", 2}, {"kind", "fixed"}, {"price_includes", true}}},
    };
    for (const auto &[name, data] : taxes) {
        Json body = data;
        body["code"] = unique(QStringLiteral("T"));
        body["name"] = {{"en", name}};
        _taxes.insert(QString::fromLatin1(name), idOf(_create(QStringLiteral("taxes"), body)));
    }

    _piece = idOf(_create(QStringLiteral("items"),
                          {{"name", {{"en", "Piece"}}}, {"kind", "stock"}, {"sku", unique(QStringLiteral("PC-"))},
                           {"sale_price", 2.5}, {"purchase_price", 2},
                           {"units", Json::array({Json{{"name", {{"en", "Box"}}}, {"factor", 12}},
                                                  Json{{"name", {{"en", "Pack"}}}, {"factor", 6}, {"sale_price", 14}}})}}));
    _crate = idOf(_create(QStringLiteral("items"),
                          {{"name", {{"en", "Crate goods"}}}, {"kind", "stock"}, {"sku", unique(QStringLiteral("CR-"))},
                           {"sale_price", 50}, {"purchase_price", 40},
                           {"units", Json::array({Json{{"name", {{"en", "Crate"}}}, {"factor", 6}}})}}));
    // Piece: 12 each, 40 a box; everything else 10 % off.
    const qint64 list = idOf(_create(
        QStringLiteral("price-lists"),
        {{"name", {{"en", unique(QStringLiteral("List "))}}},
         {"adjust_percent", -10},
         {"prices", Json::array({Json{{"item_id", _piece}, {"price", 12}}, Json{{"item_id", _piece}, {"unit_id", 1}, {"price", 40}}})}}));
    const qint64 offList = idOf(_create(QStringLiteral("price-lists"), {{"name", {{"en", unique(QStringLiteral("Off "))}}},
                                                                         {"adjust_percent", -50},
                                                                         {"is_active", false},
                                                                         {"prices", Json::array()}}));

    _customer = idOf(_contact({{"is_customer", true}, {"is_supplier", false}}));
    _supplier = idOf(_contact({{"is_customer", false}, {"is_supplier", true}}));
    _listCustomer = idOf(_contact({{"is_customer", true}, {"price_list_id", list}}));
    _listBoth = idOf(_contact({{"is_customer", true}, {"is_supplier", true}, {"price_list_id", list}}));
    _offListCustomer = idOf(_contact({{"is_customer", true}, {"price_list_id", offList}}));

    // A closed period to write into: the demo's oldest, closed here when it is
    // still open (early in the year the demo has closed none).
    QList<Json> periods;
    for (const Json &period : await(api->get(QStringLiteral("periods"))))
        periods.append(period);
    QVERIFY(!periods.isEmpty());
    std::sort(periods.begin(), periods.end(),
              [](const Json &a, const Json &b) { return a["starts_on"].get<QString>() < b["starts_on"].get<QString>(); });
    if (periods.first()["status"] != "closed")
        await(api->post(QStringLiteral("periods/%1/close").arg(idOf(periods.first()))));
    _closedDate = periods.first()["starts_on"].get<QString>();
}

void TestSandboxInvoicesE2e::totals_data()
{
    QTest::addColumn<QString>("lines");  // JSON, taxes named by {name}
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("tax");
    QTest::addColumn<double>("total");

    QTest::newRow("0.1 + 0.2") << R"([{"description":"a","qty":1,"price":0.1},{"description":"b","qty":1,"price":0.2}])"
                               << 0.3 << 0.0 << 0.3;
    QTest::newRow("1.005 rounds up") << R"([{"description":"a","qty":1,"price":1.005}])" << 1.01 << 0.0 << 1.01;
    QTest::newRow("sums rounded once, not their rounded lines")
        << R"([{"description":"a","qty":1,"price":0.333},{"description":"b","qty":1,"price":0.333},{"description":"c","qty":1,"price":0.333}])"
        << 1.0 << 0.0 << 1.0;
    QTest::newRow("total from the unrounded sums")
        << R"([{"description":"a","qty":8,"price":3.312},{"description":"b","qty":7,"price":2.76,"tax_ids":[{added 15}]}])"
        << 45.82 << 2.90 << 48.71;
    QTest::newRow("tax added") << R"([{"description":"a","qty":2,"price":115,"tax_ids":[{added 15}]}])" << 230.0 << 34.5
                               << 264.5;
    QTest::newRow("tax included") << R"([{"description":"a","qty":2,"price":115,"tax_ids":[{included 15}]}])" << 200.0
                                  << 30.0 << 230.0;
    QTest::newRow("included tax of one unit") << R"([{"description":"a","qty":1,"price":1,"tax_ids":[{included 15}]}])"
                                              << 0.87 << 0.13 << 1.0;
    QTest::newRow("two included taxes")
        << R"([{"description":"a","qty":1,"price":115,"tax_ids":[{included 10},{included 5}]}])" << 100.0 << 15.0 << 115.0;
    QTest::newRow("withholding")
        << R"([{"description":"a","qty":2,"price":115,"tax_ids":[{added 15},{withheld 5}]}])" << 230.0 << 23.0 << 253.0;
    QTest::newRow("withholding alone lowers the total")
        << R"([{"description":"a","qty":1,"price":100,"tax_ids":[{withheld 5}]}])" << 100.0 << -5.0 << 95.0;
    QTest::newRow("fixed tax per unit") << R"([{"description":"a","qty":3,"price":10,"tax_ids":[{fixed 2}]}])" << 30.0
                                        << 6.0 << 36.0;
    QTest::newRow("fixed tax never included")
        << R"([{"description":"a","qty":3,"price":10,"tax_ids":[{fixed 2 included}]}])" << 30.0 << 6.0 << 36.0;
    QTest::newRow("discount 100 keeps the fixed tax")
        << R"([{"description":"a","qty":4,"price":10,"discount_percent":100,"tax_ids":[{added 15},{fixed 2}]}])" << 0.0
        << 8.0 << 8.0;
    QTest::newRow("discount and quantities")
        << R"([{"description":"a","qty":3,"price":19.99,"discount_percent":12.5,"tax_ids":[{added 15}]},{"description":"b","qty":0.5,"price":7.3}])"
        << 56.12 << 7.87 << 63.99;
}

void TestSandboxInvoicesE2e::totals()
{
    QFETCH(QString, lines);
    QFETCH(double, subtotal);
    QFETCH(double, tax);
    QFETCH(double, total);

    for (auto tax = _taxes.cbegin(); tax != _taxes.cend(); ++tax)
        lines.replace(QStringLiteral("{%1}").arg(tax.key()), QString::number(tax.value()));
    const Json sent = Json::parse(lines.toStdString());
    const Json invoice = _write({{"kind", "sales_invoice"}, {"contact_id", _customer}, {"date", "2025-06-01"},
                                 {"post", true}, {"lines", sent}});
    QVERIFY2(invoice.contains("number"), invoice.dump().c_str());
    QCOMPARE_JSON(invoice["subtotal"], subtotal);
    QCOMPARE_JSON(invoice["tax_total"], tax);
    QCOMPARE_JSON(invoice["total"], total);
    QCOMPARE_JSON(invoice["balance"], total);

    // The editor's own computation of the same lines shows the same figures.
    QList<LineFigures> figures;
    for (const Json &entry : sent) {
        QSet<QString> taxIds;
        for (const Json &id : entry.value("tax_ids", Json::array()))
            taxIds.insert(json::text(id));
        figures.append({json::text(entry["qty"]), json::text(entry["price"]),
                        json::text(entry.value("discount_percent", Json())), taxIds});
    }
    QList<Json> taxRecords;
    for (const Json &record : await(_sessions.as(ownerEmail)->get(QStringLiteral("taxes"))))
        taxRecords.append(record);
    const InvoiceTotals shown = invoiceTotals(figures, taxRecords);
    QCOMPARE(QString::fromStdString(shown.subtotal.fixed(2)), QString::number(subtotal, 'f', 2));
    QCOMPARE(QString::fromStdString(shown.tax.fixed(2)), QString::number(tax, 'f', 2));
    QCOMPARE(QString::fromStdString(shown.total.fixed(2)), QString::number(total, 'f', 2));
}

void TestSandboxInvoicesE2e::defaultPrices_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("unit");  // 0: the base unit
    QTest::addColumn<double>("price");

    QTest::newRow("list entry") << "sales_invoice" << "list" << "piece" << 0 << 12.0;
    QTest::newRow("list entry of a unit") << "sales_invoice" << "list" << "piece" << 1 << 40.0;
    QTest::newRow("list percentage on the regular price") << "sales_invoice" << "list" << "crate" << 0 << 45.0;
    QTest::newRow("list percentage on a unit's own price") << "sales_invoice" << "list" << "piece" << 2 << 12.6;
    QTest::newRow("list percentage on a unit by its factor") << "sales_invoice" << "list" << "crate" << 1 << 270.0;
    QTest::newRow("list on a sales return") << "sales_return" << "list" << "crate" << 0 << 45.0;
    QTest::newRow("purchases ignore the list") << "purchase_bill" << "both" << "piece" << 0 << 2.0;
    QTest::newRow("switched-off list") << "sales_invoice" << "off list" << "crate" << 0 << 50.0;
    QTest::newRow("no list, unit by its factor") << "sales_invoice" << "plain" << "piece" << 1 << 30.0;
    QTest::newRow("no list, unit's own price") << "sales_invoice" << "plain" << "piece" << 2 << 14.0;
    QTest::newRow("purchase price by the factor") << "purchase_bill" << "supplier" << "crate" << 1 << 240.0;
}

void TestSandboxInvoicesE2e::defaultPrices()
{
    QFETCH(QString, kind);
    QFETCH(QString, contact);
    QFETCH(QString, item);
    QFETCH(int, unit);
    QFETCH(double, price);

    const QMap<QString, qint64> contacts = {{QStringLiteral("list"), _listCustomer},
                                            {QStringLiteral("both"), _listBoth},
                                            {QStringLiteral("off list"), _offListCustomer},
                                            {QStringLiteral("plain"), _customer},
                                            {QStringLiteral("supplier"), _supplier}};
    Json entry = {{"item_id", item == u"piece" ? _piece : _crate}, {"qty", 2}};
    if (unit != 0)
        entry["unit_id"] = unit;
    const Json invoice = _write({{"kind", kind}, {"contact_id", contacts.value(contact)}, {"date", "2025-06-02"},
                                 {"lines", Json::array({entry})}});
    QVERIFY2(invoice.contains("lines"), invoice.dump().c_str());
    QCOMPARE_JSON(invoice["lines"][0]["price"], price);
    QCOMPARE_JSON(invoice["total"], price * 2);

    // A price that is sent is kept.
    entry["price"] = 7;
    const Json priced = _write({{"kind", kind}, {"contact_id", contacts.value(contact)}, {"date", "2025-06-02"},
                                {"lines", Json::array({entry})}});
    QCOMPARE_JSON(priced["lines"][0]["price"], 7.0);
}

void TestSandboxInvoicesE2e::refusals_data()
{
    QTest::addColumn<QString>("data");  // {customer}, {supplier}, {piece}, {closed}: the fixture's
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("message");

    // {line} is one line of a piece.
    QTest::newRow("unknown contact") << R"({"kind":"sales_invoice","contact_id":987654,"date":"2025-06-03",{line}})" << "en"
                                     << "The selected contact_id does not exist.";
    QTest::newRow("unknown item")
        << R"({"kind":"sales_invoice","contact_id":{customer},"date":"2025-06-03","lines":[{"item_id":987654,"qty":1}]})"
        << "en" << "The selected lines.0.item_id does not exist.";
    QTest::newRow("supplier on a sale") << R"({"kind":"sales_invoice","contact_id":{supplier},"date":"2025-06-03",{line}})"
                                        << "en" << "The selected contact is not a customer; sales documents need a customer.";
    QTest::newRow("supplier on a sales return, Arabic")
        << R"({"kind":"sales_return","contact_id":{supplier},"date":"2025-06-03",{line}})" << "ar"
        << "جهة الاتصال المختارة ليست عميلًا؛ مستندات المبيعات تحتاج إلى عميل.";
    QTest::newRow("customer on a purchase") << R"({"kind":"purchase_bill","contact_id":{customer},"date":"2025-06-03",{line}})"
                                            << "en" << "The selected contact is not a supplier; purchase documents need a supplier.";
    QTest::newRow("customer on a purchase return, Turkish")
        << R"({"kind":"purchase_return","contact_id":{customer},"date":"2025-06-03",{line}})" << "tr"
        << "Seçilen kişi bir tedarikçi değil; satın alma belgeleri bir tedarikçi gerektirir.";
    QTest::newRow("closed period") << R"({"kind":"sales_invoice","contact_id":{customer},"date":"{closed}",{line}})" << "en"
                                   << "The fiscal period that holds {closed} is closed.";
    QTest::newRow("draft in a closed period")
        << R"({"kind":"purchase_bill","contact_id":{supplier},"date":"{closed}","post":false,{line}})" << "en"
        << "The fiscal period that holds {closed} is closed.";
    QTest::newRow("quantity beyond any document")
        << R"({"kind":"sales_invoice","contact_id":{customer},"date":"2025-06-03","lines":[{"item_id":{piece},"qty":1e15}]})"
        << "en" << "The lines.0.qty field may be at most 1000000000.";
}

void TestSandboxInvoicesE2e::refusals()
{
    QFETCH(QString, data);
    QFETCH(QString, lang);
    QFETCH(QString, message);

    data.replace(QStringLiteral("{line}"), QStringLiteral(R"("lines":[{"item_id":{piece},"qty":1}])"));
    const QMap<QString, QString> values = {{QStringLiteral("{customer}"), QString::number(_customer)},
                                           {QStringLiteral("{supplier}"), QString::number(_supplier)},
                                           {QStringLiteral("{piece}"), QString::number(_piece)},
                                           {QStringLiteral("{closed}"), _closedDate}};
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        data.replace(value.key(), value.value());
        message.replace(value.key(), value.value());
    }
    const Json body = Json::parse(data.toStdString());
    const qint64 before = await(_sessions.as(ownerEmail)->get(QStringLiteral("invoices"), {{"per_page", 1}}))["meta"]["total"].get<qint64>();
    QCOMPARE(_refusal(body, lang), message);
    // A refused document leaves nothing behind.
    QCOMPARE(await(_sessions.as(ownerEmail)->get(QStringLiteral("invoices"), {{"per_page", 1}}))["meta"]["total"].get<qint64>(), before);

    // The same document is taken once the reason is gone: the refusal was
    // about that reason, not about the rest of it.
    const QString date = body.at("date").get<QString>();
    if (date == _closedDate) {
        Json open = body;
        open["date"] = "2025-06-03";
        QVERIFY2(_write(open).contains("number"), "refused outside the closed period too");
    }
}

void TestSandboxInvoicesE2e::returnsStayWithinTheirInvoice()
{
    // Sold: 5 pieces at 10 and a service line of 20, 70 in all.
    const Json original = _write({{"kind", "sales_invoice"}, {"contact_id", _customer}, {"date", "2025-07-01"}, {"post", true},
                                  {"lines", Json::array({Json{{"item_id", _piece}, {"qty", 5}, {"price", 10}},
                                                         line("Fitting", 1, 20)})}});
    const QString number = original.at("number").get<QString>();
    QCOMPARE_JSON(original["total"], 70.0);
    auto returnOf = [&](Json lines, bool post = true) {
        return Json{{"kind", "sales_return"}, {"contact_id", _customer}, {"date", "2025-07-05"}, {"post", post},
                    {"original_invoice_id", idOf(original)}, {"lines", std::move(lines)}};
    };
    auto pieces = [&](double qty, Json unit = Json()) {
        Json entry = {{"item_id", _piece}, {"qty", qty}, {"price", 10}};
        if (!unit.is_null())
            entry["unit_id"] = unit;
        return Json::array({entry});
    };

    QCOMPARE(_refusal(returnOf(pieces(6))), QStringLiteral("Only 5 of this item can still be returned against %1.").arg(number));
    QCOMPARE(_refusal(returnOf(Json::array({Json{{"item_id", _crate}, {"qty", 1}, {"price", 1}}}))),
             QStringLiteral("%1 does not hold this item, so it cannot be returned against it.").arg(number));
    QVERIFY(_write(returnOf(pieces(2))).contains("number"));
    QCOMPARE(_refusal(returnOf(pieces(4))), QStringLiteral("Only 3 of this item can still be returned against %1.").arg(number));
    // Counted in base units: a box holds twelve.
    QCOMPARE(_refusal(returnOf(pieces(1, 1))),
             QStringLiteral("Only 0.25 of this item can still be returned against %1.").arg(number));
    // Two lines of one item add up.
    const Json split = Json::array({pieces(2)[0], pieces(2)[0]});
    QCOMPARE(_refusal(returnOf(split)), QStringLiteral("Only 1 of this item can still be returned against %1.").arg(number));
    // A draft books nothing, so it takes nothing from what can be returned.
    QVERIFY(_write(returnOf(pieces(3), false)).contains("number"));
    QVERIFY(_write(returnOf(pieces(3))).contains("number"));

    // 50 returned so far: the service line's 20 is what is left of the money.
    QCOMPARE(_refusal(returnOf(Json::array({line("Fitting", 1, 20.01)}))),
             QStringLiteral("Returns against %1 would come to 70.01, more than its total of 70.00.").arg(number));
    const Json last = _write(returnOf(Json::array({line("Fitting", 1, 20)})));
    QCOMPARE_JSON(last["total"], 20.0);
    QCOMPARE(_refusal(returnOf(Json::array({line("Anything", 1, 0.01)}))),
             QStringLiteral("Returns against %1 would come to 70.01, more than its total of 70.00.").arg(number));

    // The original lists what was written against it, drafts too.
    const Json after = await(_sessions.as(ownerEmail)->get(QStringLiteral("invoices/%1").arg(idOf(original))));
    QCOMPARE(after["returns"].size(), std::size_t(4));
}

void TestSandboxInvoicesE2e::resentOperationCreatesNothingTwice()
{
    std::unique_ptr<Api> api = _sessions.as(ownerEmail);
    const qint64 customer = idOf(_contact({{"is_customer", true}}));
    const Json data = {{"kind", "sales_invoice"}, {"contact_id", customer}, {"date", "2025-08-01"}, {"post", true},
                       {"lines", Json::array({line("Once", 3, 0.1)})}};
    const QString uuid = newUuid();
    const Json first = _pushOne(*api, uuid, QStringLiteral("invoice.create"), data);
    QCOMPARE_JSON(first["status"], "ok");
    // The reply was lost, so the device sends it again, as it is, and again in
    // a batch with a new one.
    QCOMPARE_JSON(_pushOne(*api, uuid, QStringLiteral("invoice.create"), data), first);
    const QString other = newUuid();
    const Json operations = Json::array({Json{{"uuid", uuid}, {"type", "invoice.create"}, {"data", data}},
                                         Json{{"uuid", other}, {"type", "invoice.create"}, {"data", data}}});
    const Json batch = await(api->post(QStringLiteral("sync/push"), {{"device_uuid", "e2e-invoices"}, {"operations", operations}}));
    QCOMPARE_JSON(batch["results"][0], first);
    QVERIFY(batch["results"][1]["id"] != first["id"]);

    const Json invoices = await(api->get(QStringLiteral("invoices"), {{"contact_id", customer}}));
    QCOMPARE(invoices.size(), std::size_t(2));
    // Numbers follow one another: the resends did not use one up.
    const auto serial = [](const Json &invoice) { return invoice["number"].get<QString>().section(u'-', 1).toInt(); };
    QCOMPARE(std::abs(serial(invoices[0]) - serial(invoices[1])), 1);
    for (const Json &invoice : invoices)
        QCOMPARE_JSON(invoice["total"], 0.3);

    // A refusal is remembered as well, even once its reason is gone.
    const QString refused = newUuid();
    Json closed = data;
    closed["date"] = _closedDate;
    const Json refusal = _pushOne(*api, refused, QStringLiteral("invoice.create"), closed);
    QCOMPARE_JSON(refusal["status"], "error");
    QCOMPARE_JSON(_pushOne(*api, refused, QStringLiteral("invoice.create"), data), refusal);
    QCOMPARE(await(api->get(QStringLiteral("invoices"), {{"contact_id", customer}})).size(), std::size_t(2));
}

void TestSandboxInvoicesE2e::creditOfACustomer()
{
    std::unique_ptr<Api> api = _sessions.as(ownerEmail);
    const qint64 customer = idOf(_contact({{"is_customer", true}, {"credit_limit", 1000}}));
    const QString path = QStringLiteral("contacts/%1/credit").arg(customer);
    QCOMPARE_JSON(await(api->get(path)), (Json{{"limit", 1000.0}, {"mode", "warn"}, {"currency", "USD"}, {"exposure", 0.0}}));

    auto write = [&](const char *kind, double price, bool post, Json extra = Json::object()) {
        Json data = {{"kind", kind}, {"contact_id", customer}, {"date", "2025-09-01"}, {"post", post},
                     {"lines", Json::array({line("Goods", 1, price, Json::array({_taxes.value(QStringLiteral("added 15"))}))})}};
        data.update(extra);
        const Json invoice = _write(data);
        if (!invoice.contains("number"))
            qWarning("%s", invoice.dump().c_str());
        return invoice;
    };
    const Json first = write("sales_invoice", 200, true);  // 230
    write("sales_invoice", 100, false);                    // a draft owes nothing
    write("sales_invoice", 0.1, true);                     // 0.115 → 0.12
    write("sales_invoice", 100, true, {{"currency", "EUR"}});  // not in the limit's currency
    QCOMPARE_JSON(await(api->get(path))["exposure"], 230.12);

    // A receipt of 50 against the first, then a posted return of 20 + tax.
    const Json receipt = {{"kind", "receipt"}, {"contact_id", customer},
                          {"cash_box_id", idOf(await(api->get(QStringLiteral("cash-boxes"), {{"kind", "cash"}}))[0])},
                          {"date", "2025-09-02"}, {"amount", 50},
                          {"allocations", Json::array({Json{{"invoice_id", idOf(first)}, {"amount", 50}}})}};
    QCOMPARE_JSON(_pushOne(*api, newUuid(), QStringLiteral("payment.create"), receipt)["status"], "ok");
    QCOMPARE_JSON(await(api->get(path))["exposure"], 180.12);
    write("sales_return", 20, true, {{"original_invoice_id", idOf(first)}});
    QCOMPARE_JSON(await(api->get(path))["exposure"], 157.12);

    // Never below zero: returns beyond what is still owed leave nothing owed.
    const qint64 settled = idOf(_contact({{"is_customer", true}}));
    const Json sale = _write({{"kind", "sales_invoice"}, {"contact_id", settled}, {"date", "2025-09-03"}, {"post", true},
                              {"lines", Json::array({line("Goods", 1, 40)})}});
    const Json paid = {{"kind", "receipt"}, {"contact_id", settled},
                       {"cash_box_id", idOf(await(api->get(QStringLiteral("cash-boxes"), {{"kind", "cash"}}))[0])},
                       {"date", "2025-09-03"}, {"amount", 40},
                       {"allocations", Json::array({Json{{"invoice_id", idOf(sale)}, {"amount", 40}}})}};
    QCOMPARE_JSON(_pushOne(*api, newUuid(), QStringLiteral("payment.create"), paid)["status"], "ok");
    QVERIFY(_write({{"kind", "sales_return"}, {"contact_id", settled}, {"date", "2025-09-04"}, {"post", true},
                    {"original_invoice_id", idOf(sale)}, {"lines", Json::array({line("Goods", 1, 40)})}})
                .contains("number"));
    const Json none = await(api->get(QStringLiteral("contacts/%1/credit").arg(settled)));
    QCOMPARE_JSON(none, (Json{{"limit", nullptr}, {"mode", "warn"}, {"currency", "USD"}, {"exposure", 0.0}}));

    // A customer who buys in lira is answered in lira, and read-only roles may ask.
    const qint64 lira = idOf(_contact({{"is_customer", true}, {"currency", "TRY"}, {"credit_limit", 2500.5}}));
    QCOMPARE_JSON(await(_sessions.as(viewerEmail)->get(QStringLiteral("contacts/%1/credit").arg(lira))),
                  (Json{{"limit", 2500.5}, {"mode", "warn"}, {"currency", "TRY"}, {"exposure", 0.0}}));
}

void TestSandboxInvoicesE2e::creditIsRefusedOrMissing()
{
    const auto missing = failureOf(_sessions.as(ownerEmail)->get(QStringLiteral("contacts/987654/credit")));
    QVERIFY(missing);
    QCOMPARE(missing->status, 404);
    const auto written = failureOf(_sessions.as(ownerEmail)->post(QStringLiteral("contacts/%1/credit").arg(_customer)));
    QVERIFY(written);
    QCOMPARE(written->status, 405);
}

QTEST_GUILESS_MAIN(TestSandboxInvoicesE2e)
#include "tst_sandbox_invoices_e2e.moc"
