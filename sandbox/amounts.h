#pragma once

// Money is worked out in exact decimals and becomes a JSON number only when it
// is stored, rounded to cents there and nowhere before, so the figures match
// what a client computes from the same lines to the cent.

#include "common/decimal.h"
#include "json.h"

// A stored or sent value as the decimal it was written as: a number as its
// shortest spelling (0.1 is 0.1), a numeric text as read, anything else 0.
inline Decimal exactOf(const Json &value)
{
    if (value.is_number_integer())
        return Decimal::parse(value.dump()).value_or(Decimal());
    if (value.is_number())
        return Decimal::fromDouble(value.get<double>()).value_or(Decimal());
    if (value.is_string())
        return Decimal::parse(value.get<std::string>()).value_or(Decimal());
    return {};
}

// An amount as stored: rounded to cents, half away from zero.
inline double storedMoney(Decimal amount)
{
    return amount.rounded(2).toDouble();
}
