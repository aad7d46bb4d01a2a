/*
 * Paints a short text, with an optional icon after it, on a rounded tint of its own colour.
 * sizeHint and paintEvent work out the same font, paddings, gap and icon size separately, so a
 * change in one must be made in the other or the text no longer fits. The two derived classes draw
 * nothing themselves and only choose the look.
 */
#include "badge.h"

#include "theme/icons.h"

#include <QPainter>
#include <QtMath>
#include <QStyle>
#include <QTextOption>

namespace {

constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 3;
constexpr int iconGap = 4;

} // namespace

Badge::Badge(const QString &text, ColorRef color, BadgeLook look, const QString &icon, QWidget *parent)
    : QWidget(parent), _text(text), _color(color), _look(look), _icon(icon)
{
    // The text is painted rather than held by a label, so assistive tools need it given by name.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont Badge::_font() const
{
    QFont font(ThemeFonts::body);
    font.setPixelSize(_look.textSize);
    font.setWeight(QFont::Weight(_look.weight));
    return font;
}

QSize Badge::sizeHint() const
{
    const QFontMetrics metrics(_font());
    const int iconSize = _icon.isEmpty() ? 0 : _look.textSize + 2;
    // Rounded up: a width a fraction short would push the last word out.
    const int width = qCeil(QFontMetricsF(_font()).horizontalAdvance(_text)) + (iconSize ? iconGap + iconSize : 0);
    const int height = std::max(metrics.height(), iconSize);
    // A text 40.2 wide counts as 41; at text size 12 an icon adds 4 + 14, making 59, and the
    // padding brings the width to 79.
    return {width + 2 * horizontalPadding, height + 2 * verticalPadding};
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = _color.resolve();
    // The half-pixel inset centres the one-pixel outline on whole pixels, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = _look.roundEnds ? box.height() / 2 : 6;
    painter.setBrush(tint(color, _look.fillOpacity));
    painter.setPen(_look.borderOpacity > 0 ? QPen(tint(color, _look.borderOpacity), 1) : QPen(Qt::NoPen));
    painter.drawRoundedRect(box, radius, radius);

    const QRect content = rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    QRect textBox = content;
    if (!_icon.isEmpty()) {
        const int iconSize = _look.textSize + 2;
        // Placed for a left-to-right layout, at the right end, then mirrored by visualRect. The +
        // 1 is there because QRect::right() is the last pixel inside, not the edge after it.
        const QRect iconBox(content.right() - iconSize + 1, content.center().y() - iconSize / 2, iconSize, iconSize);
        Icons::paint(painter, QStyle::visualRect(layoutDirection(), content, iconBox), _icon, color,
                     layoutDirection());
        textBox.setWidth(content.width() - iconSize - iconGap);
        textBox = QStyle::visualRect(layoutDirection(), content, textBox);
    }
    painter.setFont(_font());
    painter.setPen(color);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // Figures keep their direction in a right-to-left interface, though the icon still changes
    // sides.
    option.setTextDirection(_look.leftToRight ? Qt::LeftToRight : layoutDirection());
    painter.drawText(textBox, _text, option);
}

SoftBadge::SoftBadge(const QString &text, ColorRef color, const QString &icon, QWidget *parent)
    : Badge(text, color, {.fillOpacity = 0.10, .borderOpacity = 0.28}, icon, parent)
{
}

NumberTag::NumberTag(const QString &text, QWidget *parent)
    : Badge(text, &ThemeColors::primary, {.fillOpacity = 0.10, .leftToRight = true, .roundEnds = false}, {},
            parent)
{
}
