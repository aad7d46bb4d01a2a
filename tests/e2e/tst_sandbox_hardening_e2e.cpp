// The sandbox against bad input and faults: requests no client would build,
// sent byte for byte over a plain socket to quibelar-sandbox as a process.

#include "sandbox_process.h"
#include "test_records.h"

#include "core/json.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

namespace {

using e2e::unique;

// Shared by the accounts this file signs in with; the sign-in bodies below splice it into raw JSON
// text, so it must hold no quote or backslash.
const QByteArray demoPassword = "demo-password-1";
// Pushed operations holding it fail inside the sandbox after their effects.
const QString faultMarker = QStringLiteral("INJECTED-FAULT");
// Handed to the sandbox as its request time limit. The waits in slowAndIdleConnectionsAreClosed
// are multiples of it, so changing it here keeps limit and waits in step: 400 gives 4000 ms for a
// close to be noticed and 200 ms pauses on a connection that must stay open.
constexpr int requestTimeoutMs = 400;

// One parsed answer. Status 0 also covers a connection that was never made and a wait that ran
// out, so a comparison with an expected status fails with a plain 0 in all these cases.
struct Reply {
    int status = 0;   // 0: the connection ended without an answer
    QByteArray body;

    // The last argument turns exceptions off: a body that is not JSON gives a discarded value, for
    // which is_object() and is_array() are false, so tests can check it and print the body.
    Json json() const { return Json::parse(body.toStdString(), nullptr, false); }
};

// Takes the first whole answer (head and Content-Length body) off the front of
// `received`; nothing while it is incomplete.
std::optional<Reply> takeReply(QByteArray &received)
{
    // Index of the blank line that ends the head. The 4 added to it below is the length of that
    // separator, which is part of neither head nor body.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QByteArray head = received.first(headEnd);
    // Header names may come in either letter case, hence (?i). Without the header the body counts
    // as empty, so the status still gets through.
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("(?i)content-length:\\s*(\\d+)")).match(QString::fromLatin1(head));
    const qsizetype bodyLength = length.hasMatch() ? length.captured(1).toLongLong() : 0;
    // With the head ending at 60 and a body of 20, the answer is whole at 84 bytes. Until then
    // `received` stays untouched, and the caller can append more and try again.
    if (received.size() < headEnd + 4 + bodyLength)
        return std::nullopt;
    // "HTTP/1.1 " is 9 characters, so the three digits of the status start at index 9. The body is
    // copied out before the bytes are removed below.
    Reply reply{head.mid(9, 3).toInt(), received.mid(headEnd + 4, bodyLength)};
    // Only this answer is cut off; bytes behind it belong to the next answer on the same
    // connection and stay for the next call.
    received.remove(0, headEnd + 4 + bodyLength);
    return reply;
}

// Sends `request` as it is and reads one answer.
Reply exchange(quint16 port, const QByteArray &request, int waitMs = 10'000)
{
    // A fresh connection for one request, closed when the socket goes out of scope, so the
    // sandbox's limit on idle connections cannot disturb a later exchange.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(waitMs))
        return {};
    socket.write(request);
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < waitMs) {
        // Tried before the connection state is looked at: an answer that arrives together with the
        // close, as for a refused request, must still be returned.
        if (std::optional<Reply> reply = takeReply(received))
            return *reply;
        // A closed socket can still hold unread bytes, so the loop gives up only when both the
        // connection and the buffer are gone.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        // Short slices let the loop notice the close and the overall limit. The result is ignored
        // because readAll() on the next line simply adds nothing when no data came.
        socket.waitForReadyRead(100);
        received += socket.readAll();
    }
    return {};
}

// One connection whose answers are collected as they come, while the test
// goes on; `log` gets `name` at each answer, so answers of several
// connections can be put in the order they arrived.
class Client {
public:
    // The handler keeps `this` and a reference to `log`, so the object must stay where it was
    // built and `log` must outlive it. It is connected before connectToHost so that no data can
    // arrive unheard.
    Client(quint16 port, QString name, QStringList &log) : _name(std::move(name))
    {
        QObject::connect(&_socket, &QTcpSocket::readyRead, &_socket, [this, &log] {
            _received += _socket.readAll();
            // A loop, because one read can bring several answers when requests were queued on the
            // connection, and a part of an answer stays in _received for the next signal.
            while (std::optional<Reply> reply = takeReply(_received)) {
                replies.append(*reply);
                log.append(_name);
            }
        });
        _socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        _socket.waitForConnected(10'000);
    }

    // Returns without waiting for an answer; answers are collected only while the test runs the
    // event loop, as QTest::qWait and the QTRY macros do. The flush hands the bytes to the system
    // now rather than at the next turn of that loop.
    void send(const QByteArray &bytes)
    {
        _socket.write(bytes);
        _socket.flush();
    }

    QList<Reply> replies;

private:
    QString _name;
    QTcpSocket _socket;
    QByteArray _received;
};

// Builds the text of a request without checking or escaping anything, so malformed headers reach
// the sandbox as given and `path` must already be percent-encoded where that matters.
QByteArray request(const QByteArray &verb, const QByteArray &path, const QByteArray &body,
                   const QList<QByteArray> &headers)
{
    QByteArray text = verb + " /api/v1/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray &header : headers)
        text += header + "\r\n";
    // A POST gets its length even with an empty body, as "Content-Length: 0"; a GET without a body
    // gets neither header. Requests that need a false or missing length therefore cannot be built
    // here, see badRequests.
    if (!body.isEmpty() || verb != "GET")
        text += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

} // namespace

// Tests run against one shared sandbox process, which initTestCase starts and signs in to; _send
// and _push rely on the token, company and item id it stores. The last test starts a process of
// its own with other settings. Tests on the shared sandbox see each other's records, which is why
// names made here get a unique prefix.
class TestSandboxHardeningE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void badRequests_data();
    void badRequests();
    void pushedBlankItemIsRefusedNotFatal_data();
    void pushedBlankItemIsRefusedNotFatal();
    void faultyOperationDoesNotBlockTheOutbox();
    void searchQueriesAreFormDecoded_data();
    void searchQueriesAreFormDecoded();
    void repeatedFailedSignInsWait();
    void slowAndIdleConnectionsAreClosed();
    void signInsDoNotHoldUpOtherRequests();

private:
    Reply _send(const QByteArray &verb, const QByteArray &path, const QByteArray &body = {},
                QList<QByteArray> headers = {});
    // Gives the array of results on success, and an object with the status and body otherwise.
    // Callers check is_array() first and dump the value as the failure message.
    Json _push(const Json &operations);
    quint16 _port() const { return quint16(QUrl(_sandbox.baseUrl()).port()); }

    SandboxProcess _sandbox;
    QByteArray _token;
    QByteArray _company;
    qint64 _itemId = 0;
};

// Adds the sign-in and the company to a request, so it works only once initTestCase has set both.
// A caller that passes its own X-Company line keeps it, and the default is left out.
Reply TestSandboxHardeningE2e::_send(const QByteArray &verb, const QByteArray &path, const QByteArray &body,
                                     QList<QByteArray> headers)
{
    headers.prepend("Authorization: Bearer " + _token);
    if (!std::any_of(headers.cbegin(), headers.cend(), [](const QByteArray &h) { return h.startsWith("X-Company:"); }))
        headers.append("X-Company: " + _company);
    return exchange(_port(), request(verb, path, body, headers));
}

Json TestSandboxHardeningE2e::_push(const Json &operations)
{
    const Json body = {{"device_uuid", "hardening"}, {"operations", operations}};
    const Reply reply = _send("POST", "sync/push", QByteArray::fromStdString(body.dump()));
    if (reply.status != 200)
        return Json{{"status", reply.status}, {"body", reply.body.toStdString()}};
    return reply.json()["results"];
}

// The steps depend on each other: the token comes from the login, the company from auth/me with
// that token, and the item from a request needing both. The first two go through exchange()
// directly, since _send would add a company not known yet. If a check fails here, Qt Test skips
// the other tests.
void TestSandboxHardeningE2e::initTestCase()
{
    QVERIFY2(_sandbox.start({QStringLiteral("--request-timeout-ms"), QString::number(requestTimeoutMs),
                             QStringLiteral("--fault-marker"), faultMarker}),
             qPrintable(_sandbox.error()));
    const Reply login = exchange(_port(), request("POST", "auth/login",
                                                  R"({"email":"demo@quibelar.test","password":")" + demoPassword + "\"}", {}));
    QCOMPARE(login.status, 200);
    _token = QByteArray::fromStdString(login.json()["token"].get<std::string>());
    const Reply me = exchange(_port(), request("GET", "auth/me", {}, {"Authorization: Bearer " + _token}));
    _company = QByteArray::number(me.json()["companies"][0]["id"].get<qint64>());
    const Reply items = _send("GET", "items?kind=stock");
    QCOMPARE(items.status, 200);
    // A stock item that exists on the server, so that the invoice lines using it are valid and
    // only the blank line beside it can be the cause of a refusal.
    _itemId = items.json()[0]["id"].get<qint64>();
}

void TestSandboxHardeningE2e::badRequests_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("header");   // one more header line, or empty
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("field");       // named in "errors", or empty

    const QByteArray invoice = R"({"kind":"sales_invoice","contact_id":1,"date":"2025-01-01","lines":LINES})";
    // LINES in the template is replaced in a copy, so one template serves several rows. ITEM stays
    // in the text and is filled in by badRequests.
    auto withLines = [&](const QByteArray &lines) { return QByteArray(invoice).replace("LINES", lines); };
    const QByteArray realLine = R"({"item_id":ITEM,"qty":1})";

    // Keys in "errors" count lines from 0: the real item is lines.0, and the complaint must name
    // lines.1, at its description and not at the item id.
    QTest::newRow("blank item id after a real one")
        << QByteArray("POST") << QByteArray("invoices")
        << withLines("[" + realLine + R"(,{"item_id":"","qty":1,"price":2}])") << QByteArray() << 422
        << "lines.1.description";
    QTest::newRow("blank item id alone") << QByteArray("POST") << QByteArray("invoices")
                                         << withLines(R"([{"item_id":"  ","qty":1,"price":2}])") << QByteArray() << 422
                                         << "lines.0.description";
    // The element ends in a comma so that it can be repeated; chopped(1) drops the last one,
    // leaving a valid array of 1001 lines. The JSON must be valid, or the refusal would be for its
    // syntax and not for the count.
    QTest::newRow("more lines than a document may have")
        << QByteArray("POST") << QByteArray("invoices")
        << withLines("[" + QByteArray(R"({"description":"x","qty":1,"price":1},)").repeated(1001).chopped(1) + "]")
        << QByteArray() << 422 << "lines";
    QTest::newRow("text longer than a field may hold")
        << QByteArray("POST") << QByteArray("items")
        << R"({"kind":"service","name":")" + QByteArray(10'001, 'n') + "\"}" << QByteArray() << 422 << "name";
    // The number is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one, where a
    // plain conversion would turn it into -1. The answer must be a field error, like that of the
    // negative terms below.
    QTest::newRow("terms beyond 64 bits") << QByteArray("POST") << QByteArray("contacts")
                                          << QByteArray(R"({"name":"Terms","payment_terms_days":18446744073709551615})")
                                          << QByteArray() << 422 << "payment_terms_days";
    QTest::newRow("negative terms") << QByteArray("POST") << QByteArray("contacts")
                                    << QByteArray(R"({"name":"Terms","payment_terms_days":-5})") << QByteArray() << 422
                                    << "payment_terms_days";
    QTest::newRow("search of 50,000 characters") << QByteArray("GET") << "items?q=" + QByteArray(50'000, 'q')
                                                 << QByteArray() << QByteArray() << 422 << "q";
    // Values a lenient number parser might take for a company: a sign, a leading zero, bytes after
    // the digits, zero, and a number too large for 64 bits.
    for (const char *company : {"+1", "01", "1\\0", "1 2", "0", "99999999999999999999"}) {
        // A C string ends at a zero byte, so the list spells it as a backslash and a 0, which is
        // swapped for the real byte here. The row name keeps the readable spelling.
        const QByteArray value = QByteArray(company).replace("\\0", QByteArray(1, '\0'));
        QTest::addRow("X-Company %s", company) << QByteArray("GET") << QByteArray("branches") << QByteArray()
                                               << "X-Company: " + value << 422 << QString();
    }
    // Refused from the head alone: the body is never sent.
    QTest::newRow("declared body beyond the limit")
        << QByteArray("POST") << QByteArray("items") << QByteArray() << QByteArray("Content-Length: 104857600") << 413
        << QString();
    QTest::newRow("body of unstated length") << QByteArray("POST") << QByteArray("items") << QByteArray()
                                             << QByteArray("Transfer-Encoding: chunked") << 411 << QString();
    QTest::newRow("head beyond the limit") << QByteArray("GET") << QByteArray("branches") << QByteArray()
                                           << "X-Padding: " + QByteArray(70'000, 'p') << 431 << QString();
}

void TestSandboxHardeningE2e::badRequests()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, header);
    QFETCH(int, status);
    QFETCH(QString, field);

    // The replacement is case-sensitive, so the "item_id" keys are left alone. Rows without the
    // placeholder pass through unchanged.
    body.replace("ITEM", QByteArray::number(_itemId));
    QByteArray text;
    // These rows are written by hand because request() would add "Content-Length: 0" to a POST,
    // which would contradict the header under test.
    if (header.startsWith("Content-Length") || header.startsWith("Transfer-Encoding")) {
        text = verb + " /api/v1/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + _token
            + "\r\nX-Company: " + _company + "\r\nContent-Type: application/json\r\n" + header + "\r\n\r\n";
    } else {
        QList<QByteArray> headers = {"Authorization: Bearer " + _token};
        if (!header.isEmpty())
            headers.append(header);
        // A row testing X-Company sends only its own value; a second, valid line beside it would
        // blur which one the sandbox judged.
        if (!header.startsWith("X-Company"))
            headers.append("X-Company: " + _company);
        text = request(verb, path, body, headers);
    }
    const Reply reply = exchange(_port(), text);
    QCOMPARE(reply.status, status);
    const Json error = reply.json();
    // The order matters: an answer that is empty or not JSON fails at is_object(), before the
    // value is indexed. The sandbox must explain a refusal with a non-empty message even when no
    // field is named.
    QVERIFY2(error.is_object() && error["message"].is_string() && !error["message"].get<std::string>().empty(),
             reply.body.left(300).constData());
    if (!field.isEmpty())
        QVERIFY2(error["errors"].contains(field.toStdString()), reply.body.left(300).constData());
    // The sandbox is still there and still answers.
    QCOMPARE(_send("GET", "branches").status, 200);
}

void TestSandboxHardeningE2e::pushedBlankItemIsRefusedNotFatal_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");

    QTest::newRow("invoice.create") << "invoice.create"
                                    << R"({"kind":"sales_invoice","contact_id":1,"date":"2025-01-01","lines":LINES})";
}

void TestSandboxHardeningE2e::pushedBlankItemIsRefusedNotFatal()
{
    QFETCH(QString, type);
    QFETCH(QString, data);

    // The first line is valid and the second has the blank id, so the fault is met only after a
    // good line has been handled.
    const QString lines = QStringLiteral(R"([{"item_id":%1,"qty":1},{"item_id":"","qty":1,"price":2}])").arg(_itemId);
    const Json operations = Json::array(
        {Json{{"uuid", uuid()}, {"type", type}, {"data", Json::parse(data.replace(QStringLiteral("LINES"), lines).toStdString())}}});
    const Json results = _push(operations);
    QVERIFY2(results.is_array(), results.dump().c_str());
    // The push as a whole is answered with 200, and the refusal stands in the operation's own
    // result; _push would have returned an object otherwise.
    QCOMPARE(results[0]["status"].get<QString>(), QStringLiteral("error"));
    QCOMPARE(_send("GET", "branches").status, 200);
}

void TestSandboxHardeningE2e::faultyOperationDoesNotBlockTheOutbox()
{
    const QString name = unique(QStringLiteral("Outbox "));
    auto contact = [&](const QString &suffix) {
        return Json{{"uuid", uuid()}, {"type", "contact.upsert"}, {"data", {{"name", {{"en", QString(name + suffix)}}}}}};
    };
    // Built once, outside the loop, so both pushes carry the same uuids. Calling contact() again
    // would make new ones, and the second push would be new work instead of a repeat.
    const Json operations = Json::array({contact(QStringLiteral(" first")), contact(u' ' + faultMarker),
                                         contact(QStringLiteral(" last"))});

    // The second round is a client sending its outbox again: the finished operations must report
    // "ok" without creating their contacts twice, and the faulty one must fail as before.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Json results = _push(operations);
        QVERIFY2(results.is_array() && results.size() == 3, results.dump().c_str());
        QCOMPARE(results[0]["status"].get<QString>(), QStringLiteral("ok"));
        QCOMPARE(results[1]["status"].get<QString>(), QStringLiteral("error"));
        QCOMPARE(results[1]["message"].get<QString>(), QStringLiteral("Something went wrong on the server."));
        QCOMPARE(results[2]["status"].get<QString>(), QStringLiteral("ok"));
    }
    // Searches for the part all three names share, so a contact left behind by the failed
    // operation would show up as a third name. Sorting below makes the comparison independent of
    // the order of the answer.
    const Json found = _send("GET", "contacts?q=" + QUrl::toPercentEncoding(name)).json();
    QStringList names;
    for (const Json &row : found)
        names.append(row["name"]["en"].get<QString>());
    names.sort();
    // The failed operation's contact was rolled back; the others exist once.
    QCOMPARE(names, (QStringList{name + u" first", name + u" last"}));
}

void TestSandboxHardeningE2e::searchQueriesAreFormDecoded_data()
{
    QTest::addColumn<QByteArray>("query");   // after the unique prefix, as sent
    QTest::addColumn<QStringList>("found");  // suffixes of the names found

    // The leading + in the queries is the space between the prefix and the suffix of the stored
    // name, so "+a%2Bb" asks for the prefix, a space and "a+b".
    QTest::newRow("%2B is a plus") << QByteArray("+a%2Bb") << QStringList{"a+b"};
    QTest::newRow("+ is a space") << QByteArray("+a+b") << QStringList{"a b"};
    // "%25" decodes to a per cent sign, giving "50%41". Decoding a second time would give "50A",
    // which is why an item of that name exists too: the wrong result would be found, not just
    // missing.
    QTest::newRow("%25 is a per cent sign") << QByteArray("+50%2541") << QStringList{"50%41"};
    QTest::newRow("%41 is the letter A") << QByteArray("+50%41") << QStringList{"50A"};
    QTest::newRow("%26 stays inside the value") << QByteArray("+x%26y") << QStringList{"x&y"};
}

void TestSandboxHardeningE2e::searchQueriesAreFormDecoded()
{
    QFETCH(QByteArray, query);
    QFETCH(QStringList, found);

    // Static because this function runs once for each data row: the rows share one prefix and one
    // set of items. Whichever row runs first creates them, so a single row can also be run alone.
    static const QString prefix = unique(QStringLiteral("Q"));
    static bool created = false;
    if (!created) {
        for (const char *suffix : {"a+b", "a b", "50%41", "50A", "x&y"}) {
            const Json item = {{"kind", "service"}, {"name", {{"en", QString(prefix + u' ' + QString::fromLatin1(suffix))}}}};
            QCOMPARE(_send("POST", "items", QByteArray::fromStdString(item.dump())).status, 201);
        }
        // Reached only when all five items were created, as a failed QCOMPARE returns from the
        // function.
        created = true;
    }
    const Reply reply = _send("GET", "items?q=" + prefix.toLatin1() + query);
    QCOMPARE(reply.status, 200);
    QStringList names;
    // Cuts off the prefix and the space after it to get back the suffix. The whole list is
    // compared, so an extra match fails the row as well as a missing one.
    for (const Json &row : reply.json())
        names.append(row["name"]["en"].get<QString>().mid(prefix.size() + 1));
    QCOMPARE(names, found);
}

// Leaves the viewer account held back on the shared sandbox, so later tests there cannot count on
// signing in with it.
void TestSandboxHardeningE2e::repeatedFailedSignInsWait()
{
    const QByteArray wrong = R"({"email":"viewer@quibelar.test","password":"wrong-password-1"})";
    for (int attempt = 0; attempt < 5; ++attempt)
        QCOMPARE(exchange(_port(), request("POST", "auth/login", wrong, {})).status, 422);
    // The password is right this time: a 429 shows that the five failures decide, and not the
    // password of the sixth attempt.
    const Reply right = exchange(_port(), request("POST", "auth/login",
                                                  R"({"email":"viewer@quibelar.test","password":")" + demoPassword + "\"}",
                                                  {}));
    QCOMPARE(right.status, 429);
    QVERIFY2(QRegularExpression(QStringLiteral("Try again in \\d+ seconds")).match(right.json()["message"].get<QString>()).hasMatch(),
             right.body.constData());
    // Another account from the same address is not held back by it.
    const Reply other = exchange(_port(), request("POST", "auth/login",
                                                  R"({"email":"cashier@quibelar.test","password":")" + demoPassword + "\"}",
                                                  {}));
    QCOMPARE(other.status, 200);
}

void TestSandboxHardeningE2e::slowAndIdleConnectionsAreClosed()
{
    // Sends the bytes and tells whether the other side ended the connection in time. False also
    // means that no connection was made. Any answer sent before the close is ignored, since only
    // the state counts; waitForReadyRead is what lets the socket notice the change.
    auto closedWithin = [&](const QByteArray &sent, int ms) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), _port());
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(sent);
        socket.flush();
        QElapsedTimer timer;
        timer.start();
        while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < ms)
            socket.waitForReadyRead(50);
        return socket.state() != QAbstractSocket::ConnectedState;
    };
    // Three places to stall: before the first byte, in the middle of a header line, and in the
    // body, with 4 of the 100 declared bytes sent.
    QVERIFY(closedWithin({}, requestTimeoutMs * 10));
    QVERIFY(closedWithin("GET /api/v1/branches HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Comp", requestTimeoutMs * 10));
    QVERIFY(closedWithin("POST /api/v1/items HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{\"na",
                         requestTimeoutMs * 10));
    // A connection that keeps asking is not cut in between.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), _port());
    QVERIFY(socket.waitForConnected(5000));
    // The pauses are 200 ms against a limit of 400, and two of them pass before the third request.
    // That request thus goes out at least 400 ms after connecting, and is answered only if the
    // limit does not run from the start of the connection.
    for (int round = 0; round < 3; ++round) {
        socket.write(request("GET", "platform", {}, {}));
        QVERIFY(socket.waitForReadyRead(5000));
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 200"));
        QTest::qWait(requestTimeoutMs / 2);
    }
}

void TestSandboxHardeningE2e::signInsDoNotHoldUpOtherRequests()
{
    // Hashes slow enough that a blocked event loop shows, and a request time
    // limit far shorter than one check: a connection waiting for its check
    // must not count as idle.
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start({QStringLiteral("--password-rounds"), QStringLiteral("400000"),
                            QStringLiteral("--request-timeout-ms"), QString::number(requestTimeoutMs)}),
             qPrintable(sandbox.error()));
    // _port() belongs to the shared sandbox, so the port of this one is read separately. Having
    // its own process also means the failed sign-ins of viewer in another test do not count here.
    const quint16 port = quint16(QUrl(sandbox.baseUrl()).port());
    auto signIn = [](const char *email) {
        return request("POST", "auth/login",
                       R"({"email":")" + QByteArray(email) + R"(@quibelar.test","password":")" + demoPassword + "\"}", {});
    };
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(exchange(port, signIn("demo")).status, 200);
    // Measured rather than assumed, so the waits below follow the speed of the machine. If a check
    // takes 800 ms, the pause is 200 ms and the final limit 26 seconds.
    const qint64 oneCheckMs = timer.elapsed();

    QStringList arrivals;
    // Clients are held by pointer because their handlers keep their address, which must not change
    // as the vector grows. `arrivals` is declared first so that it outlives them.
    std::vector<std::unique_ptr<Client>> signIns;
    for (const char *email : {"demo", "cashier", "viewer", "auditor"}) {
        signIns.push_back(std::make_unique<Client>(port, QString::fromLatin1(email), arrivals));
        signIns.back()->send(signIn(email));
    }
    // Long enough for the sandbox to be busy with the checks; a loop that ran
    // them itself would now answer nothing else until they were all done.
    QTest::qWait(int(oneCheckMs / 4));
    Client cheap(port, QStringLiteral("platform"), arrivals);
    cheap.send(request("GET", "platform", {}, {}));
    // The same request behind a sign-in on its connection waits for that answer.
    signIns.front()->send(request("GET", "platform", {}, {}));
    // Six answers: four sign-ins, the platform request on its own connection, and the one queued
    // behind the first sign-in. The macro runs the event loop, without which no client would
    // collect anything.
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 6, int(oneCheckMs * 20 + 10'000));

    // The log holds connection names, so the request queued behind a sign-in is logged as "demo";
    // "platform" can only be the separate connection, which must be answered before any sign-in
    // is.
    QCOMPARE(arrivals.first(), QStringLiteral("platform"));
    QCOMPARE(cheap.replies.first().status, 200);
    for (const auto &client : signIns) {
        QCOMPARE(client->replies.first().status, 200);
        QVERIFY2(client->replies.first().json()["token"].is_string(), client->replies.first().body.constData());
    }
    // The first connection has two answers in the order of its requests: the token checked above,
    // then the platform data.
    QCOMPARE(signIns.front()->replies.last().json()["name"].get<std::string>(), "Quibelar sandbox");
}

// Provides a main() with a QCoreApplication, so the event loop works but no display is needed. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestSandboxHardeningE2e)
#include "tst_sandbox_hardening_e2e.moc"
