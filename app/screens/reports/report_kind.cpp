/*
 * Holds the fixed facts about each report kind and builds the parameters it is requested with.
 * Names, paths and titles sit in one table indexed by the enum's value, while the predicates say
 * which parts of a ReportQuery a kind uses. reportParameters applies those predicates, so a caller
 * can pass the whole query and unused choices are left out.
 */
#include "report_kind.h"

#include "core/format.h"

#include <QCoreApplication>

#include <array>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ReportKind)
};

struct KindInfo {
    const char *name;  // as the menu names it
    const char *path;
    const char *title;
};

// Must follow the order of ReportKind, since infoOf and reportKindNamed convert between index and
// enum: aging has the value 3 and is kinds[3]. The titles are only marked for translation here;
// reportTitle translates them when asked, under the same "ReportKind" context.
const std::array<KindInfo, 8> kinds{{
    {"trialBalance", "reports/trial-balance", QT_TRANSLATE_NOOP("ReportKind", "Trial balance")},
    {"incomeStatement", "reports/income-statement", QT_TRANSLATE_NOOP("ReportKind", "Income statement")},
    {"balanceSheet", "reports/balance-sheet", QT_TRANSLATE_NOOP("ReportKind", "Balance sheet")},
    {"aging", "reports/aging", QT_TRANSLATE_NOOP("ReportKind", "Aging")},
    {"stock", "reports/stock", QT_TRANSLATE_NOOP("ReportKind", "Stock report")},
    {"cashFlow", "reports/cash-flow", QT_TRANSLATE_NOOP("ReportKind", "Cash flow")},
    {"comparativeIncome", "reports/comparative-income", QT_TRANSLATE_NOOP("ReportKind", "Comparative P&L")},
    {"generalJournal", "reports/general-journal", QT_TRANSLATE_NOOP("ReportKind", "General journal")},
}};

const KindInfo &infoOf(ReportKind kind)
{
    // at() throws for a value outside the table instead of reading past it.
    return kinds.at(std::size_t(kind));
}

} // namespace

std::optional<ReportKind> reportKindNamed(const QString &name)
{
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (name == QLatin1String(kinds[i].name))
            return ReportKind(i);
    return std::nullopt;
}

QString reportPath(ReportKind kind)
{
    return QString::fromLatin1(infoOf(kind).path);
}

QString reportTitle(ReportKind kind)
{
    return Tr::tr(infoOf(kind).title);
}

bool isRanged(ReportKind kind)
{
    switch (kind) {
    case ReportKind::trialBalance:
    case ReportKind::incomeStatement:
    case ReportKind::cashFlow:
    case ReportKind::comparativeIncome:
    case ReportKind::generalJournal:
        return true;
    case ReportKind::balanceSheet:
    case ReportKind::aging:
    case ReportKind::stock:
        return false;
    }
    return false;
}

bool offersBranch(ReportKind kind)
{
    return kind != ReportKind::aging && kind != ReportKind::stock;
}

bool isDated(ReportKind kind)
{
    // Stock is neither dated nor ranged, so it is asked without any date.
    return kind == ReportKind::balanceSheet || kind == ReportKind::aging;
}

ReportQuery ReportQuery::defaults()
{
    const QString day = today();
    // Keeps the year and adds the first of January: "2026-12-18" gives "2026-01-01".
    return {.from = day.left(4) + QStringLiteral("-01-01"), .to = day};
}

Json reportParameters(ReportKind kind, const ReportQuery &query)
{
    // Starts as an empty object, so a kind with nothing to send still gives {} and not null.
    Json parameters = Json::object();
    if (isRanged(kind)) {
        parameters["from"] = query.from;
        parameters["to"] = query.to;
    }
    if (kind == ReportKind::comparativeIncome && query.priorYear)
        parameters["compare"] = "prior_year";
    if (isDated(kind))
        parameters["date"] = query.to;
    // A branch left in the query is dropped for kinds that offer none.
    if (query.branch && offersBranch(kind))
        parameters["branch_id"] = *query.branch;
    return parameters;
}
