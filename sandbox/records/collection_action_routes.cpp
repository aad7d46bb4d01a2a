/*
 * Runs bulk actions on one company's fiscal periods, cash boxes and assets. A handler first checks
 * the member's write right, then reads the date from the body, then checks that date against the
 * fiscal calendar, and only after that writes rows and audit entries inside a transaction. The
 * answer is built from the rows as the store returned them. An exception on the way leaves the
 * transaction uncommitted, so a run takes effect as a whole or not at all.
 */
#include "records/collection_action_routes.h"

#include "storage/audit_log.h"
#include "storage/database.h"
#include "ledger/amounts.h"
#include "ledger/depreciation.h"
#include "http/fields.h"
#include "ledger/fiscal_periods.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"

#include <QDate>

namespace {

const QString accounting = QStringLiteral("accounting");
const QString periods = QStringLiteral("periods");
const QString cashBoxes = QStringLiteral("cash_boxes");
const QString assets = QStringLiteral("assets");

// The required date `key` of the body.
QDate requiredDate(const Call &call, const char *key)
{
    Fields fields(call.request.json());
    const std::optional<QString> date = fields.date(key, Fields::Required);
    // Has to come before the date is dereferenced: a missing or malformed date leaves the optional
    // empty, and the failure noted in `fields` is raised here.
    fields.check();
    return QDate::fromString(*date, Qt::ISODate);
}

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

Json listed(const QList<Json> &rows)
{
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    return list;
}

// The rate of the newest exchange rate of `currency` dated on or before `date`.
std::optional<double> rateOn(RecordStore &records, qint64 company, const QString &currency, const QString &date)
{
    // Dates are compared as ISO text, whose order is also the order of the calendar. With rates
    // dated 2024-01-31 and 2024-03-31, a request for 2024-02-15 gets the January one, since the
    // March rate lies after the date. Of two rates on the same day the first one listed stays,
    // because the comparison is strict.
    ListQuery query;
    query.equals = {{QStringLiteral("currency"), currency}};
    std::optional<std::pair<QString, double>> newest;
    for (const Json &rate : records.list(company, QStringLiteral("exchange_rates"), query).rows) {
        const QString day = textOf(rate.value("date", Json()));
        if (day <= date && (!newest || day > newest->first))
            newest = std::pair{day, toNumber(rate.value("rate", Json(0)))};
    }
    if (!newest)
        return std::nullopt;
    return newest->second;
}

} // namespace

void CollectionActionRoutes::addRoutes(Router &router)
{
    // The handlers capture `this`, so this object has to live as long as the router can call them.
    router.api("POST", QStringLiteral("periods/year"), Access::Member, [this](Call &call) { return _openYear(call); });
    router.api("POST", QStringLiteral("close-year"), Access::Member, [this](Call &call) { return _closeYear(call); });
    router.api("POST", QStringLiteral("fx-revaluation"), Access::Member, [this](Call &call) { return _revalue(call); });
    router.api("POST", QStringLiteral("depreciation"), Access::Member, [this](Call &call) { return _depreciate(call); });
}

Response CollectionActionRoutes::_openYear(Call &call)
{
    call.requireWrite(accounting);
    const QDate start = requiredDate(call, "date");
    // Only the year is passed on below, so another day is refused rather than silently widened:
    // 2024-07-01 would otherwise open the whole of 2024.
    if (start.month() != 1 || start.day() != 1)
        throw HttpError::invalid(QStringLiteral("date"), {Msg::NotYearStart, {QStringLiteral("date")}});

    Database::Transaction transaction(_database);
    const QList<Json> created = FiscalPeriods(_records, call.company()).openYear(start.year());
    for (const Json &period : created)
        _audit.created(call.member(), periods, period);
    transaction.commit();
    const QString year = QString::number(start.year());
    return Response::json({{"message", Text{Msg::YearOpened, {year, QString::number(created.size())}}.in(call.lang())},
                           {"year", start.year()},
                           {"periods", listed(created)}},
                          201);
}

Response CollectionActionRoutes::_closeYear(Call &call)
{
    call.requireWrite(accounting);
    const QDate end = requiredDate(call, "year_end");
    if (end.month() != 12 || end.day() != 31)
        throw HttpError::invalid(QStringLiteral("year_end"), {Msg::NotYearEnd, {QStringLiteral("year_end")}});

    FiscalPeriods fiscal(_records, call.company());
    // Asked before the transaction begins, so a year that may not be closed yet is refused with
    // nothing written.
    fiscal.requireYearClosable(end.year());
    Database::Transaction transaction(_database);
    QList<Json> closed;
    for (const Json &period : fiscal.ofYear(end.year())) {
        // Periods closed earlier are neither rewritten nor audited again, and they are left out of
        // the answer. If 3 of a year's 12 periods are closed already, the answer lists 9.
        if (FiscalPeriods::isClosed(period))
            continue;
        closed.append(_records.replace(call.company(), periods, FiscalPeriods::closed(period)));
        _audit.changed(call.member(), periods, period, closed.last(), QStringLiteral("close"));
    }
    transaction.commit();
    const QString year = QString::number(end.year());
    return Response::json({{"message", Text{Msg::YearClosed, {year}}.in(call.lang())},
                           {"year", end.year()},
                           {"periods", listed(closed)}});
}

Response CollectionActionRoutes::_revalue(Call &call)
{
    call.requireWrite(accounting);
    const QString date = isoDate(requiredDate(call, "date"));
    FiscalPeriods(_records, call.company()).requireOpen(date);

    // Every rate is checked before any box changes.
    const QString base = call.member().baseCurrency();
    // Keeps each box with the rate found for it, so the writing loop below needs no second lookup
    // and cannot fail for want of a rate.
    QList<std::pair<Json, double>> revalued;
    for (const Json &box : _records.list(call.company(), cashBoxes, {}).rows) {
        const QString currency = textOf(box.value("currency", Json()));
        // A box in the base currency, or with no currency, has nothing to convert.
        if (currency.isEmpty() || currency == base)
            continue;
        const std::optional<double> rate = rateOn(_records, call.company(), currency, date);
        // One currency without a rate on or before the date stops the run for all boxes, not just
        // for its own.
        if (!rate)
            throw HttpError(422, "no_rate", {Msg::NoExchangeRate, {currency, date}});
        revalued.append({box, *rate});
    }

    Database::Transaction transaction(_database);
    Json lines = Json::array();
    for (const auto &[before, rate] : revalued) {
        // Works on a copy, because the audit entry needs the row as it was. The date and rate of
        // an earlier revaluation are overwritten.
        Json box = before;
        box["revalued_on"] = date;
        box["revaluation_rate"] = rate;
        box = _records.replace(call.company(), cashBoxes, std::move(box));
        _audit.changed(call.member(), cashBoxes, before, box, QStringLiteral("revaluation"));
        lines.push_back({{"cash_box_id", box.at("id")},
                         {"name", box.value("name", Json())},
                         {"currency", box.value("currency", Json())},
                         {"rate", rate}});
    }
    transaction.commit();
    return Response::json({{"message", Text{Msg::CashBoxesRevalued, {QString::number(lines.size())}}.in(call.lang())},
                           {"date", date},
                           {"revalued", lines.size()},
                           {"cash_boxes", lines}});
}

Response CollectionActionRoutes::_depreciate(Call &call)
{
    // The right asked for here is the one on assets, while the other three actions ask for
    // accounting.
    call.requireWrite(assets);
    const QDate date = requiredDate(call, "date");
    FiscalPeriods(_records, call.company()).requireOpen(isoDate(date));

    Database::Transaction transaction(_database);
    Json lines = Json::array();
    double total = 0;
    for (const Json &before : _records.list(call.company(), assets, {}).rows) {
        if (!Depreciation::applies(before, date))
            continue;
        Json asset = before;
        // The charge is worked out on the copy, so `before` still holds the old figures for the
        // audit entry.
        const Depreciation::Charge charge = Depreciation::run(asset, date);
        // An asset with no month to charge is left alone: its last depreciation date does not move
        // and no entry is posted for it.
        if (charge.months == 0)
            continue;
        asset["last_depreciation_on"] = isoDate(date);
        // Stored before posting, so the ledger entry, the audit entry and the answer all use the
        // row that the store returned.
        asset = _records.replace(call.company(), assets, std::move(asset));
        _ledger.entries.postDepreciation(call.member(), asset, decimalOf(Json(charge.amount)), isoDate(date));
        _audit.changed(call.member(), assets, before, asset, QStringLiteral("depreciation"));
        total += charge.amount;
        lines.push_back({{"asset_id", asset.at("id")},
                         {"code", asset.value("code", Json())},
                         {"months", charge.months},
                         {"amount", charge.amount},
                         {"accumulated_depreciation", asset.at("accumulated_depreciation")},
                         {"book_value", asset.at("book_value")}});
    }
    transaction.commit();
    // The sum is kept in binary floating point, where 0.1 + 0.2 comes out slightly above 0.3, so
    // it is rounded once after the last asset.
    total = roundMoney(total);
    return Response::json({{"message", Text{Msg::DepreciationRun, {moneyText(total), QString::number(lines.size())}}.in(call.lang())},
                           {"date", isoDate(date)},
                           {"assets", lines.size()},
                           {"amount", total},
                           {"lines", lines}});
}
