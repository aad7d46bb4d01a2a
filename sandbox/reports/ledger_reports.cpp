#include "reports/ledger_reports.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/amounts.h"
#include "ledger/postings.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QDate>
#include <QHash>

#include <map>

namespace {

// The general journal lists at most this many entries; a longer period is
// marked truncated.
constexpr int journalLimit = 2000;

// A branch filter both queries share: every branch when the value is null.
const QString branchClause = QStringLiteral(" AND (? IS NULL OR branch_id = ?)");

QVariant branchValue(const std::optional<qint64> &branch)
{
    return branch ? QVariant(*branch) : QVariant(QMetaType(QMetaType::LongLong));
}

double money(qint64 milli)
{
    return storedMoney(Postings::fromMilli(milli));
}

struct Account {
    qint64 id = 0;
    QString code;
    QString name;
    bool group = false;
    std::optional<qint64> parent;
};

// The chart, in code order, with names in the request's language.
QList<Account> chartOf(RecordStore &records, qint64 company, Lang lang)
{
    QList<Account> chart;
    for (const Json &row : records.list(company, QStringLiteral("accounts"), {}).rows)
        chart.append({.id = row.at("id").get<qint64>(), .code = textOf(row.value("code", Json())),
                      .name = localized(row.value("name", Json()), lang), .group = isTrue(row.value("is_group", Json())),
                      .parent = toId(row.value("parent_id", Json()))});
    std::sort(chart.begin(), chart.end(), [](const Account &a, const Account &b) { return a.code < b.code; });
    return chart;
}

} // namespace

LedgerReports::Period LedgerReports::periodOf(const Call &call)
{
    Json asked = Json::object();
    for (const char *key : {"from", "to", "branch_id"})
        if (call.request.hasParam(QString::fromLatin1(key)))
            asked[key] = call.request.param(QString::fromLatin1(key));
    Fields fields(asked);
    const std::optional<QString> from = fields.date("from");
    const std::optional<QString> to = fields.date("to");
    const std::optional<qint64> branch = fields.integer("branch_id");
    fields.check();
    const QString end = to.value_or(QDate::currentDate().toString(Qt::ISODate));
    return {.from = from.value_or(end.left(4) + u"-01-01"), .to = end, .branch = branch};
}

void LedgerReports::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("reports/trial-balance"), Access::Member, [this](Call &call) {
        call.requireRead(QStringLiteral("reports"));
        return Response::json(_trialBalance(call));
    });
    router.api("GET", QStringLiteral("reports/general-journal"), Access::Member, [this](Call &call) {
        call.requireRead(QStringLiteral("reports"));
        return Response::json(_generalJournal(call));
    });
}

Json LedgerReports::_trialBalance(const Call &call)
{
    const Period period = periodOf(call);
    struct Figures {
        qint64 opening = 0;  // debit less credit before the period
        qint64 debit = 0;
        qint64 credit = 0;
    };
    QHash<qint64, Figures> byAccount;
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT account_id,"
                            " SUM(CASE WHEN date < ? THEN debit_milli - credit_milli ELSE 0 END),"
                            " SUM(CASE WHEN date >= ? THEN debit_milli ELSE 0 END),"
                            " SUM(CASE WHEN date >= ? THEN credit_milli ELSE 0 END)"
                            " FROM postings WHERE company_id = ? AND date <= ?")
                 + branchClause + u" GROUP BY account_id",
             {period.from, period.from, period.from, call.company(), period.to, branchValue(period.branch),
              branchValue(period.branch)}))
        byAccount.insert(row.value(0).toLongLong(),
                         {row.value(1).toLongLong(), row.value(2).toLongLong(), row.value(3).toLongLong()});

    // A group sums the accounts under it, however deep.
    const QList<Account> chart = chartOf(_records, call.company(), call.lang());
    QHash<qint64, const Account *> byId;
    for (const Account &account : chart)
        byId.insert(account.id, &account);
    QHash<qint64, Figures> sums;
    Figures totals;
    qint64 closingDebit = 0;
    qint64 closingCredit = 0;
    for (auto entry = byAccount.cbegin(); entry != byAccount.cend(); ++entry) {
        const Figures &own = entry.value();
        const qint64 closing = own.opening + own.debit - own.credit;
        totals.debit += own.debit;
        totals.credit += own.credit;
        closingDebit += std::max<qint64>(closing, 0);
        closingCredit += std::max<qint64>(-closing, 0);
        for (const Account *at = byId.value(entry.key()); at; at = at->parent ? byId.value(*at->parent) : nullptr) {
            Figures &sum = sums[at->id];
            sum.opening += own.opening;
            sum.debit += own.debit;
            sum.credit += own.credit;
        }
    }

    Json rows = Json::array();
    QHash<qint64, int> depth;
    for (const Account &account : chart) {
        depth.insert(account.id, account.parent ? depth.value(*account.parent) + 1 : 0);
        if (!sums.contains(account.id))
            continue;
        const Figures &sum = sums[account.id];
        const qint64 closing = sum.opening + sum.debit - sum.credit;
        rows.push_back({{"id", account.id},
                        {"code", account.code},
                        {"name", account.name},
                        {"is_group", account.group},
                        {"depth", depth.value(account.id)},
                        {"debit", money(sum.debit)},
                        {"credit", money(sum.credit)},
                        {"closing_debit", money(std::max<qint64>(closing, 0))},
                        {"closing_credit", money(std::max<qint64>(-closing, 0))}});
    }
    return {{"from", period.from},
            {"to", period.to},
            {"rows", rows},
            {"totals",
             {{"debit", money(totals.debit)},
              {"credit", money(totals.credit)},
              {"closing_debit", money(closingDebit)},
              {"closing_credit", money(closingCredit)}}}};
}

Json LedgerReports::_generalJournal(const Call &call)
{
    const Period period = periodOf(call);
    QHash<qint64, std::pair<QString, QString>> accounts;  // code and name
    for (const Account &account : chartOf(_records, call.company(), call.lang()))
        accounts.insert(account.id, {account.code, account.name});

    Json entries = Json::array();
    QString current;
    qint64 totalDebit = 0;
    qint64 totalCredit = 0;
    bool truncated = false;
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT document_type, document_id, document_number, date, account_id, debit_milli,"
                            " credit_milli, memo, reversal FROM postings WHERE company_id = ? AND date >= ? AND date <= ?")
                 + branchClause + u" ORDER BY date, document_type, document_id, reversal, line",
             {call.company(), period.from, period.to, branchValue(period.branch), branchValue(period.branch)})) {
        // One entry per document and day; a void's mirror is an entry of its own.
        const QString key = row.value(0).toString() + u'/' + row.value(1).toString() + u'/' + row.value(3).toString()
                            + u'/' + row.value(8).toString();
        if (key != current) {
            if (entries.size() == journalLimit) {
                truncated = true;
                break;
            }
            current = key;
            entries.push_back({{"id", row.value(1).toLongLong()},
                               {"type", row.value(0).toString()},
                               {"number", row.value(2).toString()},
                               {"date", row.value(3).toString()},
                               {"memo", row.value(7).toString()},
                               {"reversal", row.value(8).toBool()},
                               {"lines", Json::array()}});
        }
        const qint64 debit = row.value(5).toLongLong();
        const qint64 credit = row.value(6).toLongLong();
        totalDebit += debit;
        totalCredit += credit;
        const auto [code, name] = accounts.value(row.value(4).toLongLong());
        entries.back()["lines"].push_back({{"code", code}, {"account", name}, {"debit", money(debit)}, {"credit", money(credit)}});
    }
    return {{"from", period.from},
            {"to", period.to},
            {"entries", entries},
            {"truncated", truncated},
            {"total_debit", money(totalDebit)},
            {"total_credit", money(totalCredit)}};
}
