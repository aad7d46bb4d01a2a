#pragma once
// Report tables as CSV files for spreadsheets: UTF-8 with a byte order mark
// (so spreadsheet programs read Arabic names right), figures as plain
// numbers, named after the report, its period and its branch.

#include "components/file_choice.h"
#include "core/json.h"
#include "report_kind.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A column of a report table: the key in each row object, its label, and
// whether it holds amounts.
struct ReportColumn {
    QString key;
    QString label;
    bool numeric = false;
};

struct CsvTable {
    QStringList header;
    QList<QStringList> rows;
};

// The rows under the columns: amounts as plain numbers, other values as text.
CsvTable csvTable(const QList<ReportColumn> &columns, const QList<Json> &rows);
// What a built-in report shows, line by line.
CsvTable reportCsv(ReportKind kind, const Json &reply);

// What the save dialog offers: CSV files.
FileFilter csvFilter();

// A figure as spreadsheets read it in every locale: "-1234.50", never "1,234.50".
QString csvNumber(const Json &value);
// The file's bytes, as spreadsheets read them (Csv::document).
QByteArray csvDocument(const CsvTable &table);
// "trial-balance_2026-01-01_2026-12-18_main-branch.csv": the report, its
// dates (either may be empty) and its branch (empty for every branch), with
// anything a file name cannot hold replaced by "-".
QString csvFileName(const QString &report, const QString &from, const QString &to, const QString &branch);
