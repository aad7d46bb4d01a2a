/*
 * Writes balanced entries to the postings table and cancels them by adding mirrored rows instead
 * of deleting. A post runs through checks in the document's currency, then conversion and
 * rounding, then the inserts, so an entry that fails a check throws before a row is written.
 * Posting and reversing both number their rows on from the highest line the document has, which
 * gives a document's postings one running sequence. Amounts are stored as whole thousandths, with
 * toMilli and fromMilli as the way in and out.
 */
#include "ledger/postings.h"

#include "storage/database.h"

#include <stdexcept>
#include <string>

namespace {

// The reversal column is not named here, so these rows take its default; reverse looks for them by
// reversal = 0.
const QString insertPosting = QStringLiteral(
    "INSERT INTO postings (company_id, date, document_type, document_id, document_number, line, account_id,"
    " debit_milli, credit_milli, currency, rate, amount, branch_id, cost_center_id, contact_id, item_id, memo)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariant orNull(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant(QMetaType(QMetaType::LongLong));
}

QString text(Decimal amount)
{
    return QString::fromStdString(amount.plain());
}

} // namespace

qint64 Postings::toMilli(Decimal amount)
{
    // "-12.345" read without its point is exactly the thousandths.
    std::string digits = amount.fixed(3);
    // With three digits after it, the point is the fourth character from the end: "0.500" becomes
    // "0500", which reads as 500.
    digits.erase(digits.size() - 4, 1);
    return std::stoll(digits);
}

Decimal Postings::fromMilli(qint64 milli)
{
    return Decimal::parse(std::to_string(milli)).value_or(Decimal()) / Decimal(1000);
}

void Postings::post(qint64 company, const PostingSource &source, QList<PostingLine> lines)
{
    // Zero lines have to go before the last line is picked to take the rounding, or the difference
    // could land on a line that has no side.
    lines.removeIf([](const PostingLine &line) { return line.debit.isZero() && line.credit.isZero(); });
    if (lines.isEmpty())
        return;
    Decimal debits;
    Decimal credits;
    for (const PostingLine &line : std::as_const(lines)) {
        if (line.debit < Decimal() || line.credit < Decimal() || (!line.debit.isZero() && !line.credit.isZero()))
            throw std::logic_error("ledger: a posting line must have one positive side");
        debits += line.debit;
        credits += line.credit;
    }
    if (debits != credits)
        throw std::logic_error(QString(u"ledger: unbalanced entry for " + source.type + u' ' + QString::number(source.id)
                                       + u": " + text(debits) + u" against " + text(credits))
                                   .toStdString());

    // Each line is converted and rounded on its own; what the rounding leaves
    // between the two sides goes to the last line, on its own side.
    QList<qint64> base;
    qint64 balance = 0;
    for (const PostingLine &line : std::as_const(lines)) {
        const qint64 milli = toMilli(((line.debit.isZero() ? line.credit : line.debit) * source.rate).rounded(2));
        base.append(milli);
        balance += line.debit.isZero() ? -milli : milli;
    }
    // balance is debits less credits. At rate 1.1 a debit of 0.13 gives 140 while credits of 0.06
    // and 0.07 give 70 and 80, so balance is -10 and the last credit drops to 70.
    base.last() += lines.last().debit.isZero() ? balance : -balance;
    if (base.last() < 0)
        throw std::logic_error("ledger: rounding turned a posting line over");

    qint64 number = _nextLine(company, source.type, source.id);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const PostingLine &line = lines[index];
        const bool debit = !line.debit.isZero();
        _database.exec(insertPosting,
                       {company, source.date, source.type, source.id, source.number, number++, line.accountId,
                        debit ? base[index] : 0, debit ? 0 : base[index], source.currency, text(source.rate),
                        text(debit ? line.debit : line.credit), orNull(source.branchId), orNull(line.costCenterId),
                        orNull(line.contactId), orNull(line.itemId), line.memo});
    }
}

void Postings::reverse(qint64 company, const QString &type, qint64 id, const QString &date)
{
    const qint64 last = _nextLine(company, type, id) - 1;
    // The sides swap, so the reversal balances exactly as the original did.
    _database.exec(QStringLiteral(
                       "INSERT INTO postings (company_id, date, document_type, document_id, document_number, line,"
                       " account_id, debit_milli, credit_milli, currency, rate, amount, branch_id, cost_center_id,"
                       " contact_id, item_id, memo, reversal)"
                       " SELECT company_id, ?, document_type, document_id, document_number, ? + line, account_id,"
                       " credit_milli, debit_milli, currency, rate, amount, branch_id, cost_center_id, contact_id,"
                       " item_id, memo, 1 FROM postings WHERE company_id = ? AND document_type = ? AND document_id = ?"
                       " AND reversal = 0 ORDER BY line"),
                   {date, last, company, type, id});
}

// Reversals count too, so a later entry does not reuse their numbers. A document's first line is
// 1.
qint64 Postings::_nextLine(qint64 company, const QString &type, qint64 id)
{
    return _database
               .scalar(QStringLiteral("SELECT COALESCE(MAX(line), 0) + 1 FROM postings"
                                      " WHERE company_id = ? AND document_type = ? AND document_id = ?"),
                       {company, type, id})
        .toLongLong();
}
