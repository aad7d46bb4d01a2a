/*
 * Draws icons as single glyphs of the bundled icon font, shaped from their names. An icon made by
 * icon() keeps only a name, a colour reference and a direction in its engine; when Qt asks for a
 * picture, the engine resolves the colour and ends in the same free paint() that pixmap() uses for
 * one-off renderings. That function checks the name, picks a font size from the rectangle and
 * flips directional glyphs. The font family and the results of name checks are kept after first
 * use, and the application object must exist before either is needed.
 */
#include "icons.h"

#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSet>
#include <QTextLayout>

namespace {

// Registers the font on the first call and reuses the family afterwards. If loading fails, the
// family list is empty, the warning is logged once and value(0) yields an empty name instead of
// reading past the end.
QString iconFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/icons/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qWarning("The icon font is missing from the library's resources.");
        return families.value(0);
    }();
    return family;
}

class GlyphIconEngine : public QIconEngine {
public:
    // The direction is fixed here, so an icon has to be made again after the layout direction
    // changes; the colour does not.
    GlyphIconEngine(QString name, ColorRef color, Qt::LayoutDirection direction)
        : _name(std::move(name)), _color(color), _direction(direction)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = _color.resolve();
        // Only the disabled mode changes the colour; normal, active and selected look alike.
        if (mode == QIcon::Disabled)
            color = tint(color, 0.38);
        // The qualification is needed: inside the class, the member paint hides the free function.
        Icons::paint(*painter, rect, _name, color, _direction);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    // `size` is in device pixels already; the glyph is drawn in logical ones.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap result(size);
        result.setDevicePixelRatio(scale);
        // A new pixmap holds undefined pixels, so it is cleared first. At scale 2, a 48 by 48
        // request is painted into a logical rectangle of 24 by 24.
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(), (QSizeF(size) / scale).toSize()), mode, state);
        return result;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new GlyphIconEngine(*this); }
    QString key() const override { return QStringLiteral("QuibelarGlyph"); }
    QString iconName() override { return _name; }

private:
    QString _name;
    ColorRef _color;
    Qt::LayoutDirection _direction;
};

} // namespace

namespace Icons {

QFont font(int pixelSize)
{
    QFont result(iconFamily());
    result.setPixelSize(pixelSize);
    // A missing glyph must not be borrowed from a text font.
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

// Shapes the name with the icon font and counts the glyphs: a ligature collapses to one, an
// unknown word stays several. Both outcomes are cached by name, so repeated painting does not
// shape the text again.
bool isKnown(const QString &name)
{
    static QHash<QString, bool> known;
    const auto found = known.constFind(name);
    if (found != known.cend())
        return *found;
    QTextLayout layout(name, font(24));
    // Glyph runs exist only once a line is laid out, and a line may be created only between these
    // two calls.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes().size();
    const bool result = !name.isEmpty() && glyphs == 1;
    known.insert(name, result);
    return result;
}

// Matches whole names exactly. A directional icon absent from this set is drawn the same way in
// both directions.
bool mirrors(const QString &name)
{
    static const QSet<QString> directional{
        QStringLiteral("arrow_back"),       QStringLiteral("arrow_forward"),
        QStringLiteral("arrow_back_ios"),   QStringLiteral("arrow_forward_ios"),
        QStringLiteral("arrow_left"),       QStringLiteral("arrow_right"),
        QStringLiteral("chevron_left"),     QStringLiteral("chevron_right"),
        QStringLiteral("navigate_before"),  QStringLiteral("navigate_next"),
        QStringLiteral("keyboard_arrow_left"), QStringLiteral("keyboard_arrow_right"),
        QStringLiteral("first_page"),       QStringLiteral("last_page"),
        QStringLiteral("send"),             QStringLiteral("reply"),
        QStringLiteral("forward"),          QStringLiteral("undo"),
        QStringLiteral("redo"),             QStringLiteral("open_in_new"),
        QStringLiteral("logout"),           QStringLiteral("login"),
        QStringLiteral("exit_to_app"),
    };
    return directional.contains(name);
}

void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
           Qt::LayoutDirection direction)
{
    if (!isKnown(name))
        qWarning("Unknown icon \"%s\"", qUtf8Printable(name));
    const qreal size = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Qt rejects a pixel size of zero, so a tiny or empty rectangle still asks for 1.
    painter.setFont(font(std::max(1, qRound(size))));
    painter.setPen(color);
    // The glyph is shaped as plain left-to-right text: a right-to-left
    // painter would let the font mirror it too, undoing the mirroring below.
    painter.setLayoutDirection(Qt::LeftToRight);
    QRectF box(0, 0, size, size);
    box.moveCenter(rect.center());
    if (direction == Qt::RightToLeft && mirrors(name)) {
        // Together these map x to twice the centre minus x. With the centre at 20 and a box from 8
        // to 32, 8 lands on 32 and the centre stays put. The translation must come before the
        // scaling.
        painter.translate(box.center().x() * 2, 0);
        painter.scale(-1, 1);
    }
    painter.drawText(box, Qt::AlignCenter, name);
    painter.restore();
}

QIcon icon(const QString &name, const ColorRef &color, Qt::LayoutDirection direction)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(name, color, direction));
}

QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio,
               Qt::LayoutDirection direction)
{
    // A size of 24 at a ratio of 1.5 allocates 36 device pixels a side, while painting below still
    // uses 24 logical ones.
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, QRectF(0, 0, size, size), name, color, direction);
    return result;
}

} // namespace Icons
