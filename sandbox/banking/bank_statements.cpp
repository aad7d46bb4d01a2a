/*
 * Reconciles a bank's statement with the ledger postings of one cash box. An import stores the
 * statement and its lines and pairs them with postings by amount, reference and date; the rest can
 * be matched by hand or booked as new journals, until close finds no line unmatched and the
 * balances equal. A match is just the posting id on the statement line, and _book learns from a
 * join whether a posting is taken. Changes run in a transaction, and most methods end by returning
 * the page, built anew from the database.
 */
#include "banking/bank_statements.h"

#include "auth/identity.h"
#include "http/fields.h"
#include "ledger/amounts.h"
#include "ledger/fiscal_periods.h"
#include "ledger/ledger.h"
#include "storage/audit_log.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace {

const QString statementsTable = QStringLiteral("bank_statements");
const QString reconciled = QStringLiteral("reconciled");

// The postings of one account with what tells their cash box: the box the
// document names (the side of a transfer, a receipt's or cheque's box, a
// counter sale's shift), whether the document was taken back, and the
// statement line that stands for it. `%1` narrows the postings.
const QString bookLinesSql = QStringLiteral(
    "SELECT p.id, p.date, p.document_type, p.document_id, p.document_number, p.debit_milli, p.credit_milli,"
    " p.currency, p.amount, p.memo,"
    " COALESCE(CASE WHEN json_extract(r.body, '$.from_box_id') IS NOT NULL THEN"
    "  CASE WHEN p.debit_milli > 0 THEN json_extract(r.body, '$.to_box_id') ELSE json_extract(r.body, '$.from_box_id') END"
    "  END, json_extract(r.body, '$.cash_box_id'), json_extract(r.body, '$.bank_box_id'),"
    "  json_extract(s.body, '$.cash_box_id')),"
    " EXISTS (SELECT 1 FROM postings v WHERE v.company_id = p.company_id AND v.document_type = p.document_type"
    "  AND v.document_id = p.document_id AND v.reversal = 1) OR json_extract(r.body, '$.status') IN ('void', 'reversed')"
    "  OR json_extract(r.body, '$.reverses_id') IS NOT NULL,"
    " l.id, json_extract(r.body, '$.reference'), json_extract(r.body, '$.memo'), json_extract(r.body, '$.notes'),"
    " json_extract(r.body, '$.contact.name')"
    " FROM postings p"
    " LEFT JOIN records r ON r.company_id = p.company_id AND r.tbl = p.document_type AND r.id = p.document_id"
    " LEFT JOIN records s ON s.company_id = p.company_id AND s.tbl = 'pos_sessions'"
    "  AND s.id = json_extract(r.body, '$.pos_session_id')"
    " LEFT JOIN bank_statement_lines l ON l.posting_id = p.id"
    " WHERE p.company_id = ? AND p.account_id = ? AND %1 ORDER BY p.date, p.id");
// Binds company, account, first day and last day, in that order; both days are included.
const QString inPeriod = bookLinesSql.arg(QStringLiteral("p.date >= ? AND p.date <= ?"));
// Takes the ids as one JSON text, so a single placeholder serves a list of any length.
const QString byIds = bookLinesSql.arg(QStringLiteral("p.id IN (SELECT value FROM json_each(?))"));

// Positions in the SELECT of bookLinesSql. The two have to keep the same order, since _book reads
// the columns by these numbers.
enum BookColumn {
    PostingId, Date, DocumentType, DocumentId, Number, Debit, Credit, Currency, Amount, PostingMemo, NamedBox,
    Undone, LineId, DocumentReference, DocumentMemo, DocumentNotes, ContactName
};

// _lines and _line read these columns by position, so a change of order here has to be made in
// both.
const QString lineColumns =
    QStringLiteral("SELECT id, statement_id, date, description, reference, amount, posting_id, match_type"
                   " FROM bank_statement_lines");

// Takes and returns ISO text; a negative number of days goes back, so -1 gives the day before.
QString shifted(const QString &date, qint64 days)
{
    return QDate::fromString(date, Qt::ISODate).addDays(days).toString(Qt::ISODate);
}

qint64 daysApart(const QString &one, const QString &other)
{
    return std::abs(QDate::fromString(one, Qt::ISODate).daysTo(QDate::fromString(other, Qt::ISODate)));
}

// Text that does not parse counts as Decimal() and raises no error.
Decimal decimalText(const QVariant &value)
{
    return Decimal::parse(value.toString().toStdString()).value_or(Decimal());
}

// The ids as the JSON list json_each reads.
QString idList(const QVariantList &ids)
{
    Json list = Json::array();
    for (const QVariant &id : ids)
        list.push_back(id.toLongLong());
    return QString::fromStdString(list.dump());
}

// Earlier than every date the books hold.
const QString beginning = QStringLiteral("0001-01-01");

// A text as stored: never NULL, which the statement tables refuse.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString text(Decimal amount)
{
    return QString::fromStdString(amount.plain());
}

// A NULL column and text that is no id both come back empty.
std::optional<qint64> idIn(const QVariant &value)
{
    return value.isNull() ? std::nullopt : toId(Json(value.toString()));
}

// A name stored as one text or as texts by language.
QString nameText(const QVariant &value, Lang lang)
{
    // An opening brace marks the form by language. Parsing runs with exceptions off, so broken
    // JSON does not throw here.
    const QString stored = value.toString();
    if (!stored.startsWith(u'{'))
        return stored;
    return localized(Json::parse(stored.toStdString(), nullptr, false), lang);
}

// Being noreturn, it lets callers use a value right after the guard that refused its absence.
[[noreturn]] void refuse(const char *field, Text problem)
{
    throw HttpError::invalid(QString::fromLatin1(field), std::move(problem));
}

} // namespace

// Loads a statement together with its cash box. The company is part of the query, so another
// company's statement is reported as not found, just like a missing one.
BankStatements::Statement BankStatements::_statement(const Membership &member, qint64 id)
{
    const std::optional<QSqlRecord> row = _database.one(
        QStringLiteral("SELECT id, name, status, start_date, end_date, opening_balance, closing_balance, cash_box_id"
                       " FROM bank_statements WHERE id = ? AND company_id = ?"),
        {id, member.companyId});
    if (!row)
        throw HttpError::recordNotFound();
    const qint64 boxId = row->value(7).toLongLong();
    // A box that is no longer found is replaced by its bare id. The statement can still be shown,
    // and _book then returns no lines because there is no account.
    return {.id = id,
            .name = row->value(1).toString(),
            .status = row->value(2).toString(),
            .start = row->value(3).toString(),
            .end = row->value(4).toString(),
            .opening = decimalText(row->value(5)),
            .closing = decimalText(row->value(6)),
            .box = _records.find(member.companyId, QStringLiteral("cash_boxes"), boxId).value_or(Json{{"id", boxId}})};
}

// The gate for changes to an open statement: matching, unmatching, booking and closing come
// through here, so a reconciled statement is refused before any write. Reading and removal use
// _statement.
BankStatements::Statement BankStatements::_openStatement(const Membership &member, qint64 id)
{
    Statement statement = _statement(member, id);
    if (statement.status == reconciled)
        throw HttpError(422, "reconciled", {Msg::BankStatementReconciled});
    return statement;
}

// Does not check the company, so the id has to come from a statement loaded through _statement.
// Lines of one day keep the order of the file.
QList<BankStatements::Line> BankStatements::_lines(qint64 statementId)
{
    QList<Line> lines;
    for (const QSqlRecord &row :
         _database.all(lineColumns + QStringLiteral(" WHERE statement_id = ? ORDER BY date, row"), {statementId}))
        lines.append({.id = row.value(0).toLongLong(),
                      .statementId = row.value(1).toLongLong(),
                      .date = row.value(2).toString(),
                      .description = row.value(3).toString(),
                      .reference = row.value(4).toString(),
                      .amount = decimalText(row.value(5)),
                      .postingId = idIn(row.value(6)),
                      .matchType = row.value(7).toString()});
    return lines;
}

// The line id comes from the request, so the company is checked here. The callers use the result
// to find the statement.
BankStatements::Line BankStatements::_line(const Membership &member, qint64 lineId)
{
    const std::optional<QSqlRecord> row =
        _database.one(lineColumns + QStringLiteral(" WHERE id = ? AND company_id = ?"), {lineId, member.companyId});
    if (!row)
        throw HttpError::recordNotFound();
    return {.id = row->value(0).toLongLong(),
            .statementId = row->value(1).toLongLong(),
            .date = row->value(2).toString(),
            .description = row->value(3).toString(),
            .reference = row->value(4).toString(),
            .amount = decimalText(row->value(5)),
            .postingId = idIn(row->value(6)),
            .matchType = row->value(7).toString()};
}

// Includes postings that are matched or undone, which balances need; _free is the variant without
// them.
QList<BankStatements::BookLine> BankStatements::_bookLines(const Membership &member, const Json &box,
                                                           const QString &from, const QString &to, Lang lang)
{
    return _book(member, box, inPeriod, {from, to}, lang);
}

// Reads the postings of the box's account, keeps those that belong to this box and gives each a
// signed amount in the box's currency. The sql is inPeriod or byIds, and narrowing holds the
// values for its extra placeholders.
QList<BankStatements::BookLine> BankStatements::_book(const Membership &member, const Json &box, const QString &sql,
                                                      const QVariantList &narrowing, Lang lang)
{
    const qint64 company = member.companyId;
    const qint64 boxId = toId(box.value("id", Json())).value_or(0);
    const std::optional<qint64> account = toId(box.value("account_id", Json()));
    if (!account)
        return {};
    // Boxes may share an account: a posting whose document names none of
    // them (a journal entry) belongs to the account's first box.
    QSet<qint64> boxesOfAccount;
    // Becomes the lowest id among the boxes on this account, which is what counts as the first
    // box.
    qint64 firstBox = boxId;
    ListQuery sameAccount;
    sameAccount.equals = {{QStringLiteral("account_id"), QString::number(*account)}};
    for (const Json &other : _records.list(company, QStringLiteral("cash_boxes"), sameAccount).rows) {
        const qint64 otherId = other.at("id").get<qint64>();
        boxesOfAccount.insert(otherId);
        firstBox = std::min(firstBox, otherId);
    }
    const QString currency = textOf(box.value("currency", Json()));
    // The box's currency is the same for the whole call, so the date alone is enough as a key and
    // each day's rate is asked for once.
    QHash<QString, Decimal> rates;  // by date, for postings in another currency

    QList<BookLine> lines;
    // The order has to follow the placeholders: company and account, then those of the narrowing
    // condition.
    QVariantList values{company, *account};
    values.append(narrowing);
    for (const QSqlRecord &row : _database.all(sql, values)) {
        const std::optional<qint64> named = idIn(row.value(NamedBox));
        // With boxes 3 and 7 on the account, a posting that names 7 goes to 7. One that names no
        // box goes to 3, and so does one that names box 9 of another account, so each posting
        // lands in exactly one of them.
        const bool ours = named ? *named == boxId || (!boxesOfAccount.contains(*named) && boxId == firstBox)
                                : boxId == firstBox;
        if (!ours)
            continue;
        const QString date = row.value(Date).toString();
        // In thousandths of the base currency; positive when money came into the box.
        const qint64 base = row.value(Debit).toLongLong() - row.value(Credit).toLongLong();
        // The document's own amount is the box's money when they share a
        // currency; money booked in another one counts at the day's rate.
        Decimal own = decimalText(row.value(Amount));
        if (row.value(Currency).toString() != currency) {
            if (!rates.contains(date))
                rates.insert(date, _ledger.entries.rateOn(member, currency, date));
            // The rate is base currency per unit of the box's currency, so it divides here and
            // multiplies in createEntry: a base of 150.000 at a rate of 1.5 gives 100.
            own = Postings::fromMilli(std::abs(base)) / rates.value(date);
        }
        // The first text that is not empty wins: the posting's memo, the document's memo, its
        // notes, then the contact's name.
        QString memo = row.value(PostingMemo).toString();
        for (const BookColumn column : {DocumentMemo, DocumentNotes})
            if (memo.isEmpty())
                memo = row.value(column).toString();
        if (memo.isEmpty())
            memo = nameText(row.value(ContactName), lang);
        // Money out is negative, as on the bank's lines, so the two can be compared directly. The
        // sign comes from debit against credit, not from the document's amount.
        lines.append({.postingId = row.value(PostingId).toLongLong(),
                      .date = date,
                      .documentType = row.value(DocumentType).toString(),
                      .documentId = row.value(DocumentId).toLongLong(),
                      .number = row.value(Number).toString(),
                      .reference = row.value(DocumentReference).toString(),
                      .memo = memo,
                      .amount = base >= 0 ? own : -own,
                      .undone = row.value(Undone).toBool(),
                      .matched = !row.value(LineId).isNull()});
    }
    return lines;
}

// What may still be matched: postings that stand for no statement line yet and whose document was
// not taken back.
QList<BankStatements::BookLine> BankStatements::_free(const Membership &member, const Json &box, const QString &from,
                                                      const QString &to, Lang lang)
{
    QList<BookLine> lines = _bookLines(member, box, from, to, lang);
    lines.removeIf([](const BookLine &line) { return line.matched || line.undone; });
    return lines;
}

Json BankStatements::list(const Membership &member, std::optional<qint64> cashBoxId)
{
    Json data = Json::array();
    // The box id is bound twice, once for the NULL test and once for the comparison; NULL switches
    // the filter off. Statements with the latest end come first.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT s.id FROM bank_statements s WHERE s.company_id = ? AND (? IS NULL OR s.cash_box_id = ?)"
                            " ORDER BY s.end_date DESC, s.id DESC"),
             {member.companyId, cashBoxId ? QVariant(*cashBoxId) : QVariant(), cashBoxId ? QVariant(*cashBoxId) : QVariant()}))
        data.push_back(_summary(_statement(member, row.value(0).toLongLong())));
    return {{"data", data}};
}

Json BankStatements::_summary(const Statement &statement)
{
    // COUNT(posting_id) skips NULLs, so the second number is that of the matched lines.
    const std::optional<QSqlRecord> counts = _database.one(
        QStringLiteral("SELECT COUNT(*), COUNT(posting_id) FROM bank_statement_lines WHERE statement_id = ?"),
        {statement.id});
    // These columns are read fresh, while the status comes from the given Statement. The row has
    // to exist, and after an update the Statement must be loaded again or the two disagree.
    const std::optional<QSqlRecord> stored = _database.one(
        QStringLiteral("SELECT file_name, created_at, reconciled_at FROM bank_statements WHERE id = ?"), {statement.id});
    return {{"id", statement.id},
            {"name", statement.name},
            {"status", statement.status},
            {"start_date", statement.start},
            {"end_date", statement.end},
            {"opening_balance", storedMoney(statement.opening)},
            {"closing_balance", storedMoney(statement.closing)},
            {"cash_box_id", statement.box.value("id", Json())},
            {"cash_box", {{"id", statement.box.value("id", Json())}, {"name", statement.box.value("name", Json())}}},
            {"currency", statement.box.value("currency", Json())},
            {"lines_count", counts->value(0).toLongLong()},
            {"matched_count", counts->value(1).toLongLong()},
            {"file_name", stored->value(0).toString()},
            {"created_at", stored->value(1).toString()},
            {"reconciled_at", stored->value(2).isNull() ? Json() : Json(stored->value(2).toString())}};
}

// Stores an uploaded statement, matches what it can and returns its page. The period is taken from
// the dates of the lines, and balances the upload leaves out are worked out here.
Json BankStatements::import(const Membership &member, const StatementUpload &upload, Lang lang)
{
    const std::optional<Json> box = _records.find(member.companyId, QStringLiteral("cash_boxes"), upload.cashBoxId);
    if (!box)
        refuse("cash_box_id", {Msg::FieldReference, {QStringLiteral("cash_box_id")}});
    // Needs at least one line in the upload, since the period starts from the first.
    QString start = upload.lines.first().date;
    QString end = start;
    Decimal moved;
    // The dates are ISO text, so comparing them as strings gives their order in time. The file
    // need not be sorted.
    for (const StatementLine &line : upload.lines) {
        start = std::min(start, line.date);
        end = std::max(end, line.date);
        moved += line.amount;
    }
    Decimal opening;
    if (upload.opening) {
        opening = *upload.opening;
    } else {
        // Without an opening balance the books supply it: the sum of all the box's postings up to
        // the day before the first line.
        for (const BookLine &line : _bookLines(member, *box, beginning, shifted(start, -1), lang))
            opening += line.amount;
    }
    // With an opening of 100 and lines of +50 and -20, a missing closing balance becomes 130.
    const Decimal closing = upload.closing.value_or(opening + moved);

    // Statement, lines, matches and audit entry belong together, so a failure part-way should not
    // leave a statement without its lines.
    Database::Transaction transaction(_database);
    _database.exec(QStringLiteral("INSERT INTO bank_statements (company_id, cash_box_id, name, file_name, start_date,"
                                  " end_date, opening_balance, closing_balance, status, created_by, created_at)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'open', ?, ?)"),
                   {member.companyId, upload.cashBoxId, stored(upload.name), stored(upload.fileName), start, end,
                    text(opening.rounded(2)), text(closing.rounded(2)), member.userId,
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
    // Read before the lines go in, because each of those inserts changes last_insert_rowid.
    const qint64 id = _database.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    for (const StatementLine &line : upload.lines)
        _database.exec(QStringLiteral("INSERT INTO bank_statement_lines (statement_id, company_id, row, date,"
                                      " description, reference, amount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {id, member.companyId, line.row, line.date, stored(line.description), stored(line.reference),
                        text(line.amount)});
    // Loaded back from the table so that matching and audit work with the stored values and the
    // box record.
    const Statement statement = _statement(member, id);
    // Comes before the audit entry, so that the summary recorded there already counts the
    // automatic matches.
    _autoMatch(member, statement, lang);
    _audit.created(member, statementsTable, _summary(statement));
    transaction.commit();
    return page(member, id, lang);
}

// Builds the whole view of a statement: its lines with their postings, the book lines the bank has
// not shown, and the reconciliation of both balances. It writes nothing, so the changing methods
// call it after their commit.
Json BankStatements::page(const Membership &member, qint64 statementId, Lang lang)
{
    const Statement statement = _statement(member, statementId);
    const QList<Line> lines = _lines(statementId);

    QVariantList matchedIds;
    for (const Line &line : lines)
        if (line.postingId)
            matchedIds.append(*line.postingId);
    // Book lines the bank showed in the period but the books date after it
    // belong to the period all the same.
    Decimal bookedLater;
    QHash<qint64, BookLine> matchedBook;
    // Fetched by id and not by period, because a matched posting may be dated outside the
    // statement.
    for (const BookLine &book : _book(member, statement.box, byIds, {idList(matchedIds)}, lang)) {
        matchedBook.insert(book.postingId, book);
        if (book.date > statement.end)
            bookedLater += book.amount;
    }

    Json lineRows = Json::array();
    qint64 matched = 0;
    for (const Line &line : lines) {
        // Stays null for a line without a match.
        Json bookLine;
        if (line.postingId) {
            ++matched;
            // If _book does not return the posting, this is a default BookLine: the texts are
            // empty, while the id still comes from the statement line.
            const BookLine book = matchedBook.value(*line.postingId);
            bookLine = {{"id", *line.postingId},
                        {"date", book.date},
                        {"memo", book.memo},
                        {"amount", storedMoney(book.amount)},
                        {"entry", {{"type", book.documentType}, {"id", book.documentId}, {"number", book.number}}}};
        }
        lineRows.push_back({{"id", line.id},
                            {"date", line.date},
                            {"description", line.description},
                            {"reference", line.reference},
                            {"amount", storedMoney(line.amount)},
                            {"journal_line_id", line.postingId ? Json(*line.postingId) : Json()},
                            {"journal_line", bookLine},
                            {"match_type", line.matchType.isEmpty() ? Json() : Json(line.matchType)}});
    }

    // What the books hold at the statement's end, and what of the period's
    // book lines the bank has not shown yet.
    Decimal book;
    Decimal outstandingSum;
    Json outstanding = Json::array();
    // Starts at the beginning of the books because the sum is a balance, not the movement of the
    // period.
    for (const BookLine &line : _bookLines(member, statement.box, beginning, statement.end, lang)) {
        book += line.amount;
        // Unmatched postings from before the period count in the balance but are not listed as
        // outstanding.
        if (line.matched || line.date < statement.start)
            continue;
        outstandingSum += line.amount;
        outstanding.push_back({{"id", line.postingId},
                               {"date", line.date},
                               {"number", line.number},
                               {"memo", line.memo},
                               {"amount", storedMoney(line.amount)}});
    }
    // Takes away what the bank has not shown and adds what it showed early. With 1000 in the
    // books, an outstanding payment of -200 and 50 booked later, the result is 1000 + 200 + 50 =
    // 1250; a closing balance of 1250 then leaves a difference of 0.
    const Decimal adjusted = book - outstandingSum + bookedLater;
    Json summary = _summary(statement);
    return {{"statement", summary},
            {"currency", statement.box.value("currency", Json())},
            {"lines", lineRows},
            {"outstanding_book", outstanding},
            {"bank_balance", storedMoney(statement.closing)},
            {"book_balance", storedMoney(book)},
            {"adjusted_book_balance", storedMoney(adjusted)},
            {"difference", storedMoney(statement.closing - adjusted)},
            {"matched", matched},
            {"unmatched_bank", qint64(lines.size()) - matched}};
}

// Pairs the open lines of a statement with free postings of the same amount and returns how many
// it matched. It opens no transaction; import and autoMatch hold one around it.
qint64 BankStatements::_autoMatch(const Membership &member, const Statement &statement, Lang lang)
{
    QList<Line> lines = _lines(statement.id);
    // Lines that already have a posting keep it, so running this again does not undo matches made
    // by hand.
    lines.removeIf([](const Line &line) { return line.postingId.has_value(); });
    if (lines.isEmpty())
        return 0;
    // Reaches past both ends of the period, since a line on its first day may belong to a posting
    // dated some days earlier.
    const QList<BookLine> book = _free(member, statement.box, shifted(statement.start, -autoMatchDays),
                                       shifted(statement.end, autoMatchDays), lang);
    // Whole thousandths make an exact hash key. The sign is part of it, so money in is not paired
    // with money out.
    QHash<qint64, QList<qsizetype>> bookByAmount;  // thousandths → places in `book`
    for (qsizetype index = 0; index < book.size(); ++index)
        bookByAmount[Postings::toMilli(book[index].amount)].append(index);

    // Every pairing of the same amount within the window, best first: the
    // bank's reference naming the document, then the closest dates; each
    // side then takes its best pairing still free.
    struct Pairing {
        bool sameReference;
        qint64 days;
        qsizetype line;
        qsizetype book;
    };
    QList<Pairing> pairings;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const Line &line = lines[index];
        for (const qsizetype candidate : bookByAmount.value(Postings::toMilli(line.amount))) {
            const BookLine &entry = book[candidate];
            const qint64 days = daysApart(line.date, entry.date);
            if (days > autoMatchDays)
                continue;
            // An empty reference must not count, or it would equal the empty number or reference
            // of a document.
            const bool sameReference =
                !line.reference.isEmpty()
                && (line.reference.compare(entry.number, Qt::CaseInsensitive) == 0
                    || line.reference.compare(entry.reference, Qt::CaseInsensitive) == 0);
            pairings.append({sameReference, days, index, candidate});
        }
    }
    std::sort(pairings.begin(), pairings.end(), [](const Pairing &one, const Pairing &other) {
        // The flag is negated because false sorts before true: a pairing with the reference goes
        // ahead of one on the same day without it. The two places at the end settle ties, so the
        // same data gives the same matches each time.
        return std::tuple(!one.sameReference, one.days, one.book, one.line)
               < std::tuple(!other.sameReference, other.days, other.book, other.line);
    });
    QSet<qsizetype> linesTaken;
    QSet<qsizetype> bookTaken;
    for (const Pairing &pairing : std::as_const(pairings)) {
        // A line or posting used by a better pairing is passed over, which keeps matches one to
        // one.
        if (linesTaken.contains(pairing.line) || bookTaken.contains(pairing.book))
            continue;
        linesTaken.insert(pairing.line);
        bookTaken.insert(pairing.book);
        _setMatch(lines[pairing.line].id, book[pairing.book].postingId, QStringLiteral("auto"));
    }
    return linesTaken.size();
}

// Writes both columns together, so a match type does not stay behind without a posting. Without a
// posting both become NULL, whatever type was passed, and page shows the line as unmatched.
void BankStatements::_setMatch(qint64 lineId, std::optional<qint64> postingId, const QString &matchType)
{
    _database.exec(QStringLiteral("UPDATE bank_statement_lines SET posting_id = ?, match_type = ? WHERE id = ?"),
                   {postingId ? QVariant(*postingId) : QVariant(QMetaType(QMetaType::LongLong)),
                    postingId ? QVariant(matchType) : QVariant(QMetaType(QMetaType::QString)), lineId});
}

// Repeats the matching of the import, which helps when documents were booked after the upload.
Json BankStatements::autoMatch(const Membership &member, qint64 statementId, Lang lang)
{
    const Statement statement = _openStatement(member, statementId);
    Database::Transaction transaction(_database);
    _autoMatch(member, statement, lang);
    transaction.commit();
    return page(member, statementId, lang);
}

// Marks a statement as reconciled when each of its lines has a posting and the opening balance
// plus the lines reaches the closing balance. After that _openStatement refuses further changes.
Json BankStatements::close(const Membership &member, qint64 statementId, Lang lang)
{
    const Statement statement = _openStatement(member, statementId);
    const QList<Line> lines = _lines(statementId);
    Decimal moved;
    qint64 unmatched = 0;
    for (const Line &line : lines) {
        moved += line.amount;
        unmatched += line.postingId ? 0 : 1;
    }
    // Checked ahead of the balance, so the user first hears how many lines are left.
    if (unmatched > 0)
        throw HttpError(422, "unmatched", {Msg::BankLinesUnmatched, {QString::number(unmatched)}});
    // Line amounts are stored unrounded, so both sides are brought to two places before comparing.
    // An opening of 100 with lines of +50 and -20 reaches 130; a closing balance of 125 would be
    // refused, with both amounts in the message.
    const Decimal reached = (statement.opening + moved).rounded(2);
    if (reached != statement.closing.rounded(2))
        throw HttpError(422, "unbalanced",
                        {Msg::BankStatementUnbalanced,
                         {moneyText(storedMoney(reached)), moneyText(storedMoney(statement.closing))}});
    Database::Transaction transaction(_database);
    // Has to be taken before the update, because _summary reads reconciled_at from the table.
    const Json before = _summary(statement);
    _database.exec(QStringLiteral("UPDATE bank_statements SET status = 'reconciled', reconciled_at = ? WHERE id = ?"),
                   {QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), statementId});
    // The statement is loaded again for the new status; the one loaded above still says open.
    _audit.changed(member, statementsTable, before, _summary(_statement(member, statementId)), QStringLiteral("close"));
    transaction.commit();
    return page(member, statementId, lang);
}

// Deletes a statement with its lines, whatever its status. The postings stay in the books and
// become free again, since being matched is nothing more than a line pointing at them.
void BankStatements::remove(const Membership &member, qint64 statementId)
{
    const Statement statement = _statement(member, statementId);
    Database::Transaction transaction(_database);
    // Taken while the rows still exist; _summary could not count the lines or read the file name
    // afterwards.
    const Json summary = _summary(statement);
    _database.exec(QStringLiteral("DELETE FROM bank_statement_lines WHERE statement_id = ?"), {statementId});
    _database.exec(QStringLiteral("DELETE FROM bank_statements WHERE id = ?"), {statementId});
    _audit.deleted(member, statementsTable, summary);
    transaction.commit();
}

// Suggests postings for one line without changing anything, so a reconciled statement is not
// refused here.
Json BankStatements::candidates(const Membership &member, qint64 lineId, Lang lang)
{
    const Line line = _line(member, lineId);
    const Statement statement = _statement(member, line.statementId);
    QList<BookLine> book = _free(member, statement.box, shifted(line.date, -candidateDays),
                                 shifted(line.date, candidateDays), lang);
    // The same amount first, then the nearest dates.
    std::stable_sort(book.begin(), book.end(), [&line](const BookLine &one, const BookLine &other) {
        // An equal amount gives false, which sorts first. The sort is stable, so entries that tie
        // keep the query's order by date and id.
        return std::tuple(one.amount != line.amount, daysApart(one.date, line.date))
               < std::tuple(other.amount != line.amount, daysApart(other.date, line.date));
    });
    Json answer = Json::array();
    // Cut after sorting, so it is the least fitting entries that drop out; a shorter list is taken
    // whole.
    for (const BookLine &entry : book.mid(0, maxCandidates))
        answer.push_back({{"id", entry.postingId},
                          {"date", entry.date},
                          {"number", entry.number},
                          {"memo", entry.memo},
                          {"amount", storedMoney(entry.amount)}});
    return answer;
}

// Matches a line to a posting chosen by the user. Neither side may be matched already: a line has
// to be unmatched first, and a posting stands for one line.
Json BankStatements::match(const Membership &member, qint64 lineId, qint64 postingId, Lang lang)
{
    const Line line = _line(member, lineId);
    const Statement statement = _openStatement(member, line.statementId);
    if (line.postingId)
        refuse("journal_line_id", {Msg::BankLineMatched});
    // Going through _book tests the choice: a posting of another company, account or box comes
    // back as an empty list.
    const QList<BookLine> found = _book(member, statement.box, byIds,
                                        {idList({postingId})}, lang);
    if (found.isEmpty())
        refuse("journal_line_id", {Msg::BankBookLineOtherBox});
    if (found.first().matched)
        refuse("journal_line_id", {Msg::BankBookLineTaken});
    Database::Transaction transaction(_database);
    _setMatch(lineId, postingId, QStringLiteral("manual"));
    transaction.commit();
    return page(member, line.statementId, lang);
}

// Clears the link and nothing more; a journal that createEntry made for the line stays in the
// books and can be matched again.
Json BankStatements::unmatch(const Membership &member, qint64 lineId, Lang lang)
{
    const Line line = _line(member, lineId);
    // Called for its check alone, which throws when the statement is reconciled.
    _openStatement(member, line.statementId);
    if (!line.postingId)
        throw HttpError(422, "not_matched", {Msg::BankLineNotMatched});
    Database::Transaction transaction(_database);
    _setMatch(lineId, std::nullopt, QString());
    transaction.commit();
    return page(member, line.statementId, lang);
}

// Books a journal for a bank line the ledger does not know, such as a fee, between the box's
// account and an account the user chose, and matches the line to it. All checks come before the
// first write.
Json BankStatements::createEntry(const Membership &member, qint64 lineId, const Json &body, Lang lang)
{
    const qint64 company = member.companyId;
    const Line line = _line(member, lineId);
    const Statement statement = _openStatement(member, line.statementId);
    if (line.postingId)
        refuse("account_id", {Msg::BankLineMatched});
    Fields fields(body);
    const std::optional<Json> account =
        _ledger.books.reference(company, QStringLiteral("accounts"), fields, "account_id", Fields::Required);
    const QString memo = fields.text("memo").value_or(QString()).trimmed();
    fields.check();
    // A group account is refused as the other side of the entry.
    if (isTrue(account->value("is_group", Json())))
        refuse("account_id", {Msg::GroupAccount, {QStringLiteral("account_id")}});
    const qint64 boxAccount = toId(statement.box.value("account_id", Json())).value_or(0);
    // With the same account on both sides, debit and credit would cancel out and the box would not
    // move.
    if (account->at("id").get<qint64>() == boxAccount)
        refuse("account_id", {Msg::SameRecord, {QStringLiteral("cash_box_id"), QStringLiteral("account_id")}});
    // The entry takes the date of the bank line, so it is that day's period that has to be open.
    FiscalPeriods(_records, company).requireOpen(line.date);

    // Journal entries are in the base currency: a line of a box in another
    // currency is booked at the day's rate.
    const QString currency = textOf(statement.box.value("currency", Json()));
    const Decimal rate = _ledger.entries.rateOn(member, currency, line.date);
    // A line of -20 at a rate of 1.5 gives -30: the magnitude is 30 and moneyIn is false, so the
    // box's account is credited with 30 and the chosen account debited with 30.
    const Decimal amount = (line.amount * rate).rounded(2);
    const Decimal magnitude = amount < Decimal() ? -amount : amount;
    const bool moneyIn = amount > Decimal();
    const QString description = memo.isEmpty() ? Text{Msg::BankEntryMemo, {line.date}}.in(lang) : memo;
    // Builds one journal line with the amount on one side and 0 on the other. The two calls below
    // pass opposite flags, which keeps the journal balanced.
    const auto side = [&](qint64 accountId, bool debit) {
        return Json{{"account_id", accountId},
                    {"debit", debit ? storedMoney(magnitude) : 0},
                    {"credit", debit ? 0 : storedMoney(magnitude)},
                    {"description", description}};
    };

    // Journal, audit entry and match go in together, so a failure should not leave an entry booked
    // with its line still open, ready to be booked twice.
    Database::Transaction transaction(_database);
    const Json journal = _records.insert(
        company, QStringLiteral("journals"),
        {{"number", _ledger.books.nextNumber(company, QStringLiteral("JV"))},
         {"date", line.date},
         {"reference", line.reference},
         {"memo", description},
         {"lines", Json::array({side(boxAccount, moneyIn), side(account->at("id").get<qint64>(), !moneyIn)})},
         {"total", storedMoney(magnitude)},
         {"status", "posted"},
         // The box it was booked for, where the account is shared by several.
         {"cash_box_id", statement.box.value("id", Json())},
         {"bank_statement_id", statement.id}});
    // Has to come before the query below, which looks for the postings of this journal.
    _ledger.entries.recordWritten(member, QStringLiteral("journals"), nullptr, journal);
    _audit.created(member, QStringLiteral("journals"), journal);
    // The line has to point at the posting on the box's account; the one on the other account is
    // not among the box's book lines.
    const QVariant posting = _database.scalar(
        QStringLiteral("SELECT id FROM postings WHERE company_id = ? AND document_type = 'journals'"
                       " AND document_id = ? AND account_id = ? AND reversal = 0 ORDER BY line LIMIT 1"),
        {company, journal.at("id").get<qint64>(), boxAccount});
    // The type created sets this apart from auto and manual matches.
    _setMatch(lineId, posting.toLongLong(), QStringLiteral("created"));
    transaction.commit();
    return page(member, line.statementId, lang);
}
