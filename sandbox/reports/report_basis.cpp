/*
 * Gives the reports their common ground: registering a route, reading the period asked for,
 * converting money, arranging the chart of accounts and summing postings. A report typically takes
 * its Period from periodOf, passes it to figuresOf or movementsOf for sums per account, and uses
 * the chart from chartOf to select accounts or to add up groups. Postings are summed by the
 * database in whole thousandths, and money makes them figures for the answer.
 */
#include "reports/report_basis.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/amounts.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QDate>

#include <algorithm>

namespace reports {

// An empty id becomes a null of the integer type, which is bound as SQL NULL; a 0 would be
// compared as if it were an id.
QVariant optionalId(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant(QMetaType(QMetaType::LongLong));
}

// Writes the ids as a JSON array for json_each, so a query can take a list through one bound
// value: 3 and 7 give "[3,7]", and no ids give "[]".
QString idList(const QList<qint64> &ids)
{
    QStringList texts;
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    return u'[' + texts.join(u',') + u']';
}

void addReport(Router &router, const char *path, std::function<Json(const Call &)> report, const char *area)
{
    // The path is copied into a QString, but area is kept as a bare pointer, so it must outlive
    // the route, as a string literal does.
    router.api("GET", QString::fromLatin1(path), Access::Member, [report = std::move(report), area](Call &call) {
        // Asked before the report runs, so that the right to read is settled before any figures
        // are gathered.
        call.requireRead(QString::fromLatin1(area));
        return Response::json(report(call));
    });
}

// Only the parameters present in the request are copied into a JSON object, which lets Fields read
// them as it reads other input. The caller chooses the name of the end date through endKey.
Period periodOf(const Call &call, const char *endKey)
{
    Json asked = Json::object();
    for (const char *key : {"from", endKey, "branch_id"})
        if (call.request.hasParam(QString::fromLatin1(key)))
            asked[key] = call.request.param(QString::fromLatin1(key));
    Fields fields(asked);
    const std::optional<QString> from = fields.date("from");
    const std::optional<QString> to = fields.date(endKey);
    const std::optional<qint64> branch = fields.integer("branch_id");
    fields.check();
    // Without an end the period runs to today by the local clock, and without a start it begins on
    // 1 January of the end's year: an end of 2024-05-17 gives 2024-01-01.
    const QString end = to.value_or(QDate::currentDate().toString(Qt::ISODate));
    return {.from = from.value_or(end.left(4) + u"-01-01"), .to = end, .branch = branch};
}

// Rounds halves away from zero. Integer division drops the remainder towards zero, so the 5 must
// carry the sign of the amount: 12345 gives 1235 cents and 12.35, and -12345 gives -12.35.
double money(qint64 milli)
{
    // Integer cents over a hundred: the double nearest to the amount, as the
    // text "12.34" would read.
    const qint64 cents = (milli >= 0 ? milli + 5 : milli - 5) / 10;
    return double(cents) / 100;
}

Decimal decimalOfMilli(qint64 milli)
{
    // In parts of six digits, each of which fits the whole-number constructor.
    constexpr int million = 1'000'000;
    // 1234567890123 splits into 1, 234567 and 890123, which join again to give 1234567890.123. For
    // a negative amount division and remainder both keep the sign, so the parts still add up.
    const Decimal high(int(milli / million / million));
    const Decimal middle(int(milli / million % million));
    const Decimal low(int(milli % million));
    return ((high * Decimal(million) + middle) * Decimal(million) + low) / Decimal(1000);
}

double money(Decimal amount)
{
    return storedMoney(amount);
}

// The caller must make sure that whole is not zero, as it is divided by without a test.
double percent(Decimal part, Decimal whole)
{
    return (part * Decimal(100) / whole).rounded(1).toDouble();
}

QList<Account> chartOf(RecordStore &records, qint64 company, Lang lang)
{
    QList<Account> chart;
    for (const Json &row : records.list(company, QStringLiteral("accounts"), {}).rows)
        chart.append({.id = row.at("id").get<qint64>(), .code = textOf(row.value("code", Json())),
                      .name = localized(row.value("name", Json()), lang), .group = isTrue(row.value("is_group", Json())),
                      .parent = toId(row.value("parent_id", Json()))});
    // Must come before the pointers below are taken, since sorting moves the accounts within the
    // list. Codes compare as text, so "1000" comes before "200".
    std::sort(chart.begin(), chart.end(), [](const Account &a, const Account &b) { return a.code < b.code; });
    QHash<qint64, const Account *> byId;
    for (const Account &account : chart)
        byId.insert(account.id, &account);
    for (Account &account : chart) {
        const Account *root = &account;
        // Climbs to the topmost ancestor, counting the steps as depth. A parent that is not in the
        // chart ends the climb, and the bound on steps ends it should the parents form a loop.
        for (int steps = 0; root->parent && byId.contains(*root->parent) && steps < chart.size(); ++steps) {
            root = byId.value(*root->parent);
            ++account.depth;
        }
        // The class comes from the root's code, not the account's own: with 1110 under 1100 under
        // 1000, the account 1110 has depth 2 and class 1. An empty code or a first character
        // outside 1 to 5 gives Other.
        const int digit = root->code.isEmpty() ? 0 : root->code.front().digitValue();
        account.type = digit >= 1 && digit <= 5 ? AccountClass(digit) : AccountClass::Other;
    }
    return chart;
}

QList<qint64> withDescendants(const QList<Account> &chart, qint64 id)
{
    // The account itself is always part of the result, so one without children gives a list of
    // one.
    QList<qint64> found = {id};
    // The chart is a tree read in code order, so a child may come before its
    // parent: each pass takes in the children of what was found so far.
    for (qsizetype known = 0; known != found.size();) {
        // Noting the size before the pass ends the loop once a pass adds nothing. Accounts already
        // found are not added again, so the list can only grow up to the size of the chart.
        known = found.size();
        for (const Account &account : chart)
            if (account.parent && found.contains(*account.parent) && !found.contains(account.id))
                found.append(account.id);
    }
    return found;
}

QList<qint64> cashAccounts(RecordStore &records, qint64 company)
{
    QList<qint64> accounts;
    // Boxes without an account are passed over, and an account shared by several boxes is listed
    // once.
    for (const Json &box : records.list(company, QStringLiteral("cash_boxes"), {}).rows)
        if (const std::optional<qint64> account = toId(box.value("account_id", Json())); account && !accounts.contains(*account))
            accounts.append(*account);
    return accounts;
}

// Relies on the types set by chartOf and keeps the chart's order; group accounts are included with
// the rest.
QList<qint64> accountsOf(const QList<Account> &chart, std::initializer_list<AccountClass> types)
{
    QList<qint64> ids;
    for (const Account &account : chart)
        if (std::find(types.begin(), types.end(), account.type) != types.end())
            ids.append(account.id);
    return ids;
}

QHash<qint64, Figures> withGroups(const QList<Account> &chart, const QHash<qint64, Figures> &own)
{
    QHash<qint64, const Account *> byId;
    for (const Account &account : chart)
        byId.insert(account.id, &account);
    QHash<qint64, Figures> sums;
    // Adds each account's own figures to itself and to every ancestor: 500 on 1110 and 200 on its
    // parent 1100 make 700 for 1100. Figures of an account outside the chart are dropped, and
    // accounts with nothing to add get no entry.
    for (auto entry = own.cbegin(); entry != own.cend(); ++entry)
        for (const Account *at = byId.value(entry.key()); at; at = at->parent ? byId.value(*at->parent) : nullptr)
            sums[at->id] += entry.value();
    return sums;
}

// One pass gives the balance before the period, then the debits and credits within it. With a
// start of 2024-03-01, a debit dated 2024-02-20 goes into the first figure and one dated
// 2024-03-01 into the second. The values must be bound in the order of the placeholders, with the
// branch last and twice.
QHash<qint64, Figures> figuresOf(Database &database, qint64 company, const Period &period)
{
    QHash<qint64, Figures> byAccount;
    for (const QSqlRecord &row : database.all(
             QStringLiteral("SELECT account_id,"
                            " SUM(CASE WHEN date < ? THEN debit_milli - credit_milli ELSE 0 END),"
                            " SUM(CASE WHEN date >= ? THEN debit_milli ELSE 0 END),"
                            " SUM(CASE WHEN date >= ? THEN credit_milli ELSE 0 END)"
                            " FROM postings WHERE company_id = ? AND date <= ?")
                 + branchClause + u" GROUP BY account_id",
             {period.from, period.from, period.from, company, period.to, optionalId(period.branch),
              optionalId(period.branch)}))
        byAccount.insert(row.value(0).toLongLong(),
                         {row.value(1).toLongLong(), row.value(2).toLongLong(), row.value(3).toLongLong()});
    return byAccount;
}

// Unlike figuresOf, this leaves the opening figure at 0, as nothing before the start is read. An
// account without postings in the period has no entry.
QHash<qint64, Figures> movementsOf(Database &database, qint64 company, const QList<qint64> &accounts, const Period &period)
{
    // Read off the account index alone, account by account, so that the
    // sums need no sorting.
    QHash<qint64, Figures> byAccount;
    for (const QSqlRecord &row : database.all(
             QStringLiteral("SELECT account_id, SUM(debit_milli), SUM(credit_milli) FROM postings"
                            " WHERE company_id = ? AND account_id IN (SELECT value FROM json_each(?))"
                            " AND date >= ? AND date <= ?")
                 + branchClause + u" GROUP BY account_id",
             {company, idList(accounts), period.from, period.to, optionalId(period.branch), optionalId(period.branch)}))
        byAccount.insert(row.value(0).toLongLong(), {0, row.value(1).toLongLong(), row.value(2).toLongLong()});
    return byAccount;
}

qint64 contactsOwing(Database &database, qint64 company, qint64 account, const QString &date)
{
    // Nets each contact before counting: debits of 300 against credits of 100 count as one
    // contact, while a settled or credit balance does not count. Postings without a contact are
    // left out, as GROUP BY would otherwise gather them into one more group.
    return database
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT SUM(debit_milli - credit_milli) AS balance FROM postings"
                               " WHERE company_id = ? AND account_id = ? AND contact_id IS NOT NULL AND date <= ?"
                               " GROUP BY contact_id) WHERE balance > 0"),
                {company, account, date})
        .toLongLong();
}

} // namespace reports
