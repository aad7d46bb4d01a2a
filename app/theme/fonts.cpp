/*
 * Registers the bundled TrueType files with Qt and builds body fonts sized in pixels.
 */
#include "fonts.h"
#include "quibel_theme.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace Fonts {

// Call this after the QGuiApplication has been created, since the font database needs it, and
// before any text is laid out.
void load()
{
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    // The product also names the body family without spaces.
    QFont::insertSubstitution(QStringLiteral("IBMPlexSansArabic"), ThemeFonts::body);
}

} // namespace Fonts

QFont Fonts::body(int pixelSize, int weight)
{
    QFont font(ThemeFonts::body);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}
