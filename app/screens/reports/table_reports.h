#pragma once
// The tabular reports the menu offers, each described once: its title, the
// path it asks (built from the record picked, for the ledger and the contact
// statement), its columns and the totals under it.

#include "records/resource_spec.h"
#include "report_csv.h"

#include <functional>
#include <optional>

// A total line under a report table: a dotted path into the reply ("totals.net").
struct ReportTotal {
    QString path;
    QString label;
};

struct TableReport {
    QString key;    // the menu entry's
    QString title;
    std::function<QString(const QString &picked)> pathFor;
    // The address of a link the record's contact can open; none for most.
    std::function<QString(const QString &picked)> sharePathFor{};
    QList<ReportColumn> columns;
    std::optional<RefSpec> ref{};  // a record to pick first
    QString refHint{};
    bool ranged = true;
    QList<ReportTotal> totals{};
};

// The report a menu entry names; nothing for others.
std::optional<TableReport> tableReportNamed(const QString &key);

// The value at a dotted path: each step goes into an object; a step through
// anything else, or a missing member, leaves nothing.
std::optional<Json> valueAtPath(const Json &reply, const QString &path);

// What a cell shows: amounts as money; other values as text, a date-time
// ("2024-05-01T10:00:00Z") as its date.
QString reportCellText(const Json &value, bool numeric);

struct ReportTotalLine {
    QString label;
    Json value;
};
// The totals a reply has, in order, then "Closing balance" when it has "closing".
QList<ReportTotalLine> reportTotalLines(const TableReport &report, const Json &reply);
