/*
 * Draws a card with a headline figure whose font shrinks to the width it gets. The card puts
 * label, icon, value and optional footnote into a layout and leaves clicks, hover and focus to its
 * Tappable base, which calls paintBackground() before it draws its own overlays. The figure works
 * out its font size again at each paint, so a resize needs no stored state.
 */
#include "stat_card.h"

#include "ui.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

constexpr int smallestValueSize = 12;

} // namespace

FittedText::FittedText(const QString &text, int maximumPixelSize, QWidget *parent)
    : QWidget(parent), _text(text), _maximumPixelSize(maximumPixelSize)
{
    // The layout ignores the width hint, so a long figure cannot widen its card. The height stays
    // that of the largest font even when the text is drawn smaller.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void FittedText::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FittedText::setColor(const ColorRef &color)
{
    _color = color;
    update();
}

QFont FittedText::_font(int pixelSize) const
{
    QFont font(ThemeFonts::body);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

int FittedText::fittedPixelSize() const
{
    // Goes down a pixel at a time. From 26 the last size measured is 13; if that is too wide, 12
    // is returned without measuring and paintEvent() elides what does not fit. A maximum of 12 or
    // less comes back unchanged.
    int size = _maximumPixelSize;
    while (size > smallestValueSize && QFontMetrics(_font(size)).horizontalAdvance(_text) > width())
        --size;
    return size;
}

QSize FittedText::sizeHint() const
{
    const QFontMetrics metrics(_font(_maximumPixelSize));
    return {metrics.horizontalAdvance(_text), metrics.height()};
}

QSize FittedText::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FittedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(_font(fittedPixelSize()));
    painter.setPen(_color.resolve());
    // In a right-to-left interface the figure moves to the right edge, while the fixed text
    // direction keeps its sign and digits in order.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
    option.setTextDirection(Qt::LeftToRight);
    const QFontMetrics metrics(painter.font());
    painter.drawText(QRectF(rect()), metrics.elidedText(_text, Qt::ElideRight, width()), option);
}

StatCard::StatCard(StatCardOptions options, QWidget *parent) : Tappable(parent), _tone(options.tone)
{
    setObjectName(QStringLiteral("statCard"));
    setRadius(ThemeShapes::cardRadius);
    // Tappable starts out interactive, so a card without a handler has to switch that off.
    setInteractive(bool(options.onTap));
    if (options.onTap)
        connect(this, &QAbstractButton::clicked, this, options.onTap);
    setAccessibleName(options.label);
    setAccessibleDescription(options.value);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *label = new ThemedLabel(options.label, {.color = &ThemeColors::muted, .size = 13, .weight = 600}, this);
    label->setElided(true);
    top->addWidget(label, 1);
    top->addWidget(new IconView(options.icon, 22, options.tone, this));
    column->addLayout(top);
    _value = new FittedText(options.value, 26, this);
    column->addWidget(_value);
    if (!options.footnote.isEmpty()) {
        auto *footnote = new ThemedLabel(options.footnote, {.color = &ThemeColors::muted, .size = 12}, this);
        footnote->setElided(true);
        column->addWidget(footnote);
    }
}

QString StatCard::value() const
{
    return _value->text();
}

void StatCard::setValue(const QString &value)
{
    _value->setText(value);
    // The figure updates only its own accessible name; the card's description has to follow.
    setAccessibleDescription(value);
}

void StatCard::paintBackground(QPainter &painter)
{
    const ToneColors colors = toneColors(_tone);
    // Half a pixel in, the one-pixel border covers whole pixels: at width 100 its sides run along
    // 0.5 and 99.5.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    QLinearGradient gradient(rightToLeft ? area.topRight() : area.topLeft(),
                             rightToLeft ? area.topLeft() : area.topRight());
    gradient.setColorAt(0, colors.gradientFrom);
    gradient.setColorAt(1, colors.gradientTo);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(area, ThemeShapes::cardRadius, ThemeShapes::cardRadius);
}
