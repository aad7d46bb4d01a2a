// The counter's side of the service, end to end against quibelar-sandbox run as
// a process: shifts on cash boxes (one open per box, joined by looking it up),
// sales pushed through the outbox as posted invoices to the walk-in customer
// with their stock and serial numbers, payment in full, retried pushes, the
// cash difference on closing and the printed shift report.

#include "core/api.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/json_compare.h"
#include "test_records.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace {

using e2e::idOf;
using e2e::today;
using e2e::unique;

// The owner sets up data and reads results, the cashier opens shifts and sells, and the viewer is
// there to be refused.
const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString cashierEmail = QStringLiteral("cashier@quibelar.test");
const QString viewerEmail = QStringLiteral("viewer@quibelar.test");

// The uuid names an operation for the service: a fresh one makes a new sale, a repeated one gets
// the earlier answer back.
QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Without a unit the "unit_id" field is left out altogether, and the quantity counts in the item's
// base unit.
Json line(qint64 item, double qty, std::optional<qint64> unit = std::nullopt)
{
    Json entry = {{"item_id", item}, {"qty", qty}};
    if (unit)
        entry["unit_id"] = *unit;
    return entry;
}

// An empty list still gives an empty "serials" array, which is what the "missing" case of
// serialNumbers() sends.
Json serialLine(qint64 item, double qty, const QStringList &serials)
{
    Json entry = line(item, qty);
    entry["serials"] = Json::array();
    for (const QString &serial : serials)
        entry["serials"].push_back(serial);
    return entry;
}

// A payment is a list of parts; this is the common case of a single one.
Json paid(double amount)
{
    return Json::array({Json{{"amount", amount}}});
}

// The body of a page the service hands out an address for.
QString browse(const QUrl &url)
{
    // The request carries no login and no company header, so the address alone has to be enough to
    // open the page. The manager is declared before the reply and so outlives it.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without a limit a silent server would hang the test. If no response has come by then, the
    // status reads as 0 and the result is an empty string, in which the callers' searches find
    // nothing.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return {};
    return QString::fromUtf8(reply->readAll());
}

} // namespace

// Lets a Json value be stored in a test data column, as payment_data() does with its payments.
Q_DECLARE_METATYPE(Json)

class TestSandboxPosE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The items it makes are shared by all the
    // tests, so those compare stock before and after a sale and not with fixed numbers.
    void initTestCase();

    void oneOpenShiftPerBox();
    void openingRefusals_data();
    void openingRefusals();
    void salesMoveStockInBaseUnits_data();
    void salesMoveStockInBaseUnits();
    void serialNumbers_data();
    void serialNumbers();
    void soldSerialsLeaveStock();
    void demoSerialItemsHaveNumbersInStock();
    void payment_data();
    void payment();
    void saleRefusals_data();
    void saleRefusals();
    void resentSaleCreatesNothing();
    void closingGivesTheDifference_data();
    void closingGivesTheDifference();
    void reportListsTheSales();

private:
    // A new cash box of the demo company, so each case has its own shifts.
    qint64 _box(const QString &currency = QStringLiteral("USD"));
    // Opens a shift as the cashier, who is therefore also the one the sales and the report belong
    // to.
    Json _open(qint64 box, double openingCash = 0);
    // One pushed "pos.sale": its result.
    Json _push(const QString &uuid, const Json &sale, const QString &email = cashierEmail,
               const QString &lang = QStringLiteral("en"));
    // A sale pushed by the cashier: the stored invoice, or the refusal's message.
    Json _sell(const Json &sale);
    // Reads as the owner, whoever made the change, so that a check does not depend on the rights
    // of the account under test.
    Json _get(const QString &path);
    // Counts by shift, so sales made by other cases in the same company do not disturb it.
    qsizetype _salesIn(qint64 shift);
    // In base units: a box of 12 sold lowers it by 12.
    double _onHand(qint64 item);
    // Serial numbers brought into stock by a posted purchase bill.
    void _receive(qint64 item, const QStringList &serials);

    SandboxProcess _sandbox;
    // Holds a reference to _sandbox, so it has to be declared after it: it is then built later and
    // destroyed earlier.
    demo::Sessions _sessions{_sandbox};
    qint64 _company = 0;
    // Taken from a cash box the demo company already has; the boxes made by _box() are booked on
    // the same account.
    qint64 _cashAccount = 0;
    qint64 _supplier = 0;
    qint64 _tins = 0;    // 2.50 each; a box of 12 without its own price, a pack of 6 at 14
    qint64 _penny = 0;   // 0.10 each
    qint64 _phone = 0;   // tracks serial numbers; 329.99 each
    qint64 _tablet = 0;  // tracks serial numbers too
};

// A box takes one open shift at a time, so a test that reused another's box could be refused. The
// unique name keeps the boxes apart as well.
qint64 TestSandboxPosE2e::_box(const QString &currency)
{
    return idOf(await(_sessions.as(ownerEmail)->post(QStringLiteral("cash-boxes"), {{"name", {{"en", unique(QStringLiteral("Till "))}}},
                                                                             {"kind", "cash"},
                                                                             {"account_id", _cashAccount},
                                                                             {"currency", currency}})));
}

Json TestSandboxPosE2e::_open(qint64 box, double openingCash)
{
    return await(_sessions.as(cashierEmail)->post(QStringLiteral("pos/sessions"), {{"cash_box_id", box}, {"opening_cash", openingCash}}));
}

// Pushes a batch of one operation and returns its single result. A refused sale is not a failed
// request: the reply arrives normally and the result inside has the status "error" with a message.
// That is why the sale tests look at the result, while the shift tests catch an ApiException.
Json TestSandboxPosE2e::_push(const QString &uuid, const Json &sale, const QString &email, const QString &lang)
{
    const Json operations = Json::array({Json{{"uuid", uuid}, {"type", "pos.sale"}, {"data", sale}}});
    const Json reply = await(_sessions.as(email, lang)->post(QStringLiteral("sync/push"),
                                                    {{"device_uuid", "e2e-pos"}, {"operations", operations}}));
    return reply.at("results").at(0);
}

// Uses a new uuid on each call, so two equal sales are two sales. Tests that resend an operation
// call _push() themselves.
Json TestSandboxPosE2e::_sell(const Json &sale)
{
    const Json result = _push(newUuid(), sale);
    // A refusal comes back as a JSON string and a sale as an object, so callers tell them apart
    // with is_object() and can print the message when a sale was expected to pass.
    if (result.at("status") != "ok")
        return result.value("message", Json("no message"));
    // The result of a push gives the id; the invoice is read back to check what was really stored.
    return _get(QStringLiteral("invoices/%1").arg(idOf(result)));
}

Json TestSandboxPosE2e::_get(const QString &path)
{
    return await(_sessions.as(ownerEmail)->get(path));
}

qsizetype TestSandboxPosE2e::_salesIn(qint64 shift)
{
    return qsizetype(await(_sessions.as(ownerEmail)->get(QStringLiteral("invoices"), {{"pos_session_id", shift}})).size());
}

double TestSandboxPosE2e::_onHand(qint64 item)
{
    return _get(QStringLiteral("items/%1").arg(item)).at("qty_on_hand").get<double>();
}

// The quantity is the number of serials, so the bill brings in one unit for each number. "post"
// books it at once, which is what puts the numbers into stock before the test sells them.
void TestSandboxPosE2e::_receive(qint64 item, const QStringList &serials)
{
    await(_sessions.as(ownerEmail)->post(QStringLiteral("invoices"), {{"kind", "purchase_bill"},
                                                             {"contact_id", _supplier},
                                                             {"date", today()},
                                                             {"post", true},
                                                             {"lines", Json::array({serialLine(item, double(serials.size()), serials)})}}));
}

void TestSandboxPosE2e::initTestCase()
{
    // When this fails Qt Test runs none of the test functions, so they may rely on a running
    // service.
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    // Comes before the owner's first request for company data, which the lines below make.
    _company = _sessions.openFirstCompany(ownerEmail);
    auto api = _sessions.as(ownerEmail);

    // Relies on the demo data having at least one box of the kind "cash".
    _cashAccount = await(api->get(QStringLiteral("cash-boxes"), {{"kind", "cash"}}))[0].at("account_id").get<qint64>();
    _supplier = idOf(await(api->post(QStringLiteral("contacts"), {{"name", {{"en", unique(QStringLiteral("Supplier "))}}},
                                                                   {"is_supplier", true}})));
    // Takes the body by value to add the fields the items share. The unique SKU keeps them from
    // clashing with goods already in the company.
    auto item = [&](Json body) {
        body["kind"] = "stock";
        body["sku"] = unique(QStringLiteral("POS-"));
        return idOf(await(api->post(QStringLiteral("items"), body)));
    };
    // The box has no price of its own and costs 12 x 2.50 = 30.00; the pack costs 14.00 and not 6
    // x 2.50 = 15.00. The tests refer to the units by position, 1 for the box and 2 for the pack,
    // so their order here matters.
    _tins = item({{"name", {{"en", "Tins"}}},
                  {"sale_price", 2.5},
                  {"units", Json::array({Json{{"name", {{"en", "Box"}}}, {"factor", 12}},
                                         Json{{"name", {{"en", "Pack"}}}, {"factor", 6}, {"sale_price", 14}}})}});
    _penny = item({{"name", {{"en", "Penny sweets"}}}, {"sale_price", 0.1}});
    // The two serial-tracked items get no count: their stock comes with its numbers through
    // _receive().
    _phone = item({{"name", {{"en", "Phone"}}}, {"sale_price", 329.99}, {"track_serials", true}});
    _tablet = item({{"name", {{"en", "Tablet"}}}, {"sale_price", 199}, {"track_serials", true}});
    // Stock to sell from: a count of the plain goods.
    for (const qint64 goods : {_tins, _penny})
        await(api->patch(QStringLiteral("items/%1").arg(goods), {{"qty_on_hand", 1000}}));
}

void TestSandboxPosE2e::oneOpenShiftPerBox()
{
    const qint64 box = _box();
    const Json shift = _open(box, 50);
    QVERIFY(shift.at("number").get<QString>().startsWith(u"POS-"));
    QCOMPARE_JSON(shift.at("status"), "open");
    QCOMPARE_JSON(shift.at("currency"), "USD");
    QCOMPARE_JSON(shift.at("opening_cash"), 50.0);

    // A second device on the same box is refused and finds the open shift to join.
    const std::optional<ApiException> second = failureOf(
        _sessions.as(cashierEmail)->post(QStringLiteral("pos/sessions"), {{"cash_box_id", box}, {"opening_cash", 0}}));
    // An empty optional means the request went through, so this has to be checked before the
    // exception's fields are read.
    QVERIFY(second);
    QCOMPARE(second->status, 422);
    QCOMPARE(second->message, QStringLiteral("A shift is already open on this cash box."));
    // Asks for all open shifts, as a device would, and picks out those of one box. Shifts that
    // other tests left open are in the list too and are skipped here.
    auto openOn = [&](qint64 cashBox) {
        Json found = Json::array();
        const Json open = await(_sessions.as(cashierEmail)->get(QStringLiteral("pos/sessions"), {{"status", "open"}}));
        for (const Json &listed : open.at("data"))
            if (listed.at("cash_box_id") == cashBox)
                found.push_back(listed);
        return found;
    };
    const Json joined = openOn(box);
    // Exactly one, so the refused attempt has not left a second shift behind.
    QCOMPARE(joined.size(), std::size_t(1));
    QCOMPARE_JSON(joined[0].at("id"), shift.at("id"));
    QCOMPARE_JSON(joined[0].at("number"), shift.at("number"));
    QCOMPARE_JSON(joined[0].at("currency"), "USD");

    // Another box opens a shift of its own; a closed shift is no longer listed
    // and frees its box.
    const Json other = _open(_box(), 0);
    // The first shift is still open at this point, so the limit holds per box and not per cashier
    // or company.
    QVERIFY(idOf(other) != idOf(shift));
    // The count equals the opening cash of 50, as nothing was sold.
    await(_sessions.as(cashierEmail)->post(QStringLiteral("pos/sessions/%1/close").arg(idOf(shift)), {{"counted_cash", 50}}));
    QVERIFY(openOn(box).empty());
    const Json stillOpen = await(_sessions.as(cashierEmail)->get(QStringLiteral("pos/sessions"), {{"status", "open"}}));
    // The other box's shift is still open, so the list cannot be empty and the loop below does
    // check something.
    QVERIFY(!stillOpen.at("data").empty());
    for (const Json &listed : stillOpen.at("data"))
        QCOMPARE_JSON(listed.at("status"), "open");
    // The box gets a new shift with an id of its own; the closed one is not opened again.
    QVERIFY(idOf(_open(box, 10)) != idOf(shift));
}

// The bodies are raw JSON text, so a row can leave a field out or give it the wrong type. Apart
// from the fault in question each body is valid, so the expected message can have one cause.
void TestSandboxPosE2e::openingRefusals_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("body");  // "BOX" stands for a fresh cash box's id
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("negative float") << cashierEmail << "en" << R"({"cash_box_id": BOX, "opening_cash": -5})" << 422
                                    << "The opening_cash field may not be negative.";
    QTest::newRow("float not a number") << cashierEmail << "en" << R"({"cash_box_id": BOX, "opening_cash": "lots"})" << 422
                                        << "The opening_cash field must be a number.";
    QTest::newRow("no cash box") << cashierEmail << "en" << R"({"opening_cash": 5})" << 422
                                 << "The cash_box_id field is required.";
    // 987654 is an id no box is expected to have.
    QTest::newRow("unknown cash box") << cashierEmail << "en" << R"({"cash_box_id": 987654, "opening_cash": 5})" << 422
                                      << "The selected cash_box_id does not exist.";
    // The body is a good one here: the role alone is the reason, and the status is 403 where
    // faulty input gives 422.
    QTest::newRow("reader only") << viewerEmail << "en" << R"({"cash_box_id": BOX, "opening_cash": 5})" << 403
                                 << "Your role does not allow this change.";
    // The same fault as in the first row; the session's language decides the wording and the
    // field's name stays as it is.
    QTest::newRow("in arabic") << cashierEmail << "ar" << R"({"cash_box_id": BOX, "opening_cash": -1})" << 422
                               << "لا يجوز أن يكون الحقل opening_cash سالبًا.";
}

void TestSandboxPosE2e::openingRefusals()
{
    QFETCH(QString, email);
    QFETCH(QString, lang);
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    // The id is not known while the rows are built, so "BOX" is replaced here. With a fresh box
    // per row an earlier shift cannot be the reason for a refusal.
    const qint64 box = _box();
    const Json request = Json::parse(body.replace(QStringLiteral("BOX"), QString::number(box)).toStdString());
    const std::optional<ApiException> refused = failureOf(_sessions.as(email, lang)->post(QStringLiteral("pos/sessions"), request));
    QVERIFY(refused);
    QCOMPARE(refused->status, status);
    QCOMPARE(refused->message, message);
    // Nothing was opened: the box takes a shift afterwards.
    QCOMPARE_JSON(_open(box).at("status"), "open");
}

// The total is quantity x factor x 2.50 unless the unit has its own price, and the stock falls by
// quantity x factor.
void TestSandboxPosE2e::salesMoveStockInBaseUnits_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("unit");  // 0: the base unit
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("baseUnitsOut");

    QTest::newRow("pieces") << "USD" << 0 << 3.0 << 7.5 << 3.0;
    // 2 boxes x 12 = 24 pieces, and 24 x 2.50 = 60.00.
    QTest::newRow("boxes of 12 at 12 pieces' price") << "USD" << 1 << 2.0 << 60.0 << 24.0;
    // 6 pieces leave the stock, but the price is 14.00 and not the 15.00 of six single ones. This
    // row fails if the price is worked out from the factor.
    QTest::newRow("pack of 6 at its own price") << "USD" << 2 << 1.0 << 14.0 << 6.0;
    // A fraction of a unit is allowed: 0.5 x 12 = 6 pieces at 2.50 make 15.00.
    QTest::newRow("half a box") << "USD" << 1 << 0.5 << 15.0 << 6.0;
    // The price is taken as it stands, 4 x 2.50 = 10.00, and the invoice gets the currency of the
    // cash box.
    QTest::newRow("in the lira box's currency") << "TRY" << 0 << 4.0 << 10.0 << 4.0;
}

void TestSandboxPosE2e::salesMoveStockInBaseUnits()
{
    QFETCH(QString, currency);
    QFETCH(int, unit);
    QFETCH(double, qty);
    QFETCH(double, total);
    QFETCH(double, baseUnitsOut);

    // Opening with 20 and not with nothing shows that the expected cash adds the float to the
    // sales: for two boxes 20 + 60 = 80.
    const Json shift = _open(_box(currency), 20);
    const double before = _onHand(_tins);
    // 100 covers the dearest row, 60.00. The invoice must still show just its total as paid,
    // because the rest is change.
    const Json invoice = _sell({{"pos_session_id", idOf(shift)},
                                {"date", today()},
                                {"lines", Json::array({line(_tins, qty, unit ? std::optional<qint64>(unit) : std::nullopt)})},
                                {"payments", paid(100)}});
    QVERIFY2(invoice.is_object(), invoice.dump().c_str());
    QCOMPARE_JSON(invoice.at("kind"), "sales_invoice");
    QCOMPARE_JSON(invoice.at("status"), "posted");
    QCOMPARE_JSON(invoice.at("currency"), currency);
    // A walk-in sale has no contact record, only a name on the invoice.
    QCOMPARE_JSON(invoice.at("contact_id"), nullptr);
    QCOMPARE_JSON(invoice.at("contact_name").at("en"), "Cash customer");
    QCOMPARE_JSON(invoice.at("pos_session_id"), shift.at("id"));
    QCOMPARE_JSON(invoice.at("total"), total);
    QCOMPARE_JSON(invoice.at("paid"), total);
    QCOMPARE_JSON(invoice.at("balance"), 0.0);
    // Compared with the stock just before the sale, since the other rows sell from the same tins.
    QCOMPARE(_onHand(_tins), before - baseUnitsOut);

    const Json after = _get(QStringLiteral("pos/sessions/%1").arg(idOf(shift)));
    QCOMPARE_JSON(after.at("sales_count"), 1);
    QCOMPARE_JSON(after.at("cash_sales"), total);
    QCOMPARE_JSON(after.at("expected_cash"), 20 + total);
}

// The numbers are written without the suffix that serialNumbers() adds. When a message names one,
// the row keeps it apart as the subject, so that the test can put the full number in the place of
// %1.
void TestSandboxPosE2e::serialNumbers_data()
{
    QTest::addColumn<double>("qty");
    // "IN-n" are in stock, "SOLD-1" was sold, "TAB-1" is a tablet's; each case
    // gets numbers of its own, so cases do not sell each other's stock.
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("subject");  // the number the message names as %1

    QTest::newRow("missing") << 1.0 << QStringList{} << "This item is sold by serial number: give one for each unit." << "";
    // The count is compared with the quantity in both directions; this row and the next cover one
    // side each.
    QTest::newRow("fewer than the quantity")
        << 3.0 << QStringList{QStringLiteral("IN-1"), QStringLiteral("IN-2")}
        << "2 serial numbers were given for a quantity of 3: give one for each unit." << "";
    QTest::newRow("more than the quantity")
        << 1.0 << QStringList{QStringLiteral("IN-1"), QStringLiteral("IN-2")}
        << "2 serial numbers were given for a quantity of 1: give one for each unit." << "";
    QTest::newRow("unknown") << 1.0 << QStringList{QStringLiteral("NEVER-SEEN")}
                             << "Serial number %1 is not in stock for this item." << "NEVER-SEEN";
    // The number is in stock, but for the tablet, so being known to the company is not enough.
    QTest::newRow("another item's") << 1.0 << QStringList{QStringLiteral("TAB-1")}
                                    << "Serial number %1 is not in stock for this item." << "TAB-1";
    // Has a message of its own, different from that of an unknown number.
    QTest::newRow("sold before") << 1.0 << QStringList{QStringLiteral("SOLD-1")}
                                 << "Serial number %1 has already been sold." << "SOLD-1";
    // The quantity's own fault comes first; numbers for nothing say nothing.
    QTest::newRow("no quantity") << 0.0 << QStringList{QStringLiteral("IN-1")}
                                 << "The lines.1.qty field must be greater than zero." << "";
    // The quantity is 2 and two numbers are given, so the count is right and the repetition is the
    // fault left to find.
    QTest::newRow("twice in the sale") << 2.0 << QStringList{QStringLiteral("IN-1"), QStringLiteral("IN-1")}
                                       << "Serial number %1 is given more than once." << "IN-1";
}

void TestSandboxPosE2e::serialNumbers()
{
    QFETCH(double, qty);
    QFETCH(QStringList, serials);
    QFETCH(QString, message);
    QFETCH(QString, subject);

    // One suffix for the whole case: the same short name gives the same full number when it is
    // bought, sold and looked for in the message.
    const QString tag = unique(QStringLiteral("-"));
    auto named = [&](const QString &serial) { return serial + tag; };
    _receive(_phone, {named(QStringLiteral("IN-1")), named(QStringLiteral("IN-2")), named(QStringLiteral("SOLD-1"))});
    _receive(_tablet, {named(QStringLiteral("TAB-1"))});
    const Json shift = _open(_box());
    // Sells SOLD-1 so that the "sold before" case has such a number. It also puts one sale on the
    // shift before the refusal is tried.
    const Json first = _sell({{"pos_session_id", idOf(shift)},
                              {"date", today()},
                              {"lines", Json::array({serialLine(_phone, 1, {named(QStringLiteral("SOLD-1"))})})},
                              {"payments", paid(329.99)}});
    QVERIFY2(first.is_object(), first.dump().c_str());

    QStringList given;
    for (const QString &serial : serials)
        given.append(named(serial));
    // Taken after the first sale, so the refused one must leave it as it is.
    const double before = _onHand(_phone);
    // The sweets come first, so the faulty phone line is the second one and is called "lines.1" in
    // messages, counted from 0. The first line is a good one, yet the sale must be refused as a
    // whole. 10000 is more than any row costs, so the payment cannot be the fault.
    const Json refused = _sell({{"pos_session_id", idOf(shift)},
                                {"date", today()},
                                {"lines", Json::array({line(_penny, 1), serialLine(_phone, qty, given)})},
                                {"payments", paid(10000)}});
    // Without a subject the message has no %1 and is compared as written.
    QCOMPARE_JSON(refused, subject.isEmpty() ? message : message.arg(named(subject)));
    // The one sale is that of SOLD-1.
    QCOMPARE(_salesIn(idOf(shift)), qsizetype(1));
    QCOMPARE(_onHand(_phone), before);
    // The numbers in stock were not taken by the refused sale.
    const Json sold = _sell({{"pos_session_id", idOf(shift)},
                             {"date", today()},
                             {"lines", Json::array({serialLine(_phone, 2, {named(QStringLiteral("IN-1")), named(QStringLiteral("IN-2"))})})},
                             {"payments", paid(659.98)}});
    // Two phones at 329.99 make 659.98, paid exactly. The sale passes only if IN-1 and IN-2 are
    // both still free, even in the cases that named them in the refused sale.
    QVERIFY2(sold.is_object(), sold.dump().c_str());
}

void TestSandboxPosE2e::soldSerialsLeaveStock()
{
    // Both numbers are made afresh, so phones bought or sold in other tests do not matter here.
    const QString first = unique(QStringLiteral("SN-"));
    const QString second = unique(QStringLiteral("SN-"));
    _receive(_phone, {first, second});
    const Json shift = _open(_box());
    const double before = _onHand(_phone);
    // 700 for a total of 659.98: the change must not show up in the invoice's total.
    const Json invoice = _sell({{"pos_session_id", idOf(shift)},
                                {"date", today()},
                                {"lines", Json::array({serialLine(_phone, 2, {first, second})})},
                                {"payments", paid(700)}});
    QVERIFY2(invoice.is_object(), invoice.dump().c_str());
    // The invoice keeps the numbers in the order given, so a later look at it tells which units
    // were sold.
    QCOMPARE_JSON(invoice.at("lines").at(0).at("serials"), Json::array({first, second}));
    QCOMPARE_JSON(invoice.at("total"), 659.98);
    QCOMPARE(_onHand(_phone), before - 2);

    // Each number sells once: from another shift too.
    const Json again = _sell({{"pos_session_id", idOf(_open(_box()))},
                              {"date", today()},
                              {"lines", Json::array({serialLine(_phone, 1, {second})})},
                              {"payments", paid(329.99)}});
    // The message differs from that for an unknown number: the service still knows it after the
    // sale.
    QCOMPARE_JSON(again, QStringLiteral("Serial number %1 has already been sold.").arg(second));
    // Bought back in, it sells again.
    _receive(_phone, {second});
    // The shift is the first one, still open. After the second purchase the earlier sale of the
    // same number no longer blocks it.
    const Json resold = _sell({{"pos_session_id", idOf(shift)},
                               {"date", today()},
                               {"lines", Json::array({serialLine(_phone, 1, {second})})},
                               {"payments", paid(329.99)}});
    QVERIFY2(resold.is_object(), resold.dump().c_str());
}

void TestSandboxPosE2e::demoSerialItemsHaveNumbersInStock()
{
    // A fresh sandbox can sell its serial-tracked goods at the counter: each
    // unit on hand has a number, "SKU-0001" onwards.
    const Json found = await(_sessions.as(cashierEmail)->get(QStringLiteral("items"), {{"q", "EL-2001"}}));
    // The code must match one item alone, because the lines below take the first as the phone.
    QCOMPARE(found.size(), std::size_t(1));
    const Json phone = found[0];
    QCOMPARE_JSON(phone.at("track_serials"), true);
    // With nothing on hand there would be no number to sell, and the sale below would fail for
    // another reason than the one tested.
    QVERIFY(phone.at("qty_on_hand").get<double>() >= 1);
    const Json shift = _open(_box(), 0);
    // The price is not read first; 1000 has to cover it, because a counter sale is paid in full.
    // This number comes from the demo data and is sold in this test alone, so it needs no suffix.
    const Json sold = _sell({{"pos_session_id", idOf(shift)},
                             {"date", today()},
                             {"lines", Json::array({serialLine(idOf(phone), 1, {QStringLiteral("EL-2001-0001")})})},
                             {"payments", paid(1000)}});
    QVERIFY2(sold.is_object(), sold.dump().c_str());
    QCOMPARE(_onHand(idOf(phone)), phone.at("qty_on_hand").get<double>() - 1);
}

// Each row pays for the same sale of 3 tins. An empty refusal marks the rows that must go through.
void TestSandboxPosE2e::payment_data()
{
    QTest::addColumn<Json>("payments");
    QTest::addColumn<QString>("refusal");  // empty: the sale goes through

    // The sale below comes to 7.50.
    QTest::newRow("exact") << paid(7.5) << QString();
    QTest::newRow("change handed back") << paid(20) << QString();
    // The parts are added up, 5 + 2.50 = 7.50. The second is given as text, which is accepted like
    // a number.
    QTest::newRow("in two parts") << Json::array({Json{{"amount", 5}}, Json{{"amount", "2.50"}}}) << QString();
    // One cent less is already refused: there is no tolerance for rounding. The message shows both
    // amounts with two decimals.
    QTest::newRow("a cent short") << paid(7.49)
                                  << "The amount received (7.49) is less than the total (7.50): a counter sale is paid in full.";
    // An empty list is a payment of 0.00, and is answered with the same message as a short one.
    QTest::newRow("nothing received") << Json::array()
                                      << "The amount received (0.00) is less than the total (7.50): a counter sale is paid in full.";
    // The parts add up to 20 - 12.50 = 7.50, the exact total, so checking the sum alone would let
    // this through. The sign of each part has to be checked.
    QTest::newRow("negative part") << Json::array({Json{{"amount", 20}}, Json{{"amount", -12.5}}})
                                   << "The payments.1.amount field may not be negative.";
    // The first part would be enough by itself, so the refusal can come only from the second,
    // "payments.1" counted from 0.
    QTest::newRow("part without amount") << Json::array({Json{{"amount", 20}}, Json::object()})
                                         << "The payments.1.amount field is required.";
}

void TestSandboxPosE2e::payment()
{
    QFETCH(Json, payments);
    QFETCH(QString, refusal);

    // The float of 100 makes the two outcomes easy to tell apart: 107.50 expected after a sale,
    // 100.00 after a refusal.
    const Json shift = _open(_box(), 100);
    const double before = _onHand(_tins);
    const Json sold = _sell({{"pos_session_id", idOf(shift)},
                             {"date", today()},
                             {"lines", Json::array({line(_tins, 3)})},
                             {"payments", payments}});
    // Read before the branch, as both outcomes look at the shift's figures.
    const Json after = _get(QStringLiteral("pos/sessions/%1").arg(idOf(shift)));
    if (refusal.isEmpty()) {
        QVERIFY2(sold.is_object(), sold.dump().c_str());
        QCOMPARE_JSON(sold.at("paid"), 7.5);
        QCOMPARE_JSON(sold.at("balance"), 0.0);
        // The drawer keeps the total, whatever was handed over.
        QCOMPARE_JSON(after.at("cash_sales"), 7.5);
        QCOMPARE_JSON(after.at("expected_cash"), 107.5);
        QCOMPARE(_onHand(_tins), before - 3);
        return;
    }
    // The refused sale must leave no trace: no invoice, no count and no cash on the shift, and the
    // stock as it was.
    QCOMPARE_JSON(sold, refusal);
    QCOMPARE(_salesIn(idOf(shift)), qsizetype(0));
    QCOMPARE_JSON(after.at("sales_count"), 0);
    QCOMPARE_JSON(after.at("expected_cash"), 100.0);
    QCOMPARE(_onHand(_tins), before);
}

void TestSandboxPosE2e::saleRefusals_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("shift");  // "open", "closed" or "unknown"
    QTest::addColumn<QString>("message");

    // The three closed-shift rows differ in language only, so they check the wording and not
    // another rule.
    QTest::newRow("closed shift") << cashierEmail << "en" << "closed" << "The point-of-sale shift is not open.";
    QTest::newRow("closed shift, arabic") << cashierEmail << "ar" << "closed" << "وردية نقطة البيع غير مفتوحة.";
    QTest::newRow("closed shift, turkish") << cashierEmail << "tr" << "closed" << "Satış noktası vardiyası açık değil.";
    QTest::newRow("unknown shift") << cashierEmail << "en" << "unknown" << "The selected pos_session_id does not exist.";
    // The shift is open and the payment is enough, so the role is what stands in the way.
    QTest::newRow("reader only") << viewerEmail << "en" << "open" << "Your role does not allow this change.";
    // "short" is an open shift as well, but the sale of 7.50 gets a payment of 1.00. The amounts
    // keep their Western digits inside the Arabic text.
    QTest::newRow("short, arabic") << cashierEmail << "ar" << "short"
                                   << "المبلغ المستلم (1.00) أقل من الإجمالي (7.50): بيع نقطة البيع يُدفع كاملًا.";
}

void TestSandboxPosE2e::saleRefusals()
{
    QFETCH(QString, email);
    QFETCH(QString, lang);
    QFETCH(QString, shift);
    QFETCH(QString, message);

    // The cashier opens the shift in all rows, even where another account pushes the sale or the
    // sale names an unknown shift. The count of sales below therefore has a real shift to look at.
    const Json opened = _open(_box(), 0);
    if (shift == u"closed")
        await(_sessions.as(cashierEmail)->post(QStringLiteral("pos/sessions/%1/close").arg(idOf(opened)), {{"counted_cash", 0}}));
    const double before = _onHand(_tins);
    // Goes through _push() and not _sell(), because the account and the language vary and the
    // status is checked as well as the message.
    const Json result = _push(newUuid(),
                              {{"pos_session_id", shift == u"unknown" ? Json(987654) : opened.at("id")},
                               {"date", today()},
                               {"lines", Json::array({line(_tins, 3)})},
                               {"payments", paid(shift == u"short" ? 1 : 50)}},
                              email, lang);
    // The request as a whole succeeded; the refusal is in the result, as a device sending several
    // operations would need it.
    QCOMPARE_JSON(result.at("status"), "error");
    QCOMPARE(result.at("message").get<QString>(), message);
    QCOMPARE(_salesIn(idOf(opened)), qsizetype(0));
    QCOMPARE(_onHand(_tins), before);
}

void TestSandboxPosE2e::resentSaleCreatesNothing()
{
    const Json shift = _open(_box(), 0);
    const double before = _onHand(_tins);
    // 2 tins at 2.50 come to 5.00 and are paid exactly. The same value is pushed twice, so the two
    // requests differ in nothing.
    const Json sale = {{"pos_session_id", idOf(shift)}, {"date", today()}, {"lines", Json::array({line(_tins, 2)})}, {"payments", paid(5)}};
    const QString uuid = newUuid();
    const Json first = _push(uuid, sale);
    QCOMPARE_JSON(first.at("status"), "ok");
    // The reply was lost; the device sends the same operation again.
    QCOMPARE_JSON(_push(uuid, sale), first);
    // The second push got the whole first result, including the id, and made no invoice and no
    // stock movement of its own.
    QCOMPARE(_salesIn(idOf(shift)), qsizetype(1));
    QCOMPARE(_onHand(_tins), before - 2);
    const Json after = _get(QStringLiteral("pos/sessions/%1").arg(idOf(shift)));
    QCOMPARE_JSON(after.at("sales_count"), 1);
    QCOMPARE_JSON(after.at("cash_sales"), 5.0);

    // A refused sale resent keeps its first answer, even once it would pass.
    Json shortSale = sale;
    // A copy that differs in the payment only: 1.00 for a total of 5.00.
    shortSale["payments"] = paid(1);
    const QString refusedUuid = newUuid();
    const Json refused = _push(refusedUuid, shortSale);
    QCOMPARE_JSON(refused.at("status"), "error");
    // This sends the fully paid sale under the refused uuid. The answer goes by the uuid and not
    // by the content, so a device must use a new uuid for a corrected sale.
    QCOMPARE_JSON(_push(refusedUuid, sale), refused);
    QCOMPARE(_salesIn(idOf(shift)), qsizetype(1));
}

// The expected cash is the float plus 0.10 for each sweet, and the difference is the counted cash
// less the expected, so a shortage is negative.
void TestSandboxPosE2e::closingGivesTheDifference_data()
{
    QTest::addColumn<double>("openingCash");
    QTest::addColumn<QList<double>>("pennies");  // quantities of 0.10 sweets, one sale each
    QTest::addColumn<double>("counted");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("difference");

    // 3 + 4 sweets make 0.70, so 100.70 is expected.
    QTest::newRow("drawer right") << 100.0 << QList<double>{3, 4} << 100.7 << 100.7 << 0.0;
    QTest::newRow("ten short") << 100.0 << QList<double>{3, 4} << 90.7 << 100.7 << -10.0;
    // 0.10 + 0.10 + 0.20 + 0.10 = 0.50. Tenths have no exact binary value, so a sum that is not
    // rounded to cents could show up in the difference.
    QTest::newRow("a cent over") << 0.1 << QList<double>{1, 2, 1} << 0.51 << 0.5 << 0.01;
    // Counted to the cent as people round: 1.005 is 1.01, though its binary
    // value is a hair below and would round to 1.00 and a difference of 0.
    QTest::newRow("half a cent rounds up") << 0.9 << QList<double>{1} << 1.005 << 1.0 << 0.01;
    // Without sales the float alone is expected: 25.00 - 25.50 = -0.50.
    QTest::newRow("no sales") << 25.5 << QList<double>{} << 25.0 << 25.5 << -0.5;
    // Zero is a valid count and not a missing one.
    QTest::newRow("empty drawer") << 0.0 << QList<double>{} << 0.0 << 0.0 << 0.0;
}

void TestSandboxPosE2e::closingGivesTheDifference()
{
    QFETCH(double, openingCash);
    QFETCH(QList<double>, pennies);
    QFETCH(double, counted);
    QFETCH(double, expected);
    QFETCH(double, difference);

    const Json shift = _open(_box(), openingCash);
    // One sale for each quantity, which is why the number of sales is compared with the length of
    // the list. The 5 handed over is far above the price and must not enter the expected cash.
    for (const double qty : pennies) {
        const Json sold = _sell({{"pos_session_id", idOf(shift)}, {"date", today()}, {"lines", Json::array({line(_penny, qty)})},
                                 {"payments", paid(5)}});
        QVERIFY2(sold.is_object(), sold.dump().c_str());
    }
    const QString close = QStringLiteral("pos/sessions/%1/close").arg(idOf(shift));
    const Json closed = await(_sessions.as(cashierEmail)->post(close, {{"counted_cash", counted}}));
    QCOMPARE_JSON(closed.at("id"), shift.at("id"));
    QCOMPARE_JSON(closed.at("status"), "closed");
    // Not compared with the count as sent, because the service keeps it rounded: 1.005 is stored
    // as 1.01, which is 1.00 + 0.01.
    QCOMPARE_JSON(closed.at("counted_cash"), expected + difference);
    QCOMPARE_JSON(closed.at("expected_cash"), expected);
    QCOMPARE_JSON(closed.at("difference"), difference);
    QCOMPARE_JSON(closed.at("sales_count"), pennies.size());
    // A moment in UTC, whatever this machine's time zone: just now.
    const QDateTime closedAt = QDateTime::fromString(closed.at("closed_at").get<QString>(), Qt::ISODateWithMs);
    // Five minutes leave room for a slow machine but are less than any time zone's offset, so a
    // local time passed off as UTC is noticed.
    QVERIFY(closedAt.isValid() && std::abs(closedAt.secsTo(QDateTime::currentDateTimeUtc())) < 300);
    QCOMPARE_JSON(closed.at("closed_by").at("name"), "Lina Khoury");
    // The stored shift must equal the answer to the close, field by field. It is read again after
    // the second attempt.
    QCOMPARE_JSON(_get(QStringLiteral("pos/sessions/%1").arg(idOf(shift))), closed);

    // Closed once: a second close changes nothing.
    const std::optional<ApiException> again = failureOf(_sessions.as(cashierEmail)->post(close, {{"counted_cash", 1}}));
    // The second close gives another count, 1, so had it been accepted the comparison at the end
    // would show it.
    QVERIFY(again);
    QCOMPARE(again->status, 422);
    QCOMPARE(again->message, QStringLiteral("This is not possible while the record is \"closed\"."));
    QCOMPARE_JSON(_get(QStringLiteral("pos/sessions/%1").arg(idOf(shift))), closed);
}

// The figures follow from the data below: 40 + 5.00 + 12.50 = 57.50 expected, 57 counted and so a
// difference of -0.50.
void TestSandboxPosE2e::reportListsTheSales()
{
    const qint64 box = _box();
    const Json shift = _open(box, 40);
    QStringList numbers;
    // Two different quantities, so the amounts 5.00 and 12.50 show that both sales are listed and
    // not one of them twice.
    for (const double qty : {2.0, 5.0}) {
        const Json sold = _sell({{"pos_session_id", idOf(shift)}, {"date", today()}, {"lines", Json::array({line(_tins, qty)})},
                                 {"payments", paid(50)}});
        QVERIFY2(sold.is_object(), sold.dump().c_str());
        numbers.append(sold.at("number").get<QString>());
    }
    // A sale of another shift stays off this report.
    const Json elsewhere = _sell({{"pos_session_id", idOf(_open(_box()))}, {"date", today()},
                                  {"lines", Json::array({line(_tins, 1)})}, {"payments", paid(50)}});
    const QString path = QStringLiteral("pos/sessions/%1").arg(idOf(shift));
    // Closed before the report is asked for, as the counted cash, the difference and the closing
    // time exist only from then on.
    await(_sessions.as(cashierEmail)->post(path + u"/close", {{"counted_cash", 57}}));

    // The document request answers with an address and not with the page, so the page is fetched
    // separately, without the cashier's session.
    const Json links = await(_sessions.as(cashierEmail)->get(path + u"/document", {{"lang", "en"}}));
    const QString page = browse(QUrl(links.at("url").get<QString>()));
    const QString boxName = _get(QStringLiteral("cash-boxes/%1").arg(box)).at("name").at("en").get<QString>();
    // Label and value are searched for as neighbouring cells, so a right amount in the wrong row
    // does not pass.
    for (const QString &expected :
         {QStringLiteral("Point-of-sale shift"), shift.at("number").get<QString>(), boxName, QStringLiteral("Lina Khoury"),
          QStringLiteral("<td>Opening cash</td><td>40.00</td>"), QStringLiteral("<td>Sales count</td><td>2</td>"),
          QStringLiteral("<td>Cash sales</td><td>17.50</td>"), QStringLiteral("<td>Expected cash</td><td>57.50</td>"),
          QStringLiteral("<td>Counted cash</td><td>57.00</td>"), QStringLiteral("<td>Difference</td><td>-0.50</td>"),
          QStringLiteral("Opened at"), QStringLiteral("Closed at"), QStringLiteral("Closed by"),
          QStringLiteral("<h2>Sales</h2>"), numbers[0], numbers[1], QStringLiteral("<td>5.00</td>"),
          QStringLiteral("<td>12.50</td>")})
        QVERIFY2(page.contains(expected), qPrintable(expected));
    QVERIFY(!page.contains(elsewhere.at("number").get<QString>()));
    // Both numbers were found above, so the two positions are valid. The sales are listed in the
    // order they were made.
    QVERIFY(page.indexOf(numbers[0]) < page.indexOf(numbers[1]));

    // The same shift, with the language chosen by the parameter and not by the session, which is
    // the cashier's usual one.
    const QString arabic = browse(QUrl(await(_sessions.as(cashierEmail)->get(path + u"/document", {{"lang", "ar"}})).at("url").get<QString>()));
    // A translated page also has to run from right to left.
    QVERIFY(arabic.contains(QStringLiteral("dir=\"rtl\"")));
    QVERIFY(arabic.contains(QStringLiteral("<h2>المبيعات</h2>")));
}

QTEST_GUILESS_MAIN(TestSandboxPosE2e)
#include "tst_sandbox_pos_e2e.moc"
