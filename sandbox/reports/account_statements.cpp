/*
 * Turns the postings of some accounts into a statement with a running balance. Two queries share
 * one selection, by account or by contact: the first sums what lies before the period and within
 * it, the second fetches the rows. The rows start from the first sum and add debit less credit one
 * by one, while the closing figure comes from the two sums, so cutting the list short leaves it
 * right.
 */
#include "reports/account_statements.h"

#include "storage/database.h"

using namespace reports;

namespace {

// The postings of the accounts asked for: led by the contact's own postings
// when there is one, else by each account's.
const QString ofAccounts = QStringLiteral(" FROM json_each(?) wanted CROSS JOIN postings"
                                          " WHERE company_id = ? AND account_id = wanted.value")
                           + branchClause;
const QString ofContact = QStringLiteral(" FROM postings WHERE company_id = ? AND contact_id = ?"
                                         " AND account_id IN (SELECT value FROM json_each(?))")
                          + branchClause;

} // namespace

Json AccountStatements::of(qint64 company, const QList<qint64> &accounts, const std::optional<qint64> &contact,
                           const Period &period)
{
    const QString &postingsOf = contact ? ofContact : ofAccounts;
    // The values must follow the placeholders of the selection picked above: the account list
    // comes first in one, last in the other.
    const QVariantList asked = contact ? QVariantList{company, *contact, idList(accounts)} : QVariantList{idList(accounts), company};
    const QVariantList branch = {optionalId(period.branch), optionalId(period.branch)};
    // The placeholders in the SELECT come before those of the selection, so the start date is
    // bound twice up front. An aggregate without GROUP BY gives one row even when nothing matches,
    // and COALESCE makes its null sums 0.
    const std::optional<QSqlRecord> sums = _database.one(
        u"SELECT COALESCE(SUM(CASE WHEN date < ? THEN debit_milli - credit_milli END), 0),"
        " COALESCE(SUM(CASE WHEN date >= ? THEN debit_milli - credit_milli END), 0)" + postingsOf + u" AND date <= ?",
        QVariantList{period.from, period.from} + asked + branch + QVariantList{period.to});
    const qint64 opening = sums->value(0).toLongLong();

    qint64 balance = opening;
    Json rows = Json::array();
    // One row beyond the limit is asked for, to tell a full list from a cut one. The id settles
    // the order within a day, so the running balances come out the same each time.
    const QList<QSqlRecord> postings = _database.all(
        u"SELECT date, document_number, memo, debit_milli, credit_milli, document_type, document_id" + postingsOf
            + u" AND date >= ? AND date <= ? ORDER BY date, postings.id LIMIT ?",
        asked + branch + QVariantList{period.from, period.to, rowLimit + 1});
    for (const QSqlRecord &posting : postings.mid(0, rowLimit)) {
        const qint64 debit = posting.value(3).toLongLong();
        const qint64 credit = posting.value(4).toLongLong();
        // From an opening 100, a debit of 50 and then a credit of 20 give 150 and 130.
        balance += debit - credit;
        rows.push_back({{"date", posting.value(0).toString()},
                        {"number", posting.value(1).toString()},
                        {"memo", posting.value(2).toString()},
                        {"debit", money(debit)},
                        {"credit", money(credit)},
                        {"balance", money(balance)},
                        {"document_type", posting.value(5).toString()},
                        {"document_id", posting.value(6).toLongLong()}});
    }
    return {{"from", period.from},
            {"to", period.to},
            {"opening", money(opening)},
            {"rows", rows},
            {"closing", money(opening + sums->value(1).toLongLong())},
            {"truncated", postings.size() > rowLimit}};
}
