// The rules a real service applies to the generic record kinds, end to end
// against quibelar-sandbox as a process: fiscal periods and years, journal
// entries in open and closed periods, cheques, depreciation, webhook test
// deliveries to a local https endpoint, team members, and who may run them.

#include "core/api.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"
#include "test_records.h"

#include <QDate>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using e2e::idOf;
using e2e::unique;

const QString demoPassword = QStringLiteral("demo-password-1");
const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString viewerEmail = QStringLiteral("viewer@quibelar.test");
const QString auditorEmail = QStringLiteral("auditor@quibelar.test");
const QString partnerEmail = QStringLiteral("partner@quibelar.test");

// Compares two values by their serialised JSON text, so the number type counts as well as the
// value: 300 and 300.0 dump differently. That is why money is expected as 300.0 and ids and counts
// as whole numbers. A failure prints both texts.
#define QCOMPARE_JSON(actual, expected) \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

// The 422 message of a request that must be refused; empty when it was not.
QString refusal(QCoro::Task<Json> task)
{
    const std::optional<ApiException> error = failureOf(std::move(task));
    // An accepted request yields a text that no expected message equals, so a test that waits for
    // a refusal fails and shows "(accepted)" as the actual value.
    if (!error)
        return QStringLiteral("(accepted)");
    // Only a 422 gives the bare message. Another status is put in front of the text, as in "HTTP
    // 403: ...", so comparing with a plain message checks the status too. An error without a
    // status shows as HTTP 0.
    return error->status == 422 ? error->message : QStringLiteral("HTTP %1: %2").arg(error->status.value_or(0)).arg(error->message);
}

// An https endpoint on 127.0.0.1 with a certificate made for this run. It
// keeps every request and answers it with `status`, or holds it unanswered
// until answerHeld().
class TlsEndpoint {
public:
    // One complete request. The head runs up to, but not including, the blank line that ends it;
    // the body holds exactly the bytes that Content-Length announced, so a signature can be
    // computed over it unchanged.
    struct Received {
        QByteArray head;
        QByteArray body;

        // Finds a header by name, ignoring case, and returns the first match. Splitting at the
        // line feed leaves a carriage return on the value, which trimmed() removes. The request
        // line "POST /hooks/quibelar HTTP/1.1" has no colon and is passed over. A header that is
        // absent gives an empty array, which reads as length 0 for Content-Length.
        QByteArray header(const QByteArray &name) const
        {
            for (const QByteArray &line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
    };

    // Read when a request is complete, not when the connection opens, so a test sets it before it
    // asks the sandbox to deliver.
    int status = 204;
    // While true, finished requests are recorded but left open in _held. answerHeld() turns it off
    // again.
    bool hold = false;
    // Grows over the whole run, because the tests share the endpoint. A test that counts
    // deliveries, or expects none, clears it first.
    QList<Received> received;

    // Sets up TLS and starts listening; false when the key file cannot be opened or no port can be
    // bound. The key is read as an elliptic-curve key, so it has to match the kind that
    // initTestCase() asks openssl for.
    bool listen(const QString &certificateFile, const QString &keyFile)
    {
        QFile keyText(keyFile);
        if (!keyText.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromPath(certificateFile));
        tls.setPrivateKey(QSslKey(keyText.readAll(), QSsl::Ec));
        // The server asks the client for no certificate of its own. This does not touch the check
        // under test, which is the sandbox judging the endpoint's certificate.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        _server.setSslConfiguration(tls);
        // This signal comes once a socket is in the queue of pending connections, and the loop
        // empties that queue in case several are waiting. The cast holds because QSslServer queues
        // QSslSocket objects.
        QObject::connect(&_server, &QTcpServer::pendingConnectionAvailable, &_server, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                _accept(static_cast<QSslSocket *>(socket));
        });
        // No port is named, so the system picks a free one and runs do not collide. url()
        // therefore has a usable address only after this call has succeeded.
        return _server.listen(QHostAddress::LocalHost);
    }

    QString url() const { return QStringLiteral("https://127.0.0.1:%1/hooks/quibelar").arg(_server.serverPort()); }
    // Counts requests put on hold since the last answerHeld(). A connection that the other side
    // has closed meanwhile still counts, since its entry stays in the list as a null pointer.
    qsizetype heldCount() const { return _held.size(); }

    // Ends the hold and answers what was waiting with the given status, leaving `status` as it is.
    // Hold goes off first, so later requests are answered at once. Connections that have gone in
    // the meantime are null and are skipped, which matters after a delivery that timed out.
    void answerHeld(int heldStatus)
    {
        hold = false;
        for (const QPointer<QSslSocket> &socket : std::as_const(_held))
            if (socket)
                _answer(*socket, heldStatus);
        _held.clear();
    }

private:
    // Collects one connection's bytes until a whole request is there, records it, then answers or
    // holds it. Both handlers use the socket as their context, so they end with it.
    void _accept(QSslSocket *socket)
    {
        // TCP may bring a request in several pieces, so the bytes must outlive one readyRead. The
        // handler keeps the shared buffer alive for as long as the connection lasts.
        auto buffer = std::make_shared<QByteArray>();
        // Frees the socket when the connection ends instead of keeping it until the server is
        // destroyed. The QPointer entries in _held turn null at that moment.
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            Received request{buffer->left(headEnd), {}};
            // The blank line takes 4 bytes. With a head of 120 bytes and a Content-Length of 85
            // the request is complete at 120 + 4 + 85 = 209 bytes; with fewer, the handler returns
            // and waits for the next piece.
            const qsizetype length = request.header("Content-Length").toLongLong();
            if (buffer->size() < headEnd + 4 + length)
                return;
            request.body = buffer->mid(headEnd + 4, length);
            received.append(request);
            // Without this, further bytes on the same connection would be added to the old request
            // and it would be recorded a second time.
            buffer->clear();
            if (hold)
                _held.append(socket);
            else
                _answer(*socket, status);
        });
    }

    // Sends an empty answer with the given status. The zero length and "Connection: close" tell
    // the client that nothing follows. disconnectFromHost() first sends what is still waiting to
    // be written, so the answer is not cut off.
    static void _answer(QSslSocket &socket, int answerStatus)
    {
        socket.write(QByteArray("HTTP/1.1 ") + QByteArray::number(answerStatus)
                     + " Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket.disconnectFromHost();
    }

    QSslServer _server;
    // Guarded pointers, because a held socket deletes itself when its connection ends and may be
    // gone before answerHeld() reaches it.
    QList<QPointer<QSslSocket>> _held;
};

} // namespace

// Drives the service through the real HTTP client and compares whole refusal messages, so a
// changed wording fails here. One sandbox process serves nearly all tests. Those that need empty
// books make a company with _freshCompany(); those that need existing contacts, items or employees
// use _owner() on the demo company, whose records stay changed for later tests. Initialisation
// must succeed first, since it supplies the certificate, the endpoints and _company.
class TestSandboxCatalogueE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void openAndCloseFiscalYear();
    void collectionActionRefusals_data();
    void collectionActionRefusals();
    void periodsCloseAndReopenInOrder();
    void refusalInArabic();
    void closedPeriodRefusals_data();
    void closedPeriodRefusals();
    void journalPostAndReverse();
    void foreignCurrencyRevaluation();

    void chequeLifeCycle_data();
    void chequeLifeCycle();

    void payrollPaidOnItsOwnDate();

    void depreciation_data();
    void depreciation();

    void webhookSecretShownOnce();
    void webhookTestDelivery_data();
    void webhookTestDelivery();
    void pendingDeliveryDoesNotHoldOtherRequests();
    void deliveryTimesOut();

    void teamInviteOrNewAccount();
    void teamOwnerAndRoles();

    void recordRefusals_data();
    void recordRefusals();
    void purchaseOrderConvertsToBill();
    void categoryNeverUnderItself();
    void maintenanceListedPerAsset();

    void writesNeedTheRight_data();
    void writesNeedTheRight();

private:
    // Gives a signed-in client for one address on one sandbox. Without a company the client sends
    // its requests outside any, as needed for "auth/me" or for creating a company.
    std::unique_ptr<Api> _as(const SandboxProcess &sandbox, const QString &email, std::optional<qint64> company,
                             const QString &lang = QStringLiteral("en"));
    std::unique_ptr<Api> _owner(const QString &lang = QStringLiteral("en")) { return _as(_sandbox, ownerEmail, _company, lang); }
    // A new company of the demo owner from the general template: no periods,
    // no journals, no assets, so each test starts from a known state.
    std::unique_ptr<Api> _freshCompany(const QString &lang = QStringLiteral("en"));
    qint64 _postableAccount(Api &api, int index = 0);
    qint64 _journal(Api &api, const QString &date, bool post);
    qint64 _periodStarting(Api &api, const QString &startsOn);
    qint64 _webhook(Api &api, const QString &url);

    // Holds the certificates and keys of this run and removes them at the end. The sandbox gets
    // paths into it, so it has to live as long as the tests do.
    QTemporaryDir _files;
    SandboxProcess _sandbox;
    TlsEndpoint _endpoint;
    // Speaks TLS just like _endpoint, but its certificate is not handed to the sandbox, so
    // deliveries to it should fail before a request arrives.
    TlsEndpoint _untrustedEndpoint;
    // Login tokens by server address and email, filled by _as() on first use.
    QMap<QString, QString> _tokens;
    // The demo owner's first company. It stays 0 until the end of initTestCase(), so _owner() is
    // of no use before that.
    qint64 _company = 0;
    // Path of the trusted certificate, kept so that deliveryTimesOut() can start a second sandbox
    // with the same trust.
    QString _certificate;
};

// Signs in at the first request for a server and address, and reuses the token afterwards, so the
// many tests do not log in again. It posts demoPassword, so it suits the demo accounts but not an
// account made during a test.
std::unique_ptr<Api> TestSandboxCatalogueE2e::_as(const SandboxProcess &sandbox, const QString &email,
                                                   std::optional<qint64> company, const QString &lang)
{
    auto api = std::make_unique<Api>();
    api->setBaseUrl(sandbox.baseUrl());
    api->setLang(lang);
    // The server is part of the key because deliveryTimesOut() runs a second process: the same
    // owner there needs a login of its own, not the token of the first sandbox.
    const QString key = sandbox.baseUrl() + u' ' + email;
    if (!_tokens.contains(key)) {
        const Json reply = await(api->post(QStringLiteral("auth/login"), {{"email", email}, {"password", demoPassword}}));
        _tokens.insert(key, reply.at("token").get<QString>());
    }
    api->setToken(_tokens.value(key));
    api->setCompanyId(company);
    return api;
}

// Creates the company with a client that has no company yet, then points that same client at the
// new one. The unique name lets teamInviteOrNewAccount() pick out this company's invitation by
// name.
std::unique_ptr<Api> TestSandboxCatalogueE2e::_freshCompany(const QString &lang)
{
    std::unique_ptr<Api> api = _as(_sandbox, ownerEmail, std::nullopt, lang);
    const Json company = await(api->post(QStringLiteral("companies"), {{"name", unique(QStringLiteral("Books "))}}));
    api->setCompanyId(idOf(company));
    return api;
}

// Picks the account at a position in the list of accounts that are not groups. Index 0 and 1 serve
// as the two sides of an entry, so the company needs at least two such accounts; at() throws when
// the position does not exist.
qint64 TestSandboxCatalogueE2e::_postableAccount(Api &api, int index)
{
    const Json accounts = await(api.get(QStringLiteral("accounts"), {{"is_group", "false"}}));
    return idOf(accounts.at(index));
}

// Writes a balanced entry, 120 debit against 120 credit on two accounts, and returns its id. It
// stays a draft unless `post` is set. The date decides which fiscal period it belongs to, so that
// period must still be open.
qint64 TestSandboxCatalogueE2e::_journal(Api &api, const QString &date, bool post)
{
    const Json lines = Json::array({Json{{"account_id", _postableAccount(api, 0)}, {"debit", 120}},
                                    Json{{"account_id", _postableAccount(api, 1)}, {"credit", 120}}});
    const qint64 id = idOf(await(api.post(QStringLiteral("journals"), {{"date", date}, {"memo", "Rent"}, {"lines", lines}})));
    if (post)
        await(api.post(QStringLiteral("journals/%1/post").arg(id)));
    return id;
}

// Finds a period by the exact text of its first day, for example "2013-02-01". The result is 0
// when no period starts then, which is no usable id in a path.
qint64 TestSandboxCatalogueE2e::_periodStarting(Api &api, const QString &startsOn)
{
    for (const Json &period : await(api.get(QStringLiteral("periods"))))
        if (period.at("starts_on") == startsOn.toStdString())
            return idOf(period);
    return 0;
}

// Registers a webhook for two events and returns its id alone. A test that needs the signing
// secret must post the webhook itself and keep that answer.
qint64 TestSandboxCatalogueE2e::_webhook(Api &api, const QString &url)
{
    return idOf(await(api.post(QStringLiteral("webhooks"), {{"url", url}, {"events", "invoice.posted, payment.created"}})));
}

// The order matters: the certificate has to exist before its endpoint listens, and before the
// sandbox is started with its path; the demo company can be looked up only once the sandbox runs.
void TestSandboxCatalogueE2e::initTestCase()
{
    QVERIFY(_files.isValid());
    // Throwaway certificates for 127.0.0.1: the sandbox is told to trust the first only.
    for (TlsEndpoint *endpoint : {&_endpoint, &_untrustedEndpoint}) {
        const QString name = endpoint == &_endpoint ? QStringLiteral("trusted") : QStringLiteral("untrusted");
        const QString certificate = _files.filePath(name + u".pem");
        const QString key = _files.filePath(name + u".key");
        QProcess openssl;
        // The key is written without a passphrase because listen() reads it without one. The
        // address stands in subjectAltName as an IP, which is where a TLS client looks for the
        // host it called. Both certificates are self-signed, so trusting one says nothing about
        // the other.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       key, QStringLiteral("-out"), certificate});
        // The check fails as well when openssl cannot be started or takes longer than 30 seconds;
        // for an error that openssl reports itself, its own output is shown.
        QVERIFY2(openssl.waitForFinished(30'000) && openssl.exitCode() == 0, openssl.readAllStandardError().constData());
        QVERIFY(endpoint->listen(certificate, key));
        if (endpoint == &_endpoint)
            _certificate = certificate;
    }

    // Deliveries end when the endpoint answers or closes; this limit is never reached here.
    QVERIFY2(_sandbox.start({QStringLiteral("--webhook-ca"), _certificate, QStringLiteral("--webhook-timeout-ms"),
                             QStringLiteral("60000")}),
             qPrintable(_sandbox.error()));
    // The temporary client lives until the end of the whole statement, so it is still there while
    // the answer is awaited.
    const Json me = await(_as(_sandbox, ownerEmail, std::nullopt)->get(QStringLiteral("auth/me")));
    _company = me["companies"][0]["id"].get<qint64>();
}

// Follows one year from opening to closing in a company that has no other periods, so the counts
// of 12 are exact, both in the lists and in the audit trail.
void TestSandboxCatalogueE2e::openAndCloseFiscalYear()
{
    std::unique_ptr<Api> api = _freshCompany();
    const Json opened = await(api->post(QStringLiteral("periods/year"), {{"date", "2013-01-01"}}));
    QCOMPARE(opened["message"].get<QString>(), QStringLiteral("Fiscal year 2013 opened with 12 monthly periods."));
    const Json &periods = opened["periods"];
    QCOMPARE(periods.size(), std::size_t(12));
    QCOMPARE_JSON(periods[0]["starts_on"], "2013-01-01");
    QCOMPARE_JSON(periods[0]["ends_on"], "2013-01-31");
    // 2013 is not a leap year, so February ends on the 28th. The month ends have to come from the
    // calendar, not from a fixed length.
    QCOMPARE_JSON(periods[1]["ends_on"], "2013-02-28");
    QCOMPARE_JSON(periods[11]["starts_on"], "2013-12-01");
    QCOMPARE_JSON(periods[11]["ends_on"], "2013-12-31");
    QCOMPARE(await(api->get(QStringLiteral("periods"), {{"status", "open"}})).size(), std::size_t(12));

    const Json closed = await(api->post(QStringLiteral("close-year"), {{"year_end", "2013-12-31"}}));
    QCOMPARE(closed["message"].get<QString>(), QStringLiteral("Fiscal year 2013 closed."));
    QCOMPARE(closed["periods"].size(), std::size_t(12));
    // The list is filtered by status while the loop reads is_closed, so the two ways of saying
    // "closed" are checked against each other.
    const Json listed = await(api->get(QStringLiteral("periods"), {{"status", "closed"}}));
    QCOMPARE(listed.size(), std::size_t(12));
    for (const Json &period : listed)
        QCOMPARE_JSON(period["is_closed"], true);
    // Each closing is in the audit trail.
    const Json trail = await(api->get(QStringLiteral("audit-logs"), {{"subject_type", "periods"}, {"action", "close"}}));
    QCOMPARE(trail.size(), std::size_t(12));
}

// Each row lists what to prepare in a new company, then the request and the full message it must
// be refused with. The setup words are a small language read by collectionActionRefusals(): "open
// 2013", "close 2013-01-01", "draft 2013-06-10", "euro box" and "euro rate 2013-06-01".
void TestSandboxCatalogueE2e::collectionActionRefusals_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");

    const QStringList none;
    QTest::newRow("open a year without a date") << none << "periods/year" << "{}" << "The date field is required.";
    QTest::newRow("open a year from mid-year")
        << none << "periods/year" << R"({"date": "2013-03-01"})"
        << "The date field must be the first day of a year (YYYY-01-01).";
    QTest::newRow("open a year twice") << QStringList{"open 2013"} << "periods/year" << R"({"date": "2013-01-01"})"
                                       << "The fiscal year 2013 has its periods already.";
    QTest::newRow("close a year before its end")
        << QStringList{"open 2013"} << "close-year" << R"({"year_end": "2013-06-30"})"
        << "The year_end field must be the last day of a year (YYYY-12-31).";
    QTest::newRow("close a year without periods")
        << none << "close-year" << R"({"year_end": "1990-12-31"})" << "The fiscal year 1990 has no periods to close.";
    // Both years are open and the later one is asked for, so the message has to name 2013, the
    // year that stands in the way.
    QTest::newRow("close a year while an earlier one is open")
        << QStringList{"open 2013", "open 2014"} << "close-year" << R"({"year_end": "2014-12-31"})"
        << "Close the fiscal year 2013 first.";
    // The setup leaves exactly one draft in the year, which is the "(1 left)" in the message.
    QTest::newRow("close a year with a draft journal entry")
        << QStringList{"open 2013", "draft 2013-06-10"} << "close-year" << R"({"year_end": "2013-12-31"})"
        << "Post or delete the draft journal entries dated in 2013 first (1 left).";
    QTest::newRow("revalue without a date") << none << "fx-revaluation" << "{}" << "The date field is required.";
    QTest::newRow("revalue without a rate for a currency in use")
        << QStringList{"euro box"} << "fx-revaluation" << R"({"date": "2013-05-31"})"
        << "There is no exchange rate for EUR on or before 2013-05-31.";
    // The rate exists but is dated one day after the revaluation date, 2013-06-01 against
    // 2013-05-31, so it must count as no rate at all and give the same message as the row above.
    QTest::newRow("revalue with a rate of a later date only")
        << QStringList{"euro box", "euro rate 2013-06-01"} << "fx-revaluation" << R"({"date": "2013-05-31"})"
        << "There is no exchange rate for EUR on or before 2013-05-31.";
    QTest::newRow("depreciate without a date") << none << "depreciation" << "{}" << "The date field is required.";
    QTest::newRow("depreciate into a closed period")
        << QStringList{"open 2013", "close 2013-01-01"} << "depreciation" << R"({"date": "2013-01-31"})"
        << "The fiscal period that holds 2013-01-31 is closed.";
}

void TestSandboxCatalogueE2e::collectionActionRefusals()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, message);

    std::unique_ptr<Api> api = _freshCompany();
    for (const QString &step : std::as_const(setup)) {
        // The last word of a step is its value: "euro rate 2013-06-01" gives the date, and "open
        // 2013" gives "2013", which becomes "2013-01-01" below. For "close" the value is the first
        // day of the period.
        const QString value = step.section(u' ', -1);
        if (step.startsWith(u"open "))
            await(api->post(QStringLiteral("periods/year"), {{"date", QString(value + u"-01-01")}}));
        else if (step.startsWith(u"close "))
            await(api->post(QStringLiteral("periods/%1/close").arg(_periodStarting(*api, value))));
        else if (step.startsWith(u"draft "))
            _journal(*api, value, false);
        else if (step == u"euro box")
            await(api->post(QStringLiteral("cash-boxes"), {{"name", "Euro box"}, {"kind", "bank"},
                                                           {"account_id", _postableAccount(*api)}, {"currency", "EUR"}}));
        else if (step.startsWith(u"euro rate "))
            await(api->post(QStringLiteral("exchange-rates"), {{"currency", "EUR"}, {"date", value}, {"rate", 1.1}}));
        else
            QFAIL(qPrintable(u"unknown step " + step));
    }
    // The setup is awaited without refusal(), so this is the one request whose refusal is
    // compared.
    QCOMPARE(refusal(api->post(path, Json::parse(body.toStdString()))), message);
}

// Two years are opened so that the order can be tested across the turn of the year as well as
// within one. The steps run against the same periods, and each depends on the states that the
// earlier ones left.
void TestSandboxCatalogueE2e::periodsCloseAndReopenInOrder()
{
    std::unique_ptr<Api> api = _freshCompany();
    await(api->post(QStringLiteral("periods/year"), {{"date", "2013-01-01"}}));
    await(api->post(QStringLiteral("periods/year"), {{"date", "2014-01-01"}}));
    const qint64 january = _periodStarting(*api, QStringLiteral("2013-01-01"));
    const qint64 february = _periodStarting(*api, QStringLiteral("2013-02-01"));
    const qint64 nextJanuary = _periodStarting(*api, QStringLiteral("2014-01-01"));

    struct Step {
        const char *action;
        qint64 period;
        const char *expected;  // the new status, or the refusal
    };
    // January and February go from open to closed and back again. By the last row all of 2013 is
    // open, so the refusal to close January 2014 names 2013-01-01, the earliest open period, and
    // not December.
    const Step steps[] = {
        {"close", february, "Close the period starting 2013-01-01 first: periods close in order."},
        {"close", january, "closed"},
        {"close", january, "This is not possible while the record is \"closed\"."},
        {"close", february, "closed"},
        {"reopen", january, "Reopen the period starting 2013-02-01 first: periods reopen from the latest."},
        {"reopen", february, "open"},
        {"reopen", january, "open"},
        {"reopen", january, "This is not possible while the record is \"open\"."},
        // Across years as well: December comes before the next January.
        {"close", nextJanuary, "Close the period starting 2013-01-01 first: periods close in order."},
    };
    for (const Step &step : steps) {
        const QString path = QStringLiteral("periods/%1/%2").arg(step.period).arg(QLatin1String(step.action));
        const QString expected = QString::fromUtf8(step.expected);
        // The whole text is compared, not searched: refusals such as "This is not possible while
        // the record is \"closed\"." contain the status words too and must take the other branch.
        if (expected == u"closed" || expected == u"open") {
            const Json period = await(api->post(path));
            QCOMPARE(period["status"].get<QString>(), expected);
            QCOMPARE(period["is_closed"].get<bool>(), expected == u"closed");
        } else {
            QCOMPARE(refusal(api->post(path)), expected);
        }
    }
}

// The language is set on the client and goes along with its requests. One message carries a date
// and the other a field name, so both kinds of inserted value are checked inside Arabic text. The
// second request is sent without a body.
void TestSandboxCatalogueE2e::refusalInArabic()
{
    std::unique_ptr<Api> api = _freshCompany(QStringLiteral("ar"));
    await(api->post(QStringLiteral("periods/year"), {{"date", "2013-01-01"}}));
    const qint64 march = _periodStarting(*api, QStringLiteral("2013-03-01"));
    QCOMPARE(refusal(api->post(QStringLiteral("periods/%1/close").arg(march))),
             QStringLiteral("أغلق الفترة التي تبدأ في 2013-01-01 أولًا، فالفترات تُغلق بالترتيب."));
    QCOMPARE(refusal(api->post(QStringLiteral("fx-revaluation"))), QStringLiteral("الحقل date مطلوب."));
}

// Every row works on the three entries that closedPeriodRefusals() prepares. An empty journal name
// means a new entry is created; an empty action means the request goes to the entry itself and not
// to an action under it.
void TestSandboxCatalogueE2e::closedPeriodRefusals_data()
{
    QTest::addColumn<QString>("journal");  // which entry of the setup the request is about
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");

    const QString closed = QStringLiteral("The fiscal period that holds %1 is closed.");
    QTest::newRow("create in a closed period") << "" << QByteArray("POST") << "" << R"({"date": "2013-01-15"})"
                                               << closed.arg("2013-01-15");
    QTest::newRow("move a draft into a closed period")
        << "draft in March" << QByteArray("PATCH") << "" << R"({"date": "2013-01-20"})" << closed.arg("2013-01-20");
    // The new date lies in open March, yet the message names 2013-01-10, the draft's present date:
    // leaving a closed period is refused just like entering one. The row before it shows the other
    // direction, where the new date is named.
    QTest::newRow("move a draft out of a closed period")
        << "draft in January" << QByteArray("PATCH") << "" << R"({"date": "2013-03-01"})" << closed.arg("2013-01-10");
    QTest::newRow("edit a draft inside a closed period")
        << "draft in January" << QByteArray("PATCH") << "" << R"({"memo": "Late note"})" << closed.arg("2013-01-10");
    QTest::newRow("post in a closed period") << "draft in January" << QByteArray("POST") << "post" << "{}"
                                             << closed.arg("2013-01-10");
    // The entry is dated 2013-01-05, but the message names 2013-01-25, so the date that counts
    // here is the one the reversal would get.
    QTest::newRow("reverse into a closed period")
        << "posted in January" << QByteArray("POST") << "reverse" << R"({"date": "2013-01-25"})" << closed.arg("2013-01-25");
}

void TestSandboxCatalogueE2e::closedPeriodRefusals()
{
    QFETCH(QString, journal);
    QFETCH(QByteArray, verb);
    QFETCH(QString, action);
    QFETCH(QString, body);
    QFETCH(QString, message);

    // Entries written while January 2013 was open, then January closed.
    std::unique_ptr<Api> api = _freshCompany();
    await(api->post(QStringLiteral("periods/year"), {{"date", "2013-01-01"}}));
    const QMap<QString, qint64> journals = {
        {QStringLiteral("draft in January"), _journal(*api, QStringLiteral("2013-01-10"), false)},
        {QStringLiteral("posted in January"), _journal(*api, QStringLiteral("2013-01-05"), true)},
        {QStringLiteral("draft in March"), _journal(*api, QStringLiteral("2013-03-10"), false)},
    };
    // Closing comes after the entries are written, because creating one in a closed period is
    // itself refused, as the first row shows.
    await(api->post(QStringLiteral("periods/%1/close").arg(_periodStarting(*api, QStringLiteral("2013-01-01")))));

    // Builds the address from its parts: with id 17 and the action "post" it becomes
    // "journals/17/post", without an action "journals/17", and without an entry plain "journals".
    QString path = QStringLiteral("journals");
    if (!journal.isEmpty())
        path += QStringLiteral("/%1").arg(journals.value(journal));
    if (!action.isEmpty())
        path += u'/' + action;
    Json request = Json::parse(body.toStdString());
    // A new entry gets two balanced lines of 10, so that the closed period is what the request
    // fails on and not missing or uneven lines.
    if (journal.isEmpty())
        request["lines"] = Json::array({Json{{"account_id", _postableAccount(*api, 0)}, {"debit", 10}},
                                        Json{{"account_id", _postableAccount(*api, 1)}, {"credit", 10}}});
    QCOMPARE(refusal(verb == "PATCH" ? api->patch(path, request) : api->post(path, request)), message);
}

// Takes an entry through draft, posted and reversed. Account 0 is debited and account 1 credited,
// so that the swap of sides in the reversal can be seen line by line.
void TestSandboxCatalogueE2e::journalPostAndReverse()
{
    std::unique_ptr<Api> api = _freshCompany();
    const qint64 cash = _postableAccount(*api, 0);
    const qint64 capital = _postableAccount(*api, 1);

    // Balanced, but one line is not an entry.
    const Json oneLine = await(api->post(QStringLiteral("journals"),
                                         {{"date", "2013-04-10"},
                                          {"lines", Json::array({Json{{"account_id", cash}, {"debit", 50}, {"credit", 50}}})}}));
    // Debit and credit are both 50, so the sums agree and the refusal must come from the number of
    // lines. Saving such a draft was accepted; the rule applies at posting, and the failed attempt
    // leaves the entry a draft.
    QCOMPARE(refusal(api->post(QStringLiteral("journals/%1/post").arg(idOf(oneLine)))),
             QStringLiteral("A journal entry needs at least two lines and a total above zero."));
    QCOMPARE_JSON(await(api->get(QStringLiteral("journals/%1").arg(idOf(oneLine))))["status"], "draft");

    const Json lines = Json::array({Json{{"account_id", cash}, {"debit", 300}, {"credit", 0}, {"description", "Paid in"}},
                                    Json{{"account_id", capital}, {"debit", 0}, {"credit", 300}}});
    const Json draft = await(api->post(QStringLiteral("journals"), {{"date", "2013-04-10"}, {"memo", "Capital"}, {"lines", lines}}));
    const QString base = QStringLiteral("journals/%1").arg(idOf(draft));
    QCOMPARE_JSON(await(api->post(base + QStringLiteral("/post")))["status"], "posted");
    // A reversal dated one day before the entry is refused, and the entry stays posted, so the
    // next reversal can succeed.
    QCOMPARE(refusal(api->post(base + QStringLiteral("/reverse"), {{"date", "2013-04-09"}})),
             QStringLiteral("The date field may not be before 2013-04-10."));

    // Without a date the reversal is dated today; the original keeps its own date.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The answer is the original entry in its new state, not the reversal. The reversal is a
    // separate posted entry, reached through reversed_by_id, and it points back through
    // reverses_id.
    const Json original = await(api->post(base + QStringLiteral("/reverse")));
    QCOMPARE_JSON(original["status"], "reversed");
    QCOMPARE_JSON(original["date"], "2013-04-10");
    QCOMPARE(original["reversed_on"].get<QString>(), today);
    const Json reversal = await(api->get(QStringLiteral("journals/%1").arg(original["reversed_by_id"].get<qint64>())));
    QCOMPARE_JSON(reversal["status"], "posted");
    QCOMPARE(reversal["date"].get<QString>(), today);
    QCOMPARE_JSON(reversal["reverses_id"], idOf(draft));
    QCOMPARE_JSON(reversal["reference"], draft["number"]);
    QCOMPARE(reversal["memo"].get<QString>(), u"Reversal of " + draft["number"].get<QString>());
    QCOMPARE_JSON(reversal["total"], 300.0);
    QCOMPARE_JSON(reversal["lines"][0]["account_id"], cash);
    // The sides change places: cash was debited 300 and is now credited 300, the second line the
    // other way round, so the two entries cancel out per account.
    QCOMPARE_JSON(reversal["lines"][0]["debit"], 0.0);
    QCOMPARE_JSON(reversal["lines"][0]["credit"], 300.0);
    QCOMPARE_JSON(reversal["lines"][1]["debit"], 300.0);
    QCOMPARE_JSON(reversal["lines"][1]["credit"], 0.0);
    QCOMPARE(refusal(api->post(base + QStringLiteral("/reverse"))),
             QStringLiteral("This is not possible while the record is \"reversed\"."));
}

void TestSandboxCatalogueE2e::foreignCurrencyRevaluation()
{
    std::unique_ptr<Api> api = _freshCompany();
    const Json box = await(api->post(QStringLiteral("cash-boxes"), {{"name", "Lira box"}, {"kind", "cash"},
                                                                    {"account_id", _postableAccount(*api)}, {"currency", "TRY"}}));
    // Three rates tell the possible rules apart: for 2013-05-31 the first would give 0.5 and the
    // newest of all 0.4, while the newest one not after the date is 0.45 of 20 May.
    await(api->post(QStringLiteral("exchange-rates"), {{"currency", "TRY"}, {"date", "2013-05-01"}, {"rate", 0.5}}));
    await(api->post(QStringLiteral("exchange-rates"), {{"currency", "TRY"}, {"date", "2013-05-20"}, {"rate", 0.45}}));
    await(api->post(QStringLiteral("exchange-rates"), {{"currency", "TRY"}, {"date", "2013-06-02"}, {"rate", 0.4}}));

    const Json done = await(api->post(QStringLiteral("fx-revaluation"), {{"date", "2013-05-31"}}));
    // The base currency's box is left alone; the lira box takes the newest rate up to the date.
    QCOMPARE_JSON(done["revalued"], 1);
    QCOMPARE(done["message"].get<QString>(), QStringLiteral("Foreign-currency cash boxes revalued: 1."));
    QCOMPARE_JSON(done["cash_boxes"][0]["cash_box_id"], idOf(box));
    QCOMPARE_JSON(done["cash_boxes"][0]["rate"], 0.45);
    // Reads the box again, so the date is checked as stored and not just as reported by the run.
    const Json stored = await(api->get(QStringLiteral("cash-boxes/%1").arg(idOf(box))));
    QCOMPARE_JSON(stored["revalued_on"], "2013-05-31");
}

// A received cheque starts in hand and an issued one as issued, and which actions are open to it
// depends on direction and status. Steps run in order on one cheque, so "clear>refused" at the end
// of a row tests the status reached just before.
void TestSandboxCatalogueE2e::chequeLifeCycle_data()
{
    QTest::addColumn<QString>("direction");
    // Each step: the action, then the status it leads to or "refused".
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("received: deposited, cleared, bounced")
        << "received" << QStringList{"deposit>deposited", "clear>cleared", "bounce>bounced", "clear>refused"};
    QTest::newRow("received: cleared from the hand") << "received" << QStringList{"clear>cleared", "deposit>refused"};
    QTest::newRow("received: bounced in hand") << "received" << QStringList{"bounce>bounced", "deposit>refused"};
    QTest::newRow("received: never cancelled") << "received" << QStringList{"cancel>refused"};
    QTest::newRow("issued: cleared, bounced") << "issued" << QStringList{"bounce>refused", "clear>cleared", "bounce>bounced"};
    QTest::newRow("issued: cancelled") << "issued" << QStringList{"deposit>refused", "cancel>cancelled", "clear>refused"};
}

void TestSandboxCatalogueE2e::chequeLifeCycle()
{
    QFETCH(QString, direction);
    QFETCH(QStringList, steps);

    std::unique_ptr<Api> api = _owner();
    const qint64 contact = idOf(await(api->get(QStringLiteral("contacts")))[0]);
    const qint64 bank = idOf(await(api->get(QStringLiteral("cash-boxes"), {{"kind", "bank"}}))[0]);
    const Json cheque = await(api->post(QStringLiteral("cheques"),
                                        {{"direction", direction}, {"contact_id", contact}, {"cheque_no", unique(QStringLiteral("CH"))},
                                         {"amount", 640}, {"currency", "USD"}, {"issue_date", "2013-05-01"},
                                         {"due_date", "2013-05-20"}}));
    // The starting status follows from the direction alone and is what the first step of each row
    // builds on.
    QCOMPARE(cheque["status"].get<QString>(), direction == u"issued" ? QStringLiteral("issued") : QStringLiteral("in_hand"));

    const QMap<QString, QString> dateMembers = {{QStringLiteral("clear"), QStringLiteral("cleared_on")},
                                                {QStringLiteral("bounce"), QStringLiteral("bounced_on")},
                                                {QStringLiteral("cancel"), QStringLiteral("cancelled_on")}};
    // Every step moves on one day, the refused ones and deposits included: the first step has
    // 2013-06-02, the second 2013-06-03. Different dates show that a step's own date was stored
    // and not that of an earlier one.
    int day = 2;
    for (const QString &step : std::as_const(steps)) {
        // Splits "clear>cleared" into the action that goes into the path and the status expected
        // afterwards.
        const QString action = step.section(u'>', 0, 0);
        const QString outcome = step.section(u'>', 1);
        const QString date = QStringLiteral("2013-06-%1").arg(day++, 2, 10, QLatin1Char('0'));
        Json body = action == u"deposit" ? Json{{"bank_box_id", bank}} : Json{{"date", date}};
        // A cheque clears into a bank.
        if (action == u"clear")
            body["bank_box_id"] = bank;
        const QString path = QStringLiteral("cheques/%1/%2").arg(idOf(cheque)).arg(action);
        if (outcome == u"refused") {
            // The end of the message quotes the current status, which differs from row to row, so
            // only the fixed beginning is compared.
            QVERIFY2(refusal(api->post(path, body)).startsWith(u"This is not possible while the record is"), qPrintable(step));
            continue;
        }
        const Json after = await(api->post(path, body));
        QCOMPARE(after["status"].get<QString>(), outcome);
        // A deposit is sent without a date and is checked by its bank. The other actions each
        // store their date in a member of their own, found through dateMembers.
        if (action == u"deposit")
            QCOMPARE_JSON(after["bank_box_id"], bank);
        else
            QCOMPARE(after[dateMembers.value(action).toStdString()].get<QString>(), date);
        // The cheque's own dates stay as they were written.
        QCOMPARE_JSON(after["issue_date"], "2013-05-01");
        QCOMPARE_JSON(after["due_date"], "2013-05-20");
    }
}

// Paying is refused while the run is a draft and works after posting. The demo company is used
// because the run must have lines. The date of the run, 2013-05-31, has to survive the payment on
// 2013-06-03, which is kept apart in paid_on.
void TestSandboxCatalogueE2e::payrollPaidOnItsOwnDate()
{
    std::unique_ptr<Api> api = _owner();
    const Json run = await(api->post(QStringLiteral("payrolls"), {{"period", "2013-05"}, {"date", "2013-05-31"}}));
    QVERIFY(!run["lines"].empty());
    const QString base = QStringLiteral("payrolls/%1").arg(idOf(run));
    const qint64 box = idOf(await(api->get(QStringLiteral("cash-boxes")))[0]);
    QCOMPARE(refusal(api->post(base + QStringLiteral("/pay"), {{"cash_box_id", box}, {"date", "2013-06-03"}})),
             QStringLiteral("This is not possible while the record is \"draft\"."));
    await(api->post(base + QStringLiteral("/post")));
    const Json paid = await(api->post(base + QStringLiteral("/pay"), {{"cash_box_id", box}, {"date", "2013-06-03"}}));
    QCOMPARE_JSON(paid["status"], "paid");
    QCOMPARE_JSON(paid["date"], "2013-05-31");
    QCOMPARE_JSON(paid["paid_on"], "2013-06-03");
    QCOMPARE_JSON(paid["cash_box_id"], box);
}

// The amount is the total of one run from acquisition up to runOn, and bookValue is what remains
// of the cost: 12,000 − 600 = 11,400 in the first row. A month counts even when the asset came in
// the middle of it, as 10 January to 31 March is 3.
void TestSandboxCatalogueE2e::depreciation_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("salvage");
    QTest::addColumn<int>("life");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("runOn");
    // The months the run reports. They stop at the useful life: a run at the end of 2014 for a
    // 3-month asset of January 2013 gives 3, not 24.
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("bookValue");

    // (12,000 − 2,400) / 48 = 200 a month; January to March.
    QTest::newRow("straight line") << "straight_line" << 12000.0 << 2400.0 << 48 << "2013-01-10" << "2013-03-31" << 3 << 600.0
                                   << 11400.0;
    // 10,000 × 2/10 = 2,000, then 8,000 × 2/10 = 1,600.
    QTest::newRow("double declining balance")
        << "declining_balance" << 10000.0 << 1000.0 << 10 << "2013-01-05" << "2013-02-28" << 2 << 3600.0 << 6400.0;
    // 333.33 twice, and the last month takes the rounding: 333.34; nothing after the life.
    QTest::newRow("straight line ends at the salvage value")
        << "straight_line" << 1000.0 << 0.0 << 3 << "2013-01-01" << "2014-12-31" << 3 << 1000.0 << 0.0;
    // Book value 1,000 over 4 months to a salvage of 600: 1,000 × 2/4 = 500 would pass it; 400 in all.
    QTest::newRow("declining balance stops at the salvage value")
        << "declining_balance" << 1000.0 << 600.0 << 4 << "2013-01-01" << "2013-12-31" << 4 << 400.0 << 600.0;
    QTest::newRow("no depreciation") << "none" << 5000.0 << 0.0 << 12 << "2013-01-01" << "2013-12-31" << 0 << 0.0 << 5000.0;
    // The asset arrives one day after the run date, so the run takes nothing from it and the book
    // value stays at cost.
    QTest::newRow("acquired after the run") << "straight_line" << 5000.0 << 0.0 << 12 << "2013-07-01" << "2013-06-30" << 0
                                            << 0.0 << 5000.0;
}

// The company is new and holds just this asset, so the totals of the run are those of the asset
// and its line, if there is one, is the first.
void TestSandboxCatalogueE2e::depreciation()
{
    QFETCH(QString, method);
    QFETCH(double, cost);
    QFETCH(double, salvage);
    QFETCH(int, life);
    QFETCH(QString, acquired);
    QFETCH(QString, runOn);
    QFETCH(int, months);
    QFETCH(double, amount);
    QFETCH(double, bookValue);

    std::unique_ptr<Api> api = _freshCompany();
    const Json asset = await(api->post(QStringLiteral("assets"),
                                       {{"code", "FA-T1"}, {"name", "Test asset"}, {"asset_account_id", _postableAccount(*api)},
                                        {"acquired_on", acquired}, {"cost", cost}, {"salvage_value", salvage},
                                        {"useful_life_months", life}, {"method", method}}));
    const QString path = QStringLiteral("assets/%1").arg(idOf(asset));

    const Json run = await(api->post(QStringLiteral("depreciation"), {{"date", runOn}}));
    // The comparison is by text, so the service must deliver rounded money: 333.33 + 333.33 +
    // 333.34 has to arrive as 1000.0, and a sum like 999.9999 would fail.
    QCOMPARE_JSON(run["amount"], amount);
    QCOMPARE_JSON(run["assets"], months > 0 ? 1 : 0);
    // An asset without depreciation for the run counts as 0 assets, so its row has no line to look
    // at.
    if (months > 0) {
        QCOMPARE_JSON(run["lines"][0]["asset_id"], idOf(asset));
        QCOMPARE_JSON(run["lines"][0]["months"], months);
    }
    const Json depreciated = await(api->get(path));
    QCOMPARE_JSON(depreciated["book_value"], bookValue);
    QCOMPARE_JSON(depreciated["accumulated_depreciation"], amount);

    // A second run for the same month changes nothing.
    const Json again = await(api->post(QStringLiteral("depreciation"), {{"date", runOn}}));
    QCOMPARE_JSON(again["amount"], 0.0);
    QCOMPARE_JSON(again["assets"], 0);
    QCOMPARE_JSON(await(api->get(path))["accumulated_depreciation"], amount);
}

// The secret appears in the answer that creates the webhook, and this test looks for it in the
// other places a client can read: the single record, a changed record, the list, the answer to a
// test delivery and the audit trail.
void TestSandboxCatalogueE2e::webhookSecretShownOnce()
{
    std::unique_ptr<Api> api = _owner();
    const Json created = await(api->post(QStringLiteral("webhooks"), {{"url", _endpoint.url()}, {"events", "*"}}));
    QVERIFY(created["secret"].get<QString>().size() >= 32);
    const QString path = QStringLiteral("webhooks/%1").arg(idOf(created));

    QVERIFY(!await(api->get(path)).contains("secret"));
    QVERIFY(!await(api->patch(path, {{"is_active", false}})).contains("secret"));
    for (const Json &hook : await(api->get(QStringLiteral("webhooks"))))
        QVERIFY(!hook.contains("secret"));
    // The webhook was switched off two requests earlier, and a test delivery is still accepted for
    // it.
    QVERIFY(!await(api->post(path + QStringLiteral("/test"))).contains("secret"));
    // Searches the full text of each audit entry for the secret's value, so a copy under another
    // member name or inside a nested record would be found as well.
    for (const Json &entry : await(api->get(QStringLiteral("audit-logs"), {{"subject_type", "webhooks"}})))
        QVERIFY(!QString::fromStdString(entry.dump()).contains(created["secret"].get<QString>()));
}

// lastStatus is the JSON text of the member: an HTTP status is a bare number, 204, while a
// delivery without an answer is the quoted word "failed". lastError is a part of the expected
// message, compared without regard to case; empty means that the member must be absent.
void TestSandboxCatalogueE2e::webhookTestDelivery_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("lastStatus");
    QTest::addColumn<QString>("lastError");

    QTest::newRow("endpoint accepts") << "answers 204" << "204" << "";
    QTest::newRow("endpoint refuses") << "answers 500" << "500" << "The endpoint answered with HTTP status 500.";
    QTest::newRow("nobody listens") << "closed port" << "\"failed\"" << "Connection refused";
    QTest::newRow("certificate not trusted") << "untrusted" << "\"failed\"" << "certificate";
}

void TestSandboxCatalogueE2e::webhookTestDelivery()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, lastStatus);
    QFETCH(QString, lastError);

    std::unique_ptr<Api> api = _owner();
    QString url = _endpoint.url();
    if (endpoint == u"closed port") {
        // A port that was free a moment ago: nothing listens there once the server is gone.
        QTcpServer gone;
        // The system gives this server a free port, which is noted in the address. The server goes
        // out of scope at the end of the block, so the connection is refused when the sandbox
        // tries it.
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        url = QStringLiteral("https://127.0.0.1:%1/hook").arg(gone.serverPort());
    } else if (endpoint == u"untrusted") {
        url = _untrustedEndpoint.url();
    }
    const Json created = await(api->post(QStringLiteral("webhooks"), {{"url", url}, {"events", "invoice.posted"}}));
    // A failure recorded before must not survive a later success, and the other way round.
    const QString path = QStringLiteral("webhooks/%1/test").arg(idOf(created));
    // The first delivery gets the opposite outcome: the row that expects 204 starts with a 500,
    // which leaves a last_error for the second delivery to remove. For the other two addresses
    // this status plays no part.
    _endpoint.status = endpoint == u"answers 500" ? 204 : 500;
    await(api->post(path));
    _endpoint.status = endpoint == u"answers 500" ? 500 : 204;
    // Drops the first delivery and those of earlier tests, so that exactly one request can be
    // expected below.
    _endpoint.received.clear();

    const Json hook = await(api->post(path));
    QCOMPARE(QString::fromStdString(hook["last_status"].dump()), lastStatus);
    if (lastError.isEmpty())
        QVERIFY2(!hook.contains("last_error"), hook.dump().c_str());
    else
        QVERIFY2(hook["last_error"].get<QString>().contains(lastError, Qt::CaseInsensitive), hook.dump().c_str());
    // The stored webhook must equal the answer member for member, so the result of the delivery
    // was saved and not merely returned.
    QCOMPARE_JSON(await(api->get(QStringLiteral("webhooks/%1").arg(idOf(created)))), hook);
    // In these two rows no HTTP request can arrive: one address has no listener, and at the other
    // the sandbox breaks off over the certificate. There is no signature to check, so the test
    // ends here.
    if (endpoint != u"answers 204" && endpoint != u"answers 500") {
        QVERIFY(_endpoint.received.isEmpty());
        QVERIFY(_untrustedEndpoint.received.isEmpty());
        return;
    }

    // One signed test event: HMAC-SHA256 of the body with the hook's secret.
    QCOMPARE(_endpoint.received.size(), qsizetype(1));
    const TlsEndpoint::Received &delivery = _endpoint.received.first();
    QVERIFY(delivery.head.startsWith("POST /hooks/quibelar HTTP/1.1"));
    // The signature covers the body bytes as received, so it is computed before the body is
    // parsed; writing the JSON out again could change spacing or order. The key is the secret's
    // text as UTF-8, and the result is lower-case hex.
    const QByteArray expected = QMessageAuthenticationCode::hash(delivery.body, created["secret"].get<QString>().toUtf8(),
                                                                 QCryptographicHash::Sha256)
                                    .toHex();
    QCOMPARE(delivery.header("X-Quibel-Signature"), expected);
    const Json event = Json::parse(delivery.body.toStdString());
    QCOMPARE_JSON(event["event"], "webhook.test");
    QCOMPARE_JSON(event["data"]["webhook_id"], idOf(created));
}

void TestSandboxCatalogueE2e::pendingDeliveryDoesNotHoldOtherRequests()
{
    std::unique_ptr<Api> api = _owner();
    const qint64 hook = _webhook(*api, _endpoint.url());
    _endpoint.hold = true;
    // The request is started but not awaited, so the test can go on while it is open. The wait
    // below runs the event loop until the endpoint, which lives in this same process, has the
    // request on hold.
    QCoro::Task<Json> delivery = api->post(QStringLiteral("webhooks/%1/test").arg(hook));
    QTRY_COMPARE(_endpoint.heldCount(), qsizetype(1));

    // The endpoint has not answered: the sandbox still serves everyone else.
    std::unique_ptr<Api> other = _owner();
    QVERIFY(!await(other->get(QStringLiteral("branches"))).empty());
    // Shows that the other request was really served during the delivery: had the delivery ended
    // by now, the test would prove nothing.
    QVERIFY(!delivery.isReady());

    // Also switches holding off, so the tests after this one get their answers at once. The 502
    // differs from the endpoint's normal status, so the result must stem from this answer.
    _endpoint.answerHeld(502);
    const Json answered = await(std::move(delivery));
    QCOMPARE_JSON(answered["last_status"], 502);
    QCOMPARE_JSON(answered["last_error"], "The endpoint answered with HTTP status 502.");
}

// Needs a sandbox of its own, because the shared one waits 60,000 ms for an endpoint and this one
// just 200. The certificate is the trusted one, so the missing answer is what makes the delivery
// fail.
void TestSandboxCatalogueE2e::deliveryTimesOut()
{
    SandboxProcess quick;
    QVERIFY2(quick.start({QStringLiteral("--webhook-ca"), _certificate, QStringLiteral("--webhook-timeout-ms"),
                          QStringLiteral("200"), QStringLiteral("--password-rounds"), QStringLiteral("1")}),
             qPrintable(quick.error()));
    std::unique_ptr<Api> api = _as(quick, ownerEmail, std::nullopt);
    // The company is looked up again, since an id from the shared sandbox need not be valid in
    // this process.
    api->setCompanyId(await(api->get(QStringLiteral("auth/me")))["companies"][0]["id"].get<qint64>());
    const qint64 hook = _webhook(*api, _endpoint.url());

    _endpoint.hold = true;
    const Json hookAfter = await(api->post(QStringLiteral("webhooks/%1/test").arg(hook)));
    // The result was already in when this runs, so the 204 cannot change it. The call is there to
    // end the hold and empty the list for later tests.
    _endpoint.answerHeld(204);
    QCOMPARE_JSON(hookAfter["last_status"], "failed");
    QCOMPARE_JSON(hookAfter["last_error"], "No answer within 200 ms.");
}

void TestSandboxCatalogueE2e::teamInviteOrNewAccount()
{
    std::unique_ptr<Api> api = _freshCompany();
    // The invitation names the company and not its id, so the name is taken from the owner's own
    // list of companies.
    Json companyName;
    const Json me = await(api->get(QStringLiteral("auth/me")));
    for (const Json &company : me["companies"])
        if (company["id"] == api->companyId().value())
            companyName = company["name"];

    // Someone with an account is invited, once, however often they are added.
    for (int time = 0; time < 2; ++time) {
        const Json invited = await(api->post(QStringLiteral("team"), {{"email", partnerEmail}, {"role", "viewer"}}));
        QCOMPARE_JSON(invited["invited"], true);
        QVERIFY(!invited.contains("temporary_password"));
        QCOMPARE_JSON(invited["role"], "viewer");
    }
    const Json partner = await(_as(_sandbox, partnerEmail, std::nullopt)->get(QStringLiteral("auth/me")));
    // Counts the invitations of this company alone; the comparison adds 1 for a match and 0
    // otherwise. Adding the partner twice must still give 1, and invitations from other companies
    // do not disturb the count.
    int invitations = 0;
    for (const Json &invitation : partner["invitations"])
        invitations += invitation["company"] == companyName;
    QCOMPARE(invitations, 1);
    // An invitation is not a membership yet, so the partner may not appear in the team list.
    for (const Json &member : await(api->get(QStringLiteral("team"))))
        QVERIFY(member["email"] != partnerEmail.toStdString());

    // A new address gets an account with a password shown this once.
    const QString email = unique(QStringLiteral("clerk")).toLower() + QStringLiteral("@example.test");
    const Json created = await(api->post(QStringLiteral("team"), {{"email", email}, {"name", "New Clerk"}, {"role", "cashier"}}));
    QCOMPARE_JSON(created["invited"], false);
    QCOMPARE_JSON(created["role"], "cashier");
    const QString password = created["temporary_password"].get<QString>();
    QCOMPARE(password.size(), qsizetype(12));
    // Uses a plain client because _as() would sign in with the demo password, while this account
    // has the temporary one. The login proves that the password shown really works.
    auto fresh = std::make_unique<Api>();
    fresh->setBaseUrl(_sandbox.baseUrl());
    const Json signedIn = await(fresh->post(QStringLiteral("auth/login"), {{"email", email}, {"password", password}}));
    QVERIFY(signedIn.contains("token"));
    for (const Json &member : await(api->get(QStringLiteral("team"))))
        QVERIFY(!member.contains("temporary_password"));
}

void TestSandboxCatalogueE2e::teamOwnerAndRoles()
{
    std::unique_ptr<Api> api = _freshCompany();
    const Json role = await(api->post(QStringLiteral("roles"), {{"name", "Storekeeper"}, {"permissions", {{"inventory", "write"}}}}));
    const Json roles = await(api->get(QStringLiteral("roles")));
    QCOMPARE_JSON(roles["data"][0]["key"], role["key"]);
    QCOMPARE_JSON(roles["data"][0]["name"], "Storekeeper");

    qint64 owner = 0;
    for (const Json &member : await(api->get(QStringLiteral("team"))))
        if (member["role"] == "owner")
            owner = idOf(member);
    // Makes sure the owner was found; otherwise the refusals below would be about a member with id
    // 0.
    QVERIFY(owner > 0);
    const QString ownerPath = QStringLiteral("team/%1").arg(owner);
    QCOMPARE(refusal(api->patch(ownerPath, {{"role", "viewer"}})), QStringLiteral("The owner's membership cannot be changed."));
    QCOMPARE(refusal(api->del(ownerPath)), QStringLiteral("The owner's membership cannot be changed."));

    const QString email = unique(QStringLiteral("keeper")).toLower() + QStringLiteral("@example.test");
    // Two ways to name a role that cannot be given: "owner", which is not open to choice, and a
    // custom role that does not exist. The same address is then accepted with a valid role.
    QCOMPARE(refusal(api->post(QStringLiteral("team"), {{"email", email}, {"role", "owner"}})),
             QStringLiteral("The selected role is invalid."));
    QCOMPARE(refusal(api->post(QStringLiteral("team"), {{"email", email}, {"custom_role", "role:999999"}})),
             QStringLiteral("The selected custom_role does not exist."));
    const Json keeper = await(api->post(QStringLiteral("team"), {{"email", email}, {"custom_role", role["key"]}}));
    // For a member with a custom role, "role" holds the key of that role and "role_name" its
    // readable name, so both members refer to "Storekeeper".
    QCOMPARE_JSON(keeper["role"], role["key"]);
    QCOMPARE_JSON(keeper["role_name"], "Storekeeper");
    QCOMPARE_JSON(keeper["custom_role"], role["key"]);
    QCOMPARE_JSON(await(api->get(QStringLiteral("team/%1").arg(idOf(keeper))))["role_name"], "Storekeeper");
    // An edit form sends the row's role and custom role back as they came: the custom role stays.
    const QString keeperPath = QStringLiteral("team/%1").arg(idOf(keeper));
    // Here "role" carries the custom key instead of a built-in name, and the service has to accept
    // it as it stands. A built-in name sent alone, as in the next request, replaces the custom
    // role.
    QCOMPARE_JSON(await(api->patch(keeperPath, {{"role", keeper["role"]}, {"custom_role", keeper["custom_role"]}}))["role"],
                  role["key"]);
    QCOMPARE_JSON(await(api->patch(keeperPath, {{"role", "accountant"}}))["role"], "accountant");
}

// Each row breaks one rule and is otherwise filled in, so the message can be matched exactly. With
// the placeholders the body is not valid JSON until recordRefusals() has put numbers in their
// place.
void TestSandboxCatalogueE2e::recordRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");  // $BOX, $WAREHOUSE, $ACCOUNT and $ITEM stand for ids of the company
    QTest::addColumn<QString>("message");

    QTest::newRow("transfer to the same box")
        << "cash-transfers" << R"({"date": "2013-05-01", "from_box_id": $BOX, "to_box_id": $BOX, "amount": 10})"
        << "The from_box_id and to_box_id fields must name different records.";
    QTest::newRow("stock transfer to the same warehouse")
        << "stock-transfers"
        << R"({"date": "2013-05-01", "from_warehouse_id": $WAREHOUSE, "to_warehouse_id": $WAREHOUSE, "lines": [{"item_id": $ITEM, "qty": 1}]})"
        << "The from_warehouse_id and to_warehouse_id fields must name different records.";
    QTest::newRow("rate of the base currency") << "exchange-rates" << R"({"currency": "USD", "date": "2013-05-01", "rate": 1})"
                                               << "The base currency has no exchange rate; choose another currency.";
    QTest::newRow("rate of zero") << "exchange-rates" << R"({"currency": "EUR", "date": "2013-05-01", "rate": 0})"
                                  << "The rate field must be greater than zero.";
    QTest::newRow("budget ending before it starts")
        << "budgets"
        << R"({"name": "B", "start_date": "2013-06-01", "end_date": "2013-05-31", "lines": [{"account_id": $ACCOUNT, "amount": 5}]})"
        << "The end_date field may not be before 2013-06-01.";
    QTest::newRow("goal ending before it starts")
        << "goals" << R"({"name": "G", "type": "revenue", "target": 5, "start_date": "2013-06-01", "end_date": "2013-01-01"})"
        << "The end_date field may not be before 2013-06-01.";
    QTest::newRow("payroll month not YYYY-MM") << "payrolls" << R"({"period": "2013-13", "date": "2013-05-01"})"
                                               << "The period field must be a month (YYYY-MM).";
    QTest::newRow("asset without a useful life")
        << "assets"
        << R"({"code": "A", "name": "A", "asset_account_id": $ACCOUNT, "acquired_on": "2013-01-01", "cost": 100, "useful_life_months": 0})"
        << "The useful_life_months field must be greater than zero.";
    // The limit in the message is the asset's own cost, 1000, written as money with grouping and
    // two decimals: 1,000.00.
    QTest::newRow("asset worth more at the end than it cost")
        << "assets"
        << R"({"code": "A", "name": "A", "asset_account_id": $ACCOUNT, "acquired_on": "2013-01-01", "cost": 1000, "salvage_value": 1500, "useful_life_months": 12})"
        << "The salvage_value field may be at most 1,000.00.";
}

void TestSandboxCatalogueE2e::recordRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, message);

    std::unique_ptr<Api> api = _owner();
    // The ids are put in as text before parsing, because $BOX stands without quotes where a number
    // belongs. All four are looked up for every row, and a replacement without a match changes
    // nothing. `body` is a copy, so the row itself stays as it was.
    body.replace(QStringLiteral("$BOX"), QString::number(idOf(await(api->get(QStringLiteral("cash-boxes")))[0])));
    body.replace(QStringLiteral("$WAREHOUSE"), QString::number(idOf(await(api->get(QStringLiteral("warehouses")))[0])));
    body.replace(QStringLiteral("$ACCOUNT"), QString::number(_postableAccount(*api)));
    body.replace(QStringLiteral("$ITEM"), QString::number(idOf(await(api->get(QStringLiteral("items"), {{"kind", "stock"}}))[0])));
    QCOMPARE(refusal(api->post(path, Json::parse(body.toStdString()))), message);
}

// Converting answers with the order, which then names the new bill by id and number. The bill is a
// draft for the same supplier, and its total is compared with the order's own rather than with a
// fixed 100 for 4 × 25.
void TestSandboxCatalogueE2e::purchaseOrderConvertsToBill()
{
    std::unique_ptr<Api> api = _owner();
    const Json supplier = await(api->get(QStringLiteral("contacts"), {{"is_supplier", "true"}}))[0];
    const Json item = await(api->get(QStringLiteral("items"), {{"kind", "stock"}}))[0];
    const Json order = await(api->post(QStringLiteral("purchase-orders"),
                                       {{"contact_id", supplier["id"]}, {"date", "2013-05-01"}, {"currency", "USD"},
                                        {"lines", Json::array({Json{{"item_id", item["id"]}, {"qty", 4}, {"price", 25}}})}}));
    const Json converted = await(api->post(QStringLiteral("purchase-orders/%1/convert").arg(idOf(order))));
    QCOMPARE_JSON(converted["status"], "converted");

    const Json bill = await(api->get(QStringLiteral("invoices/%1").arg(converted["invoice_id"].get<qint64>())));
    QCOMPARE_JSON(bill["kind"], "purchase_bill");
    QCOMPARE_JSON(bill["status"], "draft");
    QCOMPARE_JSON(bill["contact_id"], supplier["id"]);
    QCOMPARE_JSON(bill["total"], order["total"]);
    QCOMPARE_JSON(bill["number"], converted["invoice_number"]);
    // A converted order cannot be converted again, so one order does not lead to two bills.
    QCOMPARE(refusal(api->post(QStringLiteral("purchase-orders/%1/convert").arg(idOf(order)))),
             QStringLiteral("This is not possible while the record is \"converted\"."));
}

// Builds Food > Dairy > Cheese. Putting Food under Cheese would close the ring Food, Cheese,
// Dairy, Food; Cheese is two levels down, so a check of direct children alone would miss it.
void TestSandboxCatalogueE2e::categoryNeverUnderItself()
{
    std::unique_ptr<Api> api = _freshCompany();
    const Json top = await(api->post(QStringLiteral("item-categories"), {{"name", "Food"}}));
    const Json middle = await(api->post(QStringLiteral("item-categories"), {{"name", "Dairy"}, {"parent_id", top["id"]}}));
    const Json bottom = await(api->post(QStringLiteral("item-categories"), {{"name", "Cheese"}, {"parent_id", middle["id"]}}));
    const QString loop = QStringLiteral("A category cannot be placed under itself or one of its subcategories.");
    QCOMPARE(refusal(api->patch(QStringLiteral("item-categories/%1").arg(idOf(top)), {{"parent_id", top["id"]}})), loop);
    QCOMPARE(refusal(api->patch(QStringLiteral("item-categories/%1").arg(idOf(top)), {{"parent_id", bottom["id"]}})), loop);
    // Moving a branch elsewhere in the tree is fine.
    QCOMPARE_JSON(await(api->patch(QStringLiteral("item-categories/%1").arg(idOf(bottom)), {{"parent_id", top["id"]}}))["parent_id"],
                  top["id"]);
}

// Two assets get one maintenance each, so a filter that was ignored would return two records. The
// stored member is called fixed_asset_id, while the query uses asset_id.
void TestSandboxCatalogueE2e::maintenanceListedPerAsset()
{
    std::unique_ptr<Api> api = _freshCompany();
    QList<qint64> assets;
    for (const char *code : {"FA-1", "FA-2"})
        assets.append(idOf(await(api->post(QStringLiteral("assets"),
                                           {{"code", code}, {"name", code}, {"asset_account_id", _postableAccount(*api)},
                                            {"acquired_on", "2013-01-01"}, {"cost", 900}, {"useful_life_months", 36}}))));
    for (const qint64 asset : std::as_const(assets))
        await(api->post(QStringLiteral("asset-maintenances"),
                        {{"fixed_asset_id", asset}, {"date", "2013-03-01"}, {"description", "Service"}, {"cost", 40}}));
    // The asset's history asks by "asset_id".
    const Json history = await(api->get(QStringLiteral("asset-maintenances"), {{"asset_id", assets[1]}}));
    QCOMPARE(history.size(), std::size_t(1));
    QCOMPARE_JSON(history[0]["fixed_asset_id"], assets[1]);
}

// Requests that change data, sent by members who may only read. The placeholders stand for records
// of the demo company, filled in by writesNeedTheRight().
void TestSandboxCatalogueE2e::writesNeedTheRight_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");

    const QString year = QStringLiteral(R"({"date": "2030-01-01"})");
    const QString date = QStringLiteral(R"({"date": "2030-05-31"})");
    QTest::newRow("viewer opens a year") << viewerEmail << "periods/year" << year;
    QTest::newRow("viewer closes a year") << viewerEmail << "close-year" << R"({"year_end": "2030-12-31"})";
    QTest::newRow("viewer revalues") << viewerEmail << "fx-revaluation" << date;
    QTest::newRow("viewer depreciates") << viewerEmail << "depreciation" << date;
    QTest::newRow("viewer closes a period") << viewerEmail << "periods/$PERIOD/close" << "{}";
    QTest::newRow("viewer sends a webhook test") << viewerEmail << "webhooks/$HOOK/test" << "{}";
    QTest::newRow("viewer reverses a journal") << viewerEmail << "journals/$JOURNAL/reverse" << "{}";
    QTest::newRow("reader of the books opens a year") << auditorEmail << "periods/year" << year;
    QTest::newRow("reader of the books depreciates") << auditorEmail << "depreciation" << date;
    QTest::newRow("reader of the books sends a webhook test") << auditorEmail << "webhooks/$HOOK/test" << "{}";
}

void TestSandboxCatalogueE2e::writesNeedTheRight()
{
    QFETCH(QString, email);
    QFETCH(QString, path);
    QFETCH(QString, body);

    std::unique_ptr<Api> owner = _owner();
    // The owner supplies ids that exist, so the refusal has to be about rights and cannot be about
    // a missing record.
    path.replace(QStringLiteral("$PERIOD"), QString::number(idOf(await(owner->get(QStringLiteral("periods")))[0])));
    path.replace(QStringLiteral("$HOOK"), QString::number(_webhook(*owner, _endpoint.url())));
    path.replace(QStringLiteral("$JOURNAL"),
                 QString::number(idOf(await(owner->get(QStringLiteral("journals"), {{"status", "posted"}}))[0])));
    // Earlier tests have left deliveries in the list. With it empty, the last check shows that a
    // refused webhook test sends nothing out.
    _endpoint.received.clear();
    // Takes the error itself and not the text from refusal(), since the status is what matters
    // here. The temporary client lives until the statement ends, when the request is finished.
    const std::optional<ApiException> error =
        failureOf(_as(_sandbox, email, _company)->post(path, Json::parse(body.toStdString())));
    QVERIFY(error);
    QCOMPARE(error->status, 403);
    QVERIFY(_endpoint.received.isEmpty());
}

// No widgets are used, so the tests run without a graphical platform; the event loop that the
// network calls need is there all the same.
QTEST_GUILESS_MAIN(TestSandboxCatalogueE2e)
#include "tst_sandbox_catalogue_e2e.moc"
