// Orders that online stores post to a connection's webhook address, end to end
// against quibelar-sandbox as a process: the address a connection is given,
// the platforms' signatures, the invoice and receipt an order is booked as,
// an order sent twice, and the orders that are refused.

#include "core/api.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/json_compare.h"

#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Posts orders the way a store platform would and reads back, through the signed-in Api, what the
// service booked for them. initTestCase must run first: it starts the sandbox, signs in and picks
// the SKUs, tax and cash box that the order bodies and expected figures are built from. Every test
// function then creates its own connection, signs the encoded body with signature(), sends it with
// _post() and compares the connection's counters and the invoice. Because connections are not
// shared between tests, their counters start at zero, while invoices accumulate in the one sandbox
// and are compared as a difference.
const QString demoPassword = QStringLiteral("demo-password-1");
const QString ownerEmail = QStringLiteral("demo@quibelar.test");

// What came back from a webhook post. The status stays 0 when no HTTP status arrived before the
// timeout, and the body is a discarded value when the answer was not JSON, so check the status
// before reading members.
struct HookReply {
    int status = 0;
    Json body;
};

// How the 32-byte digest is written in the header: 44 characters in Base64, 64 in hex.
enum class Encoding { Base64, Hex };

// HMAC-SHA256 over the exact bytes that are posted. The message comes first and the key second;
// swapping them still compiles, as both are byte arrays, but yields another digest.
QByteArray signature(const QByteArray &body, const QByteArray &secret, Encoding encoding)
{
    const QByteArray digest = QMessageAuthenticationCode::hash(body, secret, QCryptographicHash::Sha256);
    return encoding == Encoding::Hex ? digest.toHex() : digest.toBase64();
}

// Throws when the row has no "id", so a reply of the wrong shape fails at once instead of passing
// on a zero id.
qint64 idOf(const Json &row)
{
    return row.at("id").get<qint64>();
}

// Integers convert as well, so an amount sent as 25 and one sent as 25.0 compare alike.
double number(const Json &value)
{
    return value.get<double>();
}

} // namespace

class TestStoreHooksE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fills the fields shared by the tests; QTest skips the test functions if it fails.
    void initTestCase();

    void connectionShowsItsWebhookAddress();
    void wooCommerceOrderIsBookedOnce();
    void refusedOrdersBookNothing_data();
    void refusedOrdersBookNothing();
    void platformSignaturesAndShapes_data();
    void platformSignaturesAndShapes();

private:
    // A new connection of the demo company; `extra` overrides its members.
    Json _connection(const QString &platform, const Json &extra = Json::object());
    // An empty `header` sends the request without any signature header.
    HookReply _post(const QString &url, const QByteArray &body, const QByteArray &header, const QByteArray &value);
    // A WooCommerce order of the two demo SKUs, 2 and 1 of them.
    Json _wooOrder(qint64 id, const QString &secondSku) const;
    // The company's total, to be taken before and after a post.
    qint64 _invoiceCount();

    // Declared first and so destroyed last, after the network objects that talk to it.
    SandboxProcess _sandbox;
    // The owner's session, used for setting up and reading back. Webhook posts do not go through
    // it.
    std::unique_ptr<Api> _api;
    // Sends the webhook posts without the owner's token or company, so the signature and the
    // address are all that vouch for them.
    QNetworkAccessManager _network;
    // Parallel to _itemIds: the item at index 0 has the SKU at index 0.
    QString _skus[2];
    qint64 _itemIds[2] = {};
    // Null until initTestCase finds a suitable tax.
    Json _tax;
    qint64 _cashBox = 0;
};

// The order matters: the login gives the token, the token opens auth/me, and the company id taken
// from there scopes the later requests.
void TestStoreHooksE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _api = std::make_unique<Api>();
    _api->setBaseUrl(_sandbox.baseUrl());
    const Json session = await(_api->post(QStringLiteral("auth/login"), {{"email", ownerEmail}, {"password", demoPassword}}));
    _api->setToken(session.at("token").get<QString>());
    const Json me = await(_api->get(QStringLiteral("auth/me")));
    _api->setCompanyId(idOf(me.at("companies").at(0)));

    // Takes the first two stock items that have a SKU, since order lines are matched to items by
    // SKU.
    int found = 0;
    for (const Json &item : await(_api->get(QStringLiteral("items"), {{"kind", "stock"}}))) {
        const QString sku = item.value("sku", Json("")).get<QString>();
        if (found < 2 && !sku.isEmpty()) {
            _skus[found] = sku;
            _itemIds[found++] = idOf(item);
        }
    }
    // With fewer than two items the orders would carry blank SKUs, so the run stops here.
    QCOMPARE(found, 2);
    // A percentage above zero that is added on top of the price. A tax included in the price would
    // break the expected subtotal of 25, and a zero rate would let a missing tax go unnoticed. If
    // several taxes fit, the last one is kept.
    for (const Json &tax : await(_api->get(QStringLiteral("taxes"))))
        if (number(tax.at("rate")) > 0 && tax.value("price_includes", false) == false && tax.value("kind", Json()) == "percent")
            _tax = tax;
    QVERIFY(!_tax.is_null());
    _cashBox = idOf(await(_api->get(QStringLiteral("cash-boxes"))).at(0));
}

// Members of `extra` replace the defaults one by one; a null "secret", for instance, overrides the
// default secret while the platform, tax and cash box stay.
Json TestStoreHooksE2e::_connection(const QString &platform, const Json &extra)
{
    Json body = {{"platform", platform},  {"name", "Web shop"},        {"secret", "shop-signing-secret"},
                 {"tax_id", idOf(_tax)},  {"cash_box_id", _cashBox}};
    for (const auto &[key, value] : extra.items())
        body[key] = value;
    return await(_api->post(QStringLiteral("store-connections"), body));
}

// Blocks in a local event loop until the reply finishes or ten seconds pass. A refusal such as 401
// is returned as a status rather than thrown, which lets the tests compare it directly.
HookReply TestStoreHooksE2e::_post(const QString &url, const QByteArray &body, const QByteArray &header,
                                   const QByteArray &value)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!header.isEmpty())
        request.setRawHeader(header, value);
    // The reply belongs to this function; after a timeout, destroying it also aborts the request.
    std::unique_ptr<QNetworkReply> reply(_network.post(request, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the function returns
    // goes away with it.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    // Parsing without exceptions: an empty or non-JSON answer gives a discarded value, not a
    // throw.
    const QByteArray answer = reply->readAll();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            Json::parse(answer.toStdString(), nullptr, false)};
}

Json TestStoreHooksE2e::_wooOrder(qint64 id, const QString &secondSku) const
{
    // The amounts add up to 2 × 10.50 + 1 × 4.00 = 25.00. Changing a quantity or price here means
    // changing the expected figures in wooCommerceOrderIsBookedOnce.
    return {{"id", id},
            {"number", QString::number(id)},
            {"status", "processing"},
            {"currency", "USD"},
            {"date_paid", "2025-03-01T10:00:00"},
            {"billing", {{"first_name", "Lina"}, {"last_name", "Haddad"}, {"email", "lina.haddad@example.test"}}},
            {"line_items",
             Json::array({Json{{"name", "First"}, {"sku", _skus[0]}, {"quantity", 2}, {"price", 10.5}},
                          Json{{"name", "Second"}, {"sku", secondSku}, {"quantity", 1}, {"price", 4}}})}};
}

// Asks for a single row and reads the total from "meta", so the count does not depend on the page
// size.
qint64 TestStoreHooksE2e::_invoiceCount()
{
    return await(_api->get(QStringLiteral("invoices"), {{"per_page", 1}})).at("meta").at("total").get<qint64>();
}

void TestStoreHooksE2e::connectionShowsItsWebhookAddress()
{
    const Json created = _connection(QStringLiteral("woocommerce"));
    const QString url = created.at("webhook_url").get<QString>();
    // 32 bytes are 256 bits; at 6 bits a character that makes 43 characters without padding, the
    // length expected after this prefix.
    const QString prefix = _sandbox.baseUrl() + QStringLiteral("/api/v1/store-hooks/");
    QVERIFY2(url.startsWith(prefix), qPrintable(url));
    // 32 random bytes, URL-safe base64: not to be guessed or enumerated.
    QCOMPARE(url.mid(prefix.size()).size(), 43);
    // A second connection of the same platform gets a different address.
    QVERIFY(_connection(QStringLiteral("woocommerce")).at("webhook_url") != created.at("webhook_url"));

    const QString path = QStringLiteral("store-connections/%1").arg(idOf(created));
    // Reads the connection again, because the secret and the token must be absent from later
    // replies too, both the single one and the list.
    const Json shown = await(_api->get(path));
    QCOMPARE_JSON(shown.at("webhook_url"), url);
    QVERIFY(!shown.contains("secret"));
    QVERIFY(!shown.contains("hook_token"));
    for (const Json &row : await(_api->get(QStringLiteral("store-connections"))))
        QVERIFY(!row.contains("secret"));

    // An edit keeps the address the store was given.
    const Json edited = await(_api->patch(path, {{"name", "Renamed shop"}, {"secret", "another-secret"}}));
    // The edit changed the name and the secret, yet the address must not move: the store would go
    // on posting to the old one.
    QCOMPARE_JSON(edited.at("webhook_url"), url);
    QVERIFY(!edited.contains("secret"));
}

void TestStoreHooksE2e::wooCommerceOrderIsBookedOnce()
{
    const Json connection = _connection(QStringLiteral("woocommerce"));
    const QString url = connection.at("webhook_url").get<QString>();
    // Encoded once and used for both signing and sending. Encoding again for the post could give
    // other bytes, and the signature covers bytes, not meaning.
    const QByteArray body = json::encode(_wooOrder(5101, _skus[1]));
    const QByteArray signed_ = signature(body, "shop-signing-secret", Encoding::Base64);
    const qint64 invoicesBefore = _invoiceCount();

    const HookReply first = _post(url, body, "X-WC-Webhook-Signature", signed_);
    QCOMPARE(first.status, 201);
    const Json invoice = await(_api->get(QStringLiteral("invoices/%1").arg(first.body.at("invoice_id").get<qint64>())));
    QCOMPARE_JSON(invoice.at("status"), "posted");
    QCOMPARE_JSON(invoice.at("kind"), "sales_invoice");
    QCOMPARE_JSON(invoice.at("contact_name"), "Lina Haddad");
    const Json &lines = invoice.at("lines");
    // Lines keep the order's sequence, so index 0 is the first SKU and index 1 the second.
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE_JSON(lines[0].at("item_id"), _itemIds[0]);
    QCOMPARE_JSON(lines[1].at("item_id"), _itemIds[1]);
    QCOMPARE(number(lines[0].at("qty")), 2.0);
    QCOMPARE(number(lines[1].at("price")), 4.0);
    for (const Json &line : lines)
        QCOMPARE_JSON(line.at("tax_ids"), Json::array({idOf(_tax)}));
    // 2 × 10.50 + 4.00 before the connection's tax.
    const double tax = 25.0 * number(_tax.at("rate")) / 100;
    // With a rate of 10, for example, tax is 2.50 and the total 27.50.
    QCOMPARE(number(invoice.at("subtotal")), 25.0);
    QCOMPARE(number(invoice.at("tax_total")), tax);
    QCOMPARE(number(invoice.at("total")), 25.0 + tax);
    // Paid in the shop: a receipt into the connection's cash box settles it.
    QCOMPARE(number(invoice.at("balance")), 0.0);
    const Json receipt = await(_api->get(QStringLiteral("payments/%1").arg(first.body.at("receipt_id").get<qint64>())));
    QCOMPARE_JSON(receipt.at("cash_box_id"), _cashBox);
    QCOMPARE(number(receipt.at("amount")), 25.0 + tax);
    QCOMPARE_JSON(receipt.at("contact_id"), invoice.at("contact_id"));

    // The same bytes and signature once more: 200 instead of 201, with the same invoice and
    // receipt ids, and neither the invoice total nor the imported count moves again.
    const HookReply again = _post(url, body, "X-WC-Webhook-Signature", signed_);
    QCOMPARE(again.status, 200);
    QCOMPARE_JSON(again.body, first.body);
    QCOMPARE(_invoiceCount(), invoicesBefore + 1);
    const Json counted = await(_api->get(QStringLiteral("store-connections/%1").arg(idOf(connection))));
    QCOMPARE_JSON(counted.at("imported_count"), 1);
    QCOMPARE_JSON(counted.at("failed_count"), 0);
}

// Only an order that gets past the signature and is then rejected for its content, the two 422
// rows, counts as a failure of the connection. The 401, 403 and 404 rows leave its counter at
// zero.
void TestStoreHooksE2e::refusedOrdersBookNothing_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failedCount");

    QTest::newRow("bad signature") << "bad signature" << 401 << 0;
    QTest::newRow("no signature") << "no signature" << 401 << 0;
    QTest::newRow("signed with another secret") << "other secret" << 401 << 0;
    QTest::newRow("connection without a secret") << "no secret" << 401 << 0;
    QTest::newRow("unknown token") << "unknown token" << 404 << 0;
    QTest::newRow("paused connection") << "paused" << 403 << 0;
    QTest::newRow("unknown SKU") << "unknown sku" << 422 << 1;
    QTest::newRow("not an order") << "not an order" << 422 << 1;
}

// Each row spoils one thing and leaves the rest valid, so the status can be traced to that one
// cause.
void TestStoreHooksE2e::refusedOrdersBookNothing()
{
    QFETCH(QString, refusal);
    QFETCH(int, status);
    QFETCH(int, failedCount);

    Json extra = Json::object();
    if (refusal == u"paused")
        extra["is_active"] = false;
    if (refusal == u"no secret")
        extra["secret"] = nullptr;
    const Json connection = _connection(QStringLiteral("woocommerce"), extra);
    QString url = connection.at("webhook_url").get<QString>();
    // Cuts the 43-character token to 39: the address still has the right form but belongs to no
    // connection.
    if (refusal == u"unknown token")
        url.chop(4);
    // The body that is not an order is still valid JSON and correctly signed, so it is refused for
    // its shape.
    const QByteArray body = refusal == u"not an order" ? QByteArray(R"({"webhook_id": 12})")
                                                      : json::encode(_wooOrder(6200, refusal == u"unknown sku" ? QStringLiteral("NO-SUCH-SKU") : _skus[1]));
    QByteArray signed_ = signature(body, refusal == u"other secret" ? "guessed-secret" : "shop-signing-secret", Encoding::Base64);
    // Swaps the first character for one that surely differs, keeping the length and the Base64
    // alphabet intact.
    if (refusal == u"bad signature")
        signed_[0] = signed_[0] == 'A' ? 'B' : 'A';
    if (refusal == u"no secret")
        signed_ = signature(body, "", Encoding::Base64);
    const qint64 invoicesBefore = _invoiceCount();

    const HookReply reply = _post(url, body, refusal == u"no signature" ? QByteArray() : "X-WC-Webhook-Signature", signed_);
    QCOMPARE(reply.status, status);
    QCOMPARE(_invoiceCount(), invoicesBefore);
    // The connection is read back by its id, which works even in the row where the posted address
    // was wrong.
    const Json after = await(_api->get(QStringLiteral("store-connections/%1").arg(idOf(connection))));
    QCOMPARE_JSON(after.at("imported_count"), 0);
    QCOMPARE_JSON(after.at("failed_count"), failedCount);
    // The error text is present exactly in the rows that count a failure.
    QCOMPARE(after.contains("last_error"), failedCount > 0);
    if (refusal == u"unknown sku") {
        // Line numbers in error keys start at zero: "lines.1.sku" is the second line, the one
        // given the unknown SKU.
        QCOMPARE_JSON(reply.body.at("errors").at("lines.1.sku").at(0), "The selected SKU \"NO-SUCH-SKU\" does not exist.");
        QCOMPARE_JSON(after.at("last_error"), "Order 6200: The selected SKU \"NO-SUCH-SKU\" does not exist.");
    }
}

// Two rows use each platform's own header and encoding; the other three carry a correct digest in
// the wrong encoding or under another platform's header, and must be refused.
void TestStoreHooksE2e::platformSignaturesAndShapes_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("header");
    // Encoding travels through the table as an int and is cast back when the body is signed.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("status");

    QTest::newRow("Shopify, base64") << "shopify" << QByteArray("X-Shopify-Hmac-Sha256") << int(Encoding::Base64) << 201;
    QTest::newRow("Salla, hex") << "salla" << QByteArray("X-Salla-Signature") << int(Encoding::Hex) << 201;
    QTest::newRow("Shopify signed in hex") << "shopify" << QByteArray("X-Shopify-Hmac-Sha256") << int(Encoding::Hex) << 401;
    QTest::newRow("Salla signed in base64") << "salla" << QByteArray("X-Salla-Signature") << int(Encoding::Base64) << 401;
    QTest::newRow("Salla under WooCommerce's header") << "salla" << QByteArray("X-WC-Webhook-Signature") << int(Encoding::Hex) << 401;
}

void TestStoreHooksE2e::platformSignaturesAndShapes()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, header);
    QFETCH(int, encoding);
    QFETCH(int, status);

    const Json connection = _connection(platform);
    // Both shapes carry this customer and 3 of the first SKU at 12, so one subtotal, 3 × 12 = 36,
    // holds for either. Shopify's price is a string, Salla's a number nested under "amounts".
    const Json customer = {{"first_name", "Omar"}, {"last_name", "Saleh"}, {"email", "omar.saleh@example.test"}};
    // Shopify's order is still awaiting payment; Salla's was paid by card.
    const Json body = platform == u"shopify"
        ? Json{{"id", 820982911946154508LL},
               {"name", "#1042"},
               {"email", "omar.saleh@example.test"},
               {"currency", "USD"},
               {"financial_status", "pending"},
               {"customer", customer},
               {"line_items", Json::array({Json{{"sku", _skus[0]}, {"quantity", 3}, {"price", "12.00"}}})}}
        : Json{{"event", "order.created"},
               {"merchant", 1305146709},
               {"data",
                {{"id", 2116149737},
                 {"reference_id", 41027662},
                 {"currency", "USD"},
                 {"payment_method", "credit_card"},
                 {"customer", customer},
                 {"items", Json::array({Json{{"sku", _skus[0]},
                                             {"quantity", 3},
                                             {"amounts", {{"price_without_tax", {{"amount", 12}}}}}}})}}}};
    // Signed and sent as the same bytes. Shopify's order id is above 2^53 and is kept as an
    // integer, as a double would round it.
    const QByteArray bytes = json::encode(body);

    const HookReply reply = _post(connection.at("webhook_url").get<QString>(), bytes, header,
                                  signature(bytes, "shop-signing-secret", Encoding(encoding)));
    QCOMPARE(reply.status, status);
    const Json counted = await(_api->get(QStringLiteral("store-connections/%1").arg(idOf(connection))));
    QCOMPARE_JSON(counted.at("imported_count"), status == 201 ? 1 : 0);
    // A refused post has no invoice to look up.
    if (status != 201)
        return;
    const Json invoice = await(_api->get(QStringLiteral("invoices/%1").arg(reply.body.at("invoice_id").get<qint64>())));
    QCOMPARE_JSON(invoice.at("contact_name"), "Omar Saleh");
    QCOMPARE_JSON(invoice.at("lines").at(0).at("item_id"), _itemIds[0]);
    QCOMPARE(number(invoice.at("subtotal")), 36.0);
    const bool paid = platform == u"salla";
    // An unpaid order leaves the whole total open and brings no receipt; a paid one is settled to
    // zero by its receipt.
    QCOMPARE(number(invoice.at("balance")), paid ? 0.0 : number(invoice.at("total")));
    QCOMPARE(reply.body.contains("receipt_id"), paid);
    // The order number is the one a shopper would see: Shopify's "name", and Salla's
    // "reference_id" rather than its "id", returned as text.
    QCOMPARE_JSON(reply.body.at("order_number"), platform == u"shopify" ? "#1042" : "41027662");
}

// No widgets are used, so a core application is enough; its event dispatcher drives the network
// and the loop in _post.
QTEST_GUILESS_MAIN(TestStoreHooksE2e)
#include "tst_store_hooks_e2e.moc"
