#pragma once
// The eight built-in reports: their server paths and titles, which of them
// cover a period or offer a branch, and the query each one is asked (and
// printed) with.

#include "core/json.h"

#include <QString>

#include <optional>

enum class ReportKind {
    trialBalance,
    incomeStatement,
    balanceSheet,
    aging,
    stock,
    cashFlow,
    comparativeIncome,
    generalJournal,
};

// The kind a menu entry names ("trialBalance", …, "stock"); nothing for others.
std::optional<ReportKind> reportKindNamed(const QString &name);

QString reportPath(ReportKind kind);
QString reportTitle(ReportKind kind);
// Whether the report covers a period (from and to) rather than a date.
bool isRanged(ReportKind kind);
// Whether the report can be asked for one branch.
bool offersBranch(ReportKind kind);
// Whether the report is asked at one date (the "to" date).
bool isDated(ReportKind kind);

// What the person chose on a report screen.
struct ReportQuery {
    QString from;  // yyyy-MM-dd
    QString to;    // the one date of dated reports
    std::optional<qint64> branch;
    bool priorYear = false;  // compare with the same period last year, not the previous one

    // The first of January of this year to today, every branch.
    static ReportQuery defaults();
};

// The query parameters of a report, which its print menu sends too: "from"
// and "to" for ranged kinds; "compare" = "prior_year" for the comparative
// income statement when asked (nothing otherwise); "date" for dated kinds;
// "branch_id" when a branch is chosen and the kind offers one.
Json reportParameters(ReportKind kind, const ReportQuery &query);
