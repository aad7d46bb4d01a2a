// The company's settings end to end against quibelar-sandbox run as a
// process: its details and document design (seen in the next printed page),
// the logo and stamp, reminders and credit policy with their refusals; the
// SMTP server and SMS gateways it saves, whose secrets never come back, and
// through which invoices and reminders really leave (to a mail server run by
// the test and an HTTP server inside it); and the export of its data as a zip.

#include "core/api.h"
#include "demo_accounts.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/browse.h"
#include "support/failure.h"
#include "support/json_compare.h"
#include "support/scripted_server.h"
#include "test_records.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <quazip.h>
#include <quazipfile.h>

#include <functional>
#include <memory>

namespace {

using e2e::idOf;
using e2e::today;
using e2e::unique;

// The mail tests use these two values on both sides: MailSink receives them as arguments and the
// integration is saved with them. A message is accepted only when the sandbox signs in with
// exactly what was stored.
const QString smtpLogin = QStringLiteral("billing-robot");
const QString smtpPassword = QStringLiteral("smtp-Secret-4711");
const QString twilioToken = QStringLiteral("twilio-Secret-0815");
// Unlike the two secrets above, this value is an ordinary gateway parameter, and the tests expect
// it to be readable again.
const QString gatewayKey = QStringLiteral("gateway-Secret-2024");
// QByteArrayLiteral takes its length from the literal, so the zero bytes in the middle stay. Built
// from a plain char pointer, the array would end at the first of them. The bytes open like a PNG
// but hold no picture, which is enough because nothing here decodes them.
const QByteArray pngBytes = QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR-a-logo");

// The test's mail server (aiosmtpd, Debian's python3-aiosmtpd): on a free
// port of 127.0.0.1, without TLS, requiring the given sign-in. Each message
// it takes comes out as one JSON line.
class MailSink {
public:
    // A failed QVERIFY or QCOMPARE returns from the test function at once, so the destructor is
    // what ends the child process on that path.
    ~MailSink() { stop(); }

    // Runs the script under the Python interpreter and waits for its first output line, which says
    // which port it got. Returns false if the process doesn't start, ends early, stays silent or
    // prints anything else. Callers need the port before they save the integration.
    bool start()
    {
        _process.setProgram(QStringLiteral(QUIBELAR_SYSTEM_PYTHON));
        _process.setArguments({QStringLiteral(QUIBELAR_SMTP_SINK), QStringLiteral("--login"), smtpLogin,
                               QStringLiteral("--password"), smtpPassword});
        _process.start();
        if (!_process.waitForStarted(10'000))
            return false;
        const std::optional<QByteArray> first = _line();
        if (!first || !first->startsWith("listening "))
            return false;
        // The prefix "listening " is 10 characters long, so "listening 40123\n" leaves "40123"
        // after trimming. Text that is no number becomes 0, which the next line turns into a
        // failed start.
        _port = first->mid(10).trimmed().toInt();
        return _port > 0;
    }

    // May be called more than once: a process that isn't running is left alone, so the destructor
    // can follow an explicit stop.
    void stop()
    {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            // Waiting for the end matters to the test that sends after stopping the server.
            // Without it the port might still be open for a moment and take the message.
            _process.waitForFinished(5'000);
        }
    }

    // Stays 0 until start() has read the port.
    int port() const { return _port; }

    // The next message received, decoded by Python's e-mail package.
    std::optional<QJsonObject> nextMessage()
    {
        // Takes one line off the output, so messages come back in the order the server took them.
        // An unwanted message therefore shows up as the answer to the next call. A line that isn't
        // JSON gives an empty object, not nullopt.
        const std::optional<QByteArray> line = _line();
        if (!line)
            return std::nullopt;
        return QJsonDocument::fromJson(*line).object();
    }

private:
    // Waits up to 15 seconds for a complete line and returns it with its line break. The process
    // state is looked at only while no complete line is buffered, so output written just before
    // the process ended is still returned.
    std::optional<QByteArray> _line()
    {
        QDeadlineTimer deadline(15'000);
        while (!_process.canReadLine()) {
            if (deadline.hasExpired() || _process.state() == QProcess::NotRunning)
                return std::nullopt;
            // The sandbox's answer comes through this thread's event loop too.
            QTest::qWait(20);
        }
        return _process.readLine();
    }

    QProcess _process;
    int _port = 0;
};

// Maps each entry's name to its contents. An archive that can't be opened gives an empty map, and
// an entry that can't be opened is left out, so callers notice either through a missing name.
QMap<QString, QByteArray> unzip(const QByteArray &archive)
{
    // Declared before the QuaZip object that reads from it, so it is destroyed after it.
    QBuffer buffer;
    buffer.setData(archive);
    QuaZip zip(&buffer);
    QMap<QString, QByteArray> files;
    if (!zip.open(QuaZip::mdUnzip))
        return files;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // Reads whichever entry the archive currently stands on. Being local to the loop body, it
        // is closed before goToNextFile() moves on.
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            files.insert(zip.getCurrentFileName(), file.readAll());
    }
    return files;
}

// Counts from the due date the sandbox returned, not from the invoice date. Negative days lie
// before it: for a due date of 2025-03-10, -3 gives 2025-03-07 and 1 gives 2025-03-11.
QString dayAfter(const Json &invoice, int days)
{
    return QDate::fromString(invoice.at("due_date").get<QString>(), Qt::ISODate).addDays(days).toString(Qt::ISODate);
}

// A new customer in US dollars with the members of `extra`.
Json customerOf(Api &api, Json extra)
{
    // Only the name is a default that the caller may replace; the customer flag and the currency
    // are set whatever `extra` says. `extra` is a copy, so the caller's object is not changed.
    if (!extra.contains("name"))
        extra["name"] = {{"en", unique(QStringLiteral("Customer "))}};
    extra["is_customer"] = true;
    extra["currency"] = "USD";
    return await(api.post(QStringLiteral("contacts"), extra));
}

// A posted sales invoice of two desks at 150.
Json postedInvoice(Api &api, qint64 contact, const QString &date)
{
    // Two at 150 make the total of 300 that other tests rely on: the "300.00 USD" in messages and
    // the payment that settles an invoice in full.
    return await(api.post(QStringLiteral("invoices"),
                          {{"kind", "sales_invoice"}, {"contact_id", contact}, {"date", date}, {"post", true}, {"currency", "USD"},
                           {"lines", Json::array({Json{{"description", "Desk"}, {"qty", 2}, {"price", 150}}})}}));
}

} // namespace

// Qt Test runs the slots in the order they are declared, and most of them share one sandbox with
// one company. Settings, integrations and invoices left by one slot are still there in the next,
// so moving a slot can change what it finds. Slots ending in _data supply the rows for the slot of
// the same name. plainSmtpOnlyWhenAllowed and remindersGoOutOnTheirOwn start sandboxes of their
// own.
class TestSandboxSettingsE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // Has to stay ahead of the slots that patch the company, because it compares with untouched
    // settings.
    void companyStartsWithTheDefaults();
    void patchMergesAndTrims();
    void settingsRefusals_data();
    void settingsRefusals();
    void onlyOwnersAndAdminsChangeSettings();
    void creditRouteFollowsTheSetting();
    void blockRefusesAPostingOverTheLimit();
    void designShowsInTheNextPrint();
    void logoAndStampUploads();
    void integrationSecretsNeverComeBack();
    void integrationRefusals_data();
    void integrationRefusals();
    void invoiceByEmailThroughTheCompanySmtpServer();
    void plainSmtpOnlyWhenAllowed();
    void smsThroughTheHttpGateway_data();
    void smsThroughTheHttpGateway();
    void gatewayFailureIsReported();
    void otherProvidersOnlyRecord();
    void remindersOnTheChosenDays();
    void remindersGoOutOnTheirOwn();
    void exportIsAZipOfCsvFiles();

private:
    // The owner's Api is a temporary that lives to the end of the full expression. Since await()
    // is part of that expression, the Api outlasts its request.
    Json _get(const QString &path) { return await(_sessions.as(demo::owner)->get(path)); }
    Json _post(const QString &path, const Json &body) { return await(_sessions.as(demo::owner)->post(path, body)); }
    // Wraps the members to change in a settings object. The reply carries the company with its
    // complete settings, including those not sent.
    Json _patchSettings(const Json &settings) { return await(_sessions.as(demo::owner)->patch(QStringLiteral("company"), {{"settings", settings}})); }
    Json _customer(const Json &extra);
    Json _invoice(qint64 contact);
    QString _printed(const Json &invoice);
    void _saveGateway(const QString &kind, const QString &method, const QString &style);

    // _sessions keeps working against this sandbox, so it is declared after it and destroyed
    // before it. The process itself isn't started until initTestCase().
    SandboxProcess _sandbox;
    demo::Sessions _sessions{_sandbox};
    // An HTTP server inside the test process that records what the sandbox sends. Both its
    // recorded requests and its reply outlive a slot, so a test that counts requests clears them
    // first and one that depends on the answer sets it.
    ScriptedServer _gateway;
};

void TestSandboxSettingsE2e::initTestCase()
{
    // The first option lets the sandbox deliver to MailSink, which offers no TLS. The timeout of
    // 5000 ms limits how long the test with the unanswering gateway has to wait.
    QVERIFY2(_sandbox.start({QStringLiteral("--smtp-plain-loopback"), QStringLiteral("--delivery-timeout-ms"), QStringLiteral("5000")}),
             qPrintable(_sandbox.error()));
    _sessions.openFirstCompany(demo::owner);
}

Json TestSandboxSettingsE2e::_customer(const Json &extra)
{
    return customerOf(*_sessions.as(demo::owner), extra);
}

Json TestSandboxSettingsE2e::_invoice(qint64 contact)
{
    return postedInvoice(*_sessions.as(demo::owner), contact, today());
}

// Works in two steps: the API answers with a link, and the page behind it is then fetched by that
// link alone. Any status other than 200 gives an empty string, so a check for expected text fails.
QString TestSandboxSettingsE2e::_printed(const Json &invoice)
{
    const QString url = _get(QStringLiteral("invoices/%1/document").arg(idOf(invoice)))["url"].get<QString>();
    const Page page = browse(QUrl(url));
    return page.status == 200 ? QString::fromUtf8(page.body) : QString();
}

// Saves an active HTTP gateway for `kind` that points at _gateway. The words in braces are filled
// in for each message, while api_key is sent as it stands. The address already has a query of its
// own, so a test can see that it survives when parameters are added. Saving a kind again replaces
// its earlier settings, which lets each test choose its method and style.
void TestSandboxSettingsE2e::_saveGateway(const QString &kind, const QString &method, const QString &style)
{
    _post(QStringLiteral("integrations"),
          {{"kind", kind}, {"driver", "http"}, {"is_active", true},
           {"config", {{"url", QString(_gateway.baseUrl() + QStringLiteral("/send?account=42"))},
                       {"method", method},
                       {"as", style},
                       {"params", {{"phone", "{to}"}, {"text", "{message}"}, {"from", "{sender}"}, {"api_key", gatewayKey}}},
                       {"sender", "Nakheel"}}}});
}

void TestSandboxSettingsE2e::companyStartsWithTheDefaults()
{
    const Json settings = _get(QStringLiteral("company"))["settings"];
    // The details the company was made with.
    QCOMPARE_JSON(settings["address"], "Wasfi Al-Tal St. 112, Amman");
    // The whole object is compared, so a default that is added or dropped fails here as well as
    // one that changes.
    QCOMPARE_JSON(settings["document"], (Json{{"template", "classic"}, {"color", "#0062f0"}, {"show_signature", false},
                                              {"header_text", ""}, {"footer_text", ""}, {"terms", ""}}));
    QCOMPARE_JSON(settings["reminders"], (Json{{"enabled", false}, {"channel", "whatsapp"}, {"days", Json::array({-3, 1, 7, 14})}}));
    QCOMPARE_JSON(settings["credit_limit_mode"], "warn");

    // This route gives the design at the top level of its reply, together with links to the two
    // images. The links are null until something is uploaded.
    const Json document = _get(QStringLiteral("company/document"));
    QCOMPARE_JSON(document["template"], "classic");
    QVERIFY(document["logo_url"].is_null());
    QVERIFY(document["stamp_url"].is_null());
}

void TestSandboxSettingsE2e::patchMergesAndTrims()
{
    // Sets up text with blanks around it and text of blanks only, along with a template and terms
    // that the second patch leaves out. That second patch then touches one member of document and
    // one of reminders, which shows that merging also works inside the nested objects.
    _patchSettings({{"phone", "  +96265500000  "}, {"tax_number", "JO-1"},
                    {"document", {{"template", "minimal"}, {"header_text", "   "}, {"terms", "Net 10"}}}});
    // Members left out keep their values; a later change of one keeps the rest.
    const Json settings = _patchSettings({{"document", {{"color", "#0F766E"}}}, {"reminders", {{"days", Json::array({14, -7, 0})}}}})["settings"];
    QCOMPARE_JSON(settings["phone"], "+96265500000");
    QCOMPARE_JSON(settings["address"], "Wasfi Al-Tal St. 112, Amman");
    QCOMPARE_JSON(settings["document"]["template"], "minimal");
    // Sent as "#0F766E": colours are stored in lower case.
    QCOMPARE_JSON(settings["document"]["color"], "#0f766e");
    QCOMPARE_JSON(settings["document"]["header_text"], "");
    QCOMPARE_JSON(settings["document"]["terms"], "Net 10");
    // The days were sent as 14, -7, 0 and come back in ascending order. The flag and the channel
    // are still the defaults, since only the days were given.
    QCOMPARE_JSON(settings["reminders"], (Json{{"enabled", false}, {"channel", "whatsapp"}, {"days", Json::array({-7, 0, 14})}}));
    // Reading the company again shows that the reply described what was stored, not merely what
    // was sent.
    QCOMPARE_JSON(_get(QStringLiteral("company"))["settings"], settings);
    // A text set blank is emptied.
    QCOMPARE_JSON(_patchSettings({{"tax_number", ""}})["settings"]["tax_number"], "");
}

void TestSandboxSettingsE2e::settingsRefusals_data()
{
    // The settings travel as JSON text and are parsed in the test. This keeps the column a type
    // that Qt's meta-type system knows and lets a row hold something other than an object.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("message");

    QTest::newRow("template") << QByteArray(R"({"document": {"template": "fancy"}})") << "The selected template is invalid.";
    QTest::newRow("colour name") << QByteArray(R"({"document": {"color": "red"}})")
                                 << "The color must be # and six hexadecimal digits, for example #0062f0.";
    // The first seven characters are a valid colour, so a check of the beginning alone would let
    // this through. The colour is written into the printed page's style sheet, where the rest
    // would become a rule of its own.
    QTest::newRow("colour in CSS") << QByteArray(R"({"document": {"color": "#000000;}body{display:none"}})")
                                   << "The color must be # and six hexadecimal digits, for example #0062f0.";
    QTest::newRow("signature flag") << QByteArray(R"({"document": {"show_signature": "yes"}})")
                                    << "The show_signature field must be true or false.";
    QTest::newRow("channel") << QByteArray(R"({"reminders": {"channel": "fax"}})") << "The selected channel is invalid.";
    QTest::newRow("fractional day") << QByteArray(R"({"reminders": {"days": [1.5]}})")
                                    << "Reminder days must be whole numbers from -365 to 365, at most 6 of them.";
    // Each of these days is within the range; it is the count of seven, one over the limit, that
    // is refused.
    QTest::newRow("seven days") << QByteArray(R"({"reminders": {"days": [-7, -3, 0, 1, 3, 7, 14]}})")
                                << "Reminder days must be whole numbers from -365 to 365, at most 6 of them.";
    QTest::newRow("day as text") << QByteArray(R"({"reminders": {"days": ["1"]}})")
                                 << "Reminder days must be whole numbers from -365 to 365, at most 6 of them.";
    QTest::newRow("credit mode") << QByteArray(R"({"credit_limit_mode": "strict"})")
                                 << "The selected credit_limit_mode is invalid.";
    // The raw string includes the quotes, so this is a JSON string where an object is expected.
    QTest::newRow("settings not an object") << QByteArray(R"("classic")") << "The settings field must be an object.";
    QTest::newRow("reminders not an object") << QByteArray(R"({"reminders": [1]})") << "The reminders field must be an object.";
}

void TestSandboxSettingsE2e::settingsRefusals()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);

    // Taken afresh for each row, so the comparison at the end doesn't depend on what earlier slots
    // have set.
    const Json before = _get(QStringLiteral("company"))["settings"];
    // A valid change beside the refused one: nothing of the request is kept.
    Json body = Json::parse(settings.toStdString());
    // Only an object can take another member; indexing the row that is a JSON string would throw
    // before anything was sent.
    if (body.is_object())
        body["phone"] = "+1 555 0100";
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(demo::owner)->patch(QStringLiteral("company"), {{"settings", body}}));
    // Comes before the comparisons because they dereference the optional, which is empty if the
    // request was accepted.
    QVERIFY(failure);
    QCOMPARE(failure->status, 422);
    QCOMPARE(failure->message, message);
    QCOMPARE_JSON(_get(QStringLiteral("company"))["settings"], before);
}

void TestSandboxSettingsE2e::onlyOwnersAndAdminsChangeSettings()
{
    // Everyone reads the policy (the invoice editor checks the credit limit with it).
    QCOMPARE_JSON(await(_sessions.as(demo::cashier)->get(QStringLiteral("company")))["settings"]["credit_limit_mode"],
                  _get(QStringLiteral("company"))["settings"]["credit_limit_mode"]);
    // Each entry makes the same request with whichever Api it is given, so the loop below can try
    // all of them for both members. The name identifies the entry if its check fails.
    const QList<std::pair<const char *, std::function<QCoro::Task<Json>(Api &)>>> changes = {
        {"patch", [](Api &api) { return api.patch(QStringLiteral("company"), {{"settings", {{"credit_limit_mode", "off"}}}}); }},
        {"upload", [](Api &api) { return api.upload(QStringLiteral("company/assets/logo"), pngBytes, QStringLiteral("logo.png")); }},
        {"delete", [](Api &api) { return api.del(QStringLiteral("company/assets/logo")); }},
        {"export", [](Api &api) { return api.post(QStringLiteral("company/export-link")); }},
        {"integration", [](Api &api) {
             return api.post(QStringLiteral("integrations"), {{"kind", "sms"}, {"driver", "log"}, {"config", Json::object()}});
         }},
        {"reminders", [](Api &api) { return api.post(QStringLiteral("reminders/run")); }},
    };
    for (const QString &member : {demo::cashier, demo::viewer})
        for (const auto &[name, change] : changes) {
            // Kept in a variable so that it outlasts the request started from it on the next line.
            const std::unique_ptr<Api> api = _sessions.as(member);
            const std::optional<ApiException> failure = failureOf(change(*api));
            QVERIFY2(failure && failure->status == 403, name);
            QCOMPARE(failure->message, QStringLiteral("Only the owner or an admin can do this."));
        }
    // The refused patch asked for "off", a valid mode, so it would show here had it been applied.
    // This also relies on earlier slots leaving the mode at "warn".
    QCOMPARE_JSON(_get(QStringLiteral("company"))["settings"]["credit_limit_mode"], "warn");
}

void TestSandboxSettingsE2e::creditRouteFollowsTheSetting()
{
    const Json customer = _customer({{"credit_limit", 100}});
    const QString credit = QStringLiteral("contacts/%1/credit").arg(idOf(customer));
    QCOMPARE_JSON(_get(credit)["mode"], "warn");
    // "warn" comes last, which puts the shared company back to its default mode for the slots that
    // follow.
    for (const char *mode : {"block", "off", "warn"}) {
        _patchSettings({{"credit_limit_mode", mode}});
        QCOMPARE_JSON(_get(credit)["mode"], mode);
        // The cashier can't change the mode but has to see the current one on the same route.
        QCOMPARE_JSON(await(_sessions.as(demo::cashier)->get(credit))["mode"], mode);
    }
}

void TestSandboxSettingsE2e::blockRefusesAPostingOverTheLimit()
{
    const std::unique_ptr<Api> owner = _sessions.as(demo::owner);
    const qint64 customer = idOf(_customer({{"credit_limit", 400}}));
    // Requests another invoice of 300 for the same customer on each call, posted or as a draft. It
    // returns the task unawaited, so the caller can expect either a reply or a refusal.
    const auto desks = [&](bool post) {
        return owner->post(QStringLiteral("invoices"),
                           {{"kind", "sales_invoice"}, {"contact_id", customer}, {"date", today()}, {"post", post},
                            {"currency", "USD"}, {"lines", Json::array({Json{{"description", "Desk"}, {"qty", 2}, {"price", 150}}})}});
    };
    _patchSettings({{"credit_limit_mode", "block"}});
    // The first 300 stays within the limit of 400. The second would make 300 + 300 = 600 and is
    // refused with those figures.
    QCOMPARE_JSON(await(desks(true))["total"], 300.0);
    const std::optional<ApiException> refusal = failureOf(desks(true));
    QVERIFY2(refusal, "a second 300 took the customer to 600 of a 400 limit");
    QCOMPARE(refusal->status, std::optional<int>(422));
    QCOMPARE(refusal->message, QStringLiteral("This invoice takes the customer over their credit limit (400.00). "
                                              "Outstanding now 300.00; after this invoice 600.00."));
    // A draft books nothing; under "warn" the service leaves the choice to the person.
    QCOMPARE_JSON(await(desks(false))["status"], "draft");
    // Beyond allowing the posting, this leaves the company in the mode the later slots need: with
    // "block" still set, a customer with a limit could be refused there.
    _patchSettings({{"credit_limit_mode", "warn"}});
    // The same request that was refused above now goes through, although it takes the customer to
    // 600.
    QCOMPARE_JSON(await(desks(true))["status"], "posted");
}

void TestSandboxSettingsE2e::designShowsInTheNextPrint()
{
    // Sets every member of the document, because earlier slots have left another template, colour
    // and terms, and members left out would keep those values.
    _patchSettings({{"document", {{"template", "classic"}, {"color", "#0062f0"}, {"show_signature", false}, {"header_text", ""},
                                  {"footer_text", ""}, {"terms", ""}}}});
    const Json invoice = _invoice(idOf(_customer(Json::object())));
    const QString number = invoice["number"].get<QString>();
    // The same invoice is printed before and after the change. The design is thus shown to be read
    // when printing, not fixed when the invoice is posted.
    const QString before = _printed(invoice);
    QVERIFY(before.contains(number));
    QVERIFY(before.contains(QStringLiteral("template-classic")));
    // The classic template uses the colour for its heading, the modern one below for the
    // background of its table head, so each check looks for its own rule.
    QVERIFY(before.contains(QStringLiteral("h1{color:#0062f0}")));
    QVERIFY(!before.contains(QStringLiteral("class=\"signatures\"")));

    _patchSettings({{"address", "King Hussein St. 5, Irbid"},
                    {"document", {{"template", "modern"}, {"color", "#b91c1c"}, {"show_signature", true},
                                  {"header_text", "Dates & olives <since 1990>"}, {"footer_text", "Thank you for your business"},
                                  {"terms", "Payment within 10 days.\nGoods stay ours until paid."}}}});
    const QString after = _printed(invoice);
    QVERIFY(after.contains(number));
    QVERIFY(after.contains(QStringLiteral("template-modern")));
    QVERIFY2(after.contains(QStringLiteral("th{background:#b91c1c;color:#fff}")), qPrintable(after.left(2000)));
    // The closing brace ties the search to the end of a style rule: the old colour must be gone
    // from the style sheet.
    QVERIFY(!after.contains(QStringLiteral("#0062f0}")));
    QVERIFY(after.contains(QStringLiteral("King Hussein St. 5, Irbid")));
    // Texts are the company's, shown as texts.
    QVERIFY(after.contains(QStringLiteral("Dates &amp; olives &lt;since 1990&gt;")));
    QVERIFY(after.contains(QStringLiteral("Thank you for your business")));
    // The line break in the terms reaches the page as it was typed, not turned into markup.
    QVERIFY(after.contains(QStringLiteral("Payment within 10 days.\nGoods stay ours until paid.")));
    QVERIFY(after.contains(QStringLiteral("Seller's signature and stamp")));
    QVERIFY(after.contains(QStringLiteral("Recipient's signature")));

    // Reports print in the same design.
    const QString report = _get(QStringLiteral("reports/trial-balance/document"))["url"].get<QString>();
    const Page page = browse(QUrl(report));
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("th{background:#b91c1c;color:#fff}"));
}

void TestSandboxSettingsE2e::logoAndStampUploads()
{
    const std::unique_ptr<Api> owner = _sessions.as(demo::owner);
    // The reply's link is opened below without signing in, so the link itself has to grant access.
    // This is why an altered copy must get 403.
    const QString logoUrl = await(owner->upload(QStringLiteral("company/assets/logo"), pngBytes, QStringLiteral("logo.png")))["url"].get<QString>();
    const Page logo = browse(QUrl(logoUrl));
    QCOMPARE(logo.status, 200);
    QCOMPARE(logo.contentType, QByteArray("image/png"));
    QCOMPARE(logo.body, pngBytes);
    QCOMPARE(browse(forged(QUrl(logoUrl))).status, 403);

    // The type is told by the bytes, whatever the name says.
    const QByteArray jpeg = QByteArrayLiteral("\xff\xd8\xff\xe0 a stamp");
    // The file is named .png but its bytes begin like a JPEG, and image/jpeg is what the stamp's
    // link answers with below.
    await(owner->upload(QStringLiteral("company/assets/stamp"), jpeg, QStringLiteral("stamp.png")));
    const Json document = _get(QStringLiteral("company/document"));
    QCOMPARE(browse(QUrl(document["stamp_url"].get<QString>())).contentType, QByteArray("image/jpeg"));
    // Uploading the stamp must leave the logo in place; the two are stored side by side.
    QVERIFY(document["logo_url"].is_string());

    const QString printed = _printed(_invoice(idOf(_customer(Json::object()))));
    // The images are embedded in the page as base64 data, so a saved or mailed copy shows them
    // without fetching anything.
    QVERIFY(printed.contains(QStringLiteral("<img class=\"logo\" src=\"data:image/png;base64,%1\"").arg(QString::fromLatin1(pngBytes.toBase64()))));
    QVERIFY(printed.contains(QStringLiteral("<img class=\"stamp\" src=\"data:image/jpeg;base64,%1\"").arg(QString::fromLatin1(jpeg.toBase64()))));

    // The last entry begins with the accepted PNG bytes, so only its size can be the reason for
    // refusal: 1024 * 1024 bytes are added to them, which puts it over 1 MB by the length of
    // pngBytes.
    const QList<std::tuple<QString, QByteArray, QString>> refused = {
        {QStringLiteral("logo.png"), QByteArrayLiteral("GIF89a not an image we take"), QStringLiteral("Choose a PNG or JPG image.")},
        {QStringLiteral("logo.svg"), QByteArrayLiteral("<svg onload=\"alert(1)\"/>"), QStringLiteral("Choose a PNG or JPG image.")},
        {QStringLiteral("big.png"), pngBytes + QByteArray(1024 * 1024, 'x'), QStringLiteral("The file is larger than 1 MB.")},
    };
    for (const auto &[name, bytes, message] : refused) {
        const std::optional<ApiException> failure = failureOf(owner->upload(QStringLiteral("company/assets/logo"), bytes, name));
        QVERIFY(failure);
        QCOMPARE(failure->status, 422);
        QCOMPARE(failure->message, message);
    }
    // A refused upload must not replace or remove the logo that is already stored, so the first
    // link still serves the same bytes.
    QCOMPARE(browse(QUrl(logoUrl)).body, pngBytes);
    // The bytes are a valid image here, so the 404 comes from the asset's name.
    QCOMPARE(failureOf(owner->upload(QStringLiteral("company/assets/banner"), pngBytes, QStringLiteral("b.png")))->status, 404);

    await(owner->del(QStringLiteral("company/assets/logo")));
    QVERIFY(_get(QStringLiteral("company/document"))["logo_url"].is_null());
    // The link from the first upload is genuine, so it isn't refused with 403 like the forged one;
    // there is simply nothing behind it any more.
    QCOMPARE(browse(QUrl(logoUrl)).status, 404);
    QVERIFY(!_printed(_invoice(idOf(_customer(Json::object())))).contains(QStringLiteral("class=\"logo\"")));
}

void TestSandboxSettingsE2e::integrationSecretsNeverComeBack()
{
    // Nothing is sent in this test, so no server has to listen on the port. Only what saving and
    // reading return matters.
    const Json email = _post(QStringLiteral("integrations"),
                             {{"kind", "email"}, {"driver", "smtp"}, {"is_active", true},
                              {"config", {{"host", "127.0.0.1"}, {"port", 1}, {"username", smtpLogin}, {"password", smtpPassword},
                                          {"from_address", "billing@nakheel.test"}, {"encryption", "tls"}}}});
    const Json twilio = _post(QStringLiteral("integrations"),
                              {{"kind", "whatsapp"}, {"driver", "twilio"}, {"is_active", false},
                               {"config", {{"account_sid", "AC123"}, {"auth_token", twilioToken}, {"from", "+15550001"}}}});
    _saveGateway(QStringLiteral("sms"), QStringLiteral("POST"), QStringLiteral("json"));

    // The reply names the secrets that are stored without giving their values, so a client can
    // tell that a password is set.
    QCOMPARE_JSON(email["secrets_set"], Json::array({"password"}));
    QCOMPARE_JSON(twilio["config"], (Json{{"account_sid", "AC123"}, {"from", "+15550001"}}));
    // Covers the replies to saving as well as the list, read once as the owner and once as the
    // cashier.
    for (const Json &reply : {email, twilio, _get(QStringLiteral("integrations")), await(_sessions.as(demo::cashier)->get(QStringLiteral("integrations")))}) {
        const QString text = QString::fromStdString(reply.dump());
        QVERIFY2(!text.contains(smtpPassword) && !text.contains(twilioToken), qPrintable(text));
    }
    // A gateway's parameters are its config, which the company typed and may read again.
    QVERIFY(QString::fromStdString(_get(QStringLiteral("integrations")).dump()).contains(gatewayKey));
    // Saving again without the secret keeps it: the reply still says it is set.
    const Json again = _post(QStringLiteral("integrations"),
                             {{"kind", "whatsapp"}, {"driver", "twilio"}, {"is_active", false}, {"config", {{"account_sid", "AC124"}}}});
    QCOMPARE_JSON(again["secrets_set"], Json::array({"auth_token"}));
    // The same id shows that saving a kind again updates its record and doesn't add a second one.
    QCOMPARE_JSON(again["id"], twilio["id"]);
    // The secrets must not turn up in what the sandbox process has printed either.
    for (const QString &line : _sandbox.lines())
        QVERIFY2(!line.contains(smtpPassword) && !line.contains(twilioToken), qPrintable(line));
}

void TestSandboxSettingsE2e::integrationRefusals_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    // "smtp" is a driver for e-mail. The row shows that the driver is checked against the kind and
    // not just against a list of known names.
    QTest::newRow("unknown driver") << QByteArray(R"({"kind": "sms", "driver": "smtp", "config": {}})") << "The selected driver is invalid.";
    QTest::newRow("unknown kind") << QByteArray(R"({"kind": "fax", "driver": "log", "config": {}})") << "The selected kind is invalid.";
    QTest::newRow("gateway without http")
        << QByteArray(R"({"kind": "sms", "driver": "http", "config": {"url": "file:///etc/passwd"}})")
        << "The config.url field must be an http:// or https:// address.";
    QTest::newRow("gateway without url") << QByteArray(R"({"kind": "whatsapp", "driver": "http", "config": {}})")
                                         << "The config.url field is required.";
    QTest::newRow("gateway params") << QByteArray(R"({"kind": "sms", "driver": "http", "config": {"url": "https://sms.test", "params": ["to"]}})")
                                    << "The config.params field must be an object.";
    // The host has to be a bare name or address, so a path or a question mark after it is refused.
    QTest::newRow("smtp host with a path")
        << QByteArray(R"({"kind": "email", "driver": "smtp", "config": {"host": "mail.test/x?", "from_address": "a@b.test"}})")
        << "The config.host field must be a host name or IP address.";
    // In the raw string \r\n are still JSON escapes; parsing turns them into a real line break.
    // Written into a mail header, the rest would start a second header with another recipient.
    QTest::newRow("sender with a header")
        << QByteArray(R"({"kind": "email", "driver": "smtp", "config": {"host": "mail.test", "from_address": "a@b.test\r\nBcc: all@x.test"}})")
        << "Enter a valid email address.";
    // 70000 is above 65535, the highest TCP port.
    QTest::newRow("smtp port") << QByteArray(R"({"kind": "email", "driver": "smtp", "config": {"host": "mail.test", "port": 70000, "from_address": "a@b.test"}})")
                               << "The config.port field may be at most 65535.";
    QTest::newRow("encryption") << QByteArray(R"({"kind": "email", "driver": "smtp", "config": {"host": "mail.test", "from_address": "a@b.test", "encryption": "none"}})")
                                << "The selected config.encryption is invalid.";
}

void TestSandboxSettingsE2e::integrationRefusals()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    // The complete list is compared before and after, so a refused request may neither add an
    // integration nor alter a saved one.
    const Json before = _get(QStringLiteral("integrations"));
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(demo::owner)->post(QStringLiteral("integrations"), Json::parse(body.toStdString())));
    QVERIFY(failure);
    QCOMPARE(failure->status, 422);
    QCOMPARE(failure->message, message);
    QCOMPARE_JSON(_get(QStringLiteral("integrations")), before);
}

void TestSandboxSettingsE2e::invoiceByEmailThroughTheCompanySmtpServer()
{
    // Started before the integration is saved, because its port is known only once it is
    // listening.
    MailSink sink;
    QVERIFY(sink.start());
    _post(QStringLiteral("integrations"),
          {{"kind", "email"}, {"driver", "smtp"}, {"is_active", true},
           {"config", {{"host", "127.0.0.1"}, {"port", sink.port()}, {"username", smtpLogin}, {"password", smtpPassword},
                       {"from_address", "billing@nakheel.test"}, {"from_name", "النخيل Billing"}, {"reply_to", "accounts@nakheel.test"},
                       {"encryption", "tls"}}}});
    // Saved again without the password (as the card does when it is left empty): the stored one signs in below.
    _post(QStringLiteral("integrations"),
          {{"kind", "email"}, {"driver", "smtp"}, {"is_active", true},
           {"config", {{"host", "127.0.0.1"}, {"port", sink.port()}, {"username", smtpLogin},
                       {"from_address", "billing@nakheel.test"}, {"from_name", "النخيل Billing"}, {"reply_to", "accounts@nakheel.test"},
                       {"encryption", "tls"}}}});

    const Json invoice = _invoice(idOf(_customer({{"email", "buyer@example.test"}})));
    const QString number = invoice["number"].get<QString>();
    // Remembers how much the sandbox has printed so far, so that the wait below considers only
    // lines that come after this point.
    const qsizetype mark = _sandbox.lineCount();
    const Json sent = _post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "email"}});
    QCOMPARE_JSON(sent["delivered"], true);
    QCOMPARE_JSON(sent["recipient"], "buyer@example.test");

    const std::optional<QJsonObject> mail = sink.nextMessage();
    QVERIFY(mail);
    // The password was left out of the second save, so this sign-in proves that the stored one was
    // kept and used.
    QCOMPARE(mail->value("signed_in_as").toString(), smtpLogin);
    // mail_from and rcpt_tos belong to the SMTP envelope, while from and reply_to are headers. The
    // display name appears only in the header.
    QCOMPARE(mail->value("mail_from").toString(), QStringLiteral("billing@nakheel.test"));
    QCOMPARE(mail->value("rcpt_tos").toArray().first().toString(), QStringLiteral("buyer@example.test"));
    QCOMPARE(mail->value("from").toString(), QStringLiteral("النخيل Billing <billing@nakheel.test>"));
    QCOMPARE(mail->value("reply_to").toString(), QStringLiteral("accounts@nakheel.test"));
    QVERIFY2(mail->value("subject").toString().contains(number), qPrintable(mail->value("subject").toString()));
    QVERIFY(mail->value("text").toString().contains(number));
    QVERIFY2(mail->value("text").toString().contains(QStringLiteral("300.00 USD")), qPrintable(mail->value("text").toString()));
    // The attachment is the printed invoice as an HTML file named after the invoice number.
    const QJsonObject attached = mail->value("attachments").toArray().first().toObject();
    QCOMPARE(attached.value("name").toString(), number + QStringLiteral(".html"));
    QVERIFY(attached.value("content").toString().contains(number));
    QVERIFY(_sandbox.waitForLine(QRegularExpression(QStringLiteral("^invoice %1 sent by email to buyer@example.test through smtp$").arg(number)), mark));

    // A contact's address is stored as typed: one that would add a recipient or a header is not sent to.
    const Json smuggler = _invoice(idOf(_customer({{"email", "victim@example.test>\r\nRCPT TO:<all@example.test"}})));
    // The address contains a line break and an SMTP command. The refusal has the status of a
    // failed delivery, 502, because it comes on sending and not when the contact is saved.
    const std::optional<ApiException> refused =
        failureOf(_sessions.as(demo::owner)->post(QStringLiteral("invoices/%1/send").arg(idOf(smuggler)), {{"channel", "email"}}));
    QVERIFY(refused);
    QCOMPARE(refused->status, 502);
    QVERIFY2(refused->message.endsWith(QStringLiteral("is not a valid e-mail address")), qPrintable(refused->message));
    // The next message the server takes is the next one sent.
    _post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "email"}});
    // MailSink hands messages out in order, so anything sent to the refused address would come out
    // here in place of the buyer's.
    const std::optional<QJsonObject> next = sink.nextMessage();
    QVERIFY(next);
    QCOMPARE(next->value("rcpt_tos").toArray(), QJsonArray({QStringLiteral("buyer@example.test")}));

    // The server gone: the failure is the answer, not a message that was never sent.
    sink.stop();
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(demo::owner)->post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "email"}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, 502);
    QVERIFY2(failure->message.startsWith(QStringLiteral("The message could not be sent: ")), qPrintable(failure->message));
    // The error text is shown to the user and must not carry the password along.
    QVERIFY(!failure->message.contains(smtpPassword));

    // Switched off, the company's server is not used: the message is recorded as without one.
    _post(QStringLiteral("integrations"), {{"kind", "email"}, {"driver", "smtp"}, {"is_active", false},
                                           {"config", {{"host", "127.0.0.1"}, {"from_address", "billing@nakheel.test"}}}});
    // The request itself succeeds, and delivered is false: recording a message without sending it
    // is not an error.
    QCOMPARE_JSON(_post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "email"}})["delivered"], false);
}

void TestSandboxSettingsE2e::plainSmtpOnlyWhenAllowed()
{
    // A sandbox without --smtp-plain-loopback insists on TLS, which the test server does not offer.
    SandboxProcess strict;
    QVERIFY2(strict.start(), qPrintable(strict.error()));
    // This sandbox has its own company, so the test uses the free functions with its own Api; the
    // member helpers would talk to the shared sandbox.
    demo::Sessions sessions(strict);
    sessions.openFirstCompany(demo::owner);
    MailSink sink;
    QVERIFY(sink.start());
    const std::unique_ptr<Api> owner = sessions.as(demo::owner);
    // Names no encryption, unlike the test above, so the sandbox applies its own choice for this
    // server.
    await(owner->post(QStringLiteral("integrations"),
                      {{"kind", "email"}, {"driver", "smtp"},
                       {"config", {{"host", "127.0.0.1"}, {"port", sink.port()}, {"username", smtpLogin}, {"password", smtpPassword},
                                   {"from_address", "billing@nakheel.test"}}}}));
    const Json invoice = postedInvoice(*owner, idOf(customerOf(*owner, {{"email", "strict@example.test"}})), today());
    const std::optional<ApiException> failure =
        failureOf(owner->post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "email"}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, 502);
    // The exit code is optional, and comparing it with a filled optional of 0 also fails when
    // there is no code at all.
    QCOMPARE(strict.stop(), std::optional<int>(0));
}

void TestSandboxSettingsE2e::smsThroughTheHttpGateway_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("style");

    QTest::newRow("POST JSON") << "POST" << "json";
    QTest::newRow("POST form") << "POST" << "form";
    // Shows that the style has no effect on GET: the parameters go into the address and the body
    // stays empty.
    QTest::newRow("GET") << "GET" << "json";
}

void TestSandboxSettingsE2e::smsThroughTheHttpGateway()
{
    QFETCH(QString, method);
    QFETCH(QString, style);

    _saveGateway(QStringLiteral("sms"), method, style);
    // Requests from earlier slots and rows are still recorded; without clearing them the count
    // below would be wrong.
    _gateway.requests.clear();
    _gateway.setReply(ScriptedReply::json(R"({"queued": true})"));
    // A "+" must arrive as itself, whatever the encoding.
    const Json invoice = _invoice(idOf(_customer({{"phone", "+962791234567"}})));
    const QString number = invoice["number"].get<QString>();
    QCOMPARE_JSON(_post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "sms"}})["delivered"], true);

    QCOMPARE(_gateway.requests.size(), 1);
    const RecordedRequest &request = _gateway.requests.first();
    QCOMPARE(request.method, method.toLatin1());
    QCOMPARE(request.url.path(), QStringLiteral("/send"));
    QMap<QString, QString> received;
    // The address is read for all methods because "account" is part of the saved URL. With GET the
    // other parameters arrive here too; with POST they are added from the body below.
    const QUrlQuery query(request.url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
        received.insert(name, value);
    if (method == u"POST" && style == u"json") {
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        for (auto member = body.begin(); member != body.end(); ++member)
            received.insert(member.key(), member.value().toString());
    } else if (method == u"POST") {
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // In form encoding a plus sign stands for a space and a real plus is written %2B.
        // Replacing has to come before decoding: "%2B962" then becomes "+962", while a plus sent
        // unencoded would turn into a space and fail the phone check below.
        for (const auto &[name, value] : QUrlQuery(QString::fromUtf8(request.body).replace(u'+', u' ')).queryItems(QUrl::FullyDecoded))
            received.insert(name, value);
    } else {
        QVERIFY(request.body.isEmpty());
    }
    // Proves that the query already in the gateway's address was kept and not replaced by the
    // parameters.
    QCOMPARE(received.value(QStringLiteral("account")), QStringLiteral("42"));
    QCOMPARE(received.value(QStringLiteral("phone")), QStringLiteral("+962791234567"));
    QCOMPARE(received.value(QStringLiteral("from")), QStringLiteral("Nakheel"));
    QCOMPARE(received.value(QStringLiteral("api_key")), gatewayKey);
    QVERIFY2(received.value(QStringLiteral("text")).contains(number), qPrintable(received.value(QStringLiteral("text"))));
    QVERIFY(received.value(QStringLiteral("text")).contains(QStringLiteral("300.00 USD")));
}

void TestSandboxSettingsE2e::gatewayFailureIsReported()
{
    _saveGateway(QStringLiteral("sms"), QStringLiteral("POST"), QStringLiteral("json"));
    // The gateway's own status, 402, appears in the message only; the sandbox answers with 502, as
    // for other failed deliveries.
    _gateway.setReply(ScriptedReply::json(R"({"error": "no credit"})", 402));
    const Json invoice = _invoice(idOf(_customer({{"phone", "+962790000001"}})));
    const std::optional<ApiException> failure =
        failureOf(_sessions.as(demo::owner)->post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "sms"}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, 502);
    QCOMPARE(failure->message, QStringLiteral("The message could not be sent: the gateway answered with HTTP status 402"));

    // A gateway that never answers is given up on after the delivery timeout.
    ScriptedReply silent;
    silent.hang = true;
    _gateway.setReply(silent);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(failureOf(_sessions.as(demo::owner)->post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "sms"}}))->status, 502);
    // The sandbox gives up after the 5 seconds set in initTestCase(). The limit of 15 leaves room
    // for a slow machine while still catching a request that hangs.
    QVERIFY(timer.elapsed() < 15'000);
    // The gateway is shared, so leaving it silent would make later slots run into the timeout.
    _gateway.setReply(ScriptedReply::json("{}"));
}

void TestSandboxSettingsE2e::otherProvidersOnlyRecord()
{
    _post(QStringLiteral("integrations"), {{"kind", "whatsapp"}, {"driver", "log"}, {"is_active", true}, {"config", Json::object()}});
    _gateway.requests.clear();
    const Json invoice = _invoice(idOf(_customer({{"phone", "+962790000002"}})));
    const qsizetype mark = _sandbox.lineCount();
    QCOMPARE_JSON(_post(QStringLiteral("invoices/%1/send").arg(idOf(invoice)), {{"channel", "whatsapp"}})["delivered"], false);
    // The plus sign is escaped because it is an operator in a regular expression. The line ends
    // after the number, without the "through ..." that a real delivery adds.
    QVERIFY(_sandbox.waitForLine(
        QRegularExpression(QStringLiteral("^invoice %1 sent by whatsapp to \\+962790000002$").arg(invoice["number"].get<QString>())), mark));
    // The SMS gateway from earlier slots is still saved, so this also shows that a WhatsApp
    // message doesn't fall back on it.
    QVERIFY(_gateway.requests.isEmpty());
}

void TestSandboxSettingsE2e::remindersOnTheChosenDays()
{
    _saveGateway(QStringLiteral("sms"), QStringLiteral("POST"), QStringLiteral("json"));
    _gateway.setReply(ScriptedReply::json("{}"));
    // Two days are enough to cover one before and one after the due date, with day 0 between them
    // left unchosen.
    _patchSettings({{"reminders", {{"enabled", true}, {"channel", "sms"}, {"days", Json::array({-3, 1})}}}});
    const Json customer = _customer({{"phone", "+962790000003"}, {"payment_terms_days", 10}});
    const Json invoice = _invoice(idOf(customer));
    const QString number = invoice["number"].get<QString>();
    // Paid in full: nothing to remind of.
    const Json paid = _invoice(idOf(customer));
    // Picks the first cash box in US dollars, the currency of the invoices. It stays 0 if there is
    // none.
    qint64 box = 0;
    for (const Json &cashBox : _get(QStringLiteral("cash-boxes")))
        if (cashBox["currency"] == "USD" && box == 0)
            box = idOf(cashBox);
    // A receipt of 300, the invoice's full total, allocated to that invoice alone. The other
    // invoice of the same customer stays open.
    _post(QStringLiteral("sync/push"),
          {{"device_uuid", "e2e-settings"},
           {"operations", Json::array({Json{{"uuid", unique(QStringLiteral("pay-"))}, {"type", "payment.create"},
                                            {"data", {{"kind", "receipt"}, {"contact_id", idOf(customer)}, {"cash_box_id", box},
                                                      {"date", today()}, {"amount", 300},
                                                      {"allocations", Json::array({Json{{"invoice_id", idOf(paid)}, {"amount", 300}}})}}}}})}});

    // Runs the reminders as if it were `day` days from the invoice's due date and returns the
    // invoice numbers reported as sent. Recorded requests are cleared first, so afterwards
    // _gateway holds just those of this run.
    auto remindedOn = [&](int day) {
        _gateway.requests.clear();
        // The reply needs a name: looping directly over a member of the temporary would, before
        // C++23, read it after it was destroyed.
        const Json run = _post(QStringLiteral("reminders/run"), {{"date", dayAfter(invoice, day)}});
        QStringList numbers;
        for (const Json &sent : run["sent"])
            numbers.append(sent["number"].get<QString>());
        return numbers;
    };
    // Demo invoices may fall due on the same days: only this customer's are looked at.
    const QStringList first = remindedOn(-3);
    QVERIFY(first.contains(number));
    QVERIFY(!first.contains(paid["number"].get<QString>()));
    QList<QJsonObject> toCustomer;
    // Picks out the requests for this test's phone number, since the same run may also remind
    // customers of the demo data.
    for (const RecordedRequest &request : _gateway.requests)
        if (const QJsonObject body = QJsonDocument::fromJson(request.body).object(); body.value("phone").toString() == QStringLiteral("+962790000003"))
            toCustomer.append(body);
    // The customer has two invoices, and the single message is for the open one.
    QCOMPARE(toCustomer.size(), 1);
    QVERIFY2(toCustomer.first().value("text").toString().contains(number), qPrintable(toCustomer.first().value("text").toString()));
    // Once per invoice and day, however often the day is run.
    QVERIFY(!remindedOn(-3).contains(number));
    // No request at all may go out, so the repeated run must not remind the demo customers a
    // second time either.
    QVERIFY(_gateway.requests.isEmpty());
    QVERIFY(!remindedOn(0).contains(number));
    // The reminder three days before the due date doesn't use up this one; each chosen day counts
    // separately.
    QVERIFY(remindedOn(1).contains(number));

    // Switched off, nothing is sent on a chosen day.
    _patchSettings({{"reminders", {{"enabled", false}}}});
    // A new invoice is needed because the first was already reminded on this day and would be
    // missing anyway. It has the same customer and date as the first, so the day counted from the
    // first one's due date fits it too.
    const Json later = _invoice(idOf(customer));
    QCOMPARE(remindedOn(-3).contains(later["number"].get<QString>()), false);
    QVERIFY(_gateway.requests.isEmpty());

    const std::optional<ApiException> failure =
        failureOf(_sessions.as(demo::owner)->post(QStringLiteral("reminders/run"), {{"date", "tomorrow"}}));
    QVERIFY(failure);
    QCOMPARE(failure->status, 422);
}

void TestSandboxSettingsE2e::remindersGoOutOnTheirOwn()
{
    // A sandbox that makes its pass every 100 ms sends an invoice due today on day 0, once.
    SandboxProcess ticking;
    QVERIFY2(ticking.start({QStringLiteral("--reminder-interval-ms"), QStringLiteral("100")}), qPrintable(ticking.error()));
    demo::Sessions sessions(ticking);
    sessions.openFirstCompany(demo::owner);
    const std::unique_ptr<Api> owner = sessions.as(demo::owner);
    _gateway.requests.clear();
    _gateway.setReply(ScriptedReply::json("{}"));
    // The gateway and the invoice are in place before reminders are switched on further down, so
    // the first pass that finds them enabled has everything it needs.
    await(owner->post(QStringLiteral("integrations"),
                      {{"kind", "whatsapp"}, {"driver", "http"},
                       {"config", {{"url", QString(_gateway.baseUrl() + QStringLiteral("/wa"))}, {"params", {{"to", "{to}"}, {"body", "{message}"}}}}}}));
    // The sandbox's day is the UTC one, whatever this machine's time zone.
    const Json invoice = postedInvoice(*owner, idOf(customerOf(*owner, {{"phone", "+962790000099"}})),
                                       QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    await(owner->patch(QStringLiteral("company"), {{"settings", {{"reminders", {{"enabled", true}, {"channel", "whatsapp"}, {"days", Json::array({0})}}}}}}));

    // Goes through the recorded requests anew on each call, since more may arrive while the test
    // waits.
    auto toCustomer = [this] {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : _gateway.requests)
            if (const QJsonObject body = QJsonDocument::fromJson(request.body).object(); body.value("to").toString() == QStringLiteral("+962790000099"))
                bodies.append(body);
        return bodies;
    };
    // Repeats the call until it gives 1 or 10 seconds have passed. Events are processed between
    // attempts, and the gateway in this process needs that to receive anything.
    QTRY_COMPARE_WITH_TIMEOUT(toCustomer().size(), 1, 10'000);
    QVERIFY(toCustomer().first().value("body").toString().contains(invoice["number"].get<QString>()));
    // Several passes later it has still been reminded once.
    QTest::qWait(500);
    QCOMPARE(toCustomer().size(), 1);
    QCOMPARE(ticking.stop(), std::optional<int>(0));
}

void TestSandboxSettingsE2e::exportIsAZipOfCsvFiles()
{
    // Comma, quotes and a letter outside ASCII are the characters that would break a cell if
    // quoting or encoding were wrong.
    const QString name = unique(QStringLiteral("Comma, \"Quote\" and ي Ltd "));
    _customer({{"name", {{"en", name}}}, {"address", "Line one\nLine two"}});

    const QString url = _post(QStringLiteral("company/export-link"), Json::object())["url"].get<QString>();
    const Page page = browse(QUrl(url));
    QCOMPARE(page.status, 200);
    QCOMPARE(page.contentType, QByteArray("application/zip"));
    const QMap<QString, QByteArray> files = unzip(page.body);
    for (const char *table : {"company.csv", "contacts.csv", "invoices.csv", "items.csv", "integrations.csv", "postings.csv"})
        QVERIFY2(files.contains(QString::fromLatin1(table)), table);

    const QByteArray contacts = files.value(QStringLiteral("contacts.csv"));
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
    QVERIFY(contacts.startsWith("\xEF\xBB\xBF"));
    // Quotes doubled, the field quoted, the name's JSON kept whole in its cell; a line break stays inside its quotes.
    QString quoted = QString::fromStdString(Json{{"en", name}}.dump());
    // The quotes of the JSON itself are doubled as well: {"en":"x"} becomes "{""en"":""x""}".
    // Doubling comes first, because the pair put around the cell has to stay single.
    quoted = u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
    QVERIFY2(contacts.contains(quoted.toUtf8()),
             contacts.left(400).constData());
    QVERIFY(contacts.contains("\"Line one\nLine two\""));
    // A header line and one row, each ended by a line break, split into three pieces, the last one
    // empty. More than two therefore means that there is data below the header.
    QVERIFY(files.value(QStringLiteral("postings.csv")).split('\n').size() > 2);

    // Looks through all files of the archive, not only the one for integrations. gatewayKey is
    // left out of the check because it counts as readable configuration.
    for (auto file = files.begin(); file != files.end(); ++file)
        for (const QString &secret : {smtpPassword, twilioToken})
            QVERIFY2(!file.value().contains(secret.toUtf8()), qPrintable(file.key()));
    QVERIFY(!files.value(QStringLiteral("integrations.csv")).contains("v1:"));

    // The export is open to whoever holds its link, so an altered link must be refused just like
    // that of an image.
    QCOMPARE(browse(forged(QUrl(url))).status, 403);
}

// Runs the slots with a QCoreApplication, so no display is needed, yet there is an event loop for
// the requests and the gateway. The class with Q_OBJECT is defined in a .cpp file, which is why
// its generated moc code is included below.
QTEST_GUILESS_MAIN(TestSandboxSettingsE2e)
#include "tst_sandbox_settings_e2e.moc"
