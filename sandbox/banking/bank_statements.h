#pragma once

#include "banking/statement_file.h"
#include "http/json.h"
#include "http/messages.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>

class AuditLog;
class Database;
class RecordStore;
struct Ledger;
struct Membership;

// What an upload of a statement brings.
struct StatementUpload {
    qint64 cashBoxId = 0;
    QString name;
    QString fileName;
    std::optional<Decimal> opening;  // the books' balance the day before the first line when absent
    std::optional<Decimal> closing;  // the opening balance plus the lines when absent
    QList<StatementLine> lines;
};

// Bank reconciliation: a statement's lines against the book lines of one cash
// box (its account's postings that belong to the box), each book line matched
// to one statement line at most. Every answer about a statement is its whole
// page: the statement, its lines with their matches, the book lines of the
// period not on it, and the figures that must agree before it can close.
// Amounts are in the cash box's currency.
class BankStatements {
public:
    // Matching proposes book lines this many days either side of a line at
    // most; the hand-matching list looks further.
    static constexpr int autoMatchDays = 7;
    static constexpr int candidateDays = 45;
    static constexpr int maxCandidates = 30;

    BankStatements(Database &database, RecordStore &records, Ledger &ledger, AuditLog &audit)
        : _database(database), _records(records), _ledger(ledger), _audit(audit)
    {
    }

    Json list(const Membership &member, std::optional<qint64> cashBoxId);
    // Stores the statement and matches what it can at once.
    Json import(const Membership &member, const StatementUpload &upload, Lang lang);
    Json page(const Membership &member, qint64 statementId, Lang lang);
    Json autoMatch(const Membership &member, qint64 statementId, Lang lang);
    // Once every line is matched and the opening balance plus the lines make
    // the closing balance; the matched book lines are settled from then on.
    Json close(const Membership &member, qint64 statementId, Lang lang);
    // Entries booked from its lines stay in the books.
    void remove(const Membership &member, qint64 statementId);

    Json candidates(const Membership &member, qint64 lineId, Lang lang);
    Json match(const Membership &member, qint64 lineId, qint64 postingId, Lang lang);
    Json unmatch(const Membership &member, qint64 lineId, Lang lang);
    // Posts the line as a journal entry, the cash box's account against
    // `accountId`, and matches the line to the cash box's side of it.
    Json createEntry(const Membership &member, qint64 lineId, const Json &body, Lang lang);

private:
    struct Statement {
        qint64 id = 0;
        QString name;
        QString status;
        QString start;
        QString end;
        Decimal opening;
        Decimal closing;
        Json box;
    };
    struct Line {
        qint64 id = 0;
        qint64 statementId = 0;
        QString date;
        QString description;
        QString reference;
        Decimal amount;
        std::optional<qint64> postingId;
        QString matchType;
    };
    // A posting on the cash box's account that belongs to the box.
    struct BookLine {
        qint64 postingId = 0;
        QString date;
        QString documentType;
        qint64 documentId = 0;
        QString number;
        QString reference;  // the document's own
        QString memo;
        Decimal amount;  // in the box's currency, money in above zero
        bool undone = false;  // its document was voided or reversed
        bool matched = false;  // on some statement's line
    };

    Statement _statement(const Membership &member, qint64 id);
    Statement _openStatement(const Membership &member, qint64 id);
    Line _line(const Membership &member, qint64 lineId);
    QList<Line> _lines(qint64 statementId);
    Json _summary(const Statement &statement);
    // The box's book lines among the postings of its account that `sql`
    // narrows with `narrowing`, oldest first.
    QList<BookLine> _book(const Membership &member, const Json &box, const QString &sql, const QVariantList &narrowing,
                          Lang lang);
    // The box's book lines dated from `from` to `to`.
    QList<BookLine> _bookLines(const Membership &member, const Json &box, const QString &from, const QString &to,
                               Lang lang);
    // Those that a statement line may be matched to: on no statement yet, and
    // not taken back.
    QList<BookLine> _free(const Membership &member, const Json &box, const QString &from, const QString &to, Lang lang);
    void _setMatch(qint64 lineId, std::optional<qint64> postingId, const QString &matchType);
    qint64 _autoMatch(const Membership &member, const Statement &statement, Lang lang);

    Database &_database;
    RecordStore &_records;
    Ledger &_ledger;
    AuditLog &_audit;
};
