/*
 * Works out what each cash box holds at the end of a date, in its own currency and in the base
 * currency. Boxes may share a ledger account, so the account alone does not tell whose money a
 * posting is: the document behind it is asked which box it names, and the first box on the account
 * takes what remains unclear. Each posting lands in exactly one box, so the base balances of the
 * boxes on an account add up to that account's balance.
 */
#include "reports/cash_box_balances.h"

#include "auth/identity.h"
#include "http/fields.h"
#include "ledger/postings.h"
#include "reports/document_rates.h"
#include "reports/report_basis.h"
#include "storage/database.h"
#include "storage/record_store.h"

using namespace reports;

namespace {

// The order is that of the columns in the SELECT below; the two must change together.
enum Column { AccountId, Debit, Credit, Currency, Amount, Date, BoxOfDocument, BankBox, FromBox, ToBox, Shift };

} // namespace

QList<CashBoxBalances::Balance> CashBoxBalances::at(const Membership &member, const QString &date)
{
    const qint64 company = member.companyId;
    QList<Balance> balances;
    QHash<qint64, qsizetype> byBox;        // box id → its place in `balances`
    QHash<qint64, qsizetype> firstOfAccount;  // account id → the place of its first box
    QList<qint64> accounts;
    for (Json &box : _records.list(company, QStringLiteral("cash_boxes"), {}).rows) {
        const qint64 account = toId(box.value("account_id", Json())).value_or(0);
        // The current size is the place the box is about to take, so this must run before the
        // append. The id and account are also read before the box is moved away.
        byBox.insert(box.at("id").get<qint64>(), balances.size());
        if (!firstOfAccount.contains(account)) {
            firstOfAccount.insert(account, balances.size());
            accounts.append(account);
        }
        balances.append(Balance{.box = std::move(box), .own = {}, .base = 0});
    }

    // The box each posting's document names, when it names one on that account.
    QHash<qint64, std::optional<qint64>> shiftBoxes;
    // Gives a place in `balances`, not a box id.
    const auto boxOf = [&](const QSqlRecord &posting) -> qsizetype {
        const auto idAt = [&](Column column) {
            const QVariant value = posting.value(column);
            return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
        };
        // A cash box named by the document goes before a bank box.
        std::optional<qint64> box = idAt(BoxOfDocument) ? idAt(BoxOfDocument) : idAt(BankBox);
        // A transfer pays into one box what it takes out of the other.
        if (idAt(FromBox))
            box = posting.value(Debit).toLongLong() > 0 ? idAt(ToBox) : idAt(FromBox);
        // Only a document that names no box itself is traced through its shift. The answer is kept
        // even when it is empty, so each shift is looked up once.
        if (const std::optional<qint64> shift = idAt(Shift); !box && shift) {
            if (!shiftBoxes.contains(*shift)) {
                const std::optional<Json> found = _records.find(company, QStringLiteral("pos_sessions"), *shift);
                shiftBoxes.insert(*shift, found ? toId(found->value("cash_box_id", Json())) : std::nullopt);
            }
            box = shiftBoxes.value(*shift);
        }
        // A named box counts only if it sits on the posting's account. If boxes 3 and 4 share
        // account 10 and the document names box 7 on account 12, its posting on account 10 goes to
        // box 3, the first there.
        const qint64 account = posting.value(AccountId).toLongLong();
        if (box && byBox.contains(*box)
            && toId(balances[byBox.value(*box)].box.value("account_id", Json())) == account)
            return byBox.value(*box);
        // The query reads just the accounts collected above, so there is an entry for each.
        return firstOfAccount.value(account);
    };

    DocumentRates rates(_entries, member);
    // There is no start date, since a balance builds up from the first posting. The LEFT JOIN
    // keeps postings whose document record is not found; they go to the first box of their
    // account.
    for (const QSqlRecord &posting : _database.all(
             QStringLiteral("SELECT p.account_id, p.debit_milli, p.credit_milli, p.currency, p.amount, p.date,"
                            " json_extract(r.body, '$.cash_box_id'), json_extract(r.body, '$.bank_box_id'),"
                            " json_extract(r.body, '$.from_box_id'), json_extract(r.body, '$.to_box_id'),"
                            " json_extract(r.body, '$.pos_session_id')"
                            " FROM postings p LEFT JOIN records r"
                            " ON r.company_id = p.company_id AND r.tbl = p.document_type AND r.id = p.document_id"
                            " WHERE p.company_id = ? AND p.account_id IN (SELECT value FROM json_each(?)) AND p.date <= ?"),
             {company, idList(accounts), date})) {
        Balance &balance = balances[boxOf(posting)];
        const qint64 base = posting.value(Debit).toLongLong() - posting.value(Credit).toLongLong();
        // With a rate of 4 for the box's currency, a base amount of 400 from a document in another
        // currency counts as 100 in the box.
        const QString currency = textOf(balance.box.value("currency", Json()));
        // The document's own amount is the box's money when they share a
        // currency; money that came in another one counts at the day's rate.
        const Decimal own = posting.value(Currency).toString() == currency
                                ? Decimal::parse(posting.value(Amount).toString().toStdString()).value_or(Decimal())
                                : Postings::fromMilli(std::abs(base)) / rates.on(currency, QDate::fromString(posting.value(Date).toString(), Qt::ISODate));
        // The own amount is worked out without regard to direction, so the sign comes from the
        // base side: 100 paid out with a base of -400 takes 100 off.
        balance.own += base >= 0 ? own : -own;
        balance.base += base;
    }
    return balances;
}
