// A bounded load on quibelar-sandbox: ten clients on 127.0.0.1 push their
// operations at the same time, one request each after the other, and every
// pushed uuid must have made exactly one record. The figures are printed.

#include "sandbox_process.h"

#include "core/json.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace {

// Ten clients with 200 pushes each make 2000 records, the figure the final counts are compared
// with.
constexpr int clients = 10;
constexpr int operationsPerClient = 200;

// Kept for the checks after the run: an id still 0 there means the push was refused, unreadable or
// answered for another uuid.
struct Sent {
    std::string uuid;
    qint64 id = 0;   // from the answer; 0 when none came
};

// One client: its own connection, the next push once the last is answered.
class Client {
public:
    // finished runs once, from inside the event loop, when the last push has been answered. It may
    // refer to the caller's locals, so those must outlive the client.
    Client(QNetworkRequest request, QString prefix, std::function<void()> finished)
        : _request(std::move(request)), _prefix(std::move(prefix)), _finished(std::move(finished))
    {
    }

    void start() { _next(); }
    const std::vector<Sent> &sent() const { return _sent; }
    const std::vector<qint64> &latencies() const { return _latencies; }

private:
    // Sends one push and returns at once; the reply's handler calls it again. The calls do not
    // nest, since each answer arrives through the event loop, and a client has one request in
    // flight at a time.
    void _next()
    {
        if (int(_sent.size()) == operationsPerClient) {
            _finished();
            return;
        }
        Sent sent{QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()};
        // _sent.size() is read before the new entry is added, so the names of one client run from
        // "<prefix> 0" to "<prefix> 199".
        const Json body = {{"device_uuid", "load-" + _prefix.toStdString()},
                           {"operations", Json::array({Json{{"uuid", sent.uuid},
                                                            {"type", "contact.upsert"},
                                                            {"data", {{"name", {{"en", _prefix.toStdString() + " "
                                                                                           + std::to_string(_sent.size())}}}}}}})}};
        _sent.push_back(sent);
        _timer.start();
        QNetworkReply *reply = _network.post(_request, QByteArray::fromStdString(body.dump()));
        // With the reply as context the connection ends with it. _sent.back() is still the push
        // being answered, because the next one is added only by _next() at the end.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            _latencies.push_back(_timer.nsecsElapsed() / 1000);
            // Parsing without exceptions turns a broken body into a non-object, which leaves the
            // id at 0. The client goes on, and the test reports that uuid later.
            const Json answer = Json::parse(reply->readAll().toStdString(), nullptr, false);
            const Json &result = answer.is_object() ? answer["results"][0] : Json();
            if (result.is_object() && result["status"] == "ok" && result["uuid"] == _sent.back().uuid)
                _sent.back().id = result["id"].get<qint64>();
            // The reply is still emitting its signal here, so it may not be deleted directly.
            reply->deleteLater();
            _next();
        });
    }

    QNetworkAccessManager _network;
    QNetworkRequest _request;
    QString _prefix;
    std::function<void()> _finished;
    std::vector<Sent> _sent;
    std::vector<qint64> _latencies;   // microseconds
    QElapsedTimer _timer;
};

} // namespace

class TestSandboxLoadE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPushedUuidMakesOneRecord();

private:
    SandboxProcess _sandbox;
};

void TestSandboxLoadE2e::everyPushedUuidMakesOneRecord()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    QNetworkAccessManager network;
    // Sends one request and blocks in a local event loop until it finishes. The request is taken
    // by value, so the content type set here does not reach the caller's copy.
    auto call = [&](QNetworkRequest request, const QByteArray &verb, const QByteArray &body = {}) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        return Json::parse(reply->readAll().toStdString(), nullptr, false);
    };
    const QString api = _sandbox.baseUrl() + QStringLiteral("/api/v1/");
    const Json login = call(QNetworkRequest(QUrl(api + u"auth/login")), "POST",
                            R"({"email":"demo@quibelar.test","password":"demo-password-1"})");
    // Built up in steps: the token is needed to ask for the company, and the company's id is then
    // sent with the later requests.
    QNetworkRequest signedIn;
    signedIn.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(login["token"].get<std::string>()));
    signedIn.setRawHeader("Accept-Language", "en");
    signedIn.setUrl(QUrl(api + u"auth/me"));
    const QByteArray company = QByteArray::number(call(signedIn, "GET")["companies"][0]["id"].get<qint64>());
    signedIn.setRawHeader("X-Company", company);
    // The clients post with copies of this request directly, not through call(), so it needs the
    // content type itself.
    signedIn.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");

    // Eight hex digits mark this run's contacts, so the search at the end can pick them out by
    // name.
    const QString run = QUuid::createUuid().toString(QUuid::Id128).left(8);
    // loop and running are captured by reference and declared before pool, so they are destroyed
    // after the clients.
    QEventLoop loop;
    int running = clients;
    std::vector<std::unique_ptr<Client>> pool;
    for (int index = 0; index < clients; ++index) {
        QNetworkRequest push = signedIn;
        push.setUrl(QUrl(api + u"sync/push"));
        pool.push_back(std::make_unique<Client>(push, QStringLiteral("Load%1c%2").arg(run).arg(index), [&] {
            if (--running == 0)
                loop.quit();
        }));
    }
    QElapsedTimer wall;
    wall.start();
    // start() only queues a first request; answers are handled once the loop runs, so all ten
    // clients are under way by then.
    for (const auto &client : pool)
        client->start();
    // Ends a stuck run after four minutes. running is then above 0 and the comparison below fails.
    QTimer::singleShot(240'000, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 elapsedMs = std::max<qint64>(wall.elapsed(), 1);
    QCOMPARE(running, 0);

    std::vector<qint64> latencies;
    QSet<qint64> ids;
    for (const auto &client : pool) {
        latencies.insert(latencies.end(), client->latencies().begin(), client->latencies().end());
        for (const Sent &sent : client->sent()) {
            QVERIFY2(sent.id > 0, sent.uuid.c_str());
            ids.insert(sent.id);
        }
    }
    const int total = clients * operationsPerClient;
    QCOMPARE(ids.size(), total);   // no two uuids share a record
    // ... and no uuid made a second one: the company holds exactly these.
    signedIn.setUrl(QUrl(api + u"contacts?per_page=500&q=Load" + run));
    // The total comes from the page's meta data, since 2000 records do not fit on a page of 500.
    QCOMPARE(call(signedIn, "GET")["meta"]["total"].get<int>(), total);

    std::sort(latencies.begin(), latencies.end());
    // With 2000 latencies the index is 1980, so 19 values lie above it in the sorted list.
    // Dividing by 1000 turns microseconds into milliseconds.
    const double p99 = double(latencies[std::size_t(latencies.size() * 99 / 100)]) / 1000;
    qInfo("load: %d pushes from %d clients in %lld ms: %.0f requests/s, p99 %.1f ms", total, clients, elapsedMs,
          total * 1000.0 / elapsedMs, p99);
}

QTEST_GUILESS_MAIN(TestSandboxLoadE2e)
#include "tst_sandbox_load_e2e.moc"
