/*
 * Guards a company's books period by period: it refuses dates in closed periods and checks the
 * order in which periods close and reopen. The rules work on one sorted list read afresh from the
 * store, and compare ISO dates as texts. The checks throw and change nothing, and closed and
 * reopened only return an altered copy, so a caller runs the matching check first and then stores
 * the copy itself. Only openYear writes records.
 */
#include "ledger/fiscal_periods.h"

#include "http/fields.h"
#include "http/http.h"
#include "storage/record_store.h"

#include <QDate>

#include <algorithm>

namespace {

const QString periods = QStringLiteral("periods");

QString startOf(const Json &period)
{
    return textOf(period.value("starts_on", Json()));
}

QString endOf(const Json &period)
{
    return textOf(period.value("ends_on", Json()));
}

HttpError refused(const char *code, Msg msg, QStringList args)
{
    return {422, code, {msg, std::move(args)}};
}

} // namespace

// Either field alone marks a period closed, so code that changes the state has to set both, as
// closed and reopened do.
bool FiscalPeriods::isClosed(const Json &period)
{
    return period.value("status", Json()) == "closed" || period.value("is_closed", Json()) == true;
}

QList<Json> FiscalPeriods::_all()
{
    QList<Json> rows = _records.list(_company, periods, {}).rows;
    // Callers rely on this order: the first open period met in requireClosable is the oldest one.
    std::sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return startOf(a) < startOf(b); });
    return rows;
}

void FiscalPeriods::requireOpen(const QString &date, const QString &field)
{
    // ISO dates compare as texts.
    for (const Json &period : _all())
        if (isClosed(period) && startOf(period) <= date && date <= endOf(period))
            throw HttpError::invalid(field, {Msg::PeriodClosed, {date}});
}

void FiscalPeriods::requireClosable(const Json &period)
{
    for (const Json &other : _all())
        if (startOf(other) < startOf(period) && !isClosed(other))
            throw refused("period_order", Msg::EarlierPeriodOpen, {startOf(other)});
}

void FiscalPeriods::requireReopenable(const Json &period)
{
    const QList<Json> rows = _all();
    // Walks from the newest period back, so the error names the latest closed one, which has to
    // reopen first.
    for (auto other = rows.crbegin(); other != rows.crend(); ++other)
        if (startOf(*other) > startOf(period) && isClosed(*other))
            throw refused("period_order", Msg::LaterPeriodClosed, {startOf(*other)});
}

QList<Json> FiscalPeriods::ofYear(int year)
{
    // A period belongs to the year it starts in, even if it ends in the next.
    const QString prefix = QString::number(year) + u'-';
    QList<Json> rows = _all();
    rows.removeIf([&](const Json &period) { return !startOf(period).startsWith(prefix); });
    return rows;
}

QList<Json> FiscalPeriods::openYear(int year)
{
    if (!ofYear(year).isEmpty())
        throw refused("year_exists", Msg::YearAlreadyOpen, {QString::number(year)});
    QList<Json> created;
    for (int month = 1; month <= 12; ++month) {
        const QDate start(year, month, 1);
        // The end is the day before the next month starts, so February ends on the 28th or 29th
        // without a table of month lengths.
        created.append(_records.insert(_company, periods,
                                       {{"starts_on", start.toString(Qt::ISODate)},
                                        {"ends_on", start.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                                        {"status", "open"},
                                        {"is_closed", false}}));
    }
    return created;
}

void FiscalPeriods::requireYearClosable(int year)
{
    if (ofYear(year).isEmpty())
        throw refused("year_missing", Msg::YearHasNoPeriods, {QString::number(year)});
    // Looks at all earlier years, not just the previous one; the error shows the first four
    // characters of the start date, the year.
    const QString yearStart = QDate(year, 1, 1).toString(Qt::ISODate);
    for (const Json &period : _all())
        if (startOf(period) < yearStart && !isClosed(period))
            throw refused("period_order", Msg::EarlierYearOpen, {startOf(period).left(4)});

    // The store filters by status alone; the year is matched below on the date's text.
    ListQuery drafts;
    drafts.equals = {{QStringLiteral("status"), QStringLiteral("draft")}};
    const QString prefix = QString::number(year) + u'-';
    const QList<Json> journals = _records.list(_company, QStringLiteral("journals"), drafts).rows;
    const auto inYear = std::count_if(journals.cbegin(), journals.cend(), [&](const Json &journal) {
        return textOf(journal.value("date", Json())).startsWith(prefix);
    });
    if (inYear > 0)
        throw refused("draft_journals", Msg::DraftJournalsInYear, {QString::number(year), QString::number(inYear)});
}

Json FiscalPeriods::closed(Json period)
{
    period["status"] = "closed";
    period["is_closed"] = true;
    return period;
}

Json FiscalPeriods::reopened(Json period)
{
    period["status"] = "open";
    period["is_closed"] = false;
    return period;
}
