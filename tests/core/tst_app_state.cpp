/*
 * Drives AppState through startup, sign-in, company choice and sign-out, with a scripted HTTP
 * server in place of the service and an INI file and database in a temporary folder. A test
 * prepares the Fixture's stored values, calls start() to build an AppState on them, awaits its
 * coroutines and then compares three places: the object itself, the preferences and the token
 * store. AppState works on the Fixture's own storage, so preparation has to come before start(),
 * and a second start() acts as a restart of the application. Tests that need other replies replace
 * the script once the calls that rely on the usual one have finished.
 */
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/json_compare.h"
#include "support/scripted_server.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Serves both as the stored list and as the server's list, so a successful refresh confirms what
// storeSignIn() wrote. Tests rely on the ids 4 and 9, on the two roles and on there being two
// entries.
const QByteArray companiesJson =
    R"([{"id":4,"name":{"ar":"متجر","en":"Shop"},"role":"owner","base_currency":"SAR"},{"id":9,"role":"cashier"}])";

// The service's sign-in side as these tests need it.
ScriptedReply serviceReply(const RecordedRequest &request)
{
    // The prefix is eight characters long, so "/api/v1/auth/login" becomes "auth/login". A
    // different prefix length would make every comparison below miss and fall through to the empty
    // object.
    const QString path = request.url.path().mid(8);  // after "/api/v1/"
    if (path == u"auth/login") {
        const Json body = Json::parse(request.body.toStdString());
        // Checked before the password, so this address gets a challenge whatever password is sent,
        // and no token yet.
        if (body["email"] == "two@x.test")
            return ScriptedReply::json(R"({"two_factor":true,"challenge":"ch-1"})");
        if (body["password"] != "right")
            return ScriptedReply::json(R"({"message":"Wrong e-mail or password."})", 422);
        return ScriptedReply::json(R"({"token":"tok-1","user":{"id":1,"name":"Huda"}})");
    }
    if (path == u"auth/login/two-factor")
        return ScriptedReply::json(R"({"token":"tok-2","user":{"id":2,"name":"Two"}})");
    // The answer is the same for any token. A test that must tell two users apart has to install
    // its own script, as lateCompanyListIsDropped() does.
    if (path == u"auth/me")
        return ScriptedReply::json(R"({"user":{"id":1,"name":"Huda"},"companies":)" + companiesJson +
                                   R"(,"invitations":[{"id":31}],"verification":{"blocked":false}})");
    if (path == u"templates")
        return ScriptedReply::json(R"({"retail":"Retail shop","services":"Services","cafe":"Café"})");
    // The id matches the second entry of companiesJson, so the company just "created" is found
    // when the list is fetched again.
    if (path == u"companies")
        return ScriptedReply::json(R"({"id":9})", 201);
    // Refuses even a request with a valid token, which gives tests a way to provoke a 401 while
    // signed in.
    if (path == u"invoices")
        return ScriptedReply::json(R"({"message":"Unauthenticated."})", 401);
    // Paths without a rule, such as sign-out, invitation answers and "ping", get an empty object,
    // so they succeed without having to be listed.
    return ScriptedReply::json("{}");
}

struct Fixture {
    // The folder is declared first because the preferences and the database take their paths from
    // it. Members are destroyed in reverse order, so both are closed before the folder is deleted.
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens;
    ScriptedServer server;

    Fixture()
    {
        server.setScript(serviceReply);
        // Points AppState at the scripted server. A test for the offline case overwrites this key
        // before start().
        preferences.setValue(QStringLiteral("base_url"), server.baseUrl());
    }

    // Writes what an earlier signed-in run would have left behind. The company id is not checked
    // against the list, which lets a test store one that does not belong to it.
    void storeSignIn(qint64 company)
    {
        tokens.write(QStringLiteral("stored-token"));
        preferences.setValue(QStringLiteral("user"), R"({"id":1})");
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8(companiesJson));
        preferences.setValue(QStringLiteral("company"), company);
    }

    // The returned object works on this Fixture's members, so it must be destroyed before the
    // Fixture. Declaring it after the Fixture in the test gives that order.
    std::unique_ptr<AppState> start() { return std::make_unique<AppState>(preferences, *db, tokens); }

    void settle(AppState &state)
    {
        // Lets the background refresh and the first sync pass finish.
        QTRY_VERIFY_WITH_TIMEOUT(!state.sync().running(), 5000);
        // Keeps the event loop turning a little longer, since a pass that is not running says
        // nothing about other replies still waiting to be handled.
        QTest::qWait(20);
    }
};

// A credential storage that cannot keep anything.
class BrokenTokenStore : public TokenStore {
public:
    std::optional<QString> read() override { return std::nullopt; }
    // The signal is the sole sign of failure: nothing is thrown, and read() goes on returning
    // nothing afterwards.
    void write(const QString &) override { Q_EMIT unavailable(); }
    void remove() override {}
};

} // namespace

// Qt Test calls a slot once per row of the slot with the same name plus "_data", and once if there
// is none. Each run builds its own Fixture, so the tests share no state and do not depend on their
// order.
class TestAppState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startupReopensLastCompanyAtOnce_data();
    void startupReopensLastCompanyAtOnce();
    void storedCompanyNotAmongCompaniesIsIgnored();
    void roles_data();
    void roles();
    void multilingualText_data();
    void multilingualText();
    void verificationFlags_data();
    void verificationFlags();
    void loginKeepsTokenOutOfPreferences();
    void failedLoginStoresNothing();
    void twoFactorStoresNothingUntilTheCode();
    void unauthorizedReplySignsOut();
    void unreadableRepliesChangeNothing_data();
    void unreadableRepliesChangeNothing();
    void lateCompanyListIsDropped_data();
    void lateCompanyListIsDropped();
    void logoutWhileOffline();
    void plainTokenMovesToProtectedStorage();
    void storageWithoutKeyringIsNoticedOnce();
    void companyOperations();
    void preferencesOperations();
};

void TestAppState::startupReopensLastCompanyAtOnce_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("server up") << true;
    QTest::newRow("no server at all") << false;
}

// The stored company must be open as soon as the constructor returns, with or without a server.
// The later refresh may add to that but must not undo it.
void TestAppState::startupReopensLastCompanyAtOnce()
{
    QFETCH(bool, serverUp);
    Fixture f;
    f.storeSignIn(4);
    if (!serverUp)
        f.preferences.setValue(QStringLiteral("base_url"), closedAddress());

    auto state = f.start();
    // Before the event loop has run once, so before any reply.
    QCOMPARE(state->companyId(), std::optional<qint64>(4));
    // The company id is held by the state, the sync and the API client. They must agree from the
    // start, or requests could go out for a different company than the one displayed.
    QCOMPARE(state->sync().companyId(), std::optional<qint64>(4));
    QCOMPARE(state->api().companyId(), std::optional<qint64>(4));
    QCOMPARE(state->api().token(), std::optional<QString>(u"stored-token"_qs));
    QCOMPARE(state->role(), QStringLiteral("owner"));
    QCOMPARE(state->baseCurrency(), QStringLiteral("SAR"));

    f.settle(*state);
    // A refresh that cannot reach the server is no reason to sign out: the stored token and
    // company stay in use.
    QCOMPARE(state->signedIn(), true);
    QCOMPARE(state->companyId(), std::optional<qint64>(4));
    // Invitations are not among the stored values, so the single one can come only from the
    // auth/me reply. Without a server the list stays empty.
    QCOMPARE(state->invitations().size(), serverUp ? 1 : 0);
    QCOMPARE(state->sync().online(), serverUp);
}

void TestAppState::storedCompanyNotAmongCompaniesIsIgnored()
{
    Fixture f;
    // The stored list holds 4 and 9, so 77 matches nothing. The user stays signed in with no
    // company open, and neither the sync nor the API client may pick up the stale id.
    f.storeSignIn(77);
    auto state = f.start();
    QCOMPARE(state->company(), std::nullopt);
    QCOMPARE(state->sync().companyId(), std::nullopt);
    QCOMPARE(state->api().companyId(), std::nullopt);
    QVERIFY(state->signedIn());
    f.settle(*state);
}

// Built-in roles can read every area, and owner and accountant may also write. A role starting
// with "role:" gets just what its permissions object grants.
void TestAppState::roles_data()
{
    QTest::addColumn<QByteArray>("company");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("readable");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<bool>("canWrite");

    const QStringList all = AppState::areas;
    QTest::newRow("owner") << QByteArray(R"({"id":1,"role":"owner"})") << "owner" << all << QStringList() << true;
    QTest::newRow("accountant") << QByteArray(R"({"id":1,"role":"accountant"})") << "accountant" << all
                                << QStringList() << true;
    QTest::newRow("cashier") << QByteArray(R"({"id":1,"role":"cashier"})") << "cashier" << all << QStringList()
                             << false;
    QTest::newRow("missing role is viewer") << QByteArray(R"({"id":1})") << "viewer" << all << QStringList() << false;
    // "hr" is not mentioned in the permissions and is hidden just like "cash", which is "none": an
    // area has to be granted to be readable.
    QTest::newRow("custom read only")
        << QByteArray(R"({"id":1,"role":"role:clerk","permissions":{"sales":"read","cash":"none"}})") << "role:clerk"
        << QStringList{u"sales"_qs} << QStringList{u"cash"_qs, u"hr"_qs} << false;
    // "write" on sales also makes it readable, and this one writable area is enough for canWrite()
    // to be true.
    QTest::newRow("custom with write")
        << QByteArray(R"({"id":1,"role":"role:clerk","permissions":{"sales":"write","cash":"none"}})")
        << "role:clerk" << QStringList{u"sales"_qs} << QStringList{u"cash"_qs} << true;
    QTest::newRow("custom without permissions") << QByteArray(R"({"id":1,"role":"role:x"})") << "role:x"
                                                << QStringList() << all << false;
    // A list holding the word "write" grants nothing, because permissions are looked up by area in
    // an object.
    QTest::newRow("custom with a list for permissions") << QByteArray(R"({"id":1,"role":"role:x","permissions":["write"]})")
                                                        << "role:x" << QStringList() << all << false;
}

void TestAppState::roles()
{
    QFETCH(QByteArray, company);
    QFETCH(QString, role);
    QFETCH(QStringList, readable);
    QFETCH(QStringList, hidden);
    QFETCH(bool, canWrite);

    Fixture f;
    f.tokens.write(QStringLiteral("t"));
    f.preferences.setValue(QStringLiteral("companies"), QString::fromUtf8("[" + company + "]"));
    // Matches the id in every row, so the company under test is the one opened at startup.
    f.preferences.setValue(QStringLiteral("company"), 1);
    // With a live server the refresh would replace the row's company by the list with ids 4 and 9.
    f.preferences.setValue(QStringLiteral("base_url"), closedAddress());
    auto state = f.start();

    QCOMPARE(state->role(), role);
    QCOMPARE(state->customRole(), role.startsWith(u"role:"));
    for (const QString &area : readable)
        QVERIFY2(state->can(area), qPrintable(area));
    for (const QString &area : hidden)
        QVERIFY2(!state->can(area), qPrintable(area));
    QCOMPARE(state->canWrite(), canWrite);
    f.settle(*state);
}

// The rows fix the order of choice: current language, then Arabic, then English, then whatever
// other language has text.
void TestAppState::multilingualText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("current language") << "tr" << QByteArray(R"({"ar":"أ","en":"E","tr":"T"})") << "T";
    QTest::newRow("empty arabic falls to english") << "ar" << QByteArray(R"({"ar":"","en":"Shop"})") << "Shop";
    // The current language is English but has no entry. Arabic is next in line, so it wins over
    // the Turkish text that is also present.
    QTest::newRow("arabic before english") << "en" << QByteArray(R"({"ar":"متجر","tr":"Dükkan"})") << "متجر";
    QTest::newRow("only another language") << "ar" << QByteArray(R"({"de":"Laden"})") << "Laden";
    // Inside an object, values that are not strings are passed over, so 5 is not shown. A bare
    // number, as in the next row, is turned into text instead.
    QTest::newRow("no text at all") << "ar" << QByteArray(R"({"ar":5,"x":null})") << "";
    QTest::newRow("number") << "ar" << QByteArray("12") << "12";
    QTest::newRow("plain text") << "en" << QByteArray(R"("Shop")") << "Shop";
    QTest::newRow("nothing") << "en" << QByteArray("null") << "";
}

void TestAppState::multilingualText()
{
    QFETCH(QString, lang);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);

    Fixture f;
    auto state = f.start();
    state->setLocale(lang);
    QCOMPARE(state->t(Json::parse(value.toStdString())), expected);
}

// A suggestion needs a channel whose mode is "optional" and which is not verified. Blocking is a
// separate flag, and its absence means not blocked.
void TestAppState::verificationFlags_data()
{
    QTest::addColumn<QByteArray>("verification");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("suggested");

    QTest::newRow("blocked") << QByteArray(R"({"blocked":true})") << true << false;
    QTest::newRow("optional e-mail unverified")
        << QByteArray(R"({"email":{"mode":"optional","verified":false},"blocked":false})") << false << true;
    QTest::newRow("optional phone verified") << QByteArray(R"({"phone":{"mode":"optional","verified":true}})")
                                             << false << false;
    QTest::newRow("required is not a suggestion") << QByteArray(R"({"email":{"mode":"required"}})") << false << false;
    // A string is not accepted as a flag, so "yes" does not lock the user out.
    QTest::newRow("blocked must be true itself") << QByteArray(R"({"blocked":"yes"})") << false << false;
}

void TestAppState::verificationFlags()
{
    QFETCH(QByteArray, verification);
    QFETCH(bool, blocked);
    QFETCH(bool, suggested);

    Fixture f;
    auto state = f.start();
    // Created after start(), so the count covers setVerification() alone, which must announce the
    // change exactly once.
    QSignalSpy changed(state.get(), &AppState::changed);
    state->setVerification(Json::parse(verification.toStdString()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(state->verificationBlocked(), blocked);
    QCOMPARE(state->verificationSuggested(), suggested);
}

void TestAppState::loginKeepsTokenOutOfPreferences()
{
    Fixture f;
    auto state = f.start();
    QSignalSpy changed(state.get(), &AppState::changed);
    // Signing in makes two requests in order: auth/login for the token, then auth/me for the
    // companies. The request indexes 0 and 1 below depend on this, and on start() sending nothing
    // while no token is stored.
    await(state->login(QStringLiteral("huda@x.test"), QStringLiteral("right")));

    QVERIFY(state->signedIn());
    QCOMPARE(f.tokens.read(), std::optional<QString>(u"tok-1"_qs));
    QVERIFY(!f.preferences.contains(QStringLiteral("token")));
    QCOMPARE(f.preferences.value(QStringLiteral("user")).toString(), QStringLiteral(R"({"id":1,"name":"Huda"})"));
    QCOMPARE(state->companies().size(), 2);
    QCOMPARE(Json::parse(f.preferences.value(QStringLiteral("companies")).toString().toStdString()).size(),
             std::size_t(2));
    QVERIFY(changed.count() >= 1);

    const RecordedRequest &login = f.server.requests.at(0);
    QCOMPARE_JSON(Json::parse(login.body.toStdString())["device"], "quibel-app");
    // The second request already carries the new token, so the API client must receive it before
    // the company list is fetched.
    QCOMPARE(f.server.requests.at(1).header("Authorization"), QByteArray("Bearer tok-1"));
    // The settings file itself holds no trace of the token.
    f.preferences.sync();
    // QSettings can hold changes in memory, so the sync() before this is needed for the file to
    // show what was really stored.
    QFile file(f.preferences.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("tok-1"));
}

void TestAppState::failedLoginStoresNothing()
{
    Fixture f;
    auto state = f.start();
    try {
        await(state->login(QStringLiteral("huda@x.test"), QStringLiteral("wrong")));
        // Reached only if login() did not throw. QFAIL then leaves the test, so the checks after
        // the catch block always follow a real failure.
        QFAIL("the sign-in should have failed");
    } catch (const ApiException &error) {
        // The text comes from the "message" field of the 422 reply, so the user sees the server's
        // own wording.
        QCOMPARE(error.message, QStringLiteral("Wrong e-mail or password."));
        QCOMPARE(error.status, std::optional<int>(422));
    }
    QVERIFY(!state->signedIn());
    QCOMPARE(f.tokens.read(), std::nullopt);
    QVERIFY(!f.preferences.contains(QStringLiteral("user")));
}

void TestAppState::twoFactorStoresNothingUntilTheCode()
{
    Fixture f;
    auto state = f.start();
    QString challenge;
    try {
        // The request for a second factor arrives as an exception of its own type, carrying the
        // challenge that loginTwoFactor() must send back.
        await(state->login(QStringLiteral("two@x.test"), QStringLiteral("right")));
        QFAIL("a second factor should have been asked for");
    } catch (const TwoFactorRequired &required) {
        challenge = required.challenge;
    }
    QCOMPARE(challenge, QStringLiteral("ch-1"));
    QVERIFY(!state->signedIn());
    QCOMPARE(f.tokens.read(), std::nullopt);
    QVERIFY(!f.preferences.contains(QStringLiteral("user")));
    // One request means that the company list was not asked for: without a token that would be
    // pointless.
    QCOMPARE(f.server.requests.size(), 1);

    await(state->loginTwoFactor(challenge, QStringLiteral("123456")));
    QCOMPARE_JSON(Json::parse(f.server.requests.at(1).body.toStdString()),
             Json({{"challenge", "ch-1"}, {"code", "123456"}}));
    QCOMPARE(f.tokens.read(), std::optional<QString>(u"tok-2"_qs));
}

void TestAppState::unauthorizedReplySignsOut()
{
    Fixture f;
    f.storeSignIn(4);
    auto state = f.start();
    // The startup refresh has to be over first, so that the spy and the checks below see the
    // effect of the 401 alone.
    f.settle(*state);
    QSignalSpy changed(state.get(), &AppState::changed);

    // The caller still gets the exception, in addition to the sign-out that the 401 sets off.
    QVERIFY_THROWS_EXCEPTION(ApiException, await(state->api().get(QStringLiteral("invoices"))));
    QVERIFY(!state->signedIn());
    QCOMPARE(state->company(), std::nullopt);
    QCOMPARE(state->sync().companyId(), std::nullopt);
    QCOMPARE(f.tokens.read(), std::nullopt);
    // Leaving one of these behind would let the next start reopen part of the old sign-in.
    for (const char *key : {"token", "user", "company", "companies"})
        QVERIFY2(!f.preferences.contains(QLatin1String(key)), key);
    QVERIFY(changed.count() >= 1);
    // The in-memory lists wait for the next sign-in to replace them.
    QCOMPARE(state->companies().size(), 2);
}

// The two columns belong together: signedIn decides which call the test makes, and path must name
// the request that this call sends.
void TestAppState::unreadableRepliesChangeNothing_data()
{
    QTest::addColumn<QString>("path");  // the request that a network's web page answers
    QTest::addColumn<bool>("signedIn");

    QTest::newRow("sign-in") << "auth/login" << false;
    QTest::newRow("company list") << "auth/me" << true;
}

void TestAppState::unreadableRepliesChangeNothing()
{
    QFETCH(QString, path);
    QFETCH(bool, signedIn);

    Fixture f;
    if (signedIn)
        f.storeSignIn(4);
    auto state = f.start();
    f.settle(*state);
    // Replaced only after settle(), so the startup refresh gets proper replies and just the call
    // under test meets the web page.
    f.server.setScript([path](const RecordedRequest &request) {
        if (request.url.path() == u"/api/v1/" + path)
            return ScriptedReply{.status = 200, .body = "<html><form>Accept the terms to go online</form></html>",
                                 .contentType = "text/html"};
        return serviceReply(request);
    });
    // Taken after settle(), because the startup refresh may itself write preferences. Keys and
    // values are kept apart so that an added, removed or altered entry is noticed.
    const QStringList keys = f.preferences.allKeys();
    QVariantList before;
    for (const QString &key : keys)
        before << f.preferences.value(key);
    const std::optional<QString> tokenBefore = f.tokens.read();

    // The coroutine reaches its captures through the lambda object, which lives until the end of
    // this statement, so the task must be finished within it. The dummy Json gives both branches
    // one result type.
    const auto failure = failureOf([&]() -> QCoro::Task<Json> {
        if (signedIn)
            co_await state->refreshCompanies();
        else
            co_await state->login(QStringLiteral("huda@x.test"), QStringLiteral("right"));
        co_return Json();
    }());
    QVERIFY(failure);
    QCOMPARE(failure->message, Api::unreadableReplyMessage());
    // The status is a success, yet the call fails because the body is not JSON. A check of the
    // status alone would let the page through.
    QCOMPARE(failure->status, std::optional<int>(200));

    QCOMPARE(f.preferences.allKeys(), keys);
    for (qsizetype i = 0; i < keys.size(); ++i)
        QCOMPARE(f.preferences.value(keys[i]), before[i]);
    QCOMPARE(f.tokens.read(), tokenBefore);
    QCOMPARE(state->companies().size(), signedIn ? 2 : 0);
    // The last company still opens offline after a restart.
    if (signedIn) {
        // The first object has to go before another is built on the same preferences, database and
        // tokens, as in a real restart.
        state.reset();
        // With no server to ask, company 4 can come only from the preferences, which proves that
        // the failed refresh left them usable.
        f.preferences.setValue(QStringLiteral("base_url"), closedAddress());
        auto restarted = f.start();
        QCOMPARE(restarted->companyId(), std::optional<qint64>(4));
        f.settle(*restarted);
    }
}

void TestAppState::lateCompanyListIsDropped_data()
{
    QTest::addColumn<bool>("otherUserSignsIn");
    QTest::newRow("after sign-out") << false;
    QTest::newRow("after another user signed in") << true;
}

void TestAppState::lateCompanyListIsDropped()
{
    QFETCH(bool, otherUserSignsIn);

    Fixture f;
    auto state = f.start();
    await(state->login(QStringLiteral("huda@x.test"), QStringLiteral("right")));
    // Set after the first login, which has therefore already loaded companies 4 and 9. From here
    // the first user's list is slow and holds 77, while another token gets company 5 at once.
    f.server.setScript([](const RecordedRequest &request) {
        const QString path = request.url.path().mid(8);
        // The user is told apart by token, since both ask for the same path.
        const bool firstUser = request.header("Authorization") == "Bearer tok-1";
        if (path == u"auth/me" && firstUser) {
            ScriptedReply late = ScriptedReply::json(R"({"user":{"id":1,"name":"Huda"},"companies":[{"id":77,"role":"owner"}]})");
            // Must outlast the sign-out and the second sign-in. The isReady() check below catches
            // a run in which it did not.
            late.delay = 1500ms;
            return late;
        }
        if (path == u"auth/login" && Json::parse(request.body.toStdString())["email"] == "other@x.test")
            return ScriptedReply::json(R"({"token":"tok-3","user":{"id":3,"name":"Other"}})");
        if (path == u"auth/me")
            return ScriptedReply::json(R"({"user":{"id":3,"name":"Other"},"companies":[{"id":5,"role":"viewer"}]})");
        return serviceReply(request);
    });

    // A QCoro task starts running when it is called, so the request leaves with the first user's
    // token before logout() begins. Awaiting it here would remove the overlap being tested.
    auto late = state->refreshCompanies();
    await(state->logout());
    if (otherUserSignsIn)
        await(state->login(QStringLiteral("other@x.test"), QStringLiteral("right")));
    QVERIFY2(!late.isReady(), "the first user's answer came before the sign-out");
    // A dropped reply must end the task normally: await() passes exceptions on, so an error here
    // would fail the test.
    await(std::move(late));

    QStringList companies;
    for (const Json &company : state->companies())
        companies << json::text(company["id"]);
    // Company 77 showing up in either branch would mean that the late reply was applied to a
    // session it does not belong to.
    if (otherUserSignsIn) {
        QCOMPARE_JSON((*state->user())["name"], "Other");
        QCOMPARE(companies, QStringList{u"5"_qs});
        QCOMPARE(f.preferences.value(QStringLiteral("companies")).toString(), QStringLiteral(R"([{"id":5,"role":"viewer"}])"));
    } else {
        QCOMPARE(state->user(), std::nullopt);
        QCOMPARE(companies, QStringList({u"4"_qs, u"9"_qs}));  // kept in memory until the next sign-in
        QVERIFY(!f.preferences.contains(QStringLiteral("companies")));
    }
}

void TestAppState::logoutWhileOffline()
{
    Fixture f;
    f.storeSignIn(4);
    f.preferences.setValue(QStringLiteral("base_url"), closedAddress());
    auto state = f.start();
    f.settle(*state);

    // The server cannot be reached, but signing out must neither throw nor stop before the local
    // data is cleared.
    await(state->logout());
    QVERIFY(!state->signedIn());
    QCOMPARE(state->user(), std::nullopt);
    QCOMPARE(state->api().companyId(), std::nullopt);
    QVERIFY(!f.preferences.contains(QStringLiteral("companies")));
    // A second sign-out has nothing left to do.
    QSignalSpy changed(state.get(), &AppState::changed);
    await(state->logout());
    QCOMPARE(changed.count(), 0);
}

// A token found under the plain "token" key is taken over during construction: it is used for
// requests, written to the token store and removed from the preferences, before the event loop has
// run.
void TestAppState::plainTokenMovesToProtectedStorage()
{
    Fixture f;
    f.preferences.setValue(QStringLiteral("token"), QStringLiteral("old-plain"));
    auto state = f.start();
    QCOMPARE(state->api().token(), std::optional<QString>(u"old-plain"_qs));
    QCOMPARE(f.tokens.read(), std::optional<QString>(u"old-plain"_qs));
    QVERIFY(!f.preferences.contains(QStringLiteral("token")));
    f.settle(*state);
}

void TestAppState::storageWithoutKeyringIsNoticedOnce()
{
    Fixture f;
    BrokenTokenStore broken;
    // Built directly because start() would pass the Fixture's working token store.
    AppState state(f.preferences, *f.db, broken);
    await(state.login(QStringLiteral("huda@x.test"), QStringLiteral("right")));
    QVERIFY(state.signedIn());  // kept in memory for this run
    // Taking the notice also clears it, so the second call returns nothing.
    const std::optional<QString> notice = state.takeNotice();
    QVERIFY(notice && !notice->isEmpty());
    QCOMPARE(state.takeNotice(), std::nullopt);

    await(state.logout());
    await(state.login(QStringLiteral("huda@x.test"), QStringLiteral("right")));
    // Signing in again on the same object does not repeat the notice, so the user is told once per
    // run.
    QCOMPARE(state.takeNotice(), std::nullopt);
    // Even when the token store cannot keep the token, it must not end up in the preferences as
    // plain text.
    QVERIFY(!f.preferences.contains(QStringLiteral("token")));
}

void TestAppState::companyOperations()
{
    Fixture f;
    auto state = f.start();
    await(state->login(QStringLiteral("huda@x.test"), QStringLiteral("right")));

    const QList<Json> templates = await(state->templates());
    QCOMPARE(templates.size(), 3);
    // The object's keys become "key" entries in the order the server sent them. Sorted by name,
    // "cafe" would come first, but it is expected at index 2.
    QCOMPARE_JSON(templates[0], Json({{"key", "retail"}, {"name", "Retail shop"}}));
    QCOMPARE_JSON(templates[2]["key"], "cafe");

    // An id outside the loaded list is refused with an exception before anything is stored, so the
    // preferences still hold no company.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, state->selectCompany(55));
    QVERIFY(!f.preferences.contains(QStringLiteral("company")));

    // The reply contains just the id 9. The role "cashier" checked below comes from the company
    // list, so the new company is opened by looking it up there.
    await(state->createCompany(Json{{"name", "New"}, {"template", "retail"}}));
    QCOMPARE(state->companyId(), std::optional<qint64>(9));
    QCOMPARE(f.preferences.value(QStringLiteral("company")).toLongLong(), 9);
    QCOMPARE(state->role(), QStringLiteral("cashier"));
    QCOMPARE(state->sync().companyId(), std::optional<qint64>(9));

    state->leaveCompany();
    QCOMPARE(state->company(), std::nullopt);
    QCOMPARE(state->sync().companyId(), std::nullopt);
    QVERIFY(!f.preferences.contains(QStringLiteral("company")));

    // The number of earlier requests is not fixed because sync passes add their own, so the paths
    // are collected from this point on.
    const qsizetype before = f.server.requests.size();
    await(state->answerInvitation(31, false));
    // The answer goes out, then the companies are fetched again (a sync pass
    // may talk to the server in between).
    QStringList paths;
    for (qsizetype i = before; i < f.server.requests.size(); ++i)
        paths << f.server.requests.at(i).url.path();
    // Without this check a missing request would give index -1, and the comparison below would
    // pass with any auth/me request.
    QVERIFY(paths.indexOf(u"/api/v1/invitations/31/decline"_qs) >= 0);
    // The last auth/me counts, since an earlier one does not show that the list was fetched after
    // the answer.
    QVERIFY(paths.lastIndexOf(u"/api/v1/auth/me"_qs) > paths.indexOf(u"/api/v1/invitations/31/decline"_qs));
    f.settle(*state);
}

void TestAppState::preferencesOperations()
{
    Fixture f;
    auto state = f.start();
    QCOMPARE(state->themeMode(), QStringLiteral("system"));
    QCOMPARE(state->lang(), QStringLiteral("ar"));

    QSignalSpy changed(state.get(), &AppState::changed);
    // Surrounding spaces are trimmed but the final slash is kept: "  address/  " is stored as
    // "address/". Changing the server does not emit changed().
    state->setServer(QStringLiteral("  ") + f.server.baseUrl() + QStringLiteral("/  "));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.preferences.value(QStringLiteral("base_url")).toString(), f.server.baseUrl() + u'/');

    state->setLocale(QStringLiteral("tr"));
    state->setTheme(QStringLiteral("dark"));
    // One signal for the language and one for the theme. The spy has counted since before
    // setServer(), so this total also confirms that the address added none.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(state->themeMode(), QStringLiteral("dark"));
    QCOMPARE(state->locale().language(), QLocale::Turkish);
    // The language must reach the API client too, so that the next request already asks for
    // Turkish.
    await(state->api().get(QStringLiteral("ping")));
    QCOMPARE(f.server.requests.back().header("Accept-Language"), QByteArray("tr"));

    // Both survive a restart; the address too.
    auto restarted = f.start();
    QCOMPARE(restarted->lang(), QStringLiteral("tr"));
    QCOMPARE(restarted->themeMode(), QStringLiteral("dark"));
    QCOMPARE(restarted->api().baseUrl(), f.server.baseUrl() + u'/');
}

// Network replies and timers need an event loop but no windows, so a core application is enough.
// The moc include that follows is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_app_state.moc"
