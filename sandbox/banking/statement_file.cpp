/*
 * Turns the rows of a bank's spreadsheet export into dated, signed statement lines. The header row
 * is found first and fixes which column holds what; then the amounts are scanned together to
 * settle what a lone comma or point means, and only then is each row read. Dates and amounts that
 * cannot be read come back empty from their parsers, and the row loop turns them into problems
 * that carry the row number. One bad row refuses the whole file, so a caller gets either every
 * line in file order or an exception.
 */
#include "banking/statement_file.h"

#include "http/http.h"
#include "records/sheet_file.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace {

enum class Column { Date, Description, Reference, Amount, In, Out };

// The header words banks use, in the form SheetFile::headerKey gives.
const QList<std::pair<Column, QStringList>> &headerWords()
{
    // Words are compared whole with the header's key, so a new one must be written exactly as that
    // key comes out or it will not match.
    static const QList<std::pair<Column, QStringList>> words = {
        {Column::Date, {"date", "transaction date", "posting date", "booking date", "value date", "التاريخ",
                        "تاريخ الحركة", "tarih", "işlem tarihi"}},
        {Column::Description, {"description", "details", "narrative", "particulars", "memo", "الوصف", "البيان",
                               "التفاصيل", "açıklama"}},
        {Column::Reference, {"reference", "ref", "ref.", "ref no", "reference no", "cheque no", "المرجع",
                             "الرقم المرجعي", "referans", "dekont no"}},
        {Column::Amount, {"amount", "المبلغ", "القيمة", "tutar"}},
        {Column::In, {"in", "money in", "paid in", "credit", "credits", "deposit", "deposits", "وارد", "دائن",
                      "إيداع", "giriş", "alacak"}},
        {Column::Out, {"out", "money out", "paid out", "debit", "debits", "withdrawal", "withdrawals", "صادر", "مدين",
                       "سحب", "çıkış", "borç"}},
    };
    return words;
}

// Which sheet column holds each of ours; the first column of a name counts.
// Empty when the row names no date column or no amount column.
QHash<Column, int> columnsOf(const SheetRow &header)
{
    QHash<Column, int> found;
    for (const SheetCell &cell : header.cells) {
        const QString key = SheetFile::headerKey(cell.text);
        for (const auto &[column, words] : headerWords())
            if (!found.contains(column) && words.contains(key)) {
                // The first match stays: with "transaction date" before "value date", the date is
                // read from the former and the latter is ignored.
                found.insert(column, cell.column);
                break;
            }
    }
    // Title rows above the table are told from the header by this test, so a lone "date" cell is
    // not enough.
    const bool hasAmount = found.contains(Column::Amount) || found.contains(Column::In) || found.contains(Column::Out);
    if (!found.contains(Column::Date) || !hasAmount)
        return {};
    return found;
}

// Exports often put the account and the period above the header row.
constexpr qsizetype maxRowsAboveHeader = 10;

QString cellOf(const SheetRow &row, std::optional<int> column)
{
    // A column the file lacks and a cell the row lacks both read as empty text, which lets callers
    // ask for optional columns without checking.
    if (!column)
        return {};
    for (const SheetCell &cell : row.cells)
        if (cell.column == *column)
            return SheetFile::cellText(cell.text);
    return {};
}

// Spaces of every width, and the apostrophe some banks group thousands with.
QString withoutGrouping(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}']")));
    return text;
}

// Whether a lone comma is the decimal sign where an amount alone does not
// say: as the file's other amounts write it, a point otherwise.
bool fileUsesDecimalComma(const QStringList &amounts)
{
    static const QRegularExpression tellingComma(QStringLiteral("^[^.]*,\\d{1,2}\\)?-?$|\\.\\d{3},|\\..*,"));
    static const QRegularExpression tellingPoint(QStringLiteral("^[^,]*\\.\\d{1,2}\\)?-?$|,\\d{3}\\.|,.*\\."));
    // The first amount that tells decides for the file. "1,50" and "1.234,5" tell of a comma,
    // "1.50" and "1,234.5" of a point, while "1,234" fits both readings and is passed over.
    for (const QString &amount : amounts) {
        const QString text = withoutGrouping(amount);
        if (tellingComma.match(text).hasMatch())
            return true;
        if (tellingPoint.match(text).hasMatch())
            return false;
    }
    return false;
}

} // namespace

std::optional<Decimal> bankAmount(const QString &raw, bool commaDecimal)
{
    QString text = withoutGrouping(raw);
    bool negative = false;
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2);
    }
    // Some exports write the minus after the digits, so "12.50-" is read as -12.50.
    if (text.endsWith(u'-')) {
        negative = !negative;
        text.chop(1);
    } else if (text.startsWith(u'-')) {
        negative = !negative;
        text.remove(0, 1);
    } else if (text.startsWith(u'+')) {
        text.remove(0, 1);
    }
    // With the sign gone only digits and marks may remain. A currency code or an empty text is
    // refused here, while ".50" passes.
    static const QRegularExpression digitsAndMarks(QStringLiteral("^\\d[\\d.,]*$|^[.,]\\d+$"));
    if (!digitsAndMarks.match(text).hasMatch())
        return std::nullopt;

    // The decimal sign is the last mark when both kinds are there; a lone
    // kind repeated groups thousands; a single one is decimal unless three
    // digits follow it, which the file's other amounts decide.
    const qsizetype commas = text.count(u',');
    const qsizetype points = text.count(u'.');
    // Stays null when the amount has no decimal sign. "1,234" stays null and means 1234 unless the
    // file uses decimal commas, when it means 1.234.
    QChar decimal;
    if (commas > 0 && points > 0)
        decimal = text.lastIndexOf(u',') > text.lastIndexOf(u'.') ? u',' : u'.';
    else if (commas == 1)
        decimal = text.size() - text.indexOf(u',') - 1 == 3 && !commaDecimal ? QChar() : QChar(u',');
    else if (points == 1)
        decimal = text.size() - text.indexOf(u'.') - 1 == 3 && commaDecimal ? QChar() : QChar(u'.');
    const QChar grouping = decimal == u',' ? u'.' : u',';
    // The last mark was taken as the decimal sign, so a second one of its kind, as in
    // "1,234.56.78", makes the amount unreadable.
    if (decimal.isNull() ? false : text.count(decimal) > 1)
        return std::nullopt;
    // Groups of thousands are three digits each after the first.
    const QString whole = decimal.isNull() ? text : text.left(text.lastIndexOf(decimal));
    // "1,234,567.00" passes with 1,234,567 as its whole part; "12,34.00" is refused rather than
    // read as 1234.
    if (whole.contains(grouping) || (decimal.isNull() && (commas > 1 || points > 1))) {
        static const QRegularExpression groups(QStringLiteral("^\\d{1,3}([.,]\\d{3})+$"));
        if (!groups.match(whole).hasMatch())
            return std::nullopt;
    }
    // Leaves bare digits with at most one point for the parser: "1.234,56" becomes "1234.56".
    QString plain = text;
    plain.remove(grouping);
    if (decimal.isNull())
        plain.remove(u'.').remove(u',');
    else
        plain.replace(decimal, u'.');
    const std::optional<Decimal> value = Decimal::parse(plain.toStdString());
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<QString> bankDate(const QString &raw)
{
    // Drops a time of day, so "2024-03-05T10:15" and "2024-03-05 10:15" both leave the date alone.
    const QString text = raw.trimmed().section(u'T', 0, 0).section(u' ', 0, 0);
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // The day comes first, so 05/03/2024 is 5 March, and the same separator must stand in both
    // places.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})([/.\\-])(\\d{1,2})\\2(\\d{4})$"));
    // A spreadsheet's day number (days since 30 December 1899) for a date
    // cell; a time of day after its point is not part of the date.
    static const QRegularExpression dayNumber(QStringLiteral("^(\\d{5})(\\.\\d+)?$"));
    // Stays invalid when no form fits, and a fitting text with an impossible date, such as
    // 31/02/2024, is invalid too; both end in the check below. Day number 45292 gives 2024-01-01.
    QDate date;
    if (const QRegularExpressionMatch match = yearFirst.match(text); match.hasMatch())
        date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    else if (const QRegularExpressionMatch match = dayFirst.match(text); match.hasMatch())
        date = QDate(match.captured(4).toInt(), match.captured(3).toInt(), match.captured(1).toInt());
    else if (const QRegularExpressionMatch match = dayNumber.match(text); match.hasMatch())
        date = QDate(1899, 12, 30).addDays(match.captured(1).toLongLong());
    if (!date.isValid())
        return std::nullopt;
    return date.toString(Qt::ISODate);
}

QList<StatementLine> readStatementLines(const QList<SheetRow> &rows)
{
    QHash<Column, int> columns;
    qsizetype header = 0;
    // The step runs once more after the header is found, so `header` ends on the first data row: a
    // header at index 2 leaves 3.
    for (; header < std::min(rows.size(), maxRowsAboveHeader + 1) && columns.isEmpty(); ++header)
        columns = columnsOf(rows[header]);
    if (columns.isEmpty())
        throw HttpError::invalid(QStringLiteral("file"), {Msg::BankColumnsMissing});
    const auto column = [&columns](Column which) {
        return columns.contains(which) ? std::optional<int>(columns.value(which)) : std::nullopt;
    };
    // One signed amount when the file has it, else money in and out.
    const QList<Column> amountColumns =
        columns.contains(Column::Amount) ? QList<Column>{Column::Amount} : QList<Column>{Column::In, Column::Out};
    // All amounts are gathered before any is parsed, because a later "5,50" may decide how "1,234"
    // in the first row is read.
    const QList<SheetRow> data = rows.mid(header);
    QStringList amountCells;
    for (const SheetRow &row : data)
        for (const Column which : amountColumns)
            if (const QString text = cellOf(row, column(which)); !text.isEmpty())
                amountCells.append(text);
    const bool commaDecimal = fileUsesDecimalComma(amountCells);

    QList<StatementLine> lines;
    FieldErrors problems;
    // Problems pile up instead of throwing at once, so that one answer names every bad row.
    const auto refuse = [&problems](Msg msg, QStringList args) {
        problems.emplace_back(QStringLiteral("file"), Text{msg, std::move(args)});
    };
    for (const SheetRow &row : data) {
        const QString rowNumber = QString::number(row.number);
        const QString dateText = cellOf(row, column(Column::Date));
        std::optional<Decimal> amount;
        bool hasAmount = false;
        bool readable = true;
        // In and out columns hold amounts without a sign: out is money out.
        for (const Column which : amountColumns) {
            const QString text = cellOf(row, column(which));
            if (text.isEmpty())
                continue;
            // Set before parsing, so an unreadable amount is not also reported as a missing one.
            hasAmount = true;
            const std::optional<Decimal> value = bankAmount(text, commaDecimal);
            if (!value) {
                refuse(Msg::BankRowAmount, {rowNumber, text});
                readable = false;
                continue;
            }
            // Banks may write money out as 30 or -30; both count as -30 in an out column. A row
            // with 100 in and 30 out nets to 70.
            const Decimal magnitude = *value < Decimal() ? -*value : *value;
            amount = amount.value_or(Decimal())
                     + (which == Column::Amount ? *value : which == Column::In ? magnitude : -magnitude);
        }
        // Blank rows and rows of text alone are passed over, but a date without an amount, or the
        // reverse, is a problem.
        if (dateText.isEmpty() && !hasAmount)
            continue;
        if (dateText.isEmpty() || !hasAmount) {
            refuse(Msg::BankRowIncomplete, {rowNumber});
            continue;
        }
        const std::optional<QString> date = bankDate(dateText);
        if (!date) {
            refuse(Msg::BankRowDate, {rowNumber, dateText});
            continue;
        }
        // Comes after the date check, so a row with a bad date and a bad amount reports both. Past
        // this point `amount` surely holds a value.
        if (!readable)
            continue;
        // Tested after rounding, as the line stores the rounded amount: 0.004 is refused, and so
        // is 50 in with 50 out.
        if (amount->rounded(2).isZero()) {
            refuse(Msg::BankRowZero, {rowNumber});
            continue;
        }
        lines.append({.row = row.number,
                      .date = *date,
                      .description = cellOf(row, column(Column::Description)),
                      .reference = cellOf(row, column(Column::Reference)),
                      .amount = amount->rounded(2)});
    }
    // Goes before the check for no lines, so a file whose rows all failed gets its problems listed
    // instead of being called empty.
    if (!problems.empty())
        throw HttpError::invalid(std::move(problems));
    if (lines.isEmpty())
        throw HttpError::invalid(QStringLiteral("file"), {Msg::ImportNoRows});
    return lines;
}
