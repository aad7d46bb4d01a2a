#pragma once

#include "common/decimal.h"
#include "records/sheet.h"

#include <QList>
#include <QString>

#include <optional>

// One line of a bank statement as the bank wrote it.
struct StatementLine {
    qint64 row = 0;  // the file's row, as a spreadsheet shows it
    QString date;    // yyyy-MM-dd
    QString description;
    QString reference;
    Decimal amount;  // money in above zero, money out below
};

// Reads the lines of a statement as banks export them: a header row (below a
// few title rows at most) naming
// the date, the description, the reference and either one signed amount or
// money in and money out in two columns (English, Arabic or Turkish words);
// dates as yyyy-MM-dd, dd/MM/yyyy or d.M.yyyy (or a spreadsheet's day number);
// amounts with a decimal point or comma, grouped thousands, and negatives in
// parentheses or with a trailing minus. Rows with neither a date nor an amount
// (titles, running balances) are passed over. Throws a 422 on "file" naming
// each row it cannot read, so nothing of a half-read statement is kept.
QList<StatementLine> readStatementLines(const QList<SheetRow> &rows);

// "1.234,56", "(1,234.56)", "50-", "1 234,5" and the like; `commaDecimal`
// says how a lone separator followed by three digits is read.
std::optional<Decimal> bankAmount(const QString &text, bool commaDecimal);
// "2026-03-05", "05/03/2026", "5.3.2026" or a spreadsheet's day number.
std::optional<QString> bankDate(const QString &text);
