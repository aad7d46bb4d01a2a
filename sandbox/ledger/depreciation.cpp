/*
 * Charges the months of depreciation an asset still owes up to a date and writes the new figures
 * into its JSON. applies must hold before run is called, because run divides by the life in months
 * and counts from a valid acquisition date. run resumes after the stored depreciated_months, so
 * repeating it for the same month charges nothing.
 */
#include "ledger/depreciation.h"

#include "http/fields.h"

#include <algorithm>

namespace {

// Days are ignored: 31 January to 1 February is one month.
int monthsBetween(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

QDate acquiredOn(const Json &asset)
{
    return QDate::fromString(textOf(asset.value("acquired_on", Json())), Qt::ISODate);
}

} // namespace

bool Depreciation::applies(const Json &asset, const QDate &date)
{
    const QDate acquired = acquiredOn(asset);
    const QString method = textOf(asset.value("method", Json()));
    return asset.value("status", Json()) == "active" && asset.value("disposed_on", Json()).is_null()
        && (method == u"straight_line" || method == u"declining_balance") && acquired.isValid() && acquired <= date
        && toNumber(asset.value("useful_life_months", Json(0))) >= 1;
}

Depreciation::Charge Depreciation::run(Json &asset, const QDate &date)
{
    const double cost = toNumber(asset.value("cost", Json(0)));
    const double salvage = toNumber(asset.value("salvage_value", Json(0)));
    const int life = int(toNumber(asset.value("useful_life_months", Json(0))));
    const bool declining = asset.value("method", Json()) == "declining_balance";
    const QDate acquired = acquiredOn(asset);
    double accumulated = toNumber(asset.value("accumulated_depreciation", Json(0)));
    const int charged = int(toNumber(asset.value("depreciated_months", Json(0))));
    // Month k (from 0) is the k-th month after the acquisition month.
    const int through = std::min(monthsBetween(acquired, date), life - 1);

    Charge charge;
    // Catches up on all uncharged months, the acquisition month included: bought in March and
    // first run for May, it covers months 0, 1 and 2.
    for (int month = charged; month <= through; ++month) {
        const double left = roundMoney(cost - salvage - accumulated);
        double amount = 0;
        if (month == life - 1) {
            amount = left;  // the rounding of earlier months ends here
        } else if (declining) {
            const double bookValue = cost - accumulated;
            // Takes the larger of the double declining rate and an even spread of what is left. A
            // cost of 1200 without salvage over 12 months starts at 200, not 100.
            amount = std::max(bookValue * 2 / life, left / (life - month));
        } else {
            amount = (cost - salvage) / life;
        }
        amount = std::clamp(roundMoney(amount), 0.0, std::max(left, 0.0));
        accumulated = roundMoney(accumulated + amount);
        charge.amount += amount;
        ++charge.months;
    }
    // With nothing due the asset is left untouched.
    if (charge.months == 0)
        return charge;
    charge.amount = roundMoney(charge.amount);
    asset["accumulated_depreciation"] = accumulated;
    asset["book_value"] = roundMoney(cost - accumulated);
    asset["depreciated_months"] = charged + charge.months;
    // One less because month 0 is the acquisition month: three months from March end in May.
    asset["depreciated_through"] = acquired.addMonths(charged + charge.months - 1).toString(QStringLiteral("yyyy-MM"));
    return charge;
}
