#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

enum class Brightness { Light, Dark };

// The named colour roles that screens use. Widgets ask the theme for these and
// never spell a colour themselves.
struct ThemeColors {
    QColor primary;
    QColor onPrimary;
    QColor primarySoft;  // selected rows, hovered menu entries: primary over surface
    QColor error;
    QColor pageBackground;
    QColor surface;
    QColor text;
    QColor muted;
    QColor border;
    QColor soft;
    QColor sidebar;
};

// Shapes are flat: no shadows, one-pixel borders, these corner radii.
struct ThemeShapes {
    static constexpr int fieldRadius = 10;
    static constexpr int buttonRadius = 10;
    static constexpr int cardRadius = 12;
    static constexpr int dialogRadius = 14;
    static constexpr int buttonHeight = 42;
};

struct ThemeFonts {
    // The families as the font files name them (Fonts::load registers them).
    static inline const QString body = QStringLiteral("IBM Plex Sans Arabic");
    static inline const QString headline = QStringLiteral("Alexandria");
    // Headline sizes, largest first: headline1 ... headline4.
    static constexpr int headlineSizes[] = {30, 26, 22, 19};
    static constexpr int bodySize = 14;
};

// The brightness a "theme" preference asks for: "light", "dark", or anything
// else ("system", missing) following the operating system's setting.
Brightness brightnessFor(const QString &themeMode);

// A complete theme, built by one routine from the brightness.
class QuibelTheme {
public:
    static QuibelTheme build(Brightness brightness);
    static const QuibelTheme &light();
    static const QuibelTheme &dark();

    // Restyles the whole application in place.
    static void apply(QApplication &application, Brightness brightness);
    static const QuibelTheme &current();

    static bool isDark(const QWidget *context = nullptr);
    static QColor textOf(const QWidget * = nullptr) { return current().colors.text; }
    static QColor mutedOf(const QWidget * = nullptr) { return current().colors.muted; }
    static QColor borderOf(const QWidget * = nullptr) { return current().colors.border; }
    static QColor softOf(const QWidget * = nullptr) { return current().colors.soft; }
    static QColor sidebarOf(const QWidget * = nullptr) { return current().colors.sidebar; }

    Brightness brightness;
    ThemeColors colors;
    QPalette palette;
    QString styleSheet;
};
