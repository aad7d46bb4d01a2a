// The demo data holds nothing the service would refuse: against a fresh
// quibelar-sandbox, every row of every collection is read page by page, written
// back unchanged where its kind may be edited, and checked against what the
// rules imply (numbers, line totals, balanced journals, references that lead
// somewhere). A few refused writes show what the rules look like from outside.

#include "core/json.h"
#include "sandbox_process.h"
#include "support/json_compare.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>
#include <memory>

namespace {

// The account that initTestCase signs in with; the tests after it work with that account's token
// and first company.
const QString ownerEmail = QStringLiteral("demo@quibelar.test");
const QString demoPassword = QStringLiteral("demo-password-1");

// A status of 0 means that no HTTP answer arrived. The body is null for an empty answer and a
// discarded value for one that is not JSON.
struct Reply {
    int status = 0;
    Json body;
};

// Members that name a row of another collection, by the collection they name.
const QMap<QString, QString> referencedPaths = {
    {QStringLiteral("contact_id"), QStringLiteral("contacts")},
    {QStringLiteral("cash_box_id"), QStringLiteral("cash-boxes")},
    {QStringLiteral("bank_box_id"), QStringLiteral("cash-boxes")},
    {QStringLiteral("from_box_id"), QStringLiteral("cash-boxes")},
    {QStringLiteral("to_box_id"), QStringLiteral("cash-boxes")},
    {QStringLiteral("branch_id"), QStringLiteral("branches")},
    {QStringLiteral("warehouse_id"), QStringLiteral("warehouses")},
    {QStringLiteral("from_warehouse_id"), QStringLiteral("warehouses")},
    {QStringLiteral("to_warehouse_id"), QStringLiteral("warehouses")},
    {QStringLiteral("account_id"), QStringLiteral("accounts")},
    {QStringLiteral("asset_account_id"), QStringLiteral("accounts")},
    {QStringLiteral("credit_account_id"), QStringLiteral("accounts")},
    {QStringLiteral("sales_account_id"), QStringLiteral("accounts")},
    {QStringLiteral("purchase_account_id"), QStringLiteral("accounts")},
    {QStringLiteral("cost_center_id"), QStringLiteral("cost-centers")},
    {QStringLiteral("item_id"), QStringLiteral("items")},
    {QStringLiteral("component_id"), QStringLiteral("items")},
    {QStringLiteral("category_id"), QStringLiteral("item-categories")},
    {QStringLiteral("employee_id"), QStringLiteral("employees")},
    {QStringLiteral("fixed_asset_id"), QStringLiteral("assets")},
    {QStringLiteral("asset_id"), QStringLiteral("assets")},
    {QStringLiteral("price_list_id"), QStringLiteral("price-lists")},
    {QStringLiteral("salesperson_id"), QStringLiteral("salespeople")},
    {QStringLiteral("sales_tax_id"), QStringLiteral("taxes")},
    {QStringLiteral("purchase_tax_id"), QStringLiteral("taxes")},
    {QStringLiteral("tax_id"), QStringLiteral("taxes")},
    {QStringLiteral("tax_ids"), QStringLiteral("taxes")},
    {QStringLiteral("invoice_id"), QStringLiteral("invoices")},
    {QStringLiteral("invoice_ids"), QStringLiteral("invoices")},
    {QStringLiteral("original_invoice_id"), QStringLiteral("invoices")},
    {QStringLiteral("pos_session_id"), QStringLiteral("pos/sessions")},
};
// Ids that name no row of a collection: a unit inside its item, the subject
// of an audit entry (of any kind), people and devices.
const QSet<QString> notReferences = {QStringLiteral("unit_id"), QStringLiteral("subject_id"), QStringLiteral("user_id"),
                                     QStringLiteral("device_id"), QStringLiteral("company_id")};

// A null, absent or non-numeric member counts as 0, so a journal line that has only a debit adds
// nothing to the credits.
double number(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0;
}

// Sums of doubles carry binary noise: 0.1 + 0.2 gives 0.30000000000000004, which becomes
// 30.000000000000004, then 30, then 0.3. Two amounts passed through here can be compared with ==.
double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

// Every id of `value` (a row, or anything inside it) that names a row, as
// the member's name and the id.
void collectReferences(const Json &value, const QString &key, QList<std::pair<QString, qint64>> &found)
{
    // The walk is recursive. In an object each member's own name becomes the key, so an item_id
    // deep inside a line is found like one on the row itself.
    if (value.is_object()) {
        for (const auto &[member, inner] : value.items())
            collectReferences(inner, QString::fromStdString(member), found);
    } else if (value.is_array()) {
        // Elements have no name of their own and take the array's: "tax_ids": [3, 5] yields
        // (tax_ids, 3) and (tax_ids, 5).
        for (const Json &element : value)
            collectReferences(element, key, found);
    } else if (value.is_number_integer() && (key.endsWith(u"_id") || key.endsWith(u"_ids"))) {
        // Null references are not integers and drop out here. The row's own "id" has no underscore
        // before it, so it is not taken for a reference.
        found.append({key, value.get<qint64>()});
    }
}

// The members whose values differ between two versions of a row, but for
// the stamp of the last change.
QStringList changedMembers(const Json &before, const Json &after)
{
    // Two passes are needed: the first finds new and altered members, the second those that the
    // later version no longer has. An empty list means that the versions agree.
    QStringList changed;
    // A member absent before is compared as null, so a new member that holds null is not reported.
    for (const auto &[key, value] : after.items())
        if (key != "updated_at" && before.value(key, Json()) != value)
            changed.append(QStringLiteral("%1: %2 -> %3")
                               .arg(QString::fromStdString(key), json::text(before.value(key, Json())), json::text(value)));
    for (const auto &[key, value] : before.items())
        if (!after.contains(key))
            changed.append(QStringLiteral("%1 dropped").arg(QString::fromStdString(key)));
    return changed;
}

} // namespace

// QtTest runs initTestCase first, and the other functions, data functions included, depend on the
// token and company it stores. All of them talk to one sandbox process, so a row changed by one
// test is seen by the next.
class TestSandboxDemoRulesE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void demoRowsPassTheRules_data();
    void demoRowsPassTheRules();
    void refusedWrites_data();
    void refusedWrites();

private:
    Reply _send(const QByteArray &verb, const QString &path, const Json &body = Json(), const QUrlQuery &query = {},
                const QString &lang = QStringLiteral("en"));
    // Every row of a collection, read page by page.
    QList<Json> _all(const QString &path);
    // Ids of a collection, read on first use and kept for the rest of the run.
    const QSet<qint64> &_ids(const QString &path);
    qint64 _firstId(const QString &path, const QString &filter = {}, const QString &value = {});

    SandboxProcess _sandbox;
    QNetworkAccessManager _network;
    // Empty until the sign-in, which is how _send knows to leave out the Authorization header.
    QString _token;
    // 0 stands for no company yet; _send adds the X-Company header only for a positive id.
    qint64 _company = 0;
    // Filled by _ids and not refreshed afterwards, so a row created later in the run would not be
    // found in it.
    QMap<QString, QSet<qint64>> _idsByPath;
};

// Blocks until the answer is there, by running a local event loop, so that the tests can be
// written as plain sequences.
Reply TestSandboxDemoRulesE2e::_send(const QByteArray &verb, const QString &path, const Json &body, const QUrlQuery &query,
                                     const QString &lang)
{
    QUrl url(_sandbox.baseUrl() + QStringLiteral("/api/v1/") + path);
    // This replaces any query that stands in the path, so filters and page numbers have to come in
    // through the query argument.
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Accept-Language", lang.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + _token.toUtf8());
    if (_company > 0)
        request.setRawHeader("X-Company", QByteArray::number(_company));
    // A null body is sent as no bytes at all rather than as the text "null"; that is what the GET
    // calls rely on.
    const QByteArray bytes = body.is_null() ? QByteArray() : json::encode(body);
    // The caller owns the reply that Qt returns; the unique_ptr deletes it on return, after its
    // content has been read.
    std::unique_ptr<QNetworkReply> reply(_network.sendCustomRequest(request, verb, bytes));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if the server does not answer. With the loop as its context
    // object, a timer that is still pending goes away together with the loop.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    // With exceptions switched off, unparsable text gives a discarded value. An attribute that was
    // not set converts to 0.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            answer.isEmpty() ? Json() : Json::parse(answer.toStdString(), nullptr, false)};
}

QList<Json> TestSandboxDemoRulesE2e::_all(const QString &path)
{
    QList<Json> rows;
    constexpr int perPage = 20;  // small, so that the demo's longer lists take several pages
    // -1 means that the total is not known yet, which lets the loop ask for the first page.
    qint64 total = -1;
    // With a total of 45, the pages bring 20, 20 and 5 rows and the loop ends when 45 are
    // collected.
    for (int page = 1; total < 0 || rows.size() < total; ++page) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("page"), QString::number(page));
        query.addQueryItem(QStringLiteral("per_page"), QString::number(perPage));
        const Reply reply = _send("GET", path, Json(), query);
        // QVERIFY returns without a value and cannot be used in a function that has a result, so a
        // failed listing ends the whole run.
        if (reply.status != 200 || !reply.body.contains("data"))
            qFatal("listing %s page %d answered %d", qPrintable(path), page, reply.status);
        total = reply.body["meta"]["total"].get<qint64>();
        // Without this, a total larger than the rows actually served would keep the loop asking
        // for empty pages.
        if (reply.body["data"].empty())
            break;
        for (const Json &row : reply.body["data"])
            rows.append(row);
    }
    return rows;
}

const QSet<qint64> &TestSandboxDemoRulesE2e::_ids(const QString &path)
{
    // The same collection is named by many rows, contacts by each invoice for instance, so its
    // pages are fetched for the first of them only.
    if (!_idsByPath.contains(path)) {
        QSet<qint64> ids;
        for (const Json &row : _all(path))
            ids.insert(row["id"].get<qint64>());
        _idsByPath.insert(path, ids);
    }
    // The reference points into the cache, so callers should use it at once rather than keep it.
    return _idsByPath[path];
}

// Asks without page numbers, which makes the service answer with a bare array instead of the data
// and meta object that _all reads.
qint64 TestSandboxDemoRulesE2e::_firstId(const QString &path, const QString &filter, const QString &value)
{
    QUrlQuery query;
    if (!filter.isEmpty())
        query.addQueryItem(filter, value);
    const Reply reply = _send("GET", path, Json(), query);
    // An empty list ends the run as well: the cases built on this id would otherwise test
    // something else.
    if (reply.status != 200 || !reply.body.is_array() || reply.body.empty())
        qFatal("no row of %s", qPrintable(path));
    return reply.body[0]["id"].get<qint64>();
}

// The order matters: the login needs neither token nor company, auth/me needs the token, and the
// company id comes from auth/me. If a check fails here, QtTest runs none of the tests.
void TestSandboxDemoRulesE2e::initTestCase()
{
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
    const Reply login = _send("POST", QStringLiteral("auth/login"), {{"email", ownerEmail}, {"password", demoPassword}});
    QCOMPARE(login.status, 200);
    _token = json::text(login.body["token"]);
    const Reply me = _send("GET", QStringLiteral("auth/me"));
    QCOMPARE(me.status, 200);
    _company = me.body["companies"][0]["id"].get<qint64>();
}

void TestSandboxDemoRulesE2e::demoRowsPassTheRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("numberPrefix");  // documents the service numbers
    QTest::addColumn<int>("leastRows");         // what the demo year holds at least

    // Each entry is path, number prefix and least number of rows. An empty prefix skips the number
    // checks, and a least of 0 lets the list be empty while still checking the rows it has.
    const std::tuple<const char *, const char *, int> collections[] = {
        {"quotes", "QT", 6}, {"recurring-invoices", "", 0}, {"contracts", "", 4}, {"incomes", "INC", 0},
        {"salespeople", "", 3}, {"message-templates", "", 1}, {"purchase-orders", "PO", 2}, {"landed-costs", "LC", 0},
        {"expenses", "EXP", 2}, {"payments", "", 1}, {"cash-boxes", "", 4}, {"cash-transfers", "TRF", 0},
        {"cheques", "", 3}, {"exchange-rates", "", 2}, {"journals", "JV", 2}, {"periods", "", 12}, {"taxes", "", 2},
        {"budgets", "", 0}, {"cost-centers", "", 2}, {"branches", "", 2}, {"opening-balances", "OB", 0}, {"goals", "", 0},
        {"accounts", "", 10}, {"currencies", "", 3}, {"items", "", 40}, {"contacts", "", 30}, {"invoices", "", 60},
        {"price-lists", "", 2}, {"warehouses", "", 2}, {"item-categories", "", 4}, {"stock-transfers", "ST", 0},
        {"stock-counts", "SC", 0}, {"pos/sessions", "", 0}, {"employees", "", 3}, {"payrolls", "", 0}, {"assets", "", 1},
        {"asset-maintenances", "", 0}, {"audit-logs", "", 0}, {"store-connections", "", 0}, {"webhooks", "", 0},
    };
    // The path doubles as the name of the test row, so a failure shows which collection it
    // concerns.
    for (const auto &[path, prefix, least] : collections)
        QTest::newRow(path) << QString::fromLatin1(path) << QString::fromLatin1(prefix) << least;
}

void TestSandboxDemoRulesE2e::demoRowsPassTheRules()
{
    QFETCH(QString, path);
    QFETCH(QString, numberPrefix);
    QFETCH(int, leastRows);

    const QList<Json> rows = _all(path);
    QVERIFY2(rows.size() >= leastRows, qPrintable(QStringLiteral("%1 rows").arg(rows.size())));
    QSet<qint64> ids;
    QSet<QString> numbers;
    // Unset until the first PATCH, then whether this kind can be edited. All rows of a collection
    // have to agree on it.
    std::optional<bool> editableKind;
    for (const Json &row : rows) {
        const qint64 id = row["id"].get<qint64>();
        // Serves both as the label in messages and as the request path of the row, for example
        // "quotes/12".
        const QString where = QStringLiteral("%1/%2").arg(path).arg(id);
        // An id seen twice would mean that two pages overlap.
        QVERIFY2(!ids.contains(id), qPrintable(where + u" listed twice"));
        ids.insert(id);

        if (!numberPrefix.isEmpty()) {
            const QString documentNumber = json::text(row.value("number", Json()));
            // The dash belongs to the check: with prefix "QT" a number has to begin with "QT-".
            QVERIFY2(documentNumber.startsWith(numberPrefix + u'-'), qPrintable(where + u" number " + documentNumber));
            QVERIFY2(!numbers.contains(documentNumber), qPrintable(where + u" repeats " + documentNumber));
            numbers.insert(documentNumber);
        }

        const Json lines = row.value("lines", Json());
        if (lines.is_array() && !lines.empty()) {
            double net = 0, tax = 0, amounts = 0, debits = 0, credits = 0;
            // All five sums are built for each kind of document, since absent members count as 0.
            // The shape of the first line then decides which of them are compared.
            for (const Json &line : lines) {
                net += number(line.value("net", Json()));
                tax += number(line.value("tax", Json()));
                amounts += number(line.value("amount", Json()));
                debits += number(line.value("debit", Json()));
                credits += number(line.value("credit", Json()));
            }
            if (lines[0].contains("net") && row.contains("tax_total")) {
                // The document rounds its sums once; each shown line is
                // rounded too, so their sum may be off by half a cent a line.
                const double slack = 0.005 * double(lines.size()) + 1e-9;
                // With three lines the slack is 0.015; the extra 1e-9 absorbs the binary noise of
                // the additions.
                QVERIFY2(std::abs(number(row["subtotal"]) - net) <= slack, qPrintable(where + u" subtotal"));
                QVERIFY2(std::abs(number(row["tax_total"]) - tax) <= slack, qPrintable(where + u" tax_total"));
                // The total is the unrounded subtotal and tax rounded once, so it
                // may differ by a cent from the sum of their rounded figures.
                QVERIFY(std::abs(number(row["total"]) - (number(row["subtotal"]) + number(row["tax_total"]))) <= 0.01 + 1e-9);
            } else if (lines[0].contains("debit")) {
                // A journal has no rounding slack: debits and credits must agree to the cent, and
                // the total is either side, not their sum.
                QVERIFY2(cents(debits) == cents(credits), qPrintable(where + u" does not balance"));
                QCOMPARE(number(row["total"]), cents(debits));
            } else if (lines[0].contains("amount") && row.contains("total")) {
                // Documents with plain amounts carry no tax, so their total is just the sum of the
                // lines.
                QCOMPARE(number(row["total"]), cents(amounts));
            }
        }

        QList<std::pair<QString, qint64>> references;
        collectReferences(row, QString(), references);
        for (const auto &[key, target] : references) {
            // A parent_id of 0 marks a row at the top of its tree. A null one was not collected in
            // the first place.
            if (notReferences.contains(key) || (key == u"parent_id" && target == 0))
                continue;
            // A parent is a row of the same kind.
            const QString targetPath = key == u"parent_id" ? path : referencedPaths.value(key);
            // An id member found in neither table fails the test, so a new member ending in _id or
            // _ids has to be entered in referencedPaths or notReferences.
            QVERIFY2(!targetPath.isEmpty(), qPrintable(where + u": what does " + key + u" refer to?"));
            QVERIFY2(_ids(targetPath).contains(target),
                     qPrintable(QStringLiteral("%1: %2 %3 names no row of %4").arg(where, key).arg(target).arg(targetPath)));
        }
        // The embedded contact has to be the one that contact_id names; a row without a contact
        // has nothing to compare.
        if (row.contains("contact_id") && row.contains("contact") && !row["contact"].is_null())
            QCOMPARE_JSON(row["contact"]["id"], row["contact_id"]);

        // Written back as it is, a row passes every rule and comes back the same.
        const Reply written = _send("PATCH", where, row);
        // 405 means that the kind has no editing at all, so there is no answer to compare with the
        // row.
        if (written.status == 405) {
            // An unset optional differs from both true and false, so the first row passes here and
            // at the opposite check below, whichever answer it gets.
            QVERIFY2(editableKind != true, qPrintable(where + u": 405 after an edited row of the same kind"));
            editableKind = false;
            continue;
        }
        QVERIFY2(editableKind != false, qPrintable(where + u": edited after a 405 of the same kind"));
        editableKind = true;
        // The kind still counts as editable, because the refusal concerns this row's status and
        // other rows may accept the same write.
        if (written.status == 422 && written.body.value("code", Json()) == "not_allowed")
            continue;  // its status keeps it as it is
        QVERIFY2(written.status == 200,
                 qPrintable(QStringLiteral("%1 answered %2: %3").arg(where).arg(written.status).arg(json::text(written.body))));
        // The comparison uses the answer to the PATCH itself; only updated_at may have moved.
        const QStringList changed = changedMembers(row, written.body);
        QVERIFY2(changed.isEmpty(), qPrintable(where + u" changed " + changed.join(u"; ")));
    }
}

void TestSandboxDemoRulesE2e::refusedWrites_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("member");  // named in "errors"; empty: none

    // The cases need real ids. They can be asked for here because initTestCase has already signed
    // in by the time data functions run.
    const qint64 account = _firstId(QStringLiteral("accounts"), QStringLiteral("is_group"), QStringLiteral("false"));
    const qint64 customer = _firstId(QStringLiteral("contacts"), QStringLiteral("is_customer"), QStringLiteral("true"));
    // Bodies are stored as JSON text in a QString column and parsed again in refusedWrites.
    auto body = [](const Json &value) { return QString::fromUtf8(json::encode(value)); };
    // Together with the credit of 90 below, this makes a journal that is off by 10.
    const Json debit = {{"account_id", account}, {"debit", 100}};
    const Json credit = {{"account_id", account}, {"credit", 90}};

    // Apart from one flaw each, the bodies are meant to be complete, so that the member named in
    // the errors can be told apart.
    QTest::newRow("cash box without a name, in Arabic")
        << QByteArray("POST") << "cash-boxes" << body({{"kind", "cash"}, {"account_id", account}, {"currency", "USD"}}) << "ar"
        << 422 << "name";
    QTest::newRow("cheque without an amount, in Arabic")
        << QByteArray("POST") << "cheques"
        << body({{"direction", "received"}, {"contact_id", customer}, {"cheque_no", "77"}, {"currency", "USD"},
                 {"issue_date", "2026-01-01"}, {"due_date", "2026-02-01"}})
        << "ar" << 422 << "amount";
    // The lines balance at 100, which leaves the date as the only thing to refuse.
    QTest::newRow("journal without a date")
        << QByteArray("POST") << "journals" << body({{"lines", Json::array({debit, Json{{"account_id", account}, {"credit", 100}}})}})
        << "en" << 422 << "date";
    // The imbalance belongs to no single line, so the error is filed under "lines" as a whole.
    QTest::newRow("journal that does not balance")
        << QByteArray("POST") << "journals" << body({{"date", "2026-01-05"}, {"lines", Json::array({debit, credit})}}) << "en" << 422
        << "lines";
    // Errors inside a line carry its index, counted from 0. Both sides are 5, so the balance is
    // not at fault.
    QTest::newRow("journal line without an account")
        << QByteArray("POST") << "journals"
        << body({{"date", "2026-01-05"},
                 {"lines", Json::array({Json{{"debit", 5}}, Json{{"account_id", account}, {"credit", 5}}})}})
        << "en" << 422 << "lines.0.account_id";
    QTest::newRow("journal line with an account that is not there")
        << QByteArray("POST") << "journals"
        << body({{"date", "2026-01-05"},
                 {"lines", Json::array({Json{{"account_id", 999999}, {"debit", 5}}, Json{{"account_id", account}, {"credit", 5}}})}})
        << "en" << 422 << "lines.0.account_id";
    // The method itself is refused, so no member is named and only the message is checked.
    QTest::newRow("period through the collection path")
        << QByteArray("POST") << "periods" << body({{"starts_on", "2030-01-01"}, {"ends_on", "2030-01-31"}}) << "en" << 405 << "";
}

void TestSandboxDemoRulesE2e::refusedWrites()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, lang);
    QFETCH(int, status);
    QFETCH(QString, member);

    // Counted with _all and not with _ids, whose cached answer would hide a row that the refused
    // write had created.
    const qint64 before = _all(path).size();
    const Reply reply = _send(verb, path, Json::parse(body.toStdString()), {}, lang);
    QCOMPARE(reply.status, status);
    const QString message = json::text(reply.body.value("message", Json()));
    QVERIFY(!message.isEmpty());
    if (!member.isEmpty())
        QVERIFY2(reply.body["errors"].contains(member.toStdString()), qPrintable(json::text(reply.body)));
    // The pattern matches one letter of the Arabic script, which shows the language without fixing
    // the wording.
    if (lang == u"ar")
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral("\\p{Arabic}"))), qPrintable(message));
    QCOMPARE(_all(path).size(), before);
}

QTEST_GUILESS_MAIN(TestSandboxDemoRulesE2e)
#include "tst_sandbox_demo_rules_e2e.moc"
