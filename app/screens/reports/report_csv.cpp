/*
 * Turns a report's reply into a CSV table, then into the bytes and the name of a file. reportCsv
 * picks a builder by kind; the flat reports go through csvTable, which maps keys to columns, while
 * the sectioned ones and the journal lay out their lines themselves. Every builder ends with its
 * totals or result taken from the reply, not summed from the rows. Amounts pass through csvNumber
 * and other values through json::text. Fields are matched to the header by position alone, so a
 * line needs a field, if only an empty one, for each column.
 */
#include "report_csv.h"

#include "core/csv_writer.h"
#include "core/format.h"
#include "ledger_tables.h"
#include "report_cells.h"
#include "statement_body.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Gives the free functions here a tr() that looks texts up under "ReportBodies"; another context
// name would miss those translations.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ReportBodies)
};

QString cell(const Json &row, std::string_view key)
{
    return json::text(json::member(row, key));
}

CsvTable trialBalanceCsv(const Json &reply)
{
    CsvTable table = csvTable({{"code", Tr::tr("Code")},
                               {"name", Tr::tr("Account")},
                               {"debit", Tr::tr("Debit"), true},
                               {"credit", Tr::tr("Credit"), true},
                               {"closing_debit", Tr::tr("Balance") + u' ' + Tr::tr("Debit"), true},
                               {"closing_credit", Tr::tr("Balance") + u' ' + Tr::tr("Credit"), true}},
                              objectsUnder(reply, "rows"));
    const Json &totals = json::member(reply, "totals");
    // The empty field stands under the code column, so "Total" falls under the account names and
    // the four sums under their own columns. The keys below must keep the column order.
    QStringList total{QString(), Tr::tr("Total")};
    for (const char *key : {"debit", "credit", "closing_debit", "closing_credit"})
        total << csvNumber(json::member(totals, key));
    table.rows << total;
    return table;
}

// Flattens the sections into one table: the section title is repeated on each line, so a line
// still tells where it belongs after sorting or filtering. A section with no rows still gets its
// total line.
CsvTable statementCsv(ReportKind kind, const Json &reply)
{
    CsvTable table{.header = {Tr::tr("Section"), Tr::tr("Account"), Tr::tr("Amount")}, .rows = {}};
    for (const StatementSection &section : statementSections(kind, reply)) {
        for (const Json &row : section.rows)
            table.rows << QStringList{section.title, cell(row, "name"), csvNumber(json::member(row, "balance"))};
        table.rows << QStringList{section.title, Tr::tr("Total"), csvNumber(section.total)};
    }
    const StatementResult result = statementResult(kind, reply);
    // The result belongs to no account, so the middle field stays empty and the amount keeps to
    // the third column.
    table.rows << QStringList{result.title, QString(), csvNumber(result.amount)};
    return table;
}

CsvTable agingCsv(const Json &reply)
{
    QList<ReportColumn> columns{{"name", Tr::tr("Contact")}};
    const QStringList labels{Tr::tr("Not due"),    Tr::tr("1-30 days"),    Tr::tr("31-60 days"),
                             Tr::tr("61-90 days"), Tr::tr("Over 90 days"), Tr::tr("Total")};
    // Labels and agingBuckets are paired by index: i = 1 joins "1_30" to "1-30 days". Both hold
    // six entries and must grow together, since a longer label list would read past the end of the
    // array.
    for (int i = 0; i < labels.size(); ++i)
        columns << ReportColumn{QString::fromLatin1(agingBuckets[i]), labels[i], true};
    CsvTable table = csvTable(columns, objectsUnder(reply, "rows"));
    QStringList total{Tr::tr("Total")};
    for (const char *bucket : agingBuckets)
        total << csvNumber(json::member(json::member(reply, "totals"), bucket));
    table.rows << total;
    return table;
}

CsvTable stockCsv(const Json &reply)
{
    // The quantity is not marked numeric, so it is written as text and not brought to two decimals
    // like an amount.
    CsvTable table = csvTable({{"name", Tr::tr("Item")}, {"qty", Tr::tr("On hand")}, {"value", Tr::tr("Total"), true}},
                              objectsUnder(reply, "rows"));
    // Only the value is totalled; the quantity field stays empty.
    table.rows << QStringList{Tr::tr("Total"), QString(), csvNumber(json::member(reply, "total"))};
    return table;
}

CsvTable comparativeCsv(const Json &reply)
{
    CsvTable table{.header = {Tr::tr("Section"), Tr::tr("Account"), Tr::tr("Current"), Tr::tr("Comparison"),
                              Tr::tr("Change %")},
                   .rows = {}};
    // Rows, section totals and net profit all carry "current", "previous" and "change", so one
    // function writes them all. The change is a percentage and goes out as text, not as an amount
    // with two decimals.
    const auto line = [](const QString &section, const QString &name, const Json &values) {
        return QStringList{section, name, csvNumber(json::member(values, "current")),
                           csvNumber(json::member(values, "previous")), cell(values, "change")};
    };
    // Each tuple holds a section's title, the key of its rows and the key of its total object.
    for (const auto &[title, rows, total] : {std::tuple{Tr::tr("Income"), "income", "total_income"},
                                             std::tuple{Tr::tr("Expenses"), "expense", "total_expense"}}) {
        for (const Json &row : objectsUnder(reply, rows))
            table.rows << line(title, cell(row, "name"), row);
        table.rows << line(title, Tr::tr("Total"), json::member(reply, total));
    }
    table.rows << line(Tr::tr("Net profit"), QString(), json::member(reply, "net_profit"));
    return table;
}

CsvTable journalCsv(const Json &reply)
{
    CsvTable table{.header = {Tr::tr("Number"), Tr::tr("Date"), Tr::tr("Description"), Tr::tr("Code"), Tr::tr("Account"),
                              Tr::tr("Debit"), Tr::tr("Credit")},
                   .rows = {}};
    // One line per journal line, with the entry's number, date and memo repeated: an entry with
    // three lines gives three rows, and one without lines gives none.
    for (const Json &entry : objectsUnder(reply, "entries"))
        for (const Json &line : objectsUnder(entry, "lines"))
            table.rows << QStringList{cell(entry, "number"), cell(entry, "date"), cell(entry, "memo"), cell(line, "code"),
                                      cell(line, "account"), csvNumber(json::member(line, "debit")),
                                      csvNumber(json::member(line, "credit"))};
    // Seven fields to match the header: the label, four empty ones, then the debit and credit
    // sums.
    table.rows << QStringList{Tr::tr("Total"),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              csvNumber(json::member(reply, "total_debit")),
                              csvNumber(json::member(reply, "total_credit"))};
    return table;
}

} // namespace

CsvTable csvTable(const QList<ReportColumn> &columns, const QList<Json> &rows)
{
    CsvTable table;
    for (const ReportColumn &column : columns)
        table.header << column.label;
    for (const Json &row : rows) {
        QStringList fields;
        // Goes by the columns, not by the row's own keys, so every line has as many fields as the
        // header and keys without a column are left out.
        for (const ReportColumn &column : columns) {
            const Json &value = json::member(row, column.key.toStdString());
            fields << (column.numeric ? csvNumber(value) : json::text(value));
        }
        table.rows << fields;
    }
    return table;
}

CsvTable reportCsv(ReportKind kind, const Json &reply)
{
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // kind; the empty table below is for values outside the enum.
    switch (kind) {
    case ReportKind::trialBalance:
        return trialBalanceCsv(reply);
    case ReportKind::incomeStatement:
    case ReportKind::balanceSheet:
    case ReportKind::cashFlow:
        return statementCsv(kind, reply);
    case ReportKind::aging:
        return agingCsv(reply);
    case ReportKind::stock:
        return stockCsv(reply);
    case ReportKind::comparativeIncome:
        return comparativeCsv(reply);
    case ReportKind::generalJournal:
        return journalCsv(reply);
    }
    return {};
}

FileFilter csvFilter()
{
    return {.label = Tr::tr("CSV files"), .extensions = {QStringLiteral("csv")}};
}

QString csvNumber(const Json &value)
{
    // Always two decimals: 5 becomes "5.00".
    return QString::fromStdString(toDecimal(value).fixed(2));
}

QByteArray csvDocument(const CsvTable &table)
{
    return Csv::document(table.header, table.rows);
}

QString csvFileName(const QString &report, const QString &from, const QString &to, const QString &branch)
{
    // Letters of any script and digits stay; whatever else a file system
    // might refuse or read as a path becomes "-".
    static const QRegularExpression unsafe(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList parts{report};
    // Empty parts are dropped before joining, so a missing date leaves no double "_" behind.
    for (const QString &part : {from, to, branch})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    // A whole run of other characters becomes one "-", and those at the ends are removed: "(Main)
    // / North" turns into "-Main-North" and then "Main-North". An ISO date comes out unchanged.
    // Underscores inside a part are replaced too, which leaves "_" as the separator between parts.
    for (QString &part : parts)
        part = part.replace(unsafe, QStringLiteral("-")).remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    return parts.join(u'_') + QStringLiteral(".csv");
}
