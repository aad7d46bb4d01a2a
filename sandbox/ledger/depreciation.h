#pragma once

#include "http/json.h"

#include <QDate>

// Monthly depreciation of one fixed asset. An asset is depreciated from the
// month it was acquired, one charge per month of its useful life, down to its
// salvage value and never below it. The asset keeps how many months it has
// been charged, so a run for a month already charged adds nothing.
//   straight_line:      (cost − salvage) / useful life, every month
//   declining_balance:  double declining: book value × 2 / useful life, or the
//                       straight line of what is left over the months left
//                       when that is more, so the life ends at the salvage value
class Depreciation {
public:
    struct Charge {
        int months = 0;
        double amount = 0;
    };

    // Whether the run of `date` depreciates this asset at all: active, not
    // disposed, with a method, acquired on or before the date.
    static bool applies(const Json &asset, const QDate &date);
    // Charges the months from the last one charged through the month of
    // `date`, and stores the totals on the asset ("accumulated_depreciation",
    // "book_value", "depreciated_months", "depreciated_through").
    static Charge run(Json &asset, const QDate &date);
};
