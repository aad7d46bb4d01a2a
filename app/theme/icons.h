#pragma once

// Icons are the glyphs of the Material Icons font, drawn by their ligature
// name ("search", "arrow_back"). The font travels inside the library. Icons
// that point along the reading direction (back arrows, chevrons) are mirrored
// in right-to-left layouts.

#include "accents.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Icons {

// The icon font at a pixel size.
QFont font(int pixelSize);

// Whether the font draws `name` as one glyph; any other text would come out
// as a row of letters.
bool isKnown(const QString &name);

// Whether the icon points along the reading direction.
bool mirrors(const QString &name);

// An icon of any size whose colour is looked up when it is drawn, so it
// follows theme changes. Disabled widgets draw it faded.
QIcon icon(const QString &name, const ColorRef &color = &ThemeColors::text,
           Qt::LayoutDirection direction = QGuiApplication::layoutDirection());

// One rendering at `size` logical pixels.
QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio = 1,
               Qt::LayoutDirection direction = QGuiApplication::layoutDirection());

// Draws the glyph centred in `rect`, as large as fits.
void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
           Qt::LayoutDirection direction);

} // namespace Icons
