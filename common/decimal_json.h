#pragma once

// A JSON value as an exact decimal, for the client and the sandbox alike.

#include "decimal.h"

#include <string>

// The decimal a value was written as: a number as its shortest spelling (0.1
// is 0.1, not the binary value nearest to it), a numeric text as read,
// anything else 0.
template <typename JsonValue>
Decimal decimalOf(const JsonValue &value)
{
    if (value.is_number_integer())
        return Decimal::parse(value.dump()).value_or(Decimal());
    if (value.is_number())
        return Decimal::fromDouble(value.template get<double>()).value_or(Decimal());
    if (value.is_string())
        return Decimal::parse(value.template get<std::string>()).value_or(Decimal());
    return {};
}
