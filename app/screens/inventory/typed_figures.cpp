#include "typed_figures.h"

#include "core/json.h"
#include "screens/resources/form_values.h"

#include <QRegularExpression>

std::optional<double> typedNumber(const QString &text)
{
    try {
        return readNumber(Json(text.trimmed()), {});
    } catch (const NumberFormatError &) {
        return std::nullopt;
    }
}

QStringList serialNumbersIn(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\n,;]+"));
    QStringList numbers;
    for (const QString &piece : text.split(separators))
        if (const QString number = piece.trimmed(); !number.isEmpty())
            numbers << number;
    return numbers;
}

bool flagOn(const Json &value)
{
    return value == true || value == 1;
}
