#pragma once
// The tabular report bodies: trial balance, aging and stock, each a data card
// (a table in wide windows, a tile per row in narrow ones) over a total band.

#include "core/json.h"

class QWidget;

QWidget *trialBalanceBody(const Json &reply);
QWidget *agingBody(const Json &reply);
QWidget *stockBody(const Json &reply);

// The aging buckets in order, as reply keys; the first is not yet due and the
// last is the contact's total.
inline constexpr const char *agingBuckets[] = {"current", "1_30", "31_60", "61_90", "over_90", "total"};
// Whether a bucket's amount is shown in red: an overdue bucket holding more than 0.
bool isOverdueAmount(std::string_view bucket, const Json &value);
