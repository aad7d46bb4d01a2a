/*
 * Offers a fixed row of colours of which at most one is checked. A click on a swatch goes through
 * setCurrent(), which checks the matching swatch and unchecks the others, and chosen() follows
 * only if the colour differs from the current one. Calling setCurrent() from code emits no
 * chosen().
 */
#include "color_swatches.h"

#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QHBoxLayout>
#include <QPainter>

// Colours are compared as text, case included, so "#0062F0" would match no swatch. The order here
// is the order on screen.
const QStringList ColorSwatches::choices{
    QStringLiteral("#0062f0"), QStringLiteral("#0f766e"), QStringLiteral("#15803d"), QStringLiteral("#b45309"),
    QStringLiteral("#b91c1c"), QStringLiteral("#7c3aed"), QStringLiteral("#be185d"), QStringLiteral("#111827"),
};

ColorSwatch::ColorSwatch(const QString &color, QWidget *parent) : QAbstractButton(parent), _color(color)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(color);
    setToolTip(color);
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    constexpr qreal radius = 16;
    if (hasFocus()) {
        // The keyboard's place, in the theme's colour around the swatch.
        painter.setPen(QPen(QuibelTheme::current().colors.primary, 2));
        // The two-wide pen on radius 17.5 starts at 16.5, leaving half a pixel between the ring
        // and the disc.
        painter.drawEllipse(centre, radius + 1.5, radius + 1.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(_color));
    painter.drawEllipse(centre, radius, radius);
    if (isChecked()) {
        const int side = 20;
        painter.drawPixmap(QPointF(centre.x() - side / 2.0, centre.y() - side / 2.0),
                           Icons::pixmap(QStringLiteral("check"), Qt::white, side, devicePixelRatioF()));
    }
}

ColorSwatches::ColorSwatches(const QString &objectName, const QString &current, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const QString &color : choices) {
        auto *swatch = new ColorSwatch(color, this);
        // The colour without its "#" ends the name, as in "brand_0062f0" for a row named "brand";
        // swatch() builds the same name to find it again.
        swatch->setObjectName(objectName + u'_' + color.mid(1));
        row->addWidget(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, color] {
            // Compared before setCurrent(), which overwrites _current.
            const bool changed = color != _current;
            setCurrent(color);  // a second press keeps it chosen
            if (changed)
                Q_EMIT chosen(color);
        });
    }
    row->addStretch();
    // Needs the swatches in place, as it checks them by going through the children.
    setCurrent(current);
}

void ColorSwatches::setCurrent(const QString &color)
{
    // Kept even when no swatch has this colour, so current() still returns it while every swatch
    // is unchecked.
    _current = color;
    for (ColorSwatch *each : findChildren<ColorSwatch *>(Qt::FindDirectChildrenOnly))
        each->setChecked(each->color() == color);
}

ColorSwatch *ColorSwatches::swatch(const QString &color) const
{
    // Gives null for a colour that is not offered. Renaming the row after construction would break
    // the lookup, as the swatches keep their first names.
    return findChild<ColorSwatch *>(objectName() + u'_' + color.mid(1), Qt::FindDirectChildrenOnly);
}
