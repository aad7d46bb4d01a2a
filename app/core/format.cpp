#include "format.h"

#include "common/decimal_json.h"

#include <QDate>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

// The shortest fixed-point spelling that reads back to the same double, without
// sign: 1.005 -> "1.005", 1e21 -> "1000000000000000000000".
std::string shortestDigits(double magnitude)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Rounds a plain decimal spelling ("123.456") to `decimals` places, half away
// from zero, working on the digits so that no binary error creeps in.
std::string roundDecimal(const std::string &digits, int decimals)
{
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    const bool roundUp = int(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');

    std::string all = whole + fraction;
    if (roundUp) {
        int i = int(all.size()) - 1;
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[i];
    }
    whole = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
    return decimals > 0 ? whole + '.' + fraction : whole;
}

std::string groupThousands(const std::string &whole)
{
    std::string grouped;
    const int length = int(whole.size());
    for (int i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    return grouped;
}

} // namespace

double toNum(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    // Optional sign, digits with an optional fraction (or a bare fraction), an
    // optional exponent. Words such as "NaN" or "Infinity" are not amounts.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString text = json::text(value).trimmed();
    if (!number.match(text).hasMatch())
        return 0;
    const double parsed = text.toDouble();
    return std::isfinite(parsed) ? parsed : 0;
}

QString money(double value, const MoneyFormat &format)
{
    const int decimals = std::clamp(format.decimals, 0, 20);
    if (!std::isfinite(value))
        value = 0;
    const std::string rounded = roundDecimal(shortestDigits(std::fabs(value)), decimals);
    const auto point = rounded.find('.');
    std::string text = groupThousands(rounded.substr(0, point));
    if (point != std::string::npos)
        text += rounded.substr(point);
    // A value that rounds to zero is written without a sign.
    const bool isZero = rounded.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !isZero)
        text.insert(text.begin(), '-');

    QString result = QString::fromStdString(text);
    if (!format.currency.isEmpty())
        result += u' ' + format.currency;
    return result;
}

QString money(const Json &value, const MoneyFormat &format)
{
    return money(toNum(value), format);
}

QString money(const Decimal &value, const MoneyFormat &format)
{
    return money(value.rounded(std::clamp(format.decimals, 0, Decimal::places)).toDouble(), format);
}

Decimal toDecimal(const Json &value)
{
    return decimalOf(value);
}

QString qty(const Json &value)
{
    const double number = toNum(value);
    if (number == 0)
        return QStringLiteral("0");
    const std::string digits = shortestDigits(std::fabs(number));
    return QString::fromStdString((number < 0 ? "-" : "") + digits);
}

QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

QString ltr(const QString &text)
{
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

QString isolateFigures(const QString &text)
{
    // Letters and digits joined by the separators of dates, times, amounts
    // and document numbers; only runs holding a digit are at risk.
    static const QRegularExpression run(QStringLiteral("#?[A-Za-z0-9]+(?:[-/.:,_+][A-Za-z0-9]+)*%?"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QString result;
    qsizetype done = 0;
    for (auto matches = run.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (!match.captured().contains(digit))
            continue;
        result += QStringView(text).mid(done, match.capturedStart() - done) + ltr(match.captured());
        done = match.capturedEnd();
    }
    return result + QStringView(text).mid(done);
}
