/*
 * Derives a short text and a stable accent colour from a name and paints both as a round badge.
 * Both are worked out once at construction, so painting only reads them.
 */
#include "initials.h"

#include "theme/accents.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

QString firstGrapheme(const QString &word)
{
    // A grapheme boundary keeps a letter together with its combining marks or surrogate pair; if
    // none is found past the start, the whole word is taken.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
}

} // namespace

QString initialsOf(const QString &name)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
    QString result;
    for (const QString &word : words.mid(0, 2))
        result += firstGrapheme(word);
    return result.isEmpty() ? QStringLiteral("?") : result;
}

int initialsColorIndex(const QString &name)
{
    // FNV-1a over the UTF-16 units: Qt's own string hash is seeded per
    // process, and a person's colour must not change between runs.
    quint32 hash = 2166136261u;
    // Trimmed as in initialsOf, so surrounding spaces change neither the letters nor the colour.
    for (const QChar unit : name.trimmed()) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return int(hash % allTones.size());
}

Initials::Initials(const QString &name, int size, QWidget *parent)
    : QWidget(parent), _initials(initialsOf(name)), _colorIndex(initialsColorIndex(name))
{
    setFixedSize(size, size);
    setAccessibleName(name);
}

void Initials::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ColorRef(allTones[_colorIndex]).resolve();
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(color, 0.12));
    painter.drawEllipse(QRectF(rect()));
    QFont font(ThemeFonts::body);
    // The default 34 pixels give 12.92, rounded to 13; the floor of 1 is there because a pixel
    // size must be positive.
    font.setPixelSize(std::max(1, qRound(width() * 0.38)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, _initials);
}
