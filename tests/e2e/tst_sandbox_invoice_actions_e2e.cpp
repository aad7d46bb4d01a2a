// What an invoice's detail screen does with the service, end to end against
// quibelar-sandbox run as a process: the record it reads, sending, share
// addresses, the e-invoice XML, advances, the ways to get paid with their
// secrets, and payment links paid over HTTP.

#include "core/api.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/browse.h"
#include "support/failure.h"
#include "support/json_compare.h"
#include "test_records.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <QXmlStreamReader>

#include <memory>

namespace {

using e2e::idOf;
using e2e::today;
using e2e::unique;

// The owner sets up the records. The others appear where a role is refused: the viewer when
// applying an advance, the cashier when setting up a payment method or making a payment link.
const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString cashierEmail = QStringLiteral("cashier@quibelar.test");
const QString viewerEmail = QStringLiteral("viewer@quibelar.test");
// readUbl() reports the namespace of the root element, and the e-invoice test compares it with
// this one.
const QString ublNamespace = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");

// A line is untaxed unless tax ids are given. Arrays are spelled Json::array() because braces
// alone can be read as an object, and empty ones give null.
Json line(const char *description, double qty, double price, Json taxIds = Json::array())
{
    return {{"description", description}, {"qty", qty}, {"price", price}, {"tax_ids", std::move(taxIds)}};
}

// `text` with its "%1", if it has one, filled in.
QString filled(QString text, const QString &value)
{
    // replace() rather than arg(): most messages have no "%1", and arg() prints a warning when it
    // finds no place for its value.
    return text.replace(QStringLiteral("%1"), value);
}

// The UBL elements a test looks at: texts by local name (repeated ones in
// order), with the currency of each amount.
struct Ubl {
    // Both are taken from the first element met, by local name, so a prefix in the XML makes no
    // difference.
    QString rootName;
    QString rootNamespace;
    // A QMultiMap gives the values of a key with the latest insert first, so the first in the
    // document is the last in values().
    QMultiMap<QString, QString> texts;
    // Counts only elements in readUbl()'s list of amounts; a correct invoice leaves it at 0.
    int amountsWithoutCurrency = 0;
    int lines = 0;
    int taxSubtotals = 0;
    // Stays empty when the XML was read to its end without an error, so check it before trusting
    // the other members.
    QString error;

    // Takes last() because the values come newest first: with the IDs A, B, C in the document,
    // values() is C, B, A and this returns A. An element that is absent gives an empty text.
    QString first(const QString &name) const { return texts.values(name).isEmpty() ? QString() : texts.values(name).last(); }
};

// One pass over the XML that looks at start elements alone. Broken XML ends the loop too, leaving
// what was read so far and the reason in `error`.
Ubl readUbl(const QByteArray &xml)
{
    static const QStringList amounts = {QStringLiteral("TaxAmount"), QStringLiteral("TaxableAmount"),
                                        QStringLiteral("LineExtensionAmount"), QStringLiteral("TaxExclusiveAmount"),
                                        QStringLiteral("TaxInclusiveAmount"), QStringLiteral("PrepaidAmount"),
                                        QStringLiteral("PayableAmount"), QStringLiteral("PriceAmount")};
    Ubl ubl;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        // An empty root name means that this is the first element. It is recorded and skipped, so
        // the checks below see only what is inside it.
        if (ubl.rootName.isEmpty()) {
            ubl.rootName = name;
            ubl.rootNamespace = reader.namespaceUri().toString();
            continue;
        }
        // The comparison is a bool, so it adds 1 for a match and 0 otherwise.
        ubl.lines += name == u"InvoiceLine";
        ubl.taxSubtotals += name == u"TaxSubtotal";
        // The attribute has to be checked before the text is read, because readElementText() moves
        // the reader on to the end of the element and its attributes are gone.
        if (amounts.contains(name) && reader.attributes().value(QStringLiteral("currencyID")).isEmpty())
            ++ubl.amountsWithoutCurrency;
        // Only elements that hold plain text may be listed here: readElementText() raises an error
        // when it meets a child element, and the whole document would then count as broken. The
        // ending "Code" takes in InvoiceTypeCode and DocumentCurrencyCode.
        if (name == u"ID" || name == u"UUID" || amounts.contains(name) || name.endsWith(u"Code") || name == u"Percent"
            || name == u"IssueDate" || name == u"InvoicedQuantity")
            ubl.texts.insert(name, reader.readElementText());
    }
    if (reader.hasError())
        ubl.error = reader.errorString();
    return ubl;
}

} // namespace

class TestSandboxInvoiceActionsE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void detailCarriesWhatTheScreenReads();
    void sendRecordsAndPrints_data();
    void sendRecordsAndPrints();
    void sendRefusals_data();
    void sendRefusals();
    void shareServesThePrintablePage();
    void ublOfAnIssuedDocument();
    void ublOnlyForIssuedDocuments();
    void advancesListAndApply();
    void applyRefusals_data();
    void applyRefusals();
    void paymentMethodsKeepTheirSecrets();
    void paymentMethodRefusals_data();
    void paymentMethodRefusals();
    void secretsAreSealedOnDisk();
    void paymentLinkIsPaidOnce();
    void paymentLinkRefusals_data();
    void paymentLinkRefusals();

private:
    Json _create(const QString &path, const Json &data);
    // `extra` adds members such as an e-mail address or a phone. The name, the customer flag and
    // the currency are set after it and win over members of the same name.
    Json _customer(const Json &extra = Json::object());
    // Posted unless `post` is false, which leaves a draft. Always in USD and dated today.
    Json _invoice(qint64 contact, const Json &lines, bool post = true, const char *kind = "sales_invoice");
    // A receipt or payment pushed as the client writes it.
    Json _money(const char *kind, qint64 contact, qint64 box, double amount, Json allocations = Json::array());
    Json _get(const QString &path);

    // Declared before _sessions because that is constructed from it, and members are built in this
    // order.
    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    // Needed only by secretsAreSealedOnDisk(), which drives a sandbox of its own without
    // _sessions.
    qint64 _company = 0;
    // The first USD box found. Receipts and links go through it unless a test needs the currency
    // to differ.
    qint64 _usdBox = 0;
    qint64 _otherBox = 0;  // a box of another currency
    // The currency of _otherBox, expected in the message that refuses a link into a box that
    // doesn't match the invoice.
    QString _otherCurrency;
    // A tax of 15 %, made once for all tests; a net amount of 200 becomes 230 with it.
    qint64 _vat = 0;
    // Shared by the tests that need a purchase bill. Customers, in contrast, are made anew, so
    // that balances and advances don't mix.
    qint64 _supplier = 0;
};

Json TestSandboxInvoiceActionsE2e::_create(const QString &path, const Json &data)
{
    return await(_sessions.as(ownerEmail)->post(path, data));
}

Json TestSandboxInvoiceActionsE2e::_get(const QString &path)
{
    return await(_sessions.as(ownerEmail)->get(path));
}

Json TestSandboxInvoiceActionsE2e::_customer(const Json &extra)
{
    // Starts from `extra` and then sets the fixed members. The unique name lets a page or a
    // message be matched to this customer alone.
    Json body = extra;
    body["name"] = {{"en", unique(QStringLiteral("Customer "))}};
    body["is_customer"] = true;
    body["currency"] = "USD";
    return _create(QStringLiteral("contacts"), body);
}

Json TestSandboxInvoiceActionsE2e::_invoice(qint64 contact, const Json &lines, bool post, const char *kind)
{
    return _create(QStringLiteral("invoices"),
                   {{"kind", kind}, {"contact_id", contact}, {"date", today()}, {"post", post}, {"currency", "USD"}, {"lines", lines}});
}

Json TestSandboxInvoiceActionsE2e::_money(const char *kind, qint64 contact, qint64 box, double amount, Json allocations)
{
    // A fresh uuid for each operation keeps two otherwise equal payments apart.
    const Json operation = {{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"type", "payment.create"},
                            {"data",
                             {{"kind", kind}, {"contact_id", contact}, {"cash_box_id", box}, {"date", today()},
                              {"amount", amount}, {"allocations", std::move(allocations)}}}};
    const Json reply = _create(QStringLiteral("sync/push"),
                               {{"device_uuid", "e2e-invoice-actions"}, {"operations", Json::array({operation})}});
    const Json result = reply.at("results").at(0);
    // How the operation went is read from its own entry in the results, and a refusal is written
    // to the test log. Without that a caller would only see a lookup going wrong further on.
    if (result.at("status") != "ok")
        qWarning("payment refused: %s", result.dump().c_str());
    // The payment is read again by id, because callers need members such as its number and what is
    // still available of it.
    return _get(QStringLiteral("payments/%1").arg(idOf(result)));
}

void TestSandboxInvoiceActionsE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    _company = _sessions.openFirstCompany(ownerEmail);

    // Takes the first box in USD and the first in another currency. Later boxes are passed over,
    // as the ids are then no longer 0.
    for (const Json &box : _get(QStringLiteral("cash-boxes"))) {
        if (box["currency"] == "USD" && _usdBox == 0)
            _usdBox = idOf(box);
        else if (box["currency"] != "USD" && _otherBox == 0) {
            _otherBox = idOf(box);
            _otherCurrency = box["currency"].get<QString>();
        }
    }
    // Several tests use both boxes, so a demo company without one of them stops the run here.
    QVERIFY(_usdBox != 0 && _otherBox != 0);
    // The code is unique, so it can't clash with a tax the company already has.
    _vat = idOf(_create(QStringLiteral("taxes"), {{"code", unique(QStringLiteral("V"))}, {"name", {{"en", "VAT 15"}}}, {"rate", 15}}));
    _supplier = idOf(_create(QStringLiteral("contacts"),
                             {{"name", {{"en", unique(QStringLiteral("Supplier "))}}}, {"is_supplier", true}, {"currency", "USD"}}));
}

void TestSandboxInvoiceActionsE2e::detailCarriesWhatTheScreenReads()
{
    const Json customer = _customer();
    // 2 × 100 is 200 before tax and 230 with the 15 %. The checks below expect 200 as the line's
    // total and 230 as the document's.
    const Json first = _invoice(idOf(customer), Json::array({line("Desk", 2, 100, Json::array({_vat}))}));
    const Json second = _invoice(idOf(customer), Json::array({line("Chair", 1, 50)}));
    // One of the two desks comes back: 100 and 15 of tax make the 115 listed under "returns". The
    // original invoice is named so that the two are linked in both directions.
    const Json returned = _create(QStringLiteral("invoices"),
                                  {{"kind", "sales_return"}, {"contact_id", idOf(customer)}, {"date", today()}, {"post", true},
                                   {"original_invoice_id", idOf(first)}, {"lines", Json::array({line("Desk", 1, 100, Json::array({_vat}))})}});

    const Json detail = _get(QStringLiteral("invoices/%1").arg(idOf(first)));
    // Checks only that the members are there; the values that matter are compared one by one
    // below.
    for (const char *member : {"id", "number", "kind", "status", "date", "due_date", "contact_id", "currency", "subtotal",
                               "tax_total", "total", "paid", "balance", "lines", "returns", "icv"})
        QVERIFY2(detail.contains(member), member);
    // The detail carries the contact itself, so the screen can show the name without a second
    // request.
    QCOMPARE_JSON(detail["contact"]["name"], customer["name"]);
    QCOMPARE_JSON(detail["total"], 230.0);
    QCOMPARE_JSON(detail["lines"][0]["qty"], 2.0);
    QCOMPARE_JSON(detail["lines"][0]["price"], 100.0);
    QCOMPARE_JSON(detail["lines"][0]["total"], 200.0);
    QCOMPARE_JSON(detail["returns"], Json::array({Json{{"id", idOf(returned)}, {"number", returned["number"]}, {"total", 115.0}}}));
    QCOMPARE_JSON(returned["original_number"], first["number"]);

    // Issued in posting order, returns included; drafts and purchases are not issued.
    const qint64 icv = detail["icv"].get<qint64>();
    // The counter runs over the whole company, so these steps hold only because no other invoice
    // is issued in between.
    QCOMPARE_JSON(second["icv"], icv + 1);
    QCOMPARE_JSON(returned["icv"], icv + 2);
    QVERIFY(!_invoice(idOf(customer), Json::array({line("Draft", 1, 1)}), false).contains("icv"));
    QVERIFY(!_invoice(_supplier, Json::array({line("Bill", 1, 1)}), true, "purchase_bill").contains("icv"));
    // The draft and the purchase bill took no number: after +2 for the return, the next posted
    // sale gets +3.
    QCOMPARE_JSON(_invoice(idOf(customer), Json::array({line("Next", 1, 1)}))["icv"], icv + 3);
}

// The recipient is not part of the request. The service takes it from the contact, the e-mail
// address for "email" and the phone for the other two channels.
void TestSandboxInvoiceActionsE2e::sendRecordsAndPrints_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("recipient");

    QTest::newRow("email") << QStringLiteral("email") << QStringLiteral("buyer@example.test");
    QTest::newRow("sms") << QStringLiteral("sms") << QStringLiteral("+962791234567");
    QTest::newRow("whatsapp") << QStringLiteral("whatsapp") << QStringLiteral("+962791234567");
}

void TestSandboxInvoiceActionsE2e::sendRecordsAndPrints()
{
    QFETCH(QString, channel);
    QFETCH(QString, recipient);

    // The customer has both addresses, so picking the wrong one for a channel would show in the
    // recipient.
    const Json customer = _customer({{"email", "buyer@example.test"}, {"phone", "+962791234567"}});
    const Json invoice = _invoice(idOf(customer), Json::array({line("Lamp", 1, 20)}));
    const QString number = invoice["number"].get<QString>();
    // Noted before sending, so the wait below looks only at lines printed from here on.
    const qsizetype mark = _sandbox.lineCount();
    const Json sent = _create(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", channel}});
    QCOMPARE_JSON(sent["recipient"], recipient);
    QCOMPARE_JSON(sent["document"], number);
    // The three values are filled in by a single arg() call, so a "%1" inside one of them would
    // not be taken for another place to fill.
    const QString expected = QStringLiteral("invoice %1 sent by %2 to %3").arg(number, channel, recipient);
    // Escaped because the "+" of a phone number would otherwise work as an operator of the
    // pattern.
    QVERIFY2(_sandbox.waitForLine(QRegularExpression(QRegularExpression::escape(expected)), mark), qPrintable(expected));
}

void TestSandboxInvoiceActionsE2e::sendRefusals_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("withPhone");
    QTest::addColumn<QString>("message");  // %1: the customer's name

    // The customer in the draft row has a phone but no e-mail address, yet the message is about
    // the draft: that check comes before the one for the address.
    QTest::newRow("draft") << "en" << "email" << false << true << "A draft cannot be sent; post it first.";
    QTest::newRow("draft in Arabic") << "ar" << "sms" << false << true << "لا يمكن إرسال مسودة؛ رحّلها أولًا.";
    // The phone on file doesn't help here; e-mail needs its own address.
    QTest::newRow("no e-mail") << "en" << "email" << true << true << "%1 has no e-mail address to send to.";
    QTest::newRow("no phone, in Turkish") << "tr" << "whatsapp" << true << false << "%1 için gönderilecek bir telefon numarası yok.";
    // The customer can be reached by phone and the invoice is posted, so the channel is the only
    // thing wrong.
    QTest::newRow("unknown channel") << "en" << "fax" << true << true << "The selected channel is invalid.";
}

void TestSandboxInvoiceActionsE2e::sendRefusals()
{
    QFETCH(QString, lang);
    QFETCH(QString, channel);
    QFETCH(bool, post);
    QFETCH(bool, withPhone);
    QFETCH(QString, message);

    // None of these customers has an e-mail address, and `withPhone` decides whether they can be
    // reached at all.
    const Json customer = _customer(withPhone ? Json{{"phone", "+962791234567"}} : Json::object());
    const Json invoice = _invoice(idOf(customer), Json::array({line("Lamp", 1, 20)}), post);
    // Taken before the refused attempt, so a line wrongly printed for it would be found first.
    const qsizetype mark = _sandbox.lineCount();
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(ownerEmail, lang)->post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", channel}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, 422);
    // The name exists only in English, so the Turkish message shows the English one.
    QCOMPARE(failure->message, filled(message, customer["name"]["en"].get<QString>()));

    // Nothing was printed for it: the next send's line is the first since.
    const Json reachable = _customer({{"email", "next@example.test"}});
    const Json next = _invoice(idOf(reachable), Json::array({line("Next", 1, 1)}));
    _create(QStringLiteral("invoices/%1/send").arg(idOf(next)), {{"channel", "email"}});
    // Waiting for a line that must not come would need an arbitrary delay. The next send gives a
    // definite line instead: had the refused one printed, its number would be captured and the
    // last comparison would fail.
    const std::optional<QRegularExpressionMatch> printed =
        _sandbox.waitForLine(QRegularExpression(QStringLiteral("^invoice (\\S+) sent by")), mark);
    QVERIFY(printed);
    QCOMPARE(printed->captured(1), next["number"].get<QString>());
}

// Follows one share address through its print and PDF pages, then after a payment, with its last
// character changed, and for a draft. The pages are fetched with browse(), not through a signed-in
// session.
void TestSandboxInvoiceActionsE2e::shareServesThePrintablePage()
{
    const Json customer = _customer();
    const Json invoice = _invoice(idOf(customer), Json::array({line("Shelf", 3, 40)}));
    const QString number = invoice["number"].get<QString>();
    const QString url = _create(QStringLiteral("invoices/%1/share").arg(idOf(invoice)), Json::object())["url"].get<QString>();
    // The address must have no query of its own, because the test, like a client, appends
    // "/print?" or "/pdf?" with options to it.
    QVERIFY2(url.startsWith(_sandbox.baseUrl() + u'/') && !url.contains(u'?'), qPrintable(url));

    const Page a4 = browse(QUrl(url + QStringLiteral("/print?format=a4&lang=en")));
    QCOMPARE(a4.status, 200);
    QVERIFY(a4.contentType.startsWith("text/html"));
    QVERIFY(a4.body.contains(number.toUtf8()));
    QVERIFY(a4.body.contains("size:A4"));
    // The print address shows the page without opening the print dialogue; the PDF address below
    // is a page that does call it.
    QVERIFY(!a4.body.contains("window.print());"));

    const Page receipt = browse(QUrl(url + QStringLiteral("/print?format=80mm&lang=ar")));
    QCOMPARE(receipt.status, 200);
    // Arabic turns the page right to left, and the paper size follows `format` independently of
    // the language.
    QVERIFY(receipt.body.contains("dir=\"rtl\""));
    QVERIFY(receipt.body.contains("size:80mm"));
    QVERIFY(receipt.body.contains(number.toUtf8()));

    const Page pdf = browse(QUrl(url + QStringLiteral("/pdf?lang=tr")));
    QCOMPARE(pdf.status, 200);
    // The PDF address answers with an HTML page in the language asked for, not with a PDF
    // document.
    QVERIFY(pdf.body.contains("lang=\"tr\""));
    QVERIFY(pdf.body.contains("window.print());"));

    // The page is drawn from the live record: a payment shows at once.
    _money("receipt", idOf(customer), _usdBox, 120, Json::array({Json{{"invoice_id", idOf(invoice)}, {"amount", 120}}}));
    // 3 × 40 makes 120, and the receipt of 120 brings the balance on the very same address to
    // 0.00.
    QVERIFY(browse(QUrl(url + QStringLiteral("/print?format=a4&lang=en"))).body.contains("<td>Balance</td><td>0.00</td>"));

    QString wrong = url;
    // Changes the last character and nothing else. If it is already an A it becomes a B, so the
    // result always differs from the real address.
    wrong[wrong.size() - 1] = wrong.endsWith(u'A') ? u'B' : u'A';
    QCOMPARE(browse(QUrl(wrong + QStringLiteral("/print?format=a4&lang=en"))).status, 404);
    QCOMPARE(browse(QUrl(_sandbox.baseUrl() + QStringLiteral("/share/nothing/pdf"))).status, 404);

    // A draft is a document too.
    const Json draft = _invoice(idOf(customer), Json::array({line("Draft shelf", 1, 5)}), false);
    const QString draftUrl = _create(QStringLiteral("invoices/%1/share").arg(idOf(draft)), Json::object())["url"].get<QString>();
    // Drafts have a number as well, which is what shows that the right document was drawn.
    QVERIFY(browse(QUrl(draftUrl + QStringLiteral("/print?format=a4&lang=en"))).body.contains(draft["number"].get<QString>().toUtf8()));
}

void TestSandboxInvoiceActionsE2e::ublOfAnIssuedDocument()
{
    const Json customer = _customer();
    // One line with tax and one without: 3 × 19.99 is 59.97 and 0.5 × 7.3 is 3.65. The two rates
    // have to give two tax subtotals.
    const Json invoice = _invoice(idOf(customer), Json::array({line("Taxed", 3, 19.99, Json::array({_vat})),
                                                               line("Untaxed", 0.5, 7.3)}));
    _money("receipt", idOf(customer), _usdBox, 10, Json::array({Json{{"invoice_id", idOf(invoice)}, {"amount", 10}}}));
    // Read after the receipt of 10, so that its balance is what PayableAmount must show.
    const Json stored = _get(QStringLiteral("invoices/%1").arg(idOf(invoice)));

    const QString url = _get(QStringLiteral("invoices/%1/ubl").arg(idOf(invoice)))["url"].get<QString>();
    const Page page = browse(QUrl(url));
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("application/xml"));
    const Ubl ubl = readUbl(page.body);
    QVERIFY2(ubl.error.isEmpty(), qPrintable(ubl.error));
    QCOMPARE(ubl.rootName, QStringLiteral("Invoice"));
    QCOMPARE(ubl.rootNamespace, ublNamespace);
    // The document holds further IDs, so the first one in it is meant, which values() returns
    // last.
    QCOMPARE(ubl.texts.values(QStringLiteral("ID")).last(), stored["number"].get<QString>());
    QCOMPARE(ubl.first(QStringLiteral("InvoiceTypeCode")), QStringLiteral("388"));
    QCOMPARE(ubl.first(QStringLiteral("DocumentCurrencyCode")), QStringLiteral("USD"));
    // The first UUID element carries the invoice's counter, not a random identifier.
    QCOMPARE(ubl.first(QStringLiteral("UUID")), QString::number(stored["icv"].get<qint64>()));
    // Amounts are written with two decimals, so the stored number is formatted likewise before the
    // texts are compared.
    QCOMPARE(ubl.first(QStringLiteral("TaxInclusiveAmount")), QString::number(stored["total"].get<double>(), 'f', 2));
    QCOMPARE(ubl.first(QStringLiteral("TaxExclusiveAmount")), QString::number(stored["subtotal"].get<double>(), 'f', 2));
    QCOMPARE(ubl.first(QStringLiteral("PrepaidAmount")), QStringLiteral("10.00"));
    QCOMPARE(ubl.first(QStringLiteral("PayableAmount")), QString::number(stored["balance"].get<double>(), 'f', 2));
    QCOMPARE(ubl.lines, 2);
    QCOMPARE(ubl.taxSubtotals, 2);  // 15 % and zero-rated
    QCOMPARE(ubl.amountsWithoutCurrency, 0);
    // The rate is written as "15", without decimals, unlike the amounts.
    QVERIFY(ubl.texts.values(QStringLiteral("Percent")).contains(QStringLiteral("15")));

    // A return is a credit note that names the invoice it returns.
    const Json returned = _create(QStringLiteral("invoices"),
                                  {{"kind", "sales_return"}, {"contact_id", idOf(customer)}, {"date", today()}, {"post", true},
                                   {"original_invoice_id", idOf(invoice)}, {"lines", Json::array({line("Untaxed", 0.5, 7.3)})}});
    // A return is read with the same function because it uses the same elements; only the type
    // code tells it apart, 381 here against 388 for the invoice.
    const Ubl credit = readUbl(browse(QUrl(_get(QStringLiteral("invoices/%1/ubl").arg(idOf(returned)))["url"].get<QString>())).body);
    QCOMPARE(credit.first(QStringLiteral("InvoiceTypeCode")), QStringLiteral("381"));
    // The return's own number comes first, so the original's is looked for among all the IDs.
    QVERIFY(credit.texts.values(QStringLiteral("ID")).contains(stored["number"].get<QString>()));
    // 0.5 × 7.3 is 3.65, and the returned line has no tax to add.
    QCOMPARE(credit.first(QStringLiteral("TaxInclusiveAmount")), QStringLiteral("3.65"));

    // An address passed through forged() is refused with 403, whereas the altered share address in
    // the test above is simply not found.
    QCOMPARE(browse(forged(QUrl(url))).status, 403);
}

void TestSandboxInvoiceActionsE2e::ublOnlyForIssuedDocuments()
{
    const Json bill = _invoice(_supplier, Json::array({line("Paper", 1, 10)}), true, "purchase_bill");
    const Json draft = _invoice(idOf(_customer()), Json::array({line("Paper", 1, 10)}), false);
    // The two fail for different reasons, one being a purchase although posted and the other a
    // sale not yet posted, but they get the same message.
    for (const Json &document : {bill, draft}) {
        const std::optional<ApiException> failure = failureOf(_sessions.as(ownerEmail)->get(QStringLiteral("invoices/%1/ubl").arg(idOf(document))));
        QVERIFY(failure);
        QCOMPARE(failure->status, 422);
        QCOMPARE(failure->message,
                 QStringLiteral("This document has no e-invoice: only posted sales invoices and returns are issued one."));
    }
}

void TestSandboxInvoiceActionsE2e::advancesListAndApply()
{
    const Json customer = _customer();
    const qint64 contact = idOf(customer);
    const Json invoice = _invoice(contact, Json::array({line("Order", 1, 100)}));
    // Received without allocations, so the whole 60 stays open as an advance, and so do the 500 of
    // the next one.
    const Json deposit = _money("receipt", contact, _usdBox, 60);
    const Json large = _money("receipt", contact, _usdBox, 500);
    // Not advances of this invoice: fully allocated, another currency, another customer.
    const Json other = _invoice(contact, Json::array({line("Other", 1, 30)}));
    _money("receipt", contact, _usdBox, 30, Json::array({Json{{"invoice_id", idOf(other)}, {"amount", 30}}}));
    _money("receipt", contact, _otherBox, 70);
    _money("receipt", idOf(_customer()), _usdBox, 80);

    const QString path = QStringLiteral("invoices/%1/advances").arg(idOf(invoice));
    // Oldest first, as they are best used up.
    QCOMPARE_JSON(_get(path), Json::array({Json{{"id", idOf(deposit)}, {"number", deposit["number"]}, {"date", today()},
                                                {"available", 60.0}, {"currency", "USD"}},
                                           Json{{"id", idOf(large)}, {"number", large["number"]}, {"date", today()},
                                                {"available", 500.0}, {"currency", "USD"}}}));

    // Uses the deposit up: 60 of 60 leaves 0 available and takes the invoice of 100 down to a
    // balance of 40.
    const Json applied = _create(QStringLiteral("payments/%1/apply").arg(idOf(deposit)), {{"invoice_id", idOf(invoice)}, {"amount", 60}});
    QCOMPARE_JSON(applied["available"], 0.0);
    QCOMPARE_JSON(applied["allocations"][0]["invoice_id"], idOf(invoice));
    const Json after = _get(QStringLiteral("invoices/%1").arg(idOf(invoice)));
    QCOMPARE_JSON(after["paid"], 60.0);
    QCOMPARE_JSON(after["balance"], 40.0);
    // An advance with nothing left drops out of the list, so only the large one remains.
    QCOMPARE(_get(path).size(), std::size_t(1));

    // The rest from the large one: what is left of the balance.
    _create(QStringLiteral("payments/%1/apply").arg(idOf(large)), {{"invoice_id", idOf(invoice)}, {"amount", 40}});
    // The 40 taken from the large advance close the invoice and leave 460 of its 500.
    QCOMPARE_JSON(_get(QStringLiteral("invoices/%1").arg(idOf(invoice)))["balance"], 0.0);
    QCOMPARE_JSON(_get(QStringLiteral("payments/%1").arg(idOf(large)))["available"], 460.0);

    // A purchase bill takes payments made to the supplier.
    const Json bill = _invoice(_supplier, Json::array({line("Stock", 1, 90)}), true, "purchase_bill");
    // For a purchase bill the direction turns round: money paid to the supplier counts as the
    // advance, so the kind is "payment" instead of "receipt".
    const Json prepaid = _money("payment", _supplier, _usdBox, 25);
    QCOMPARE_JSON(_get(QStringLiteral("invoices/%1/advances").arg(idOf(bill)))[0]["id"], idOf(prepaid));
}

void TestSandboxInvoiceActionsE2e::applyRefusals_data()
{
    QTest::addColumn<QString>("target");  // which document the advance of 50 is applied to
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // %1: the target's number

    // Each amount breaks one limit only. 60 is more than the 50 available but within the open
    // invoice's 100.
    QTest::newRow("over available") << "open" << 60.0 << ownerEmail << 422 << "Only 50.00 of this advance is still available.";
    // 40 is covered by the advance of 50 but is more than the invoice's 30.
    QTest::newRow("over balance") << "small" << 40.0 << ownerEmail << 422 << "The amount is more than the balance of %1 (30.00).";
    QTest::newRow("other contact") << "other contact" << 10.0 << ownerEmail << 422 << "This advance belongs to another contact.";
    QTest::newRow("purchase bill") << "bill" << 10.0 << ownerEmail << 422
                                   << "Receipts apply to sales invoices and payments to purchase bills.";
    QTest::newRow("draft") << "draft" << 10.0 << ownerEmail << 422 << "%1 is not a posted document with a balance.";
    QTest::newRow("nothing") << "open" << 0.0 << ownerEmail << 422 << "The amount field must be greater than zero.";
    // The document and the amount are fine, so the role alone is the reason.
    QTest::newRow("viewer") << "open" << 10.0 << viewerEmail << 403 << "Your role does not allow this change.";
}

void TestSandboxInvoiceActionsE2e::applyRefusals()
{
    QFETCH(QString, target);
    QFETCH(double, amount);
    QFETCH(QString, email);
    QFETCH(int, status);
    QFETCH(QString, message);

    const qint64 contact = idOf(_customer());
    const Json advance = _money("receipt", contact, _usdBox, 50);
    // Kept as functions so that only the document the row asks for is created. A target not listed
    // here gives an empty function, and calling that throws.
    const QMap<QString, std::function<Json()>> targets = {
        {QStringLiteral("open"), [&] { return _invoice(contact, Json::array({line("Open", 1, 100)})); }},
        {QStringLiteral("small"), [&] { return _invoice(contact, Json::array({line("Small", 1, 30)})); }},
        {QStringLiteral("other contact"), [&] { return _invoice(idOf(_customer()), Json::array({line("Theirs", 1, 100)})); }},
        {QStringLiteral("bill"), [&] { return _invoice(_supplier, Json::array({line("Bill", 1, 100)}), true, "purchase_bill"); }},
        {QStringLiteral("draft"), [&] { return _invoice(contact, Json::array({line("Draft", 1, 100)}), false); }},
    };
    // The document is made by the owner through _invoice(), also when another account then tries
    // to apply the advance.
    const Json invoice = targets.value(target)();

    const std::optional<ApiException> failure = failureOf(
        _sessions.as(email)->post(QStringLiteral("payments/%1/apply").arg(idOf(advance)), {{"invoice_id", idOf(invoice)}, {"amount", amount}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, status);
    QCOMPARE(failure->message, filled(message, invoice["number"].get<QString>()));
    // Nothing moved.
    QCOMPARE_JSON(_get(QStringLiteral("payments/%1").arg(idOf(advance)))["available"], 50.0);
    // Together with the check above it shows that neither side changed: the advance still has its
    // 50 and the invoice has nothing paid.
    QCOMPARE_JSON(_get(QStringLiteral("invoices/%1").arg(idOf(invoice)))["paid"], 0);
}

void TestSandboxInvoiceActionsE2e::paymentMethodsKeepTheirSecrets()
{
    // Plain ASCII that JSON need not escape, so it would appear unchanged in a dumped answer.
    const QByteArray secret = "sk_test_never_shown_1";
    // Searching the dumped text finds the secret under any member and at any depth, not just where
    // it might be expected.
    auto raw = [](const Json &value) { return QByteArray::fromStdString(value.dump()); };

    const Json catalog = await(_sessions.as(ownerEmail, QStringLiteral("ar"))->get(QStringLiteral("payment-methods/catalog")));
    QStringList codes;
    for (const Json &method : catalog)
        codes.append(method["code"].get<QString>());
    // Must come before the lookups by index: indexOf() gives -1 for a missing code, which as a
    // size_t would point far outside the catalogue.
    for (const char *code : {"stripe", "paypal", "paytr", "iyzico", "tap", "bank_transfer", "shamcash", "stcpay", "manual"})
        QVERIFY2(codes.contains(QLatin1String(code)), code);
    // `codes` was filled in the order of the catalogue, so an index in one is valid in the other.
    const Json &stripe = catalog[std::size_t(codes.indexOf(u"stripe"))];
    QCOMPARE_JSON(stripe["type"], "hosted");
    QCOMPARE_JSON(catalog[std::size_t(codes.indexOf(u"bank_transfer"))]["name"], "حوالة بنكية");
    QCOMPARE_JSON(catalog[std::size_t(codes.indexOf(u"bank_transfer"))]["fields"][0]["type"], "accounts");
    // The label follows the language of the request, while key and type stay the same in all of
    // them. The type "secret" marks a value that is taken but not given back.
    QCOMPARE_JSON(stripe["fields"][1], (Json{{"key", "secret_key"}, {"label", "المفتاح السري"}, {"type", "secret"},
                                             {"required", true}, {"ltr", true}, {"options", Json::array()}}));
    QCOMPARE_JSON(stripe["fields"][2]["options"], Json::array({"test", "live"}));

    // The key is sent with blanks around it, and the answer below shows them trimmed.
    const Json saved = _create(QStringLiteral("integrations"),
                               {{"kind", "payment"}, {"driver", "stripe"}, {"is_active", true},
                                {"config", {{"publishable_key", " pk_test_1 "}, {"secret_key", secret.toStdString()}, {"mode", "test"}}}});
    QVERIFY(!raw(saved).contains(secret));
    // The configuration comes back without the secret; secrets_set only names the fields that hold
    // one.
    QCOMPARE_JSON(saved["config"], (Json{{"publishable_key", "pk_test_1"}, {"mode", "test"}}));
    QCOMPARE_JSON(saved["secrets_set"], Json::array({"secret_key"}));

    // Saved again without the secret: it stays set.
    const Json resaved = _create(QStringLiteral("integrations"),
                                 {{"kind", "payment"}, {"driver", "stripe"}, {"is_active", true},
                                  {"config", {{"publishable_key", "pk_test_2"}, {"mode", "live"}}}});
    // The same id shows that saving a driver again updates its record. The count further down
    // confirms that there is still just one.
    QCOMPARE_JSON(resaved["id"], saved["id"]);
    QCOMPARE_JSON(resaved["secrets_set"], Json::array({"secret_key"}));

    const Json listed = _get(QStringLiteral("integrations"));
    QVERIFY(!raw(listed).contains(secret));
    QCOMPARE(std::count_if(listed.begin(), listed.end(), [](const Json &row) { return row["driver"] == "stripe"; }), 1);
    const Json described = _get(QStringLiteral("payment-methods/catalog"));
    QVERIFY(!raw(described).contains(secret));
    // Reuses the positions found in the first catalogue, so it relies on both requests listing the
    // methods in the same order.
    const Json &stripeNow = described[std::size_t(codes.indexOf(u"stripe"))];
    QCOMPARE_JSON(stripeNow["configured"], true);
    QCOMPARE_JSON(stripeNow["is_active"], true);
    QCOMPARE_JSON(stripeNow["values"], (Json{{"publishable_key", "pk_test_2"}, {"mode", "live"}}));
    // The change log is another place where the saved values could surface, so it is searched too.
    QVERIFY(!raw(_get(QStringLiteral("audit-logs"))).contains(secret));

    // Bank accounts: blank parts left out, the currency in capitals.
    const Json bank = _create(QStringLiteral("integrations"),
                              {{"kind", "payment"}, {"driver", "bank_transfer"},
                               {"config", {{"accounts", Json::array({Json{{"bank", "Arab Bank"}, {"iban", "JO71 0001"},
                                                                           {"swift", " "}, {"currency", "usd"}}})},
                                           {"instructions", "Quote the invoice number."}}}});
    QCOMPARE_JSON(bank["config"]["accounts"], Json::array({Json{{"bank", "Arab Bank"}, {"iban", "JO71 0001"}, {"currency", "USD"}}}));
    // is_active was not sent, so a method saved without it is switched on.
    QCOMPARE_JSON(bank["is_active"], true);
}

// The bodies are kept as JSON text, one for each refusal, and parsed when they are sent.
void TestSandboxInvoiceActionsE2e::paymentMethodRefusals_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // A secret may be left out only once it is stored. No test here saves this driver, so the
    // missing field counts as required.
    QTest::newRow("required secret never saved")
        << ownerEmail << R"({"kind":"payment","driver":"paytr","config":{"merchant_id":"m1","merchant_key":"k"}})" << 422
        << "The config.merchant_salt field is required.";
    // Blanks alone don't fill a required field.
    QTest::newRow("required text blank")
        << ownerEmail << R"({"kind":"payment","driver":"shamcash","config":{"wallet_number":"  "}})" << 422
        << "The config.wallet_number field is required.";
    QTest::newRow("select outside its options")
        << ownerEmail << R"({"kind":"payment","driver":"iyzico","config":{"api_key":"a","secret_key":"s","mode":"prod"}})" << 422
        << "The selected config.mode is invalid.";
    // The message gives the position in the list, counted from 0, so a form can mark the right
    // account.
    QTest::newRow("bank account without a bank")
        << ownerEmail << R"({"kind":"payment","driver":"bank_transfer","config":{"accounts":[{"iban":"JO1"}]}})" << 422
        << "The config.accounts.0.bank field is required.";
    QTest::newRow("unknown driver") << ownerEmail << R"({"kind":"payment","driver":"coins","config":{}})" << 422
                                    << "The selected driver is invalid.";
    // The body is complete, so the refusal comes from the role alone.
    QTest::newRow("cashier") << cashierEmail << R"({"kind":"payment","driver":"manual","config":{"instructions":"Cash"}})"
                             << 403 << "Only the owner or an admin can do this.";
}

void TestSandboxInvoiceActionsE2e::paymentMethodRefusals()
{
    QFETCH(QString, email);
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    const Json before = _get(QStringLiteral("integrations"));
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(email)->post(QStringLiteral("integrations"), Json::parse(body.toStdString())));
    QVERIFY(failure);
    QCOMPARE(failure->status, status);
    QCOMPARE(failure->message, message);
    // Comparing the whole list with the one from before shows that nothing was added and no
    // existing entry was changed.
    QCOMPARE_JSON(_get(QStringLiteral("integrations")), before);
}

// Runs a second sandbox that keeps its data in a folder the test can read, saves a secret there,
// stops it and searches the database files for the secret's bytes.
void TestSandboxInvoiceActionsE2e::secretsAreSealedOnDisk()
{
    // Declared before the sandbox, so it is destroyed after it and the folder is not removed under
    // a running process.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start({QStringLiteral("--data"), data.path()}), qPrintable(sandbox.error()));
    // _sessions belongs to the shared sandbox, so this one is signed in to by hand: address first,
    // then the token, then the company.
    Api api;
    api.setBaseUrl(sandbox.baseUrl());
    api.setToken(await(api.post(QStringLiteral("auth/login"), {{"email", ownerEmail}, {"password", demo::password}}))["token"].get<QString>());
    // The id was read from the shared sandbox, so this relies on the new one giving its first
    // company the same id.
    api.setCompanyId(_company);
    const QByteArray secret = "whsec_sealed_secret_0042";
    await(api.post(QStringLiteral("integrations"), {{"kind", "payment"}, {"driver", "tap"},
                                                    {"config", {{"public_key", "pk"}, {"secret_key", secret.toStdString()}}}}));
    // The files are read only after the process has ended, so nothing is still being written. Exit
    // code 0 means that it stopped in good order.
    QVERIFY(sandbox.stop() == 0);

    // The database with whatever its journal still holds.
    QByteArray stored;
    // The wildcard also takes in the files the database keeps beside it under the same name with
    // an ending.
    for (const QString &name : QDir(data.path()).entryList({QStringLiteral("sandbox.sqlite*")}, QDir::Files)) {
        QFile file(QDir(data.path()).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        stored += file.readAll();
    }
    // Makes the next check meaningful: had nothing been read, the secret would be absent as well.
    QVERIFY(stored.contains("pk"));
    QVERIFY(!stored.contains(secret));
    QVERIFY(QFile::exists(QDir(data.path()).filePath(QStringLiteral("secrets.key"))));
}

void TestSandboxInvoiceActionsE2e::paymentLinkIsPaidOnce()
{
    // A link needs a gateway that is set up and active, so it is saved here and the test does not
    // depend on the order of the others.
    _create(QStringLiteral("integrations"), {{"kind", "payment"}, {"driver", "stripe"}, {"is_active", true},
                                             {"config", {{"publishable_key", "pk"}, {"secret_key", "sk"}, {"mode", "test"}}}});
    const Json customer = _customer();
    // 80 with 15 % tax is 92. The receipt of 12 below leaves 80 to pay, so the page has to ask for
    // the balance and not for the total.
    const Json invoice = _invoice(idOf(customer), Json::array({line("Service", 1, 80, Json::array({_vat}))}));
    _money("receipt", idOf(customer), _usdBox, 12, Json::array({Json{{"invoice_id", idOf(invoice)}, {"amount", 12}}}));
    const QString number = invoice["number"].get<QString>();
    // Taken before the link is made, so the later pull holds what the payment changes. One record
    // is enough, as only server_time is used.
    const Json before = await(_sessions.as(ownerEmail)->get(QStringLiteral("sync/pull"), {{"device_uuid", "e2e-links"}, {"limit", 1}}));

    const QUrl url(_create(QStringLiteral("invoices/%1/payment-links").arg(idOf(invoice)),
                           {{"cash_box_id", _usdBox}, {"gateway", "stripe"}})["url"].get<QString>());
    const Page page = browse(url);
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains(number.toUtf8()));
    QVERIFY(page.body.contains("80.00 USD"));  // 92 less the 12 paid
    QVERIFY(page.body.contains(customer["name"]["en"].get<QString>().toUtf8()));
    QVERIFY(page.body.contains("Stripe"));
    QUrl arabic = url;
    // The address may already carry parameters, and going through QUrlQuery adds the language
    // without losing them.
    QUrlQuery query(arabic);
    query.addQueryItem(QStringLiteral("lang"), QStringLiteral("ar"));
    arabic.setQuery(query);
    QVERIFY(browse(arabic).body.contains("dir=\"rtl\""));

    // Paying through a forged address is refused with a page for the browser, not JSON, and the
    // balance read next must still be 80.
    const Page refused = browse(forged(url), "POST", "reference=x");
    QCOMPARE(refused.status, 403);
    QVERIFY(refused.contentType.startsWith("text/html"));
    QCOMPARE_JSON(_get(QStringLiteral("invoices/%1").arg(idOf(invoice)))["balance"], 80.0);

    const Page paid = browse(url, "POST", "pay=1");
    QCOMPARE(paid.status, 200);
    QVERIFY(paid.body.contains(QStringLiteral("Thank you. 80.00 USD was received for invoice %1").arg(number).toUtf8()));
    // Paying a second time is answered with a page and not with an error. Whether it was booked
    // twice is settled by the count of receipts below.
    const Page again = browse(url, "POST", "pay=1");
    QVERIFY(again.body.contains("is already paid"));
    QVERIFY(browse(url).body.contains("is already paid"));

    const Json after = _get(QStringLiteral("invoices/%1").arg(idOf(invoice)));
    // The 12 paid first and the 80 from the link.
    QCOMPARE_JSON(after["paid"], 92.0);
    QCOMPARE_JSON(after["balance"], 0.0);
    const Json receipts = await(_sessions.as(ownerEmail)->get(QStringLiteral("payments"), {{"contact_id", idOf(customer)}}));
    QCOMPARE(receipts.size(), std::size_t(2));  // the first part and the link's, once
    // The test doesn't assume an order of the two receipts and picks the one of 80; the other is
    // the 12.
    const Json &linked = receipts[0]["amount"] == 80.0 ? receipts[0] : receipts[1];
    // The receipt takes the gateway as its method and goes into the box chosen when the link was
    // made.
    QCOMPARE_JSON(linked["method"], "stripe");
    QCOMPARE_JSON(linked["cash_box_id"], _usdBox);
    QCOMPARE_JSON(linked["allocations"][0]["invoice_id"], idOf(invoice));

    // The next pull carries the paid invoice and its receipt.
    const Json pulled = await(_sessions.as(ownerEmail)->get(QStringLiteral("sync/pull"),
                                                   {{"device_uuid", "e2e-links"}, {"since", before["server_time"]}}));
    const Json &invoices = pulled["changes"]["invoices"];
    // Looked up by id, because the pull may also bring other invoices changed since the cursor.
    const auto pulledInvoice = std::find_if(invoices.begin(), invoices.end(), [&](const Json &row) { return row["id"] == idOf(invoice); });
    QVERIFY(pulledInvoice != invoices.end());
    QCOMPARE_JSON((*pulledInvoice)["balance"], 0.0);
    const Json &payments = pulled["changes"]["payments"];
    QVERIFY(std::any_of(payments.begin(), payments.end(), [&](const Json &row) { return row["id"] == linked["id"]; }));
}

void TestSandboxInvoiceActionsE2e::paymentLinkRefusals_data()
{
    QTest::addColumn<QString>("document");  // "open", "draft", "bill", "paid"
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<bool>("otherBox");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // The test itself saves this gateway switched off, so it is set up but not enabled.
    QTest::newRow("inactive gateway") << "open" << "paypal" << false << ownerEmail << 422
                                      << "This payment method is not set up and enabled for the company.";
    // The only attempt to save this one is in paymentMethodRefusals(), where it is refused, so it
    // stays unknown to the company. It gets the same message as the one switched off.
    QTest::newRow("gateway never set up") << "open" << "iyzico" << false << ownerEmail << 422
                                          << "This payment method is not set up and enabled for the company.";
    // From here on the gateway is "manual", which no test here manages to save. The message
    // expected is nevertheless about the document, the box or the role.
    QTest::newRow("draft") << "draft" << "manual" << false << ownerEmail << 422
                           << "Payment links are only for posted sales invoices with a balance.";
    QTest::newRow("purchase bill") << "bill" << "manual" << false << ownerEmail << 422
                                   << "Payment links are only for posted sales invoices with a balance.";
    QTest::newRow("paid") << "paid" << "manual" << false << ownerEmail << 422
                          << "Payment links are only for posted sales invoices with a balance.";
    // "%1" is the currency of the other box, known only once the test runs.
    QTest::newRow("box of another currency") << "open" << "manual" << true << ownerEmail << 422
                                             << "The cash box is in %1 and the invoice in USD.";
    QTest::newRow("cashier") << "open" << "manual" << false << cashierEmail << 403 << "Your role does not allow this change.";
}

void TestSandboxInvoiceActionsE2e::paymentLinkRefusals()
{
    QFETCH(QString, document);
    QFETCH(QString, gateway);
    QFETCH(bool, otherBox);
    QFETCH(QString, email);
    QFETCH(int, status);
    QFETCH(QString, message);

    // Saved again for each row with is_active false, which the first row of the table depends on.
    _create(QStringLiteral("integrations"), {{"kind", "payment"}, {"driver", "paypal"}, {"is_active", false},
                                             {"config", {{"client_id", "c"}, {"client_secret", "s"}, {"mode", "sandbox"}}}});
    const qint64 contact = idOf(_customer());
    const Json lines = Json::array({line("Goods", 1, 50)});
    Json invoice;
    // A bill needs the supplier, so it is made apart; the other documents differ only in being
    // posted or not.
    if (document == u"bill")
        invoice = _invoice(_supplier, lines, true, "purchase_bill");
    else
        invoice = _invoice(contact, lines, document != u"draft");
    // A receipt over the full 50 leaves a posted invoice without a balance, which is what the
    // "paid" row needs.
    if (document == u"paid")
        _money("receipt", contact, _usdBox, 50, Json::array({Json{{"invoice_id", idOf(invoice)}, {"amount", 50}}}));

    const std::optional<ApiException> failure =
        failureOf(_sessions.as(email)->post(QStringLiteral("invoices/%1/payment-links").arg(idOf(invoice)),
                                   {{"cash_box_id", otherBox ? _otherBox : _usdBox}, {"gateway", gateway}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, status);
    // Only the row about the box has a "%1"; the other messages pass through filled() unchanged.
    QCOMPARE(failure->message, filled(message, _otherCurrency));
}

// An event loop without a GUI is enough for the HTTP calls made here.
QTEST_GUILESS_MAIN(TestSandboxInvoiceActionsE2e)
#include "tst_sandbox_invoice_actions_e2e.moc"
