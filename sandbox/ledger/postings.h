#pragma once

#include "common/decimal.h"

#include <QList>
#include <QString>

#include <optional>

class Database;

// One side of an entry, in the document's currency: a debit or a credit.
struct PostingLine {
    qint64 accountId = 0;
    Decimal debit;
    Decimal credit;
    std::optional<qint64> contactId = {};
    std::optional<qint64> itemId = {};
    std::optional<qint64> costCenterId = {};
    QString memo = {};
};

// The document an entry belongs to, and how its currency turns into the base one.
struct PostingSource {
    QString type;  // "invoice", "payment", …
    qint64 id = 0;
    QString number;
    QString date;  // yyyy-MM-dd
    QString currency;
    Decimal rate = Decimal(1);  // base currency per unit of `currency`
    std::optional<qint64> branchId = {};
};

// The ledger's one writer. Every entry it writes balances: debits equal credits
// in the document's currency (a rule that does not is a fault in the rules and
// throws), and again in the base currency after each line is converted and
// rounded to the cent, with the rounding left over on the entry's last line.
class Postings {
public:
    explicit Postings(Database &database) : _database(database) {}

    // Appends the entry's lines to the document's postings; lines with
    // neither a debit nor a credit are left out. Run it inside the document's
    // transaction.
    void post(qint64 company, const PostingSource &source, QList<PostingLine> lines);
    // The mirror of every posting the document has (same accounts, sides
    // swapped), dated `date` and marked as a reversal; the original postings
    // stay.
    void reverse(qint64 company, const QString &type, qint64 id, const QString &date);

    // Thousandths of the base currency, the unit postings are stored in.
    static qint64 toMilli(Decimal amount);
    static Decimal fromMilli(qint64 milli);

private:
    qint64 _nextLine(qint64 company, const QString &type, qint64 id);

    Database &_database;
};
