/*
 * Answers the four accounting reports from the postings, for the caller's company. The trial
 * balance, income statement and balance sheet share one path: figures per account are read for a
 * period, withGroups adds the sums of the group accounts, and rows follow the order of the chart.
 * The two statements then pass through sectionOf, which picks a class and sets its sign. The
 * general journal works apart, finding the entries first and then their lines, with limits on
 * both. Totals never add group rows, since these repeat the amounts of their accounts.
 */
#include "reports/ledger_reports.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/amounts.h"
#include "reports/report_basis.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QHash>

using namespace reports;

namespace {

// The general journal lists at most this many entries, and stops at the
// entry that would take it past this many lines; a longer period is marked
// truncated.
constexpr int journalLimit = 2000;
// The query asks for one line more than this, and that extra line is the sign that the period
// holds more.
constexpr int journalLineLimit = 20'000;

// A statement section: the rows of one class with what stands on their side
// (`debitSide`: debit less credit, else credit less debit) over the period,
// or as a closing balance; the total is the accounts' own, not their groups'.
struct Section {
    Json rows = Json::array();
    qint64 total = 0;
};

// Amounts are turned so that a class's usual side reads as positive: income with no debit and
// 1,000,000 credit has a debit less credit of -1,000,000, and with debitSide false shows as
// 1,000,000. A balance on the other side stays negative.
Section sectionOf(const QList<Account> &chart, const QHash<qint64, Figures> &sums, AccountClass type, bool debitSide, bool closing)
{
    Section section;
    for (const Account &account : chart) {
        // Accounts without figures get no row, which also keeps the lookup below from meeting a
        // missing key.
        if (account.type != type || !sums.contains(account.id))
            continue;
        const Figures &figures = sums[account.id];
        const qint64 debitLess = closing ? figures.closing() : figures.debit - figures.credit;
        const qint64 balance = debitSide ? debitLess : -debitLess;
        section.rows.push_back({{"id", account.id}, {"code", account.code}, {"name", account.name},
                                {"is_group", account.group}, {"depth", account.depth}, {"balance", money(balance)}});
        // A group's balance already holds its accounts' balances, so adding it would count them
        // twice.
        if (!account.group)
            section.total += balance;
    }
    return section;
}

} // namespace

void LedgerReports::addRoutes(Router &router)
{
    addReport(router, "reports/trial-balance", [this](const Call &call) { return _trialBalance(call); });
    addReport(router, "reports/income-statement", [this](const Call &call) { return _incomeStatement(call); });
    addReport(router, "reports/balance-sheet", [this](const Call &call) { return _balanceSheet(call); });
    addReport(router, "reports/general-journal", [this](const Call &call) { return _generalJournal(call); });
}

// Each account's closing balance goes into either the debit or the credit column, with zero in the
// other.
Json LedgerReports::_trialBalance(const Call &call)
{
    const Period period = periodOf(call);
    const QHash<qint64, Figures> own = figuresOf(_database, call.company(), period);
    Figures totals;
    qint64 closingDebit = 0;
    qint64 closingCredit = 0;
    // The totals come from the accounts' own figures, before groups are added. Closings of 500 and
    // -500 give 500 in each column; netting them first would give zero in both, as a group row
    // holding the two accounts does.
    for (const Figures &figures : own) {
        totals += figures;
        closingDebit += std::max<qint64>(figures.closing(), 0);
        closingCredit += std::max<qint64>(-figures.closing(), 0);
    }

    const QList<Account> chart = chartOf(_records, call.company(), call.lang());
    const QHash<qint64, Figures> sums = withGroups(chart, own);
    Json rows = Json::array();
    for (const Account &account : chart) {
        if (!sums.contains(account.id))
            continue;
        const Figures &sum = sums[account.id];
        const qint64 closing = sum.closing();
        rows.push_back({{"id", account.id},
                        {"code", account.code},
                        {"name", account.name},
                        {"is_group", account.group},
                        {"depth", account.depth},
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

// Both sections use the movements of the period, not closing balances, so earlier periods do not
// enter the profit.
Json LedgerReports::_incomeStatement(const Call &call)
{
    const Period period = periodOf(call);
    const QList<Account> chart = chartOf(_records, call.company(), call.lang());
    const QHash<qint64, Figures> sums = withGroups(chart, figuresOf(_database, call.company(), period));
    const Section income = sectionOf(chart, sums, AccountClass::Income, false, false);
    const Section expense = sectionOf(chart, sums, AccountClass::Expenses, true, false);
    return {{"from", period.from},
            {"to", period.to},
            {"income", income.rows},
            {"expense", expense.rows},
            {"total_income", money(income.total)},
            {"total_expense", money(expense.total)},
            {"net_profit", money(income.total - expense.total)}};
}

Json LedgerReports::_balanceSheet(const Call &call)
{
    // Everything up to the date: balances, not a period's movements.
    Period period = periodOf(call, "date");
    // The sections below are all taken with closing set, so they carry balances and not the
    // movements of this single day.
    period.from = period.to;
    const QList<Account> chart = chartOf(_records, call.company(), call.lang());
    const QHash<qint64, Figures> sums = withGroups(chart, figuresOf(_database, call.company(), period));
    const Section assets = sectionOf(chart, sums, AccountClass::Assets, true, true);
    const Section liabilities = sectionOf(chart, sums, AccountClass::Liabilities, false, true);
    // Not const like the other sections, as the period's result may be added to it.
    Section equity = sectionOf(chart, sums, AccountClass::Equity, false, true);
    // Income and expenses not yet closed into retained earnings are this
    // year's result, a line of equity, so that the two sides meet.
    const qint64 result = sectionOf(chart, sums, AccountClass::Income, false, true).total
                          - sectionOf(chart, sums, AccountClass::Expenses, true, true).total;
    // With assets of 1,500, liabilities of 400, equity of 1,000, income of 300 and expenses of
    // 200, the result is 100 and equity becomes 1,100, which balances. The added row has no id
    // because no account stands behind it. A loss is added as a negative amount.
    if (result != 0) {
        equity.rows.push_back({{"code", ""}, {"name", translate(Msg::PeriodResult, call.lang())}, {"is_group", false},
                               {"depth", 1}, {"balance", money(result)}});
        equity.total += result;
    }
    return {{"date", period.to},
            {"assets", assets.rows},
            {"liabilities", liabilities.rows},
            {"equity", equity.rows},
            {"total_assets", money(assets.total)},
            {"total_liabilities", money(liabilities.total)},
            {"total_equity", money(equity.total)},
            {"balanced", assets.total == liabilities.total + equity.total}};
}

// Two queries share one window of company, dates and branch. The first fixes which entries are
// shown, the second reads their lines, and a loop folds the ordered lines into entries.
Json LedgerReports::_generalJournal(const Call &call)
{
    const Period period = periodOf(call);
    QHash<qint64, std::pair<QString, QString>> accounts;  // code and name
    for (const Account &account : chartOf(_records, call.company(), call.lang()))
        accounts.insert(account.id, {account.code, account.name});

    // The entries are found first, at most one more than are shown, in the
    // index's order; then the postings of those shown, up to the last of them.
    const QString window = QStringLiteral(" FROM postings WHERE company_id = ? AND date >= ? AND date <= ?") + branchClause;
    // The branch is bound twice because branchClause takes two placeholders. The order must match
    // the placeholders in the window, and each query appends its own values after these.
    const QVariantList asked = {call.company(), period.from, period.to, optionalId(period.branch), optionalId(period.branch)};
    const QList<QSqlRecord> keys = _database.all(
        u"SELECT date, document_type, document_id, reversal" + window
            + u" GROUP BY date, document_type, document_id, reversal ORDER BY date, document_type, document_id, reversal LIMIT ?",
        asked + QVariantList{journalLimit + 1});
    // One key past the limit is fetched just to learn whether more exist; it is never shown.
    bool truncated = keys.size() > journalLimit;
    Json entries = Json::array();
    if (!keys.isEmpty()) {
        // With 2,001 keys this is the one at index 1,999, the last entry to show; with fewer it is
        // simply the last found. The keys must not be empty here.
        const QSqlRecord &last = keys[std::min<qsizetype>(keys.size(), journalLimit) - 1];
        QString current;
        int lines = 0;
        // The row comparison uses the same four columns in the same order as the first query's
        // sorting, so it takes in exactly the entries up to the last key. Sorting by them also
        // keeps the lines of one entry together.
        for (const QSqlRecord &row : _database.all(
                 u"SELECT document_type, document_id, document_number, date, account_id, debit_milli, credit_milli, memo,"
                 " reversal" + window + u" AND (date, document_type, document_id, reversal) <= (?, ?, ?, ?)"
                 " ORDER BY date, document_type, document_id, reversal, line LIMIT ?",
                 asked + QVariantList{last.value(0), last.value(1), last.value(2), last.value(3), journalLineLimit + 1})) {
            // One entry per document and day; a void's mirror is an entry of its own.
            const QString key = row.value(0).toString() + u'/' + row.value(1).toString() + u'/' + row.value(3).toString()
                                + u'/' + row.value(8).toString();
            // Comparing with the previous key is enough because an entry's lines are adjacent. The
            // number and memo are taken from the entry's first line.
            if (key != current) {
                current = key;
                entries.push_back({{"id", row.value(1).toLongLong()},
                                   {"type", row.value(0).toString()},
                                   {"number", row.value(2).toString()},
                                   {"date", row.value(3).toString()},
                                   {"memo", row.value(7).toString()},
                                   {"reversal", row.value(8).toBool()},
                                   {"lines", Json::array()}});
            }
            // An account missing from the chart gives an empty code and name, and its amounts are
            // still listed.
            const auto [code, name] = accounts.value(row.value(4).toLongLong());
            entries.back()["lines"].push_back({{"code", code}, {"account", name},
                                               {"debit", money(row.value(5).toLongLong())},
                                               {"credit", money(row.value(6).toLongLong())}});
            if (++lines > journalLineLimit)
                break;
        }
        // An entry cut off by the line limit is left out whole, unless it is the only one.
        if (lines > journalLineLimit) {
            truncated = true;
            if (entries.size() > 1)
                entries.erase(entries.end() - 1);
        }
    }
    // Summed after the cut and from the lines as listed, so the totals match the entries shown,
    // not the whole period when it is truncated.
    Decimal totalDebit;
    Decimal totalCredit;
    for (const Json &entry : entries)
        for (const Json &line : entry.at("lines")) {
            totalDebit += decimalOf(line.at("debit"));
            totalCredit += decimalOf(line.at("credit"));
        }
    return {{"from", period.from},
            {"to", period.to},
            {"entries", entries},
            {"truncated", truncated},
            {"total_debit", storedMoney(totalDebit)},
            {"total_credit", storedMoney(totalCredit)}};
}
