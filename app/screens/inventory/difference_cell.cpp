#include "difference_cell.h"

#include "typed_figures.h"

#include <QColor>

namespace {

// The figures' own colours, the same in both themes: they read as gain and
// loss on either background.
const QColor surplusColor(0x38, 0x8E, 0x3C);
const QColor shortageColor(0xD3, 0x2F, 0x2F);

} // namespace

std::optional<double> countDifference(const Json &bookQty, const QString &countedText)
{
    const std::optional<double> counted = typedNumber(countedText);
    if (!counted)
        return std::nullopt;
    return *counted - toNum(bookQty);
}

QString differenceText(double difference)
{
    // A difference that is only the rounding of two decimals is no difference.
    if (qFuzzyIsNull(difference))
        return QStringLiteral("—");
    const QString figure = qty(Json(difference));
    return difference > 0 ? u'+' + figure : figure;
}

DifferenceCell::DifferenceCell(QWidget *parent) : ThemedLabel({}, {.weight = 700}, parent)
{
    setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    setFixedWidth(64);
}

void DifferenceCell::setCount(const Json &bookQty, const QString &countedText)
{
    const std::optional<double> difference = countDifference(bookQty, countedText);
    _shown = difference ? differenceText(*difference) : QString();
    ColorRef color = &ThemeColors::text;
    if (difference && !qFuzzyIsNull(*difference))
        color = ColorRef(*difference > 0 ? surplusColor : shortageColor);
    _color = color.resolve();
    setTextStyle({.color = color, .weight = 700});
    setText(ltr(_shown));
}
