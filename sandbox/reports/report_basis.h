#pragma once

#include "common/decimal.h"
#include "http/json.h"
#include "http/messages.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>

class Call;
class Database;
class RecordStore;
class Router;

// What the reports share: the period a report is asked for, the chart with
// the class of each account, what accounts hold over a window, and money as
// the replies show it.
namespace reports {

// A GET route that answers `report` to members who may read `area`.
void addReport(Router &router, const char *path, std::function<Json(const Call &)> report, const char *area = "reports");

// Rows a list report shows at most, marked "truncated" beyond; its totals
// still cover every row. The client lays out each row it is given.
constexpr int rowLimit = 2000;

// Sorts `rows` by `before` and keeps the first rowLimit of them; answers
// whether any were left out.
template <typename Row, typename Before>
bool keepFirst(QList<Row> &rows, Before before)
{
    const qsizetype kept = std::min<qsizetype>(rows.size(), rowLimit);
    std::partial_sort(rows.begin(), rows.begin() + kept, rows.end(), before);
    const bool truncated = rows.size() > kept;
    rows.erase(rows.begin() + kept, rows.end());
    return truncated;
}

// What a report is asked for: "from" (the first of January of the end's year
// when absent), the end under `endKey` (today when absent), "branch_id".
struct Period {
    QString from;
    QString to;
    std::optional<qint64> branch;
};
Period periodOf(const Call &call, const char *endKey = "to");

// Thousandths of the base currency, as postings hold them, in a reply:
// rounded to the cent, half away from zero.
double money(qint64 milli);
// Thousandths as an exact decimal, by arithmetic rather than through text:
// a report may turn tens of thousands of them.
Decimal decimalOfMilli(qint64 milli);
// A document's amount in a reply: rounded to the cent.
double money(Decimal amount);
// A share in percent with one decimal ("23.5"), as margins and budgets show it.
double percent(Decimal part, Decimal whole);

// A filter of postings by branch that every query shares, bound twice with
// optionalId: every branch when the value is null.
// A constant, not a QString, so that other files' constants may be built from it.
inline constexpr QLatin1StringView branchClause{" AND (? IS NULL OR branch_id = ?)"};
// An id bound as a value: SQL NULL when there is none.
QVariant optionalId(const std::optional<qint64> &id);
// A list of ids bound as one value, which "IN (SELECT value FROM json_each(?))"
// reads: the statement's text stays the same whatever the list.
QString idList(const QList<qint64> &ids);

// The five classes of the chart, told by the first digit of an account's
// top-level group: what the statements sort accounts into.
enum class AccountClass { Assets = 1, Liabilities, Equity, Income, Expenses, Other };

struct Account {
    qint64 id = 0;
    QString code;
    QString name;
    bool group = false;
    std::optional<qint64> parent;
    int depth = 0;
    AccountClass type = AccountClass::Other;
};

// The chart, in code order, with names in `lang`, depths and classes.
QList<Account> chartOf(RecordStore &records, qint64 company, Lang lang);
// The account `id` and every account beneath it.
QList<qint64> withDescendants(const QList<Account> &chart, qint64 id);
// The accounts of the company's cash boxes and banks: what counts as cash.
QList<qint64> cashAccounts(RecordStore &records, qint64 company);
// The ids of the accounts of the classes given.
QList<qint64> accountsOf(const QList<Account> &chart, std::initializer_list<AccountClass> types);

// An account's own figures over a report's window.
struct Figures {
    qint64 opening = 0;  // debit less credit before the period
    qint64 debit = 0;
    qint64 credit = 0;

    qint64 closing() const { return opening + debit - credit; }
    qint64 net() const { return debit - credit; }
    Figures &operator+=(const Figures &other)
    {
        opening += other.opening;
        debit += other.debit;
        credit += other.credit;
        return *this;
    }
};

// Each account's figures and, under the ids of the groups, what the accounts
// beneath them add up to.
QHash<qint64, Figures> withGroups(const QList<Account> &chart, const QHash<qint64, Figures> &own);
// What each account with postings holds before and over the period.
QHash<qint64, Figures> figuresOf(Database &database, qint64 company, const Period &period);
// What the `accounts` moved over the period, nothing of before it: a narrower
// read than figuresOf, for reports about a few accounts or one class.
QHash<qint64, Figures> movementsOf(Database &database, qint64 company, const QList<qint64> &accounts, const Period &period);

// How many contacts have a balance above zero on `account` at the end of
// `date`: counted by the database, without a row for each of them.
qint64 contactsOwing(Database &database, qint64 company, qint64 account, const QString &date);

} // namespace reports
