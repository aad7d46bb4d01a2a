#include "reports/statement_reports.h"

#include "http/fields.h"
#include "http/router.h"
#include "reports/report_basis.h"
#include "storage/database.h"

#include <QDate>

#include <array>

using namespace reports;

namespace {

enum class Activity { Operating, Investing, Financing };
constexpr std::array<const char *, 3> activityKeys = {"operating", "investing", "financing"};

// What a movement of cash was for, told by the account on the other side of
// it. Within assets and liabilities the chart's second-level groups tell
// current items (x1…) from long-term ones (x2… on, as fixed assets and long
// loans are grouped): buying or selling fixed assets is investing, borrowing
// long and the owners' money is financing, everything else is the business.
Activity activityOf(const Account &account)
{
    const bool longTerm = account.code.size() >= 2 && account.code.at(1) != u'1';
    switch (account.type) {
    case AccountClass::Assets: return longTerm ? Activity::Investing : Activity::Operating;
    case AccountClass::Liabilities: return longTerm ? Activity::Financing : Activity::Operating;
    case AccountClass::Equity: return Activity::Financing;
    default: return Activity::Operating;
    }
}

QString dayBefore(const QString &date)
{
    return QDate::fromString(date, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
}

// The period a comparison is made with: the same dates a year before, or as
// many days right before the period.
Period previousOf(const Period &period, bool priorYear)
{
    const QDate from = QDate::fromString(period.from, Qt::ISODate);
    const QDate to = QDate::fromString(period.to, Qt::ISODate);
    if (priorYear)
        return {from.addYears(-1).toString(Qt::ISODate), to.addYears(-1).toString(Qt::ISODate), period.branch};
    const qint64 days = from.daysTo(to) + 1;
    return {from.addDays(-days).toString(Qt::ISODate), from.addDays(-1).toString(Qt::ISODate), period.branch};
}

// A figure now and before; the change in percent of what it was, left out
// when it was nothing.
Json compared(qint64 current, qint64 previous)
{
    Json figures = {{"current", money(current)}, {"previous", money(previous)}};
    if (previous != 0)
        figures["change"] = percent(decimalOfMilli(current - previous), decimalOfMilli(std::abs(previous)));
    return figures;
}

} // namespace

void StatementReports::addRoutes(Router &router)
{
    addReport(router, "reports/cash-flow", [this](const Call &call) { return _cashFlow(call); });
    addReport(router, "reports/comparative-income", [this](const Call &call) { return _comparativeIncome(call); });
}

Json StatementReports::_cashFlow(const Call &call)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    const QList<qint64> cash = cashAccounts(_records, company);
    const QString cashList = idList(cash);
    qint64 opening = 0;
    // Every date sorts after the empty text: all that came before the period.
    for (const Figures &figures : movementsOf(_database, company, cash, {QStringLiteral(""), dayBefore(period.from), period.branch}))
        opening += figures.net();

    // Each entry that moved cash, and what else it booked: the money came from
    // (or went to) those accounts, and each entry balances, so their credits
    // less debits add up to the cash it moved. Moves between two cash
    // accounts have no other side and are no flow at all.
    QHash<qint64, qint64> counterparts;
    // Cash accounts lead, then each entry found: the planner would otherwise
    // read the whole period to find the few entries that moved cash.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT other.account_id, SUM(other.credit_milli - other.debit_milli) FROM"
                            " (SELECT DISTINCT document_type, document_id, reversal, date FROM json_each(?) cash"
                            "  CROSS JOIN postings WHERE company_id = ? AND account_id = cash.value"
                            "  AND date >= ? AND date <= ?")
                 + branchClause
                 + u") moved CROSS JOIN postings other ON other.company_id = ? AND other.document_type = moved.document_type"
                   " AND other.document_id = moved.document_id AND other.reversal = moved.reversal AND other.date = moved.date"
                   " WHERE other.account_id NOT IN (SELECT value FROM json_each(?)) GROUP BY other.account_id",
             {cashList, company, period.from, period.to, optionalId(period.branch), optionalId(period.branch), company,
              cashList}))
        counterparts.insert(row.value(0).toLongLong(), row.value(1).toLongLong());

    std::array<Json, 3> sections = {Json::array(), Json::array(), Json::array()};
    std::array<qint64, 3> totals = {0, 0, 0};
    for (const Account &account : chartOf(_records, company, call.lang())) {
        const qint64 net = counterparts.value(account.id);
        if (net == 0)
            continue;
        const auto activity = std::size_t(activityOf(account));
        sections[activity].push_back({{"code", account.code}, {"name", account.name}, {"net", money(net)}});
        totals[activity] += net;
    }
    Json reply = {{"from", period.from}, {"to", period.to}, {"sections", Json::object()}, {"totals", Json::object()},
                  {"opening_cash", money(opening)}};
    qint64 closing = opening;
    for (std::size_t activity = 0; activity < activityKeys.size(); ++activity) {
        reply["sections"][activityKeys[activity]] = sections[activity];
        reply["totals"][activityKeys[activity]] = money(totals[activity]);
        closing += totals[activity];
    }
    reply["closing_cash"] = money(closing);
    return reply;
}

Json StatementReports::_comparativeIncome(const Call &call)
{
    const Period current = periodOf(call);
    Fields fields(Json{{"compare", call.request.hasParam(QStringLiteral("compare"))
                                       ? Json(call.request.param(QStringLiteral("compare")))
                                       : Json()}});
    const std::optional<QString> compare =
        fields.choice("compare", {QStringLiteral("previous_period"), QStringLiteral("prior_year")});
    fields.check();
    const Period previous = previousOf(current, compare == u"prior_year");

    const qint64 company = call.company();
    const QList<Account> chart = chartOf(_records, company, call.lang());
    const QList<qint64> accounts = accountsOf(chart, {AccountClass::Income, AccountClass::Expenses});
    const QHash<qint64, Figures> now = withGroups(chart, movementsOf(_database, company, accounts, current));
    const QHash<qint64, Figures> before = withGroups(chart, movementsOf(_database, company, accounts, previous));

    Json reply = {{"from", current.from}, {"to", current.to},
                  {"previous_period", {{"from", previous.from}, {"to", previous.to}}}};
    std::array<std::pair<qint64, qint64>, 2> totals{};  // income, then expenses: now and before
    for (const auto &[type, key, index] : {std::tuple{AccountClass::Income, "income", 0}, {AccountClass::Expenses, "expense", 1}}) {
        // Income stands on the credit side, expenses on the debit side.
        const qint64 side = type == AccountClass::Income ? -1 : 1;
        Json rows = Json::array();
        for (const Account &account : chart) {
            if (account.type != type || (!now.contains(account.id) && !before.contains(account.id)))
                continue;
            const qint64 thisPeriod = side * now.value(account.id).net();
            const qint64 lastPeriod = side * before.value(account.id).net();
            Json row = {{"id", account.id}, {"code", account.code}, {"name", account.name},
                        {"depth", account.depth}, {"is_group", account.group}};
            row.update(compared(thisPeriod, lastPeriod));
            rows.push_back(std::move(row));
            if (!account.group) {
                totals[index].first += thisPeriod;
                totals[index].second += lastPeriod;
            }
        }
        reply[key] = rows;
    }
    reply["total_income"] = compared(totals[0].first, totals[0].second);
    reply["total_expense"] = compared(totals[1].first, totals[1].second);
    reply["net_profit"] = compared(totals[0].first - totals[1].first, totals[0].second - totals[1].second);
    return reply;
}
