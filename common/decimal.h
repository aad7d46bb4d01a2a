#pragma once

// Exact decimal amounts for money arithmetic, shared by the client and the
// sandbox so that both compute a document's figures the same way.
//
// A Decimal is a fixed-point number with nine decimal places held in a 128-bit
// integer: sums and products of prices, quantities and percentages are exact
// (0.1 + 0.2 is 0.3, not 0.30000000000000004), and only a division (a price
// that includes a tax) rounds, at the ninth place, far below a currency's
// minor unit. Rounding to the minor unit happens once, when an amount is
// written, half away from zero as people round: 1.005 becomes 1.01.
//
// Header-only on purpose: the sandbox shares no library with the client.

#include <charconv>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Decimal {
public:
    static constexpr int places = 9;

    constexpr Decimal() = default;
    constexpr Decimal(int whole) : _units(Int(whole) * unit) {}

    // Plain decimal text: optional sign, digits with an optional fraction,
    // an optional exponent ("2.5e3"); spaces around allowed. Thousands
    // separators are not numbers. Digits beyond the ninth place are rounded
    // half away from zero; a magnitude beyond 10^20 is not accepted.
    static std::optional<Decimal> parse(std::string_view text)
    {
        while (!text.empty() && isSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isSpace(text.back()))
            text.remove_suffix(1);
        bool negative = false;
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        std::string digits;  // every significant digit, integer part first
        int fractionDigits = 0;
        bool seenPoint = false;
        bool seenDigit = false;
        std::size_t at = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c >= '0' && c <= '9') {
                seenDigit = true;
                if (digits.empty() && c == '0' && !seenPoint)
                    continue;  // leading zeros carry nothing
                digits.push_back(c);
                fractionDigits += seenPoint ? 1 : 0;
            } else if (c == '.' && !seenPoint) {
                seenPoint = true;
            } else {
                break;
            }
        }
        if (!seenDigit)
            return std::nullopt;
        int exponent = 0;
        if (at < text.size()) {
            if (text[at] != 'e' && text[at] != 'E')
                return std::nullopt;
            std::string_view rest = text.substr(at + 1);
            if (!rest.empty() && rest.front() == '+')
                rest.remove_prefix(1);
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
            if (error != std::errc() || end != rest.data() + rest.size() || rest.empty())
                return std::nullopt;
        }
        // The value is digits × 10^(exponent − fractionDigits); shift so that
        // the last kept digit sits at the ninth decimal place.
        const long shift = long(exponent) - fractionDigits + places;
        if (shift < 0) {
            const long dropped = -shift;
            if (dropped >= long(digits.size()) + 1) {
                digits.clear();  // far below the ninth place: zero
            } else {
                const bool roundUp = digits[digits.size() - std::size_t(dropped)] >= '5';
                digits.resize(digits.size() - std::size_t(dropped));
                Int value = 0;
                if (!accumulate(digits, value))
                    return std::nullopt;
                value += roundUp ? 1 : 0;
                return Decimal::fromUnits(negative ? -value : value);
            }
        }
        Int value = 0;
        if (!accumulate(digits, value))
            return std::nullopt;
        for (long i = 0; i < shift && value != 0; ++i) {
            if (value > maxUnits / 10)
                return std::nullopt;
            value *= 10;
        }
        if (value > maxUnits)
            return std::nullopt;
        return Decimal::fromUnits(negative ? -value : value);
    }

    // The decimal the double was written from: its shortest text that reads
    // back to the same double, so 0.1 is 0.1 and not 0.1000000000000000055.
    // Not-a-number, infinities and magnitudes beyond 10^20 give nothing.
    static std::optional<Decimal> fromDouble(double value)
    {
        char text[64];
        const auto [end, error] = std::to_chars(text, text + sizeof text, value);
        if (error != std::errc())
            return std::nullopt;
        return parse(std::string_view(text, std::size_t(end - text)));
    }

    constexpr Decimal operator-() const { return fromUnits(-_units); }
    constexpr Decimal operator+(Decimal other) const { return fromUnits(_units + other._units); }
    constexpr Decimal operator-(Decimal other) const { return fromUnits(_units - other._units); }
    Decimal &operator+=(Decimal other) { _units += other._units; return *this; }
    Decimal &operator-=(Decimal other) { _units -= other._units; return *this; }

    // The product, rounded half away from zero at the ninth place. The
    // multiplier is split into its whole and fraction parts so that amounts up
    // to 10^20 never overflow the 128-bit intermediate.
    constexpr Decimal operator*(Decimal other) const
    {
        const Int whole = other._units / unit;
        const Int fraction = other._units % unit;
        return fromUnits(_units * whole + divideRounded(_units * fraction, unit));
    }

    // The quotient, rounded half away from zero at the ninth place; a zero
    // divisor gives zero (callers guard the cases where that can happen).
    constexpr Decimal operator/(Decimal other) const
    {
        if (other._units == 0)
            return {};
        return fromUnits(divideRounded(_units * unit, other._units));
    }

    constexpr auto operator<=>(const Decimal &) const = default;
    constexpr bool isZero() const { return _units == 0; }

    // Rounded half away from zero to `decimals` places (0 … 9).
    constexpr Decimal rounded(int decimals) const
    {
        Int step = 1;
        for (int i = decimals; i < places; ++i)
            step *= 10;
        return fromUnits(divideRounded(_units, step) * step);
    }

    // Exactly `decimals` places after rounding: "115.00", "-0.50".
    std::string fixed(int decimals) const
    {
        const Decimal value = rounded(decimals);
        std::string digits = magnitudeDigits(value._units);
        std::string text = digits.substr(0, digits.size() - places);
        if (decimals > 0)
            text += '.' + digits.substr(digits.size() - places, std::size_t(decimals));
        return (value._units < 0 ? "-" : "") + text;
    }

    // The shortest exact text: "30", "2.5", "0.125".
    std::string plain() const
    {
        std::string digits = magnitudeDigits(_units);
        std::string whole = digits.substr(0, digits.size() - places);
        std::string fraction = digits.substr(digits.size() - places);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        return (_units < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    }

    double toDouble() const
    {
        const std::string text = plain();
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

private:
    __extension__ typedef __int128 Int;
    static constexpr Int unit = 1'000'000'000;
    static constexpr Int maxUnits = Int(100'000'000'000'000'000) * 1000 * unit;  // 10^20

    static constexpr Decimal fromUnits(Int units)
    {
        Decimal value;
        value._units = units;
        return value;
    }

    static constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static bool accumulate(const std::string &digits, Int &value)
    {
        for (const char c : digits) {
            const int digit = c - '0';
            if (value > (maxUnits - digit) / 10)
                return false;
            value = value * 10 + digit;
        }
        return true;
    }

    static constexpr Int divideRounded(Int numerator, Int denominator)
    {
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        const Int quotient = numerator / denominator;
        const Int remainder = numerator % denominator;
        if (remainder * 2 >= denominator)
            return quotient + 1;
        if (-remainder * 2 >= denominator)
            return quotient - 1;
        return quotient;
    }

    // The magnitude's digits, at least places + 1 of them.
    static std::string magnitudeDigits(Int units)
    {
        Int magnitude = units < 0 ? -units : units;
        std::string digits;
        do {
            digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
            magnitude /= 10;
        } while (magnitude != 0);
        if (digits.size() < std::size_t(places) + 1)
            digits.insert(0, std::size_t(places) + 1 - digits.size(), '0');
        return digits;
    }

    Int _units = 0;
};
