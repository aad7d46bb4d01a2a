// The service contract, end to end: the client's Api against quibelar-sandbox
// running as a process on 127.0.0.1.

#include "core/api.h"
#include "sandbox_process.h"
#include "support/await.h"
#include "support/failure.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

// All demo accounts below share this password, which lets _token sign in any of them from the
// address alone.
const QString demoPassword = QStringLiteral("demo-password-1");
const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString cashierEmail = QStringLiteral("cashier@quibelar.test");
const QString viewerEmail = QStringLiteral("viewer@quibelar.test");
const QString auditorEmail = QStringLiteral("auditor@quibelar.test");
const QString twoFactorEmail = QStringLiteral("twofactor@quibelar.test");
// Belongs to a different company than the owner; initTestCase checks this, and the case of a
// non-member depends on it.
const QString partnerEmail = QStringLiteral("partner@quibelar.test");

// JSON values compared by their text, which QtTest prints when they differ.
#define QCOMPARE_JSON(actual, expected) \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

// Names that no other test and no earlier run uses.
QString unique(const QString &prefix)
{
    // Twelve hexadecimal digits of a fresh UUID follow the prefix. Tests share one sandbox and
    // search by these names, so a repeated name would upset their counts.
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// A code of the same form that is certain to be wrong: "000041" gives "000042", and "999999" wraps
// round to "000000". The padding keeps leading zeros, so the service sees six digits.
QString otherCode(const QString &code)
{
    return QStringLiteral("%1").arg((code.toInt() + 1) % 1'000'000, 6, 10, QLatin1Char('0'));
}

// The answer as it came over the wire, for tests that look at bytes, content type or status rather
// than at parsed data.
struct RawReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    // Text that is not JSON gives a discarded value instead of an exception.
    Json json() const { return Json::parse(body.toStdString(), nullptr, false); }
};

// A request the client never makes: a body it would not build (invalid JSON),
// or a page that the browser opens.
RawReply sendRaw(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
                 const QList<std::pair<QByteArray, QByteArray>> &headers = {})
{
    // A manager of its own for each call, so no cookie is carried over from an earlier request. It
    // is declared before the reply and therefore outlives it.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Without headers the request carries no token, as when a browser opens an address; what it
    // may see then depends on the address alone.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds; if no answer has come, the status attribute is unset and
    // reads as 0.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->rawHeader("Content-Type"),
            reply->readAll()};
}

// The same address with its signature altered.
QUrl forged(QUrl url)
{
    // The address must carry a signature, since its first character is read and replaced.
    QUrlQuery query(url);
    QString signature = query.queryItemValue(QStringLiteral("signature"));
    // A leading '0' becomes '1' and anything else becomes '0', so the result differs in each case
    // while its length stays the same.
    signature[0] = signature[0] == u'0' ? u'1' : u'0';
    query.removeQueryItem(QStringLiteral("signature"));
    query.addQueryItem(QStringLiteral("signature"), signature);
    url.setQuery(query);
    return url;
}

// Ids by table of everything a pull brought.
using Seen = QMap<QString, QSet<qint64>>;

// Adds to what `seen` already holds. A row that two pages both bring is counted once, and a table
// with an empty list leaves no key, which lets pullPagesWithHasMore compare whole maps.
void collect(const Json &changes, Seen &seen)
{
    for (const auto &[table, rows] : changes.items())
        for (const Json &row : rows)
            seen[QString::fromStdString(table)].insert(row.at("id").get<qint64>());
}

} // namespace

// Most tests share one sandbox process and leave their rows in it, so they work with unique names
// and with differences rather than fixed totals. Tests that need special arguments or that stop
// the server start a process of their own. initTestCase must have run first, because it finds the
// two company ids.
class TestSandboxE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void signIn_data();
    void signIn();
    void refusedSignIn_data();
    void refusedSignIn();
    void twoFactorSignIn();
    void registrationAndPasswordReset();
    void registrationWithRobotCheck();
    void phoneVerification();

    void companyRights_data();
    void companyRights();
    void companiesAndInvitations();

    void retriedPushCreatesNothingTwice();
    void refusedOperations_data();
    void refusedOperations();
    void pullPagesWithHasMore();
    void pointOfSaleShift();

    void recordLifecycle();
    void rowActionsFollowTheStatus();

    void notifications();
    void announcements();
    void attachments();
    void printableDocuments();

    void errorReplies_data();
    void errorReplies();
    void malformedBodies_data();
    void malformedBodies();

    void stopsCleanlyOnSigterm();
    void dataSurvivesRestart();

private:
    std::unique_ptr<Api> _api(const QString &lang = QStringLiteral("en"));
    // Signed in as `email`, with the demo company open unless told otherwise.
    std::unique_ptr<Api> _as(const QString &email, std::optional<qint64> company, const QString &lang = QStringLiteral("en"));
    // Each call builds a new Api, so a test can change its company or token without affecting the
    // others.
    std::unique_ptr<Api> _owner() { return _as(ownerEmail, _company); }
    QString _token(const QString &email);
    Json _push(Api &api, const Json &operations);
    // A new account, signed in.
    std::unique_ptr<Api> _registered(const QString &email);
    qint64 _idOf(const QString &path, const Json &query);

    SandboxProcess _sandbox;
    // Tokens by address, so that each demo account signs in once through _token however many tests
    // use it.
    QMap<QString, QString> _tokens;
    qint64 _company = 0;
    // A company that the owner does not belong to.
    qint64 _otherCompany = 0;
};

// Has neither token nor company, which is the state of a client before sign-in. English is the
// default because many tests compare the exact message.
std::unique_ptr<Api> TestSandboxE2e::_api(const QString &lang)
{
    auto api = std::make_unique<Api>();
    api->setBaseUrl(_sandbox.baseUrl());
    api->setLang(lang);
    return api;
}

// Signs in on the first request for an address and answers from the cache after that. An account
// with two-factor sign-in gets no token in this step and cannot be used here.
QString TestSandboxE2e::_token(const QString &email)
{
    if (!_tokens.contains(email)) {
        // The temporary Api lives until the end of the full expression, so it is still there while
        // the request is awaited.
        const Json reply = await(_api()->post(QStringLiteral("auth/login"), {{"email", email}, {"password", demoPassword}}));
        _tokens.insert(email, reply.at("token").get<QString>());
    }
    return _tokens.value(email);
}

// Leaving out the company suits calls that come before one is chosen, such as auth/me, and tests
// of what happens without one.
std::unique_ptr<Api> TestSandboxE2e::_as(const QString &email, std::optional<qint64> company, const QString &lang)
{
    std::unique_ptr<Api> api = _api(lang);
    api->setToken(_token(email));
    api->setCompanyId(company);
    return api;
}

// The registration answers with a token, so no separate sign-in is needed. No company is set,
// because a new account belongs to none.
std::unique_ptr<Api> TestSandboxE2e::_registered(const QString &email)
{
    std::unique_ptr<Api> api = _api();
    const Json created = await(api->post(QStringLiteral("auth/register"),
                                         {{"name", "Invited Person"}, {"email", email}, {"password", "invited-password-1"}}));
    api->setToken(created["token"].get<QString>());
    return api;
}

// Operations refused by the service do not make this call fail; each has its own status in
// "results", in the order in which the operations were sent.
Json TestSandboxE2e::_push(Api &api, const Json &operations)
{
    return await(api.post(QStringLiteral("sync/push"), {{"device_uuid", "e2e-device"}, {"operations", operations}}));
}

// Searches as the owner whatever role the test is about, so a lack of rights cannot be mistaken
// for a lack of rows.
qint64 TestSandboxE2e::_idOf(const QString &path, const Json &query)
{
    const Json rows = await(_owner()->get(path, query));
    // 0 says that nothing matched; a test that needs the row can check for it before using the id.
    if (!rows.is_array() || rows.empty())
        return 0;
    return rows[0].at("id").get<qint64>();
}

// Both auth/me calls go out without a company, since this is where the ids are learned.
void TestSandboxE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    const Json me = await(_as(ownerEmail, std::nullopt)->get(QStringLiteral("auth/me")));
    _company = me["companies"][0]["id"].get<qint64>();
    const Json partner = await(_as(partnerEmail, std::nullopt)->get(QStringLiteral("auth/me")));
    _otherCompany = partner["companies"][0]["id"].get<qint64>();
    // With equal ids, the "not a member" case of companyRights would test the owner's own company.
    QVERIFY(_company != _otherCompany);
}

// The role column is compared as a prefix: "role:" accepts any custom role, whose full value has
// more after the colon.
void TestSandboxE2e::signIn_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("invitations");

    QTest::newRow("owner") << ownerEmail << "owner" << 1;
    QTest::newRow("cashier") << cashierEmail << "cashier" << 0;
    QTest::newRow("viewer") << viewerEmail << "viewer" << 0;
    QTest::newRow("custom role") << auditorEmail << "role:" << 0;
}

// Follows a sign-in up to the first call with the new token, and checks that auth/me describes the
// same person with the expected role.
void TestSandboxE2e::signIn()
{
    QFETCH(QString, email);
    QFETCH(QString, role);
    QFETCH(int, invitations);

    std::unique_ptr<Api> api = _api();
    // The address is sent in capitals while the answer must have it in lower case, so the lookup
    // may not depend on case.
    const Json reply = await(api->post(QStringLiteral("auth/login"),
                                       {{"email", email.toUpper()}, {"password", demoPassword}, {"device", "quibel-app"}}));
    QVERIFY(!reply.contains("two_factor"));
    QCOMPARE(reply["user"]["email"].get<QString>(), email);
    QVERIFY(reply["token"].get<QString>().size() >= 32);

    api->setToken(reply["token"].get<QString>());
    const Json me = await(api->get(QStringLiteral("auth/me")));
    QCOMPARE(me["user"]["email"].get<QString>(), email);
    const Json &company = me["companies"][0];
    QCOMPARE(company["id"].get<qint64>(), _company);
    QVERIFY(company["role"].get<QString>().startsWith(role));
    // Permissions are listed for a custom role and left out for the built-in ones. The comparison
    // covers both directions, so an owner with a permissions member would fail as well.
    QCOMPARE(company.contains("permissions"), role == u"role:");
    if (role == u"role:") {
        QCOMPARE_JSON(company["permissions"]["sales"], "read");
        QCOMPARE_JSON(company["permissions"]["inventory"], "none");
    }
    // Pending invitations are counted apart from memberships: the owner has one of each.
    QCOMPARE(me["companies"].size(), std::size_t(1));
    QCOMPARE(int(me["invitations"].size()), invitations);
    QVERIFY(me["verification"]["email"].contains("mode"));
    QCOMPARE_JSON(me["verification"]["blocked"], false);
}

void TestSandboxE2e::refusedSignIn_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");

    // Shared by two rows, so that the two answers cannot drift apart in the test.
    const QString wrong = QStringLiteral("The email or password is incorrect.");
    QTest::newRow("wrong password") << ownerEmail << "demo-password-2" << wrong;
    // An unknown address gets the same answer, so nobody learns who has an account.
    QTest::newRow("unknown address") << "nobody@quibelar.test" << demoPassword << wrong;
    // An empty password is a missing field and gets the message for that, not the one for a wrong
    // password.
    QTest::newRow("no password") << ownerEmail << "" << "The password field is required.";
}

void TestSandboxE2e::refusedSignIn()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, message);

    // failureOf turns the refusal into a value; a call that succeeds leaves it empty, so it has to
    // be checked before its status is read.
    const auto error = failureOf(_api()->post(QStringLiteral("auth/login"), {{"email", email}, {"password", password}}));
    QVERIFY(error);
    QCOMPARE(error->status, 422);
    QCOMPARE(error->message, message);
}

// The password alone yields a challenge, the printed code answers it, and only then is there a
// token.
void TestSandboxE2e::twoFactorSignIn()
{
    std::unique_ptr<Api> api = _api();
    // Taken before the sign-in, so that the search below starts with what this sign-in prints and
    // cannot pick up an older code.
    const qsizetype mark = _sandbox.lineCount();
    const Json first = await(api->post(QStringLiteral("auth/login"), {{"email", twoFactorEmail}, {"password", demoPassword}}));
    QCOMPARE_JSON(first["two_factor"], true);
    QVERIFY(!first.contains("token"));
    const QString challenge = first["challenge"].get<QString>();

    // The address is escaped because its dots would otherwise match any character.
    const auto printed = _sandbox.waitForLine(
        QRegularExpression(QStringLiteral("^two-factor code for %1: (\\d{6})$").arg(QRegularExpression::escape(twoFactorEmail))), mark);
    QVERIFY2(printed, "the sandbox prints the code of the two-factor account");
    const QString code = printed->captured(1);

    // The same challenge is used again below with the right code, so one wrong attempt must not
    // spend it.
    const auto wrong = failureOf(api->post(QStringLiteral("auth/login/two-factor"),
                                           {{"challenge", challenge}, {"code", otherCode(code)}}));
    QVERIFY(wrong);
    QCOMPARE(wrong->status, 422);
    QCOMPARE(wrong->message, QStringLiteral("The code is not valid."));

    const Json signedIn = await(api->post(QStringLiteral("auth/login/two-factor"), {{"challenge", challenge}, {"code", code}}));
    QCOMPARE(signedIn["user"]["email"].get<QString>(), twoFactorEmail);
    api->setToken(signedIn["token"].get<QString>());
    // Shows that the token from the second step works like one from a plain sign-in.
    QCOMPARE_JSON(await(api->get(QStringLiteral("auth/me")))["user"]["two_factor"], true);

    // A challenge signs in once.
    const auto replayed = failureOf(api->post(QStringLiteral("auth/login/two-factor"), {{"challenge", challenge}, {"code", code}}));
    QVERIFY(replayed);
    QCOMPARE(replayed->status, 422);
}

// Takes one account through registration, a forgotten password and the return with a new one. The
// address is new, because a reset on a demo account would end the tokens that other tests keep.
void TestSandboxE2e::registrationAndPasswordReset()
{
    const QString email = unique(QStringLiteral("reg")) + QStringLiteral("@example.test");
    std::unique_ptr<Api> api = _api();
    const Json created = await(api->post(QStringLiteral("auth/register"), {{"name", "New Person"},
                                                                          {"email", email},
                                                                          {"password", "first-password-1"},
                                                                          {"locale", "en"}}));
    // Kept until after the reset, to show that a session from before it has ended.
    const QString oldToken = created["token"].get<QString>();
    QCOMPARE(created["user"]["email"].get<QString>(), email);

    // The same address again, with a different name, so it is the address that decides.
    const auto duplicate = failureOf(api->post(QStringLiteral("auth/register"),
                                               {{"name", "Again"}, {"email", email}, {"password", "first-password-1"}}));
    QVERIFY(duplicate);
    QCOMPARE(duplicate->status, 422);
    QCOMPARE(duplicate->message, QStringLiteral("An account with this email already exists."));

    // Marks where the output stands before the reset is asked for; the code is printed after this
    // point.
    const qsizetype mark = _sandbox.lineCount();
    await(api->post(QStringLiteral("auth/forgot"), {{"email", email}}));
    const auto printed = _sandbox.waitForLine(
        QRegularExpression(QStringLiteral("^password reset code for %1: (\\d{6})$").arg(QRegularExpression::escape(email))), mark);
    QVERIFY(printed);
    const QString code = printed->captured(1);

    // The wrong code comes first and the printed one must still work afterwards, so a failed
    // attempt does not use up the reset.
    const auto wrongCode = failureOf(api->post(QStringLiteral("auth/reset"),
                                               {{"email", email}, {"code", otherCode(code)}, {"password", "second-password-2"}}));
    QVERIFY(wrongCode);
    QCOMPARE(wrongCode->status, 422);
    await(api->post(QStringLiteral("auth/reset"), {{"email", email}, {"code", code}, {"password", "second-password-2"}}));

    // The reset signs the account out everywhere and the new password works.
    api->setToken(oldToken);
    const auto signedOut = failureOf(api->get(QStringLiteral("auth/me")));
    QVERIFY(signedOut);
    QCOMPARE(signedOut->status, 401);
    // The revoked token is taken off first, so that the sign-in goes out as from a fresh client.
    api->setToken(std::nullopt);
    const Json again = await(api->post(QStringLiteral("auth/login"), {{"email", email}, {"password", "second-password-2"}}));
    QVERIFY(again.contains("token"));
}

// Runs against a sandbox of its own, because --captcha changes registration for the whole process
// and the other tests register without a check.
void TestSandboxE2e::registrationWithRobotCheck()
{
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start({QStringLiteral("--captcha")}), qPrintable(sandbox.error()));
    Api api;
    api.setBaseUrl(sandbox.baseUrl());
    api.setLang(QStringLiteral("en"));
    QCOMPARE_JSON(await(api.get(QStringLiteral("platform")))["captcha_register"], true);
    // Each attempt uses a new address, so a refusal cannot come from a duplicate account. A null
    // nonce leaves the member out of the body altogether.
    auto registration = [&](const Json &nonce) {
        Json body = {{"name", "Robot Checked"}, {"email", QString(unique(QStringLiteral("human")) + QStringLiteral("@example.test"))},
                     {"password", "human-password-1"}};
        if (!nonce.is_null())
            body["captcha_nonce"] = nonce;
        return api.post(QStringLiteral("auth/register"), body);
    };
    // Compares the message too, since a 422 alone could come from any other field.
    auto refused = [](QCoro::Task<Json> task) {
        const auto error = failureOf(std::move(task));
        return error && error->status == 422 && error->message == QStringLiteral("Complete the robot check first.");
    };

    // The nonce goes through its states in order: none at all, issued but pending, verified, and
    // spent. Registration succeeds in the verified state only.
    QVERIFY(refused(registration(nullptr)));
    const Json check = await(api.post(QStringLiteral("auth/captcha")));
    const QString state = QStringLiteral("auth/captcha/") + check["nonce"].get<QString>();
    QCOMPARE_JSON(await(api.get(state))["state"], "pending");
    // Having asked for a check is not enough; while its state is "pending" the nonce is refused
    // like an absent one.
    QVERIFY(refused(registration(check["nonce"])));

    // The person confirms on the page that the browser opened.
    const QUrl page(check["url"].get<QString>());
    QVERIFY(QString::fromUtf8(sendRaw("GET", page).body).contains(QStringLiteral("<form method=\"post\">")));
    // Submitting the form, which needs no fields, is what moves the check from pending to
    // verified.
    QCOMPARE(sendRaw("POST", page).status, 200);
    QCOMPARE_JSON(await(api.get(state))["state"], "verified");

    // This registration consumes the nonce, so the same one is refused right after it.
    QVERIFY(await(registration(check["nonce"])).contains("token"));
    QVERIFY2(refused(registration(check["nonce"])), "a check admits one registration");
    // The exit code is compared as an optional, so a process that gave no exit code fails here
    // too.
    QCOMPARE(sandbox.stop(), std::optional<int>(0));
}

// Confirms a number with a printed code, then reads the result back through auth/me to show that
// it was stored with the account.
void TestSandboxE2e::phoneVerification()
{
    std::unique_ptr<Api> api = _as(viewerEmail, std::nullopt);
    // A number in national form, without a country code, is refused.
    const auto invalid = failureOf(api->post(QStringLiteral("auth/verification/phone"), {{"phone", "0791112223"}}));
    QVERIFY(invalid);
    QCOMPARE(invalid->status, 422);

    const qsizetype mark = _sandbox.lineCount();
    // Spaces are allowed in the input and gone from the stored form: "+962 79 111 2223" becomes
    // +962791112223, in the message, the printed line and the saved number alike.
    const Json sent = await(api->post(QStringLiteral("auth/verification/phone"), {{"phone", "+962 79 111 2223"}}));
    QCOMPARE(sent["message"].get<QString>(), QStringLiteral("We sent a code to +962791112223."));
    // The plus sign is escaped because it would otherwise be a quantifier in the pattern.
    const auto printed =
        _sandbox.waitForLine(QRegularExpression(QStringLiteral("^phone verification code for \\+962791112223: (\\d{6})$")), mark);
    QVERIFY(printed);

    const QString confirm = QStringLiteral("auth/verification/phone/confirm");
    const auto wrong = failureOf(api->post(confirm, {{"code", otherCode(printed->captured(1))}}));
    QVERIFY(wrong);
    QCOMPARE(wrong->message, QStringLiteral("The code is invalid or has expired."));
    // The right code still works after the wrong attempt before it.
    const Json state = await(api->post(confirm, {{"code", printed->captured(1)}}));
    QCOMPARE_JSON(state["phone"]["verified"], true);
    QCOMPARE_JSON(state["phone"]["number"], "+962791112223");
    QCOMPARE_JSON(await(api->get(QStringLiteral("auth/me")))["verification"]["phone"]["verified"], true);
}

// The scope column says which company the request names: "own" for the demo company, "other" for
// the partner's, "none" for no company at all.
void TestSandboxE2e::companyRights_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");

    QTest::newRow("owner reads") << ownerEmail << "own" << QByteArray("GET") << "journals" << 200;
    QTest::newRow("owner writes") << ownerEmail << "own" << QByteArray("POST") << "branches" << 201;
    // Read together with the next row: the cashier may write in one area and not in another, so
    // the right depends on the path and not on the verb alone.
    QTest::newRow("cashier adds contacts") << cashierEmail << "own" << QByteArray("POST") << "contacts" << 201;
    QTest::newRow("cashier may not write the books") << cashierEmail << "own" << QByteArray("POST") << "branches" << 403;
    QTest::newRow("viewer reads") << viewerEmail << "own" << QByteArray("GET") << "branches" << 200;
    QTest::newRow("viewer may not write") << viewerEmail << "own" << QByteArray("POST") << "branches" << 403;
    // The next three rows belong together. This role has "read" for sales and "none" for
    // inventory, so quotes can be read but not written, and items cannot even be read.
    QTest::newRow("custom role reads its area") << auditorEmail << "own" << QByteArray("GET") << "quotes" << 200;
    QTest::newRow("custom role read only") << auditorEmail << "own" << QByteArray("POST") << "quotes" << 403;
    QTest::newRow("custom role without the area") << auditorEmail << "own" << QByteArray("GET") << "items" << 403;
    QTest::newRow("viewer may not see the team") << viewerEmail << "own" << QByteArray("GET") << "team" << 403;
    QTest::newRow("not a member") << ownerEmail << "other" << QByteArray("GET") << "items" << 403;
    // Naming no company is a faulty request and gives 422, while naming somebody else's is a
    // matter of rights and gives 403.
    QTest::newRow("no company") << ownerEmail << "none" << QByteArray("GET") << "items" << 422;
}

void TestSandboxE2e::companyRights()
{
    QFETCH(QString, email);
    QFETCH(QString, scope);
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(int, status);

    // Both optionals are built explicitly so that the nested conditional has one common type with
    // nullopt.
    const std::optional<qint64> company = scope == u"own"     ? std::optional(_company)
                                          : scope == u"other" ? std::optional(_otherCompany)
                                                              : std::nullopt;
    std::unique_ptr<Api> api = _as(email, company);
    // Only contacts and branches need a body that would be accepted. The row that posts a quote
    // sends the branch body and still expects 403, so rights have to be judged before the content.
    const Json body = path == u"contacts" ? Json{{"name", {{"ar", "زبون جديد"}}}}
                                          : Json{{"code", unique(QStringLiteral("B"))}, {"name", {{"en", "Branch"}}}};
    const auto error = failureOf(verb == "GET" ? api->get(path) : api->post(path, body));
    // The statuses below 300 only say that the call must succeed; the exact number is compared for
    // refusals alone.
    if (status < 300)
        QVERIFY2(!error, error ? qPrintable(error->message) : "");
    else {
        QVERIFY(error);
        QCOMPARE(error->status, status);
    }
}

// Works in newly created companies, so that the accounts, taxes and team of the demo company stay
// as the other tests expect them.
void TestSandboxE2e::companiesAndInvitations()
{
    std::unique_ptr<Api> partner = _as(partnerEmail, std::nullopt, QStringLiteral("tr"));
    const Json templates = await(partner->get(QStringLiteral("templates")));
    QStringList keys;
    for (const auto &[key, name] : templates.items())
        keys.append(QString::fromStdString(key));
    // Compared as a list, so the order in which the templates are offered counts as well.
    QCOMPARE(keys, (QStringList{QStringLiteral("generic"), QStringLiteral("retail"), QStringLiteral("services"),
                               QStringLiteral("restaurant")}));
    QCOMPARE_JSON(templates["retail"], "Perakende ve toptan");

    // The two companies differ in the chart only. The currency is sent as "try" and must come back
    // as "TRY".
    auto create = [&](const char *chart) {
        return await(partner->post(QStringLiteral("companies"), {{"name", {{"tr", "Deneme Danışmanlık"}}},
                                                                 {"template", "services"},
                                                                 {"chart", chart},
                                                                 {"base_currency", "try"}}));
    };
    const Json company = create("template");
    QCOMPARE_JSON(company["role"], "owner");
    QCOMPARE_JSON(company["base_currency"], "TRY");
    const qint64 companyId = company["id"].get<qint64>();
    // From here on the partner's requests concern the new company; without this they would name
    // none.
    partner->setCompanyId(companyId);
    QVERIFY(await(partner->get(QStringLiteral("accounts"))).size() > 20);
    QCOMPARE(await(partner->get(QStringLiteral("taxes"), {{"q", "WHT5"}})).size(), std::size_t(1));
    // The counterpart to the check above: with the "empty" chart the company starts without
    // accounts.
    partner->setCompanyId(create("empty")["id"].get<qint64>());
    QVERIFY(await(partner->get(QStringLiteral("accounts"))).empty());
    // Back to the first company, because the team calls below go to whichever company is set, and
    // companyId is what the joiner is later compared with.
    partner->setCompanyId(companyId);

    // Someone with an account joins only by accepting the invitation.
    const QString joinerEmail = unique(QStringLiteral("joiner")) + QStringLiteral("@example.test");
    std::unique_ptr<Api> joiner = _registered(joinerEmail);
    QCOMPARE_JSON(await(partner->post(QStringLiteral("team"), {{"email", joinerEmail}, {"role", "cashier"}}))["invited"], true);
    const Json invited = await(joiner->get(QStringLiteral("auth/me")));
    // The invitation alone gives no membership, so the list of companies is still empty at this
    // point.
    QVERIFY(invited["companies"].empty());
    QCOMPARE_JSON(invited["invitations"][0]["role"], "cashier");
    const QString accept = QStringLiteral("invitations/%1/accept").arg(invited["invitations"][0]["id"].get<qint64>());
    await(joiner->post(accept));
    const Json joined = await(joiner->get(QStringLiteral("auth/me")));
    QCOMPARE_JSON(joined["companies"][0]["id"], companyId);
    QCOMPARE_JSON(joined["companies"][0]["role"], "cashier");
    QVERIFY(joined["invitations"].empty());
    // Accepting used up the invitation, so a second attempt finds nothing and gets 404.
    const auto again = failureOf(joiner->post(accept));
    QVERIFY(again);
    QCOMPARE(again->status, 404);

    const QString declinerEmail = unique(QStringLiteral("decliner")) + QStringLiteral("@example.test");
    std::unique_ptr<Api> decliner = _registered(declinerEmail);
    // No role is given; the member created further below without one becomes an accountant.
    await(partner->post(QStringLiteral("team"), {{"email", declinerEmail}}));
    const Json offer = await(decliner->get(QStringLiteral("auth/me")))["invitations"][0];
    await(decliner->post(QStringLiteral("invitations/%1/decline").arg(offer["id"].get<qint64>())));
    const Json declined = await(decliner->get(QStringLiteral("auth/me")));
    // A declined invitation disappears without leaving a membership behind.
    QVERIFY(declined["companies"].empty() && declined["invitations"].empty());

    // Someone new gets an account with a password shown once.
    const QString newcomerEmail = unique(QStringLiteral("newcomer")) + QStringLiteral("@example.test");
    // For an address without an account there is nobody to invite, so the member is created at
    // once and the answer includes a password that works for the sign-in below.
    const Json member = await(partner->post(QStringLiteral("team"), {{"email", newcomerEmail}, {"name", "Newcomer"}}));
    QCOMPARE_JSON(member["role"], "accountant");
    const Json signedIn = await(_api()->post(QStringLiteral("auth/login"),
                                             {{"email", newcomerEmail}, {"password", member["temporary_password"]}}));
    QVERIFY(signedIn.contains("token"));

    const qint64 partnerId = await(partner->get(QStringLiteral("auth/me")))["user"]["id"].get<qint64>();
    // The partner is the owner of this company and tries to turn that role into "viewer"; the
    // service refuses to change it.
    const auto owner = failureOf(partner->patch(QStringLiteral("team/%1").arg(partnerId), {{"role", "viewer"}}));
    QVERIFY(owner);
    QCOMPARE(owner->status, 422);
}

// A client that loses the answer to a push sends the same operations again. The uuid of each
// operation is what lets the service recognise them.
void TestSandboxE2e::retriedPushCreatesNothingTwice()
{
    std::unique_ptr<Api> api = _owner();
    const qint64 vat = _idOf(QStringLiteral("taxes"), {{"q", "VAT15"}});
    const qint64 customer = _idOf(QStringLiteral("contacts"), {{"is_customer", "true"}});
    // _idOf gives 0 when nothing matches, and an invoice built on 0 would be refused for a reason
    // that has nothing to do with this test.
    QVERIFY(vat > 0 && customer > 0);
    const QString contactName = unique(QStringLiteral("Pushed contact "));
    const QString sku = unique(QStringLiteral("SKU-"));
    // Built once and pushed twice, so both pushes carry the same uuids. Generating them inside the
    // push would make the second one a new set of operations.
    const Json operations = {
        {{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
         {"type", "contact.upsert"},
         {"data", {{"name", {{"en", contactName}}}, {"is_customer", true}}}},
        {{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
         {"type", "item.upsert"},
         {"data", {{"name", {{"en", "Pushed item"}}}, {"kind", "stock"}, {"sku", sku}, {"sale_price", 4}}}},
        {{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
         {"type", "invoice.create"},
         {"data",
          {{"kind", "sales_invoice"},
           {"contact_id", customer},
           {"date", "2025-03-01"},
           {"post", true},
           {"lines", Json::array({Json{{"description", "Consulting"}, {"qty", 2}, {"price", 100}, {"tax_ids", Json::array({vat})}}})}}}},
    };

    const Json first = _push(*api, operations);
    QCOMPARE(first["results"].size(), std::size_t(3));
    for (const Json &result : first["results"])
        QVERIFY2(result["status"] == "ok", result.dump().c_str());
    // The whole answers are compared, ids included: the second push has to return the rows of the
    // first, not new ones.
    QCOMPARE_JSON(_push(*api, operations), first);

    // Results come in the order of the operations, so index 2 is the invoice.
    const Json invoice = await(api->get(QStringLiteral("invoices/%1").arg(first["results"][2]["id"].get<qint64>())));
    QVERIFY(invoice["number"].get<QString>().startsWith(u"INV-"));
    // Two units at 100 make 200, 15 percent tax on that is 30, and the total is 230.
    QCOMPARE_JSON(invoice["subtotal"], 200.0);
    QCOMPARE_JSON(invoice["tax_total"], 30.0);
    QCOMPARE_JSON(invoice["total"], 230.0);

    // A payment against it, sent twice, settles it once.
    const Json payment = Json::array({Json{{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                           {"type", "payment.create"},
                                           {"data",
                                            {{"kind", "receipt"},
                                             {"contact_id", customer},
                                             {"cash_box_id", _idOf(QStringLiteral("cash-boxes"), {{"kind", "cash"}})},
                                             {"date", "2025-03-02"},
                                             {"amount", 50},
                                             {"allocations", Json::array({Json{{"invoice_id", invoice["id"]}, {"amount", 50}}})}}}}});
    QCOMPARE_JSON(_push(*api, payment)["results"][0]["status"], "ok");
    QCOMPARE_JSON(_push(*api, payment)["results"][0]["status"], "ok");
    // 230 less one payment of 50 is 180; had the second push been booked too, the balance would be
    // 130.
    QCOMPARE_JSON(await(api->get(QStringLiteral("invoices/%1").arg(invoice["id"].get<qint64>())))["balance"], 180.0);

    // The name and the SKU are unique to this run, so each count of 1 shows that the repeated push
    // added no second row.
    QCOMPARE(await(api->get(QStringLiteral("contacts"), {{"q", contactName}})).size(), std::size_t(1));
    QCOMPARE(await(api->get(QStringLiteral("items"), {{"q", sku}})).size(), std::size_t(1));
}

// The data column holds JSON text. UNIQUE in it is a placeholder that the test replaces with a
// fresh name.
void TestSandboxE2e::refusedOperations_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("message");

    // The message names the field as the client sent it, so a person can tell which reference was
    // wrong.
    QTest::newRow("unknown contact")
        << ownerEmail << "invoice.create"
        << R"({"kind":"sales_invoice","contact_id":987654,"date":"2025-01-01","lines":[{"description":"x","qty":1,"price":1}]})"
        << "The selected contact_id does not exist.";
    QTest::newRow("no lines") << ownerEmail << "invoice.create"
                              << R"({"kind":"sales_invoice","contact_id":1,"date":"2025-01-01","lines":[]})"
                              << "The lines field is required.";
    QTest::newRow("unknown type") << ownerEmail << "order.create" << "{}" << "Unknown operation type \"order.create\".";
    QTest::newRow("viewer may not write") << viewerEmail << "contact.upsert" << R"({"name":{"en":"UNIQUE"}})"
                                          << "Your role does not allow this change.";
    // The id turns the upsert into a change of an existing contact. Adding one is open to the
    // cashier, as companyRights shows, so the two have to be told apart.
    QTest::newRow("cashier may not change contacts") << cashierEmail << "contact.upsert" << R"({"id":1,"phone":"+962790000000"})"
                                                     << "Your role does not allow this change.";
}

void TestSandboxE2e::refusedOperations()
{
    QFETCH(QString, email);
    QFETCH(QString, type);
    QFETCH(QString, data);
    QFETCH(QString, message);

    const QString name = unique(QStringLiteral("Refused "));
    // Does nothing for the rows without the placeholder; their search at the end then looks for a
    // name that nobody used.
    data.replace(QStringLiteral("UNIQUE"), name);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Json operations = Json::array({Json{{"uuid", uuid}, {"type", type}, {"data", Json::parse(data.toStdString())}}});
    std::unique_ptr<Api> api = _as(email, _company);

    // The push as a whole succeeds, otherwise await would not return a result; the refusal stands
    // in the entry of the operation.
    const Json result = _push(*api, operations)["results"][0];
    // The entire object is compared, so a refused operation may carry no other member, such as an
    // id.
    QCOMPARE_JSON(result, (Json{{"uuid", uuid}, {"status", "error"}, {"message", message}}));
    // Sending a refused operation again gives the same refusal.
    QCOMPARE_JSON(_push(*api, operations)["results"][0], result);
    // The owner does the searching, since the refused account might not be shown everything.
    QVERIFY(await(_owner()->get(QStringLiteral("contacts"), {{"q", name}})).empty());
}

// Reads the data twice, once in a single large pull and once in small pages, and expects the same
// ids. It then checks that the final cursor leads on to later changes and nothing else.
void TestSandboxE2e::pullPagesWithHasMore()
{
    std::unique_ptr<Api> api = _owner();
    // 10,000 is the largest limit the service takes, as errorReplies shows; has_more being false
    // proves that nothing was cut off and the result can serve as the reference.
    const Json everything = await(api->get(QStringLiteral("sync/pull"), {{"device_uuid", "e2e-pull"}, {"limit", 10'000}}));
    QCOMPARE_JSON(everything["has_more"], false);
    Seen all;
    collect(everything["changes"], all);
    QVERIFY(all.value(QStringLiteral("invoices")).size() >= 60);

    // The client's own paging: the next cursor is the smallest last stamp among
    // the tables that came back full.
    constexpr int limit = 25;
    Seen paged;
    std::optional<QString> cursor;
    // Bounded at 100, so a cursor that does not move on ends in a failed comparison instead of an
    // endless loop.
    int requests = 0;
    for (; requests < 100; ++requests) {
        Json query = {{"device_uuid", "e2e-pull"}, {"limit", limit}};
        // The first request has no "since" and therefore starts from the beginning.
        if (cursor)
            query["since"] = *cursor;
        const Json reply = await(api->get(QStringLiteral("sync/pull"), query));
        collect(reply["changes"], paged);
        std::optional<QString> next;
        for (const auto &[table, rows] : reply["changes"].items()) {
            QVERIFY2(rows.size() <= std::size_t(limit), table.c_str());
            // Strictly rising stamps mean that no two rows of a table share one. Were there equal
            // stamps, a page could end between them and the cursor could not tell them apart.
            for (std::size_t index = 1; index < rows.size(); ++index)
                QVERIFY(rows[index - 1]["updated_at"].get<std::string>() < rows[index]["updated_at"].get<std::string>());
            // Only a table that came back full can have more rows; the last stamp of a shorter one
            // must not hold the cursor back.
            if (reply["has_more"] == true && rows.size() >= std::size_t(limit)) {
                const QString last = rows.back()["updated_at"].get<QString>();
                // Suppose invoices stop at 10:05 and items at 10:02, both full. The next pull
                // starts from 10:02, since 10:05 would skip items; the invoices in between come
                // again, and the sets in Seen absorb them.
                if (!next || last < *next)
                    next = last;
            }
        }
        // On the last page the cursor becomes the server's own time instead of a row's stamp, so
        // that the next pull starts after this one.
        if (reply["has_more"] != true || !next) {
            cursor = reply["server_time"].get<QString>();
            break;
        }
        cursor = next;
    }
    // The break leaves the counter at the number of pages before the last, so 2 means three
    // requests. Sixty invoices alone need that many: 25, 25 and 10.
    QVERIFY2(requests >= 2, "a small limit takes several pages");
    QCOMPARE(paged, all);

    // From the final cursor on, only what changed since comes back.
    const Json branch = await(api->post(QStringLiteral("branches"), {{"code", unique(QStringLiteral("P"))}, {"name", "Pulled"}}));
    // The cursor has a value if the loop ended with its last page, which the comparison with the
    // full pull has shown to be complete.
    const Json later = await(api->get(QStringLiteral("sync/pull"), {{"device_uuid", "e2e-pull"}, {"since", *cursor}}));
    Seen changed;
    collect(later["changes"], changed);
    // Exactly one table with one id: an unchanged row that came back would add an entry and fail
    // the comparison.
    QCOMPARE(changed, (Seen{{QStringLiteral("branches"), {branch["id"].get<qint64>()}}}));
}

// Takes one shift from opening to closing, with a sale in between, and follows the effects on
// invoice, stock and drawer.
void TestSandboxE2e::pointOfSaleShift()
{
    std::unique_ptr<Api> api = _as(cashierEmail, _company);
    const Json rice = await(api->get(QStringLiteral("items"), {{"q", "FD-1001"}}))[0];
    // Looked up through the owner, although the cashier is the one who opens the shift.
    const qint64 box = _idOf(QStringLiteral("cash-boxes"), {{"kind", "cash"}, {"currency", "USD"}});
    const Json shift = await(api->post(QStringLiteral("pos/sessions"), {{"cash_box_id", box}, {"opening_cash", 100}}));
    QVERIFY(shift["number"].get<QString>().startsWith(u"POS-"));
    // A cash box holds one open shift at a time, whatever the opening amount of the second.
    const auto second = failureOf(api->post(QStringLiteral("pos/sessions"), {{"cash_box_id", box}, {"opening_cash", 0}}));
    QVERIFY(second);
    QCOMPARE(second->status, 422);
    QCOMPARE(second->message, QStringLiteral("A shift is already open on this cash box."));
    QCOMPARE_JSON(await(api->get(QStringLiteral("pos/sessions"), {{"status", "open"}, {"per_page", 200}}))["data"][0]["id"], shift["id"]);

    // Each call makes a new uuid, so the two sales below are separate operations and not a retry.
    // The line has no price, which leaves the service to take the item's sale price.
    auto sale = [&](double received) {
        return Json::array({Json{{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                 {"type", "pos.sale"},
                                 {"data",
                                  {{"pos_session_id", shift["id"]},
                                   {"date", "2025-06-01"},
                                   {"lines", Json::array({Json{{"item_id", rice["id"]}, {"qty", 2}}})},
                                   {"payments", Json::array({Json{{"amount", received}}})}}}}});
    };
    // 30 is the amount received. The checks below expect the invoice to count only its own total
    // as paid, whatever was handed over.
    const Json result = _push(*api, sale(30))["results"][0];
    QCOMPARE_JSON(result["status"], "ok");
    const Json invoice = await(api->get(QStringLiteral("invoices/%1").arg(result["id"].get<qint64>())));
    const double total = rice["sale_price"].get<double>() * 2;
    QCOMPARE_JSON(invoice["status"], "posted");
    QCOMPARE_JSON(invoice["total"], total);
    QCOMPARE_JSON(invoice["paid"], total);
    QCOMPARE_JSON(invoice["balance"], 0.0);
    // The sale names no contact, so the invoice is made out to the general cash customer.
    QCOMPARE_JSON(invoice["contact_name"]["en"], "Cash customer");
    const Json restocked = await(api->get(QStringLiteral("items/%1").arg(rice["id"].get<qint64>())));
    // Compared with the quantity read before the sale, so earlier movements of the item do not
    // matter.
    QCOMPARE(restocked["qty_on_hand"].get<double>(), rice["qty_on_hand"].get<double>() - 2);

    // The drawer should hold the float and the sale; ten short is a difference of -10.
    const double counted = 100 + total - 10;
    // The difference is the counted cash less the expected: (100 + total - 10) - (100 + total) =
    // -10. It also shows that the change given back was not booked as cash in the drawer.
    const Json closed = await(api->post(QStringLiteral("pos/sessions/%1/close").arg(shift["id"].get<qint64>()), {{"counted_cash", counted}}));
    QCOMPARE_JSON(closed["status"], "closed");
    QCOMPARE_JSON(closed["difference"], -10.0);
    // The session id in the sale is still that of the closed shift, so the refusal comes as the
    // message of the operation.
    QCOMPARE_JSON(_push(*api, sale(25))["results"][0]["message"], "The point-of-sale shift is not open.");
}

// Creates, lists, edits and deletes one branch, then reads the trail that these steps left. The
// trail is still there after the record itself is gone.
void TestSandboxE2e::recordLifecycle()
{
    std::unique_ptr<Api> api = _owner();
    const QString code = unique(QStringLiteral("LC"));
    const Json created = await(api->post(QStringLiteral("branches"), {{"code", code}, {"name", {{"ar", "فرع المطار"}, {"en", "Airport"}}}}));
    const qint64 id = created["id"].get<qint64>();
    QVERIFY(id > 0);
    QCOMPARE_JSON(created["name"]["ar"], "فرع المطار");
    // The Z marks UTC. The tests compare stamps as text, which works only if all of them are
    // written the same way.
    QVERIFY(created["updated_at"].get<std::string>().ends_with("Z"));

    // The code is searched in lower case, so the search must ignore case. Asking for a page makes
    // the answer an object with data and meta; the call without one below gets a bare array.
    const Json page = await(api->get(QStringLiteral("branches"), {{"q", code.toLower()}, {"page", 1}, {"per_page", 10}}));
    QCOMPARE_JSON(page["meta"]["total"], 1);
    QCOMPARE(page["data"][0]["id"].get<qint64>(), id);
    const Json bare = await(api->get(QStringLiteral("branches")));
    // At least three: the two branches of the demo data and the one just created.
    QVERIFY(bare.is_array() && bare.size() >= 3);

    const QString path = QStringLiteral("branches/%1").arg(id);
    // Sends a single member; the checks that follow make sure that the code stays and the stamp
    // moves on.
    const Json changed = await(api->patch(path, {{"address", "Airport Road 1"}}));
    QCOMPARE_JSON(changed["address"], "Airport Road 1");
    QCOMPARE(changed["code"].get<QString>(), code);
    QVERIFY(changed["updated_at"].get<std::string>() > created["updated_at"].get<std::string>());
    QCOMPARE_JSON(await(api->get(path)), changed);

    // A deletion has no content to return, which the client's Api hands over as null.
    QCOMPARE_JSON(await(api->del(path)), nullptr);
    const auto gone = failureOf(api->get(path));
    QVERIFY(gone);
    QCOMPARE(gone->status, 404);
    QCOMPARE(gone->message, QStringLiteral("This record does not exist."));

    // Each change left its trace, newest first, with the edited member's old and new value.
    const Json trail = await(api->get(QStringLiteral("audit-logs"), {{"subject_type", "branches"}, {"subject_id", id}}));
    QStringList actions;
    for (const Json &entry : trail)
        actions.append(entry["action"].get<QString>());
    QCOMPARE(actions, (QStringList{QStringLiteral("deleted"), QStringLiteral("updated"), QStringLiteral("created")}));
    // Each change is a pair of old and new value; the address had not been set before, so the old
    // one is null.
    QCOMPARE_JSON(trail[1]["changes"]["address"], Json::array({nullptr, "Airport Road 1"}));
    // The label keeps the entry readable once the branch can no longer be looked up.
    QCOMPARE(trail[1]["label"].get<QString>(), code);
    QCOMPARE(trail[1]["user"]["name"].get<QString>(), QStringLiteral("Samir Haddad"));
}

// The status decides what may be done: a draft can be posted, a posted entry can only be reversed
// among the actions tried here.
void TestSandboxE2e::rowActionsFollowTheStatus()
{
    std::unique_ptr<Api> api = _owner();
    // Leaves out group accounts, so that the lines use accounts that can take postings.
    const Json accounts = await(api->get(QStringLiteral("accounts"), {{"is_group", "false"}}));
    QVERIFY(accounts.size() >= 2);
    const Json debit = {{"account_id", accounts[0]["id"]}, {"debit", 75}};
    const Json credit = {{"account_id", accounts[1]["id"]}, {"credit", 75}};

    // 75 against 70: the message must show both sums with two decimals.
    const auto unbalanced = failureOf(api->post(QStringLiteral("journals"),
                                                {{"date", "2025-05-01"}, {"lines", Json::array({debit, Json{{"account_id", accounts[1]["id"]}, {"credit", 70}}})}}));
    QVERIFY(unbalanced);
    QCOMPARE(unbalanced->status, 422);
    QCOMPARE(unbalanced->message, QStringLiteral("Debits (75.00) and credits (70.00) must be equal."));

    const Json journal = await(api->post(QStringLiteral("journals"), {{"date", "2025-05-01"}, {"lines", Json::array({debit, credit})}}));
    QCOMPARE_JSON(journal["status"], "draft");
    QVERIFY(journal["number"].get<QString>().startsWith(u"JV-"));
    // The total is one side of the entry, 75, and not the 150 of both sides together.
    QCOMPARE_JSON(journal["total"], 75.0);

    const QString base = QStringLiteral("journals/%1").arg(journal["id"].get<qint64>());
    QCOMPARE_JSON(await(api->post(base + QStringLiteral("/post")))["status"], "posted");
    // Stored as functions and not as started tasks, so that each request goes out only when the
    // loop reaches it and the one before has been answered.
    const std::function<QCoro::Task<Json>()> changes[] = {
        [&] { return api->post(base + QStringLiteral("/post")); },
        [&] { return api->patch(base, {{"memo", "late change"}}); },
        [&] { return api->del(base); },
    };
    for (const auto &change : changes) {
        const auto refused = failureOf(change());
        QVERIFY(refused);
        QCOMPARE(refused->status, 422);
        QCOMPARE(refused->message, QStringLiteral("This is not possible while the record is \"posted\"."));
    }
    const Json reversed = await(api->post(base + QStringLiteral("/reverse"), {{"date", "2025-05-31"}}));
    QCOMPARE_JSON(reversed["status"], "reversed");
    // The reversal is a new entry on its own date; the original keeps its date.
    QCOMPARE_JSON(reversed["date"], "2025-05-01");
    QCOMPARE_JSON(reversed["reversed_on"], "2025-05-31");
}

// The tests of reading run in steps on the owner's account: first the state as found, then one
// entry read, then all of them.
void TestSandboxE2e::notifications()
{
    std::unique_ptr<Api> api = _as(ownerEmail, _company, QStringLiteral("ar"));
    const Json first = await(api->get(QStringLiteral("notifications")));
    // A reference into `first`, so it goes on showing the entries as they were before anything was
    // marked as read.
    const Json &items = first["items"];
    const qint64 unread = first["unread"].get<qint64>();
    QVERIFY(unread > 0);
    QStringList types;
    for (const Json &item : items)
        types.append(item["type"].get<QString>());
    // One example of each kind that the demo data must bring about; other types may be in the list
    // as well.
    for (const char *type : {"low_stock", "overdue_invoice", "cheque_due", "contract_ending"})
        QVERIFY2(types.contains(QLatin1String(type)), type);
    // The loop above has already made sure that such an entry exists, so the result of find_if can
    // be dereferenced.
    const Json lowStock = *std::find_if(items.begin(), items.end(), [](const Json &item) { return item["type"] == "low_stock"; });
    QVERIFY(lowStock["title"].get<QString>().startsWith(QStringLiteral("مخزون منخفض: ")));

    // The first entry has to be unread at this point, since the count is expected to fall by
    // exactly one.
    const Json afterOne = await(api->post(QStringLiteral("notifications/read"), {{"keys", Json::array({items[0]["key"]})}}));
    QCOMPARE(afterOne["unread"].get<qint64>(), unread - 1);
    // Read entries stay in the list and keep their place; only their flag changes.
    QCOMPARE_JSON(await(api->get(QStringLiteral("notifications")))["items"][0]["read"], true);
    QCOMPARE(await(api->post(QStringLiteral("notifications/read"), {{"all", true}}))["unread"].get<qint64>(), 0);

    // A role without the inventory area hears nothing about stock.
    const Json auditor = await(_as(auditorEmail, _company)->get(QStringLiteral("notifications")));
    // This role has "none" for inventory, as signIn shows, so stock warnings would reveal what it
    // cannot open.
    for (const Json &item : auditor["items"])
        QVERIFY(item["type"] != "low_stock");
}

// Announcements need no company, so the cashier asks without one. The title comes in the language
// of the request.
void TestSandboxE2e::announcements()
{
    std::unique_ptr<Api> api = _as(cashierEmail, std::nullopt, QStringLiteral("tr"));
    const Json shown = await(api->get(QStringLiteral("announcements")));
    QCOMPARE(shown.size(), std::size_t(2));
    QCOMPARE(shown[0]["title"].get<QString>(), QStringLiteral("Quibelar deneme sunucusuna hoş geldiniz"));

    // The first of the two is dismissed, so the one left over must be the second.
    await(api->post(QStringLiteral("announcements/%1/dismiss").arg(shown[0]["id"].get<qint64>())));
    const Json left = await(api->get(QStringLiteral("announcements")));
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE_JSON(left[0]["id"], shown[1]["id"]);
    // Dismissing is per person.
    QCOMPARE(await(_as(viewerEmail, std::nullopt)->get(QStringLiteral("announcements"))).size(), std::size_t(2));

    const auto unknown = failureOf(api->post(QStringLiteral("announcements/999999/dismiss")));
    QVERIFY(unknown);
    QCOMPARE(unknown->status, 404);
}

// Follows one file from upload through listing and download to deletion, with refused uploads in
// between that must not add anything.
void TestSandboxE2e::attachments()
{
    std::unique_ptr<Api> api = _owner();
    // Kept as text, because the fields that go along with an upload are a map of strings.
    const QString invoice = QString::number(_idOf(QStringLiteral("invoices"), {{"kind", "sales_invoice"}}));
    // 3022 bytes in all, a 22-byte PDF heading and 3000 of filling. The download is compared with
    // them byte for byte.
    const QByteArray bytes = QByteArrayLiteral("%PDF-1.4 scanned bill\n") + QByteArray(3000, 'x');
    const QMap<QString, QString> owner = {{QStringLiteral("type"), QStringLiteral("invoice")}, {QStringLiteral("id"), invoice}};

    // The name has Arabic letters and quotation marks, both of which are easily lost in a request
    // header, and must come back unchanged.
    const Json uploaded = await(api->upload(QStringLiteral("attachments"), bytes, QStringLiteral("فاتورة \"ورقية\".pdf"), owner));
    QCOMPARE(uploaded["name"].get<QString>(), QStringLiteral("فاتورة \"ورقية\".pdf"));
    QCOMPARE(uploaded["mime"].get<QString>(), QStringLiteral("application/pdf"));
    QCOMPARE(uploaded["size"].get<qint64>(), qint64(bytes.size()));

    const Json listed = await(api->get(QStringLiteral("attachments"), {{"type", "invoice"}, {"id", invoice}}));
    QCOMPARE(listed.size(), std::size_t(1));
    const QUrl address(listed[0]["url"].get<QString>());
    // Fetched without a token: the signature inside the address is what gives access to the file,
    // and the altered one below gets 403.
    const RawReply file = sendRaw("GET", address);
    QCOMPARE(file.status, 200);
    QCOMPARE(file.contentType, QByteArray("application/pdf"));
    QCOMPARE(file.body, bytes);
    QCOMPARE(sendRaw("GET", forged(address)).status, 403);

    struct Refusal {
        const char *email;
        const char *fileName;
        QMap<QString, QString> fields;
        int status;
    };
    // The same bytes are sent each time, so what decides is the rest of the request: the file
    // name, an invoice that does not exist, a kind that takes no files, or the role of the sender.
    const Refusal refusals[] = {
        {"demo@quibelar.test", "page.html", owner, 422},
        {"demo@quibelar.test", "bill.pdf", {{QStringLiteral("type"), QStringLiteral("invoice")}, {QStringLiteral("id"), QStringLiteral("999999")}}, 422},
        {"demo@quibelar.test", "bill.pdf", {{QStringLiteral("type"), QStringLiteral("secrets")}, {QStringLiteral("id"), invoice}}, 422},
        {"viewer@quibelar.test", "bill.pdf", owner, 403},
    };
    for (const Refusal &refusal : refusals) {
        const auto error = failureOf(_as(QString::fromLatin1(refusal.email), _company)
                                         ->upload(QStringLiteral("attachments"), bytes, QString::fromLatin1(refusal.fileName), refusal.fields));
        QVERIFY2(error, refusal.fileName);
        QCOMPARE(error->status, refusal.status);
    }

    await(api->del(QStringLiteral("attachments/%1").arg(uploaded["id"].get<qint64>())));
    QVERIFY(await(api->get(QStringLiteral("attachments"), {{"type", "invoice"}, {"id", invoice}})).empty());
    // The signature is still the right one, so the answer is 404 for the deleted file and not 403.
    QCOMPARE(sendRaw("GET", address).status, 404);
}

// The service answers with signed addresses and not with the document itself. The pages are then
// opened without a token, as a browser would do it.
void TestSandboxE2e::printableDocuments()
{
    std::unique_ptr<Api> api = _owner();
    const qint64 invoiceId = _idOf(QStringLiteral("invoices"), {{"kind", "sales_invoice"}});
    const Json invoice = await(api->get(QStringLiteral("invoices/%1").arg(invoiceId)));
    // The language belongs to the document and is given in the query; the Api itself is set to
    // English here.
    const Json links = await(api->get(QStringLiteral("invoices/%1/document").arg(invoiceId), {{"lang", "ar"}}));

    const RawReply page = sendRaw("GET", QUrl(links["url"].get<QString>()));
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
    const QString text = QString::fromUtf8(page.body);
    // Arabic is written from right to left, so the page has to state that direction.
    QVERIFY(text.contains(QStringLiteral("dir=\"rtl\"")));
    QVERIFY(text.contains(invoice["number"].get<QString>()));
    QVERIFY(text.contains(QStringLiteral("شركة النخيل للتجارة")));
    const RawReply pdf = sendRaw("GET", QUrl(links["pdf_url"].get<QString>()));
    QCOMPARE(pdf.status, 200);
    // The address under pdf_url leads to a page whose script opens the browser's print dialog,
    // where the person can save a PDF.
    QVERIFY(QString::fromUtf8(pdf.body).contains(QStringLiteral("window.print()")));
    QCOMPARE(sendRaw("GET", forged(QUrl(links["url"].get<QString>()))).status, 403);

    // A list is printed with the same filter that the list itself takes, so only the rice may
    // appear and not the tea.
    const Json list = await(api->get(QStringLiteral("items/document"), {{"q", "basmati"}, {"lang", "en"}}));
    const QString listed = QString::fromUtf8(sendRaw("GET", QUrl(list["url"].get<QString>())).body);
    QVERIFY(listed.contains(QStringLiteral("Basmati rice 5 kg")));
    QVERIFY(!listed.contains(QStringLiteral("Black tea")));

    // No right to the area gives 403; an unknown report and an unknown record both give 404.
    for (const auto &[email, path, status] : {std::tuple{auditorEmail, QStringLiteral("items/document"), 403},
                                              std::tuple{ownerEmail, QStringLiteral("reports/sales/document"), 404},
                                              std::tuple{ownerEmail, QStringLiteral("invoices/999999/document"), 404}}) {
        const auto error = failureOf(_as(email, _company)->get(path));
        QVERIFY2(error, qPrintable(path));
        QCOMPARE(error->status, status);
    }
}

// Each case is written once with both wordings and becomes two rows, so no language can be left
// out for a case.
void TestSandboxE2e::errorReplies_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    struct Case {
        const char *name;
        const char *token;  // "owner", "none" or a text used as it is
        const char *verb;
        const char *path;
        const char *body;
        int status;
        const char *en;
        const char *ar;
    };
    // The bodies of the 422 cases are objects that parse well; what is wrong is a single field's
    // presence, type or format. The journal also has an empty list of lines, but the expected
    // message is the one about the date.
    const Case cases[] = {
        {"no token", "none", "GET", "auth/me", "", 401, "Please sign in again.", "يرجى تسجيل الدخول مجددًا."},
        {"unknown token", "forged-token", "GET", "auth/me", "", 401, "Please sign in again.", "يرجى تسجيل الدخول مجددًا."},
        {"unknown path", "owner", "GET", "no-such-things", "", 404, "The requested address does not exist.",
         "العنوان المطلوب غير موجود."},
        {"unknown record", "owner", "GET", "branches/999999", "", 404, "This record does not exist.", "هذا السجل غير موجود."},
        {"missing field", "owner", "POST", "branches", R"({"name":"Lone"})", 422, "The code field is required.",
         "الحقل code مطلوب."},
        {"wrong type", "owner", "POST", "branches", R"({"code":7,"name":"Seven"})", 422, "The code field must be a text.",
         "يجب أن يكون الحقل code نصًا."},
        {"wrong date", "owner", "POST", "journals", R"({"date":"31/12/2025","lines":[]})", 422,
         "The date field must be a date (yyyy-MM-dd).", "يجب أن يكون الحقل date تاريخًا (yyyy-MM-dd)."},
        {"oversized pull", "owner", "GET", "sync/pull?device_uuid=d&limit=20000", "", 422,
         "The limit field may be at most 10000.", "يجب ألا يتجاوز الحقل limit القيمة 10000."},
    };
    for (const Case &entry : cases) {
        for (const char *lang : {"en", "ar"}) {
            // Builds names such as "no token, ar", by which a single row can be picked out on the
            // command line.
            QTest::addRow("%s, %s", entry.name, lang)
                << QString::fromLatin1(lang) << QString::fromLatin1(entry.token) << QByteArray(entry.verb)
                << QString::fromLatin1(entry.path) << QString::fromUtf8(entry.body) << entry.status
                << QString::fromUtf8(QByteArray(lang) == "en" ? entry.en : entry.ar);
        }
    }
}

void TestSandboxE2e::errorReplies()
{
    QFETCH(QString, lang);
    QFETCH(QString, token);
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, message);

    std::unique_ptr<Api> api = _api(lang);
    // "owner" is exchanged for a real token from the cache, "none" leaves the Api without one, and
    // any other text is sent as the token itself.
    if (token == u"owner")
        api->setToken(_token(ownerEmail));
    else if (token != u"none")
        api->setToken(token);
    api->setCompanyId(_company);
    // Only the chosen branch is evaluated. The GET cases have an empty body, which Json::parse
    // would reject with an exception.
    const auto error = failureOf(verb == "GET" ? api->get(path) : api->post(path, Json::parse(body.toStdString())));
    QVERIFY(error);
    QCOMPARE(error->status, status);
    QCOMPARE(error->message, message);
}

// Two kinds of fault with a code each: invalid_json for text that cannot be parsed, and
// invalid_body for valid JSON that is not an object.
void TestSandboxE2e::malformedBodies_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    // The text breaks off after the colon, where a value would have to follow.
    QTest::newRow("not JSON, en") << QByteArray("en") << QByteArray("{\"code\": ") << "invalid_json"
                                  << "The request body is not valid JSON.";
    QTest::newRow("not JSON, ar") << QByteArray("ar") << QByteArray("{\"code\": ") << "invalid_json"
                                  << "محتوى الطلب ليس JSON صالحًا.";
    // The byte 0xff does not occur in valid UTF-8, so the text is refused although its brackets
    // and quotes are in order.
    QTest::newRow("invalid UTF-8") << QByteArray("en") << QByteArray("{\"code\": \"\xff\"}") << "invalid_json"
                                   << "The request body is not valid JSON.";
    // Deep enough to exhaust the stack of a server that followed it.
    QTest::newRow("nested too deep") << QByteArray("en") << "{\"code\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + '}'
                                     << "invalid_json" << "The request body is not valid JSON.";
    // Parses without trouble, so it passes the first check and is refused by the second.
    QTest::newRow("a list, en") << QByteArray("en") << QByteArray("[1, 2]") << "invalid_body"
                                << "The request body must be a JSON object.";
    QTest::newRow("a list, ar") << QByteArray("ar") << QByteArray("[1, 2]") << "invalid_body"
                                << "يجب أن يكون محتوى الطلب كائن JSON.";
}

void TestSandboxE2e::malformedBodies()
{
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);

    // Three quite different addresses, a plain collection, the sync and the sign-in, must give the
    // same answer, so the body has to be checked ahead of their own rules.
    for (const QString &path : {QStringLiteral("branches"), QStringLiteral("sync/push"), QStringLiteral("auth/login")}) {
        // The headers are written by hand because the request does not go through Api. Token and
        // company are valid, which leaves the body as the only reason for a refusal.
        const RawReply reply = sendRaw("POST", QUrl(_sandbox.baseUrl() + QStringLiteral("/api/v1/") + path), body,
                                       {{"Content-Type", "application/json"},
                                        {"Accept-Language", lang},
                                        {"Authorization", "Bearer " + _token(ownerEmail).toUtf8()},
                                        {"X-Company", QByteArray::number(_company)}});
        QCOMPARE(reply.status, 422);
        const Json error = reply.json();
        QCOMPARE(error["code"].get<QString>(), code);
        QCOMPARE(error["message"].get<QString>(), message);
        // "errors" is an object even when no field is at fault, so a client can read each refusal
        // in the same way.
        QVERIFY(error["errors"].is_object());
    }
    // The server is still there.
    QVERIFY(!await(_owner()->get(QStringLiteral("branches"))).empty());
}

void TestSandboxE2e::stopsCleanlyOnSigterm()
{
    // A process of its own, since stopping the shared one would take the server away from the
    // other tests.
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.error()));
    QCOMPARE(sandbox.stop(), std::optional<int>(0));
    // The last line shows that the server finished its own shutdown and was not simply cut off.
    QCOMPARE(sandbox.lines().last(), QStringLiteral("stopped"));
}

void TestSandboxE2e::dataSurvivesRestart()
{
    // Declared before the two processes, so the folder is removed only after both objects are
    // gone.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList arguments = {QStringLiteral("--data"), folder.path()};
    const QString code = unique(QStringLiteral("KEEP"));

    // _as cannot be used here: it talks to the shared sandbox, and its cached tokens belong to
    // that one.
    auto signIn = [](const SandboxProcess &sandbox) {
        auto api = std::make_unique<Api>();
        api->setBaseUrl(sandbox.baseUrl());
        const Json reply = await(api->post(QStringLiteral("auth/login"), {{"email", ownerEmail}, {"password", demoPassword}}));
        api->setToken(reply["token"].get<QString>());
        api->setCompanyId(await(api->get(QStringLiteral("auth/me")))["companies"][0]["id"].get<qint64>());
        return api;
    };
    {
        // The inner block ends the first process before the second starts on the same folder. The
        // clean stop is checked as well, so the data is known to come from an orderly shutdown.
        SandboxProcess first;
        QVERIFY2(first.start(arguments), qPrintable(first.error()));
        await(signIn(first)->post(QStringLiteral("branches"), {{"code", code}, {"name", "Kept"}}));
        QCOMPARE(first.stop(), std::optional<int>(0));
    }
    SandboxProcess second;
    QVERIFY2(second.start(arguments), qPrintable(second.error()));
    QVERIFY(second.waitForLine(QRegularExpression(QStringLiteral("^existing data kept")), 0));
    std::unique_ptr<Api> api = signIn(second);
    QCOMPARE(await(api->get(QStringLiteral("branches"), {{"q", code}})).size(), std::size_t(1));
    // Still one company, so the second start has not laid a new set of demo data over the kept
    // one.
    QCOMPARE(await(api->get(QStringLiteral("auth/me")))["companies"].size(), std::size_t(1));
    QCOMPARE(second.stop(), std::optional<int>(0));
}

QTEST_GUILESS_MAIN(TestSandboxE2e)
#include "tst_sandbox_e2e.moc"
