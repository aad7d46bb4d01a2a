/*
 * Runs the HTTP client against servers on the local machine and checks both sides of the exchange:
 * what arrives at the server, and what value or failure comes back to the caller. Most tests
 * script a reply, point a fresh Api at the server, await one call and then read the recorded
 * requests. Raw TCP servers take over where the reply has to be broken off or the connection
 * dropped. Tests with many cases take their rows from the `_data` slot of the same name. A
 * failure's status separates the two kinds of error: it is set when the server answered and empty
 * when no whole reply came.
 */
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

// Follows the order in which the headers arrived, not the order of `wanted`, and lists a repeated
// header twice. Comparing the result therefore checks order, absence and duplicates at once. Whole
// names are compared without regard to case, so "Accept" does not match "Accept-Language".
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

// Qt Test runs the private slots in the order declared here and pairs a test with its `_data` slot
// by name, so renaming one means renaming the other.
class TestApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void address_data();
    void address();
    void queryReachesServer();
    void headersInOrder_data();
    void headersInOrder();
    void requestSpeaksForItsCompany();
    void methodsAndBodies_data();
    void methodsAndBodies();
    void replyValues_data();
    void replyValues();
    void replyInCharsetKnownOnlyToIcu();
    void invalidBytesAreADecodingError_data();
    void invalidBytesAreADecodingError();
    void errorReplies_data();
    void errorReplies();
    void noReply_data();
    void noReply();
    void cutOffReplyIsNoReply_data();
    void cutOffReplyIsNoReply();
    void objectExpected_data();
    void objectExpected();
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
    // The query is kept as JSON text and parsed in the test; "{}" stands for no query map.
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "http://host:8000" << "items" << QByteArray("{}")
                           << "http://host:8000/api/v1/items";
    QTest::newRow("one trailing slash dropped") << "http://host:8000/" << "items" << QByteArray("{}")
                                                << "http://host:8000/api/v1/items";
    // With two slashes at the end one is removed and one stays, and "/api/v1/" follows it, which
    // gives the double slash in the expected address.
    QTest::newRow("only one slash dropped") << "http://host:8000//" << "items" << QByteArray("{}")
                                            << "http://host:8000//api/v1/items";
    QTest::newRow("base with a path") << "https://example.test/acct" << "invoices/12" << QByteArray("{}")
                                      << "https://example.test/acct/api/v1/invoices/12";
    // Parameters keep the order of the JSON members, and a list turns into one parameter per
    // element under the same name.
    QTest::newRow("list repeats the parameter")
        << "http://h" << "invoices" << QByteArray(R"({"page": 2, "status": ["a", "b"]})")
        << "http://h/api/v1/invoices?page=2&status=a&status=b";
    QTest::newRow("numbers and flags in text form")
        << "http://h" << "sync/pull" << QByteArray(R"({"limit": 2000, "all": true, "rate": 2.5})")
        << "http://h/api/v1/sync/pull?limit=2000&all=true&rate=2.5";
    QTest::newRow("path query kept without a map") << "http://h" << "items?q=pen&page=3" << QByteArray("{}")
                                                   << "http://h/api/v1/items?q=pen&page=3";
    // The two sources are not merged: q=pen disappears as soon as the map has a member, while the
    // empty map in the row above leaves the path's own query alone.
    QTest::newRow("a map replaces the path query") << "http://h" << "items?q=pen" << QByteArray(R"({"page": 1})")
                                                   << "http://h/api/v1/items?page=1";
    QTest::newRow("reserved characters escaped")
        << "http://h" << "contacts" << QByteArray(R"({"q": "a&b=c d"})")
        << "http://h/api/v1/contacts?q=a%26b%3Dc%20d";
    // Many servers read a bare plus in a query as a space, which would turn the offset +03:00 into
    // " 03:00"; it has to travel as %2B.
    QTest::newRow("plus and colon of a time offset")
        << "http://h" << "sync/pull" << QByteArray(R"({"since": "2026-12-01T10:00:00+03:00"})")
        << "http://h/api/v1/sync/pull?since=2026-12-01T10%3A00%3A00%2B03%3A00";
    // The text holds "%41", which is also the escape for "A". Its percent sign must become %25,
    // giving 50%2541; left alone, the server would read "50A".
    QTest::newRow("percent sign is not an escape")
        << "http://h" << "items" << QByteArray(R"({"q": "C++ & 50%41"})")
        << "http://h/api/v1/items?q=C%2B%2B%20%26%2050%2541";
    QTest::newRow("names and list elements too")
        << "http://h" << "items" << QByteArray(R"({"a+b": ["x/y", "#1?"]})")
        << "http://h/api/v1/items?a%2Bb=x%2Fy&a%2Bb=%231%3F";
    QTest::newRow("non-ascii as utf-8") << "http://h" << "items" << QByteArray(R"({"q": "قلم ş"})")
                                        << "http://h/api/v1/items?q=%D9%82%D9%84%D9%85%20%C5%9F";
}

void TestApi::address()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QByteArray, query);
    QFETCH(QString, expected);

    Api api;
    api.setBaseUrl(base);
    // FullyEncoded keeps the escapes in the compared text; the default form of toString() decodes
    // some of them and would hide a difference. Nothing is sent here, as address() just builds the
    // URL.
    QCOMPARE(api.address(path, Json::parse(query.toStdString())).toString(QUrl::FullyEncoded), expected);
}

void TestApi::queryReachesServer()
{
    ScriptedServer server;
    Api api;
    // The slash added to the base also runs the slash rule of address() over a real request.
    api.setBaseUrl(server.baseUrl() + u'/');
    // Ampersand, percent, equals and plus each have a meaning of their own in a query, so this
    // text comes back whole only if they were escaped on the way out.
    const QString search = QStringLiteral("C++ & 50%41 =+03:00");
    await(api.get(QStringLiteral("invoices"), Json{{"page", 2}, {"status", Json::array({"a", "b"})}, {"q", search}}));

    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests[0].url.path(), QStringLiteral("/api/v1/invoices"));
    // Decoded the standard way, every value is the text that was given.
    const QUrlQuery received(server.requests[0].url);
    QCOMPARE(received.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded), QStringLiteral("2"));
    QCOMPARE(received.allQueryItemValues(QStringLiteral("status"), QUrl::FullyDecoded), QStringList({u"a"_qs, u"b"_qs}));
    QCOMPARE(received.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), search);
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
    // Each step of signing in and opening a company appends one header and leaves the earlier ones
    // in place.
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
    // The two calls build their headers for different kinds of body, yet they must agree on the
    // order of the headers they share.
    if (isUpload)
        await(api.upload(QStringLiteral("attachments"), "bytes", QStringLiteral("a.txt")));
    else
        await(api.get(QStringLiteral("auth/me")));

    const RecordedRequest &request = server.requests.at(0);
    // Just the headers the client sets itself are looked at; Qt adds others, such as Host, whose
    // place does not matter. For an upload Content-Type is left out here and checked on its own
    // below.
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
    // The signed-out case needs no branch: a header sent without a token would already have made
    // the list above differ.
    if (signedIn)
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-123"));
    if (companyOpen)
        QCOMPARE(request.header("X-Company"), QByteArray("42"));
}

// A company given in the options wins over the open one for that request alone. The third call has
// no such option and goes back to 2, so the override does not stick, and the fourth shows that it
// works with no company open. Awaiting the calls one by one makes the recorded order the order of
// the calls.
void TestApi::requestSpeaksForItsCompany()
{
    ScriptedServer server;
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setCompanyId(2);
    await(api.get(QStringLiteral("sync/pull"), Json::object(), {.company = 1}));
    await(api.post(QStringLiteral("sync/push"), Json::object(), {.company = 1}));
    await(api.get(QStringLiteral("items")));
    api.setCompanyId(std::nullopt);
    await(api.post(QStringLiteral("sync/devices"), Json::object(), {.company = 1}));

    QStringList companies;
    for (const RecordedRequest &request : server.requests)
        companies << QString::fromLatin1(request.header("X-Company"));
    QCOMPARE(companies, QStringList({u"1"_qs, u"1"_qs, u"2"_qs, u"1"_qs}));
}

void TestApi::methodsAndBodies_data()
{
    QTest::addColumn<QByteArray>("method");
    // Makes a difference for POST only; the other methods have one form each in the test.
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<QByteArray>("expectedBody");

    QTest::newRow("get") << QByteArray("GET") << false << QByteArray();
    QTest::newRow("post with body") << QByteArray("POST") << true << QByteArray(R"({"b":1,"a":"ع"})");
    // A POST without a body still sends an empty object, whereas GET and DELETE send no bytes at
    // all.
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

    // Exactly one request: a call repeated by the client would show here.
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
    // Encoding keeps apart values that would look alike as plain text: nothing is null, while the
    // text null would be "null" in quotes.
    QTest::addColumn<QByteArray>("expected");  // the value, JSON-encoded

    QTest::newRow("object in reply order") << 200 << QByteArray("application/json")
                                           << QByteArray(R"({"z":1,"a":[true,null]})")
                                           << QByteArray(R"({"z":1,"a":[true,null]})");
    QTest::newRow("list") << 201 << QByteArray("application/json") << QByteArray("[1,2]") << QByteArray("[1,2]");
    QTest::newRow("json is utf-8 by default") << 200 << QByteArray("application/json")
                                              << QByteArray("{\"name\":\"\xd9\x82\xd9\x84\xd9\x85\"}")
                                              << QByteArray("{\"name\":\"\xd9\x82\xd9\x84\xd9\x85\"}");
    // An empty body gives null whatever the status or the content type; it is neither an empty
    // text nor an error.
    QTest::newRow("204 empty is nothing") << 204 << QByteArray() << QByteArray() << QByteArray("null");
    QTest::newRow("200 empty json is nothing") << 200 << QByteArray("application/json") << QByteArray()
                                               << QByteArray("null");
    QTest::newRow("plain word is text") << 200 << QByteArray("text/plain") << QByteArray("pong")
                                        << QByteArray(R"("pong")");
    // A body that fails to parse is not a failure of the request. The caller gets the raw text,
    // and one that needs an object has to ask for it, as objectExpected() does.
    QTest::newRow("malformed json is text") << 200 << QByteArray("application/json") << QByteArray("{oops")
                                            << QByteArray(R"("{oops")");
    // Without a charset, text is read as Latin-1 and JSON as UTF-8. The byte E9 is é in Latin-1,
    // and encoding the value writes it as the UTF-8 pair C3 A9.
    QTest::newRow("latin-1 without charset") << 200 << QByteArray("text/plain") << QByteArray("caf\xe9")
                                             << QByteArray("\"caf\xc3\xa9\"");
    QTest::newRow("no content type is latin-1") << 200 << QByteArray() << QByteArray("\xe9t\xe9")
                                                << QByteArray("\"\xc3\xa9t\xc3\xa9\"");
    QTest::newRow("named utf-8") << 200 << QByteArray("text/plain; charset=UTF-8") << QByteArray("caf\xc3\xa9")
                                 << QByteArray("\"caf\xc3\xa9\"");
    QTest::newRow("quoted charset") << 200 << QByteArray("application/json; charset=\"utf-8\"")
                                    << QByteArray("[\"\xc3\xa9\"]") << QByteArray("[\"\xc3\xa9\"]");
    // The length is given because the zero bytes would otherwise end the text. The escape \000
    // takes three octal digits, so the 1 after it is a character: the six bytes are "[", 0, "1",
    // 0, "]", 0, which read as "[1]".
    QTest::newRow("utf-16") << 200 << QByteArray("application/json; charset=utf-16le")
                            << QByteArray("[\0001\0]\0", 6) << QByteArray("[1]");
    QTest::newRow("unknown charset falls back to latin-1")
        << 200 << QByteArray("text/plain; charset=x-no-such") << QByteArray("\xe9") << QByteArray("\"\xc3\xa9\"");

    // nested(2) gives "[[]]": the argument is the number of levels, and the text is twice as long.
    const auto nested = [](int depth) { return QByteArray(depth, '[').append(QByteArray(depth, ']')); };
    const auto asText = [](QByteArray text) { return text.prepend('"').append('"'); };
    // The limit lies between these two rows: 512 levels are parsed, and with 513 the whole body
    // comes back as text.
    QTest::newRow("512 levels are json") << 200 << QByteArray("application/json") << nested(512) << nested(512);
    QTest::newRow("513 levels are text") << 200 << QByteArray("application/json") << nested(513)
                                         << asText(nested(513));
    // Far past the limit, at a depth that could exhaust the stack of a parser that calls itself
    // for each level. The reply must come back as text, like the row before it.
    QTest::newRow("100,000 levels are text") << 200 << QByteArray("application/json") << nested(100'000)
                                             << asText(nested(100'000));
    // The real depth here is 1, but counting brackets blindly would give 601 and refuse the reply.
    // The escaped quote before the end checks that it is not taken for the end of the text.
    QTest::newRow("brackets inside texts do not nest")
        << 200 << QByteArray("application/json") << QByteArray("[\"" + QByteArray(600, '[') + "\\\"\"]") << QByteArray("[\"" + QByteArray(600, '[') + "\\\"\"]");
}

// Decoders that Qt takes from ICU have no name; such a reply was read through
// a null name and crashed the client. (ICU's decoder in this Qt version may
// hold back the last byte, so only the start of the text is compared.)
void TestApi::replyInCharsetKnownOnlyToIcu()
{
    ScriptedServer server;
    server.setReply({.status = 200, .body = "abcdef", .contentType = "text/plain; charset=iscii-dev"});
    Api api;
    api.setBaseUrl(server.baseUrl());
    const Json value = await(api.get(QStringLiteral("anything")));
    QVERIFY(value.is_string());
    QVERIFY(json::text(value).startsWith(u"abcde"));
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
    // The same GET serves all rows; what the value becomes depends on the reply's status, type and
    // bytes.
    const Json value = await(api.get(QStringLiteral("anything")));
    QCOMPARE(json::encode(value), expected);
}

void TestApi::invalidBytesAreADecodingError_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");

    // JSON without a charset counts as UTF-8, so bad bytes are an error here too. The Latin-1
    // fallback of the plain text rows could not fail this way, as it has a character for each
    // byte.
    QTest::newRow("json without charset") << QByteArray("application/json") << 200;
    QTest::newRow("named utf-8") << QByteArray("text/plain; charset=utf-8") << 200;
    // The decoding error comes first: a 500 with unreadable bytes does not turn into an "HTTP 500"
    // failure.
    QTest::newRow("also on an error status") << QByteArray("application/json") << 500;
}

void TestApi::invalidBytesAreADecodingError()
{
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);

    ScriptedServer server;
    // FF and FE cannot occur anywhere in valid UTF-8, so the body is wrong however it is split,
    // although the JSON around them is well formed.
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

    // The message is taken from the body when that is a JSON object with a message that is not
    // null. In the other cases the failure says "HTTP" and the status.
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
    // The list holds the word "message" as an element, not as a member, so a mere search for the
    // word must not be enough.
    QTest::newRow("list body") << 409 << QByteArray("application/json") << QByteArray(R"(["message"])")
                               << "HTTP 409";
    QTest::newRow("empty body") << 502 << QByteArray() << QByteArray() << "HTTP 502";
    // A message that is not a text is written out as one: the number 403 becomes "403".
    QTest::newRow("message in text form") << 403 << QByteArray("application/json")
                                          << QByteArray(R"({"message":403})") << "403";
    // The first status past the 2xx range, which fixes the upper end of what counts as success.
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
    // The status is kept beside the message, so callers can tell an answer from the server from
    // the empty status that noReply() expects.
    QCOMPARE(failure->status, std::optional<int>(status));
}

void TestApi::noReply_data()
{
    QTest::addColumn<QString>("lang");
    // A key for the branches of the test, which sets up the matching kind of broken server; a word
    // it does not know ends in the malformed address.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");

    QTest::newRow("refused, en") << "en" << "refused" << "No connection to the server.";
    QTest::newRow("timeout, tr") << "tr" << "timeout" << "Sunucuya bağlantı yok.";
    QTest::newRow("timeout, ar") << "ar" << "timeout" << "لا يوجد اتصال بالخادم.";
    QTest::newRow("malformed address, ar") << "ar" << "malformed" << "لا يوجد اتصال بالخادم.";
    // Arabic is the fallback for a language without a translation, not English.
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
    // Three times have to keep their order: the 300 ms limit, the 1500 ms checked at the end, and
    // the 2 s after which the slow server answers. The gap leaves room for a slow machine while
    // still catching a client that waited for the reply.
    api.setTimeout(300ms);

    if (cause == u"refused") {
        // A port that was just free: nothing listens there any more.
        QTcpServer probe;
        // Listening without a port number takes any free one. The probe closes at the end of this
        // branch, after its port was read, so the request that follows is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        api.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
    } else if (cause == u"timeout") {
        // Answers after the limit: the request must not wait for it.
        server.setReply({.status = 200, .body = "{}", .delay = 2s});
        api.setBaseUrl(server.baseUrl());
    } else if (cause == u"dropped") {
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        connect(&silent, &QTcpServer::newConnection, &silent, [&silent] {
            // Takes whatever connections are pending, since one signal may stand for several.
            // abort() closes at once, without sending a reply.
            while (QTcpSocket *socket = silent.nextPendingConnection())
                socket->abort();
        });
        api.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    } else {
        // A space in the host and a port that is no number make the URL invalid, so no connection
        // can be tried. The caller still gets the ordinary message and not an error of its own
        // kind.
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

void TestApi::cutOffReplyIsNoReply_data()
{
    QTest::addColumn<QByteArray>("reply");

    // Read to the end, these bytes would pass for a reply that is not JSON and come back as text,
    // so a half-received sync would look like a value. The announced length is what gives it away.
    QTest::newRow("fewer bytes than announced")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"changes\":{}");
    // Plain text has no syntax that could show the cut: 12 bytes of the announced 4000 arrive, and
    // the count alone tells.
    QTest::newRow("text with fewer bytes than announced")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4000\r\n\r\n<html><body>");
}

void TestApi::cutOffReplyIsNoReply()
{
    QFETCH(QByteArray, reply);

    // Answers the start of a reply, then closes the connection.
    QTcpServer cutting;
    QVERIFY(cutting.listen(QHostAddress::LocalHost));
    connect(&cutting, &QTcpServer::newConnection, &cutting, [&cutting, reply] {
        QTcpSocket *socket = cutting.nextPendingConnection();
        // The reply waits until the request has come in. disconnectFromHost() sends what is still
        // queued before it closes, whereas abort() would drop it and leave no partial reply to
        // test.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, reply] {
            socket->readAll();
            socket->write(reply);
            socket->disconnectFromHost();
        });
    });
    Api api;
    api.setLang(QStringLiteral("en"));
    api.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(cutting.serverPort()));

    const auto failure = failureOf(api.get(QStringLiteral("sync/pull")));
    QVERIFY(failure);
    QCOMPARE(failure->message, QStringLiteral("No connection to the server."));
    QCOMPARE(failure->status, std::nullopt);
}

void TestApi::objectExpected_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("object") << 200 << QByteArray("application/json") << QByteArray(R"({"token":"t"})") << true;
    QTest::newRow("empty object, created") << 201 << QByteArray("application/json") << QByteArray("{}") << true;
    // Networks that ask for a sign-in answer any address with their own page and status 200, so
    // the status alone does not prove that the service replied.
    QTest::newRow("sign-in page of a network") << 200 << QByteArray("text/html")
                                               << QByteArray("<html><form>Accept the terms</form></html>") << false;
    QTest::newRow("list") << 200 << QByteArray("application/json") << QByteArray("[]") << false;
    QTest::newRow("number") << 200 << QByteArray("application/json") << QByteArray("7") << false;
    QTest::newRow("empty body") << 204 << QByteArray() << QByteArray() << false;
    // Starts like a good object, but it is nested past the depth limit, so it is read as text and
    // refused for not being an object.
    QTest::newRow("object nested too deep")
        << 200 << QByteArray("application/json")
        << QByteArray(R"({"user":)" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}") << false;
}

void TestApi::objectExpected()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);

    ScriptedServer server;
    server.setReply({.status = status, .body = body, .contentType = contentType});
    Api api;
    api.setBaseUrl(server.baseUrl());

    const auto failure = failureOf(api.get(QStringLiteral("auth/me"), Json::object(), {.expectObject = true}));
    QCOMPARE(failure.has_value(), !accepted);
    if (failure) {
        // A refusal has its own message but keeps the status of the reply, even a 200 or 204: the
        // server did answer, just not with an object.
        QCOMPARE(failure->message, Api::unreadableReplyMessage());
        QCOMPARE(failure->status, std::optional<int>(status));
    }
    // Without the expectation every reply is a value, as before.
    QVERIFY(!failureOf(api.get(QStringLiteral("auth/me"))));
}

void TestApi::unauthorizedHook_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("calls");

    QTest::newRow("401 while signed in") << true << 401 << 1;
    // Without a token there is no session to end: a 401 then means that the sign-in was refused,
    // and the caller learns it from the failure.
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
    // Counted rather than flagged, so a hook that ran twice for one reply would fail as well.
    api.onUnauthorized = [&hookCalls] { ++hookCalls; };

    const auto failure = failureOf(api.get(QStringLiteral("auth/me")));
    QVERIFY(failure);
    QCOMPARE(failure->status, std::optional<int>(status));
    // The hook does not replace the failure; the caller gets the server's message whether or not
    // the hook ran.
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
        // The counter is 0 for the first request and 1 for the second, so just the second reply is
        // held back, long enough for the first to be dealt with.
        if (served++ == 1)
            reply.delay = 200ms;
        return reply;
    });
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setToken(QStringLiteral("old"));
    int hookCalls = 0;
    // Stands for the sign-out and the new sign-in in one step: by the time the late 401 arrives,
    // the client holds another token than the one that request was sent with.
    api.onUnauthorized = [&] {
        ++hookCalls;
        api.setToken(QStringLiteral("new"));
    };

    // Both calls start before either is awaited, so both go out with the old token. Awaiting the
    // first before starting the second would send the second with the new one, and its 401 would
    // rightly call the hook.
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

    // A zero byte, a byte that is not valid UTF-8, and a line that begins like a boundary: each
    // would be damaged by treating the file as text or by splitting it carelessly.
    const QByteArray bytes = QByteArray::fromHex("0001ff") + "binary\r\n--not-a-boundary";
    // The type is given before the id, yet the id is expected first in the body, as the map sorts
    // by key.
    const Json reply = await(api.upload(QStringLiteral("attachments"), bytes,
                                                 QStringLiteral("صورة \"x\".png"),
                                                 {{QStringLiteral("attachable_type"), QStringLiteral("invoice")},
                                                  {QStringLiteral("attachable_id"), QStringLiteral("12")}}));
    QCOMPARE(json::encode(reply), QByteArray(R"({"id":5})"));

    const RecordedRequest &request = server.requests.at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("X-Company"), QByteArray("3"));
    const QByteArray type = request.header("Content-Type");
    // In the body a boundary has two dashes in front of the name in the header. The 9 skips
    // "boundary=", and the quotes that may surround the name are removed.
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9).replace('"', "");

    // Fields come first, in map order, then the file part.
    const qsizetype idField = request.body.indexOf("name=\"attachable_id\"");
    const qsizetype typeField = request.body.indexOf("name=\"attachable_type\"");
    // The file name travels as raw UTF-8, with its quotes written as %22 so that they do not end
    // the quoted value.
    const qsizetype filePart = request.body.indexOf("name=\"file\"; filename=\"\xd8\xb5\xd9\x88\xd8\xb1\xd8\xa9 %22x%22.png\"");
    // indexOf() gives -1 for a missing part, so this rising chain checks that the three parts
    // exist as well as their order.
    QVERIFY(idField > 0);
    QVERIFY(typeField > idField);
    QVERIFY(filePart > typeField);
    QVERIFY(request.body.indexOf("Content-Type: application/octet-stream", filePart) > filePart);
    // The bytes must sit unchanged between the blank line after the headers and the closing
    // boundary. Its two extra dashes end the body, so this also shows that the file is the last
    // part.
    QVERIFY(request.body.contains(QByteArray("\r\n\r\n" + bytes + "\r\n" + boundary + "--")));
    QVERIFY(request.body.contains("\r\n\r\ninvoice\r\n"));
    QCOMPARE(request.url.path(), QStringLiteral("/api/v1/attachments"));
}

void TestApi::languageIsReadWhenTheRequestIsBuilt()
{
    ScriptedServer server;
    // The delay keeps the first request unanswered while the language changes.
    server.setReply({.status = 200, .body = "{}", .delay = 100ms});
    Api api;
    api.setBaseUrl(server.baseUrl());
    api.setLang(QStringLiteral("ar"));

    auto before = api.get(QStringLiteral("a"));
    // The first request has been started but not awaited. It must still say "ar", so the header is
    // fixed when get() is called and not when the reply is read.
    api.setLang(QStringLiteral("tr"));
    auto after = api.get(QStringLiteral("b"));
    await(std::move(before));
    await(std::move(after));

    QCOMPARE(server.requests.size(), 2);
    QCOMPARE(server.requests[0].header("Accept-Language"), QByteArray("ar"));
    QCOMPARE(server.requests[1].header("Accept-Language"), QByteArray("tr"));
}

// A core application is enough for the event loop that the sockets need, so these tests run
// without a display.
QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
