/*
 * Turns text typed into the stock screens into numbers and serial lists, and builds the boxes it
 * is typed in; the functions share no state.
 */
#include "typed_figures.h"

#include "core/json.h"
#include "screens/resources/form_values.h"

#include <QLineEdit>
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
    // A run of separators is one cut, so "A1,,A2" gives A1 and A2; a separator at either end
    // leaves an empty piece, which the loop drops.
    static const QRegularExpression separators(QStringLiteral("[\\n,;]+"));
    QStringList numbers;
    for (const QString &piece : text.split(separators))
        if (const QString number = piece.trimmed(); !number.isEmpty())
            numbers << number;
    return numbers;
}

QLineEdit *figureBox(const QString &name, const QString &label, const QString &text, int width)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setAccessibleName(label);
    box->setFixedWidth(width);
    box->setAlignment(Qt::AlignCenter);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return box;
}
