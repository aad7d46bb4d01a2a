#include "core/api.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/scripted_server.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

QList<QByteArray> names(const RecordedRequest &request, const QList<QByteArray> &wanted)
{
    QList<QByteArray> seen;
    for (const auto &header : request.headers)
        for (const QByteArray &name : wanted)
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                seen.append(name);
    return seen;
}

} // namespace

class TestApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void address_data();
    void address();
    void queryReachesServer();
    void headersInOrder_data();
    void headersInOrder();
    void methodsAndBodies_data();
    void methodsAndBodies();
    void replyValues_data();
    void replyValues();
    void invalidBytesAreADecodingError_data();
    void invalidBytesAreADecodingError();
    void errorReplies_data();
    void errorReplies();
    void noReply_data();
    void noReply();
    void unauthorizedHook_data();
    void unauthorizedHook();
    void staleUnauthorizedReplyLeavesNewSessionAlone();
    void upload();
    void languageIsReadWhenTheRequestIsBuilt();
};

void TestApi::address_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "http://host:8000" << "items" << QByteArray("{}")
                           << "http://host:8000/api/v1/items";
    QTest::newRow("one trailing slash dropped") << "http://host:8000/" << "items" << QByteArray("{}")
                                                << "http://host:8000/api/v1/items";
    QTest::newRow("only one slash dropped") << "http://host:8000//" << "items" << QByteArray("{}")
                                            << "http://host:8000//api/v1/items";
    QTest::newRow("base with a path") << "https://example.test/acct" << "invoices/12" << QByteArray("{}")
                                      << "https://example.test/acct/api/v1/invoices/12";
    QTest::newRow("list repeats the parameter")
        << "http://h" << "invoices" << QByteArray(R"({"page": 2, "status": ["a", "b"]})")
        << "http://h/api/v1/invoices?page=2&status=a&status=b";
    QTest::newRow("numbers and flags in text form")
        << "http://h" << "sync/pull" << QByteArray(R"({"limit": 2000, "all": true, "rate": 2.5})")
        << "http://h/api/v1/sync/pull?limit=2000&all=true&rate=2.5";
    QTest::newRow("path query kept without a map") << "http://h" << "items?q=pen&page=3" << QByteArray("{}")
                                                   << "http://h/api/v1/items?q=pen&page=3";
    QTest::newRow("a map replaces the path query") << "http://h" << "items?q=pen" << QByteArray(R"({"page": 1})")
                                                   << "http://h/api/v1/items?page=1";
    QTest::newRow("reserved characters escaped")
        << "http://h" << "contacts" << QByteArray(R"({"q": "a&b=c d"})")
        << "http://h/api/v1/contacts?q=a%26b%3Dc%20d";
}

void TestApi::address()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QByteArray, query);
    QFETCH(QString, expected);

    Api api;
    api.setBaseUrl(base);
    QCOMPARE(api.address(path, Json::parse(query.toStdString())).toString(QUrl::FullyEncoded), expected);
}

void TestApi::queryReachesServer()
{
    ScriptedServer server;
    Api api;
    api.setBaseUrl(server.baseUrl() + u'/');
    await(api.get(QStringLiteral("invoices"), Json{{"page", 2}, {"status", Json::array({"a", "b"})}}));

    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests[0].url.path(), QStringLiteral("/api/v1/invoices"));
    QCOMPARE(server.requests[0].url.query(), QStringLiteral("page=2&status=a&status=b"));
}

void TestApi::headersInOrder_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("companyOpen");
    QTest::addColumn<bool>("isUpload");
    QTest::addColumn<QList<QByteArray>>("expected");

    // An upload's Content-Type is the multipart one that Qt adds itself, so it
    // takes no place in the order.
    const QByteArray accept = "Accept", type = "Content-Type", language = "Accept-Language",
                     auth = "Authorization", company = "X-Company";
    QTest::newRow("signed out") << false << false << false << QList<QByteArray>{accept, type, language};
    QTest::newRow("signed in") << true << false << false << QList<QByteArray>{accept, type, language, auth};
    QTest::newRow("company open") << true << true << false
                                  << QList<QByteArray>{accept, type, language, auth, company};
    QTest::newRow("upload sets its own type") << true << true << true
                                              << QList<QByteArray>{accept, language, auth, company};
}

void TestApi::headersInOrder()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, companyOpen);
    QFETCH(bool, isUpload);
    QFETCH(QList<QByteArray>, expected);

    ScriptedServer server;
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setLang(QStringLiteral("en"));
    if (signedIn)
        api.setToken(QStringLiteral("tok-123"));
    if (companyOpen)
        api.setCompanyId(42);
    if (isUpload)
        await(api.upload(QStringLiteral("attachments"), "bytes", QStringLiteral("a.txt")));
    else
        await(api.get(QStringLiteral("auth/me")));

    const RecordedRequest &request = server.requests.at(0);
    QList<QByteArray> ours{"Accept", "Accept-Language", "Authorization", "X-Company"};
    if (!isUpload)
        ours.insert(1, "Content-Type");
    QCOMPARE(names(request, ours), expected);
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("Accept-Language"), QByteArray("en"));
    if (isUpload)
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    else
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    if (signedIn)
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-123"));
    if (companyOpen)
        QCOMPARE(request.header("X-Company"), QByteArray("42"));
}

void TestApi::methodsAndBodies_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<QByteArray>("expectedBody");

    QTest::newRow("get") << QByteArray("GET") << false << QByteArray();
    QTest::newRow("post with body") << QByteArray("POST") << true << QByteArray(R"({"b":1,"a":"ع"})");
    QTest::newRow("post without body") << QByteArray("POST") << false << QByteArray("{}");
    QTest::newRow("patch") << QByteArray("PATCH") << true << QByteArray(R"({"b":1,"a":"ع"})");
    QTest::newRow("delete") << QByteArray("DELETE") << false << QByteArray();
}

void TestApi::methodsAndBodies()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, withBody);
    QFETCH(QByteArray, expectedBody);

    ScriptedServer server;
    Api api;
    api.setBaseUrl(server.baseUrl());
    // Members keep their insertion order on the wire.
    const Json body = {{"b", 1}, {"a", "ع"}};
    const QString path = QStringLiteral("items/7");
    if (method == "GET")
        await(api.get(path));
    else if (method == "POST")
        await(withBody ? api.post(path, body) : api.post(path));
    else if (method == "PATCH")
        await(api.patch(path, body));
    else
        await(api.del(path));

    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests[0].method, method);
    QCOMPARE(server.requests[0].url.path(), QStringLiteral("/api/v1/items/7"));
    QCOMPARE(server.requests[0].body, expectedBody);
}

void TestApi::replyValues_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");  // the value, JSON-encoded

    QTest::newRow("object in reply order") << 200 << QByteArray("application/json")
                                           << QByteArray(R"({"z":1,"a":[true,null]})")
                                           << QByteArray(R"({"z":1,"a":[true,null]})");
    QTest::newRow("list") << 201 << QByteArray("application/json") << QByteArray("[1,2]") << QByteArray("[1,2]");
    QTest::newRow("json is utf-8 by default") << 200 << QByteArray("application/json")
                                              << QByteArray("{\"name\":\"\xd9\x82\xd9\x84\xd9\x85\"}")
                                              << QByteArray("{\"name\":\"\xd9\x82\xd9\x84\xd9\x85\"}");
    QTest::newRow("204 empty is nothing") << 204 << QByteArray() << QByteArray() << QByteArray("null");
    QTest::newRow("200 empty json is nothing") << 200 << QByteArray("application/json") << QByteArray()
                                               << QByteArray("null");
    QTest::newRow("plain word is text") << 200 << QByteArray("text/plain") << QByteArray("pong")
                                        << QByteArray(R"("pong")");
    QTest::newRow("malformed json is text") << 200 << QByteArray("application/json") << QByteArray("{oops")
                                            << QByteArray(R"("{oops")");
    QTest::newRow("latin-1 without charset") << 200 << QByteArray("text/plain") << QByteArray("caf\xe9")
                                             << QByteArray("\"caf\xc3\xa9\"");
    QTest::newRow("no content type is latin-1") << 200 << QByteArray() << QByteArray("\xe9t\xe9")
                                                << QByteArray("\"\xc3\xa9t\xc3\xa9\"");
    QTest::newRow("named utf-8") << 200 << QByteArray("text/plain; charset=UTF-8") << QByteArray("caf\xc3\xa9")
                                 << QByteArray("\"caf\xc3\xa9\"");
    QTest::newRow("quoted charset") << 200 << QByteArray("application/json; charset=\"utf-8\"")
                                    << QByteArray("[\"\xc3\xa9\"]") << QByteArray("[\"\xc3\xa9\"]");
    QTest::newRow("utf-16") << 200 << QByteArray("application/json; charset=utf-16le")
                            << QByteArray("[\0001\0]\0", 6) << QByteArray("[1]");
    QTest::newRow("unknown charset falls back to latin-1")
        << 200 << QByteArray("text/plain; charset=x-no-such") << QByteArray("\xe9") << QByteArray("\"\xc3\xa9\"");
}

void TestApi::replyValues()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);

    ScriptedServer server;
    server.setReply({.status = status, .body = body, .contentType = contentType});
    Api api;
    api.setBaseUrl(server.baseUrl());
    const Json value = await(api.get(QStringLiteral("anything")));
    QCOMPARE(json::encode(value), expected);
}

void TestApi::invalidBytesAreADecodingError_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");

    QTest::newRow("json without charset") << QByteArray("application/json") << 200;
    QTest::newRow("named utf-8") << QByteArray("text/plain; charset=utf-8") << 200;
    QTest::newRow("also on an error status") << QByteArray("application/json") << 500;
}

void TestApi::invalidBytesAreADecodingError()
{
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);

    ScriptedServer server;
    server.setReply({.status = status, .body = QByteArray("{\"name\":\"\xff\xfe\"}"), .contentType = contentType});
    Api api;
    api.setBaseUrl(server.baseUrl());
    QVERIFY_THROWS_EXCEPTION(ReplyDecodingError, await(api.get(QStringLiteral("x"))));
}

void TestApi::errorReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    QTest::newRow("422 with message and errors")
        << 422 << QByteArray("application/json")
        << QByteArray(R"({"message":"The name is taken.","code":"taken","errors":{"name":["taken"]}})")
        << "The name is taken.";
    QTest::newRow("500 html") << 500 << QByteArray("text/html") << QByteArray("<html><b>oops</b></html>")
                              << "HTTP 500";
    QTest::newRow("404 without message") << 404 << QByteArray("application/json") << QByteArray(R"({"code":"x"})")
                                         << "HTTP 404";
    QTest::newRow("null message") << 400 << QByteArray("application/json") << QByteArray(R"({"message":null})")
                                  << "HTTP 400";
    QTest::newRow("list body") << 409 << QByteArray("application/json") << QByteArray(R"(["message"])")
                               << "HTTP 409";
    QTest::newRow("empty body") << 502 << QByteArray() << QByteArray() << "HTTP 502";
    QTest::newRow("message in text form") << 403 << QByteArray("application/json")
                                          << QByteArray(R"({"message":403})") << "403";
    QTest::newRow("300 is not success") << 300 << QByteArray("application/json")
                                        << QByteArray(R"({"message":"moved"})") << "moved";
}

void TestApi::errorReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    ScriptedServer server;
    server.setReply({.status = status, .body = body, .contentType = contentType});
    Api api;
    api.setBaseUrl(server.baseUrl());
    const auto failure = failureOf(api.post(QStringLiteral("invoices")));
    QVERIFY(failure);
    QCOMPARE(failure->message, message);
    QCOMPARE(failure->status, std::optional<int>(status));
}

void TestApi::noReply_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");

    QTest::newRow("refused, en") << "en" << "refused" << "No connection to the server.";
    QTest::newRow("timeout, tr") << "tr" << "timeout" << "Sunucuya bağlantı yok.";
    QTest::newRow("timeout, ar") << "ar" << "timeout" << "لا يوجد اتصال بالخادم.";
    QTest::newRow("malformed address, ar") << "ar" << "malformed" << "لا يوجد اتصال بالخادم.";
    QTest::newRow("unknown language falls to arabic") << "fr" << "refused" << "لا يوجد اتصال بالخادم.";
    QTest::newRow("connection dropped, en") << "en" << "dropped" << "No connection to the server.";
}

void TestApi::noReply()
{
    QFETCH(QString, lang);
    QFETCH(QString, cause);
    QFETCH(QString, message);

    ScriptedServer server;
    QTcpServer silent;  // accepts and drops, or accepts and never answers
    Api api;
    api.setLang(lang);
    api.setTimeout(300ms);

    if (cause == u"refused") {
        // A port that was just free: nothing listens there any more.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        api.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
    } else if (cause == u"timeout") {
        // Answers after the limit: the request must not wait for it.
        server.setReply({.status = 200, .body = "{}", .delay = 2s});
        api.setBaseUrl(server.baseUrl());
    } else if (cause == u"dropped") {
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        connect(&silent, &QTcpServer::newConnection, &silent, [&silent] {
            while (QTcpSocket *socket = silent.nextPendingConnection())
                socket->abort();
        });
        api.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    } else {
        api.setBaseUrl(QStringLiteral("http://exa mple:port"));
    }

    QElapsedTimer clock;
    clock.start();
    const auto failure = failureOf(api.get(QStringLiteral("items")));
    QVERIFY(failure);
    QCOMPARE(failure->message, message);
    QCOMPARE(failure->status, std::nullopt);
    QVERIFY2(clock.elapsed() < 1500, "the time limit was not honoured");
}

void TestApi::unauthorizedHook_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("calls");

    QTest::newRow("401 while signed in") << true << 401 << 1;
    QTest::newRow("401 to the sign-in itself") << false << 401 << 0;
    QTest::newRow("403 is not sign-out") << true << 403 << 0;
}

void TestApi::unauthorizedHook()
{
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(int, calls);

    ScriptedServer server;
    server.setReply(ScriptedReply::json(R"({"message":"Unauthenticated."})", status));
    Api api;
    api.setBaseUrl(server.baseUrl());
    if (signedIn)
        api.setToken(QStringLiteral("t"));
    int hookCalls = 0;
    api.onUnauthorized = [&hookCalls] { ++hookCalls; };

    const auto failure = failureOf(api.get(QStringLiteral("auth/me")));
    QVERIFY(failure);
    QCOMPARE(failure->status, std::optional<int>(status));
    QCOMPARE(failure->message, QStringLiteral("Unauthenticated."));
    QCOMPARE(hookCalls, calls);
}

void TestApi::staleUnauthorizedReplyLeavesNewSessionAlone()
{
    // Two requests of an expired session are in flight; the first 401 signs
    // out, and the user signs in again before the second 401 arrives.
    ScriptedServer server;
    int served = 0;
    server.setScript([&served](const RecordedRequest &) {
        ScriptedReply reply = ScriptedReply::json(R"({"message":"Unauthenticated."})", 401);
        if (served++ == 1)
            reply.delay = 200ms;
        return reply;
    });
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setToken(QStringLiteral("old"));
    int hookCalls = 0;
    api.onUnauthorized = [&] {
        ++hookCalls;
        api.setToken(QStringLiteral("new"));
    };

    auto first = api.get(QStringLiteral("a"));
    auto second = api.get(QStringLiteral("b"));
    QVERIFY(failureOf(std::move(first)));
    QVERIFY(failureOf(std::move(second)));
    QCOMPARE(hookCalls, 1);
    QCOMPARE(api.token(), std::optional<QString>(QStringLiteral("new")));
}

void TestApi::upload()
{
    ScriptedServer server;
    server.setReply(ScriptedReply::json(R"({"id":5})", 201));
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setCompanyId(3);

    const QByteArray bytes = QByteArray::fromHex("0001ff") + "binary\r\n--not-a-boundary";
    const Json reply = await(api.upload(QStringLiteral("attachments"), bytes,
                                                 QStringLiteral("صورة \"x\".png"),
                                                 {{QStringLiteral("attachable_type"), QStringLiteral("invoice")},
                                                  {QStringLiteral("attachable_id"), QStringLiteral("12")}}));
    QCOMPARE(json::encode(reply), QByteArray(R"({"id":5})"));

    const RecordedRequest &request = server.requests.at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("X-Company"), QByteArray("3"));
    const QByteArray type = request.header("Content-Type");
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9).replace('"', "");

    // Fields come first, in map order, then the file part.
    const qsizetype idField = request.body.indexOf("name=\"attachable_id\"");
    const qsizetype typeField = request.body.indexOf("name=\"attachable_type\"");
    const qsizetype filePart = request.body.indexOf("name=\"file\"; filename=\"\xd8\xb5\xd9\x88\xd8\xb1\xd8\xa9 %22x%22.png\"");
    QVERIFY(idField > 0);
    QVERIFY(typeField > idField);
    QVERIFY(filePart > typeField);
    QVERIFY(request.body.indexOf("Content-Type: application/octet-stream", filePart) > filePart);
    QVERIFY(request.body.contains(QByteArray("\r\n\r\n" + bytes + "\r\n" + boundary + "--")));
    QVERIFY(request.body.contains("\r\n\r\ninvoice\r\n"));
    QCOMPARE(request.url.path(), QStringLiteral("/api/v1/attachments"));
}

void TestApi::languageIsReadWhenTheRequestIsBuilt()
{
    ScriptedServer server;
    server.setReply({.status = 200, .body = "{}", .delay = 100ms});
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setLang(QStringLiteral("ar"));

    auto before = api.get(QStringLiteral("a"));
    api.setLang(QStringLiteral("tr"));
    auto after = api.get(QStringLiteral("b"));
    await(std::move(before));
    await(std::move(after));

    QCOMPARE(server.requests.size(), 2);
    QCOMPARE(server.requests[0].header("Accept-Language"), QByteArray("ar"));
    QCOMPARE(server.requests[1].header("Accept-Language"), QByteArray("tr"));
}

QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
