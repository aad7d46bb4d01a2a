#pragma once

// Money is worked out in exact decimals and becomes a JSON number only when it
// is stored, rounded to cents there and nowhere before, so the figures match
// what a client computes from the same lines to the cent.

#include "common/decimal_json.h"
#include "http/json.h"

// An amount as stored: rounded to cents, half away from zero.
inline double storedMoney(Decimal amount)
{
    return amount.rounded(2).toDouble();
}
