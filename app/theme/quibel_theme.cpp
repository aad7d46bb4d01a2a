/*
 * Builds the light and dark themes from one set of colour roles and puts one of them on the whole
 * application. The brightness selects the colours, and from those come both the palette and the
 * style sheet, so the two agree. Each theme is built when first asked for and then kept; a single
 * brightness value decides which one current() returns. Applying a theme reads the system's own
 * brightness first, then switches that value, and only then restyles the application.
 */
#include "quibel_theme.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

// Written only by apply(); until that runs, the theme in force is the light one.
Brightness currentBrightness = Brightness::Light;

// Blends each channel linearly: an amount of 1 gives `over`, 0 gives `under`. A red of 0 over 255
// at 0.10 comes to about 230. Alpha is not read, so the result is opaque.
QColor mix(const QColor &over, const QColor &under, double amount)
{
    return QColor::fromRgbF(float(over.redF() * amount + under.redF() * (1 - amount)),
                            float(over.greenF() * amount + under.greenF() * (1 - amount)),
                            float(over.blueF() * amount + under.blueF() * (1 - amount)));
}

// Every role has to be set here: a colour left out would be invalid, and its name would reach the
// style sheet as black.
ThemeColors colorsFor(Brightness brightness)
{
    const bool dark = brightness == Brightness::Dark;
    ThemeColors c;
    c.primary = QColor(dark ? "#6FA3FF" : "#0062F0");
    c.onPrimary = QColor(dark ? "#071A3A" : "#FFFFFF");
    // The error colour is the same in both themes.
    c.error = QColor("#E11D48");
    c.pageBackground = QColor(dark ? "#081429" : "#FFFFFF");
    c.surface = QColor(dark ? "#0F1F3D" : "#FFFFFF");
    c.text = QColor(dark ? "#EAF0FB" : "#012148");
    c.muted = QColor(dark ? "#9AA8C7" : "#4D5B79");
    c.border = QColor(dark ? "#22345A" : "#D6DCE8");
    c.soft = QColor(dark ? "#13264A" : "#F1F4F9");
    c.sidebar = QColor(dark ? "#060F21" : "#F5F7FA");
    // Computed last because it reads primary and surface. The dark theme takes a larger share of
    // the primary colour, 22 percent against 10.
    c.primarySoft = mix(c.primary, c.surface, dark ? 0.22 : 0.10);
    return c;
}

// Spreads the colour roles over Qt's palette for whatever is painted from the palette and not from
// the style sheet.
QPalette paletteFor(const ThemeColors &c)
{
    QPalette p;
    // A colour set for one group leaves the others alone, so all three are filled explicitly.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, c.pageBackground);
        p.setColor(group, QPalette::WindowText, c.text);
        p.setColor(group, QPalette::Base, c.surface);
        p.setColor(group, QPalette::AlternateBase, c.soft);
        p.setColor(group, QPalette::Text, c.text);
        p.setColor(group, QPalette::Button, c.surface);
        p.setColor(group, QPalette::ButtonText, c.text);
        p.setColor(group, QPalette::BrightText, c.error);
        p.setColor(group, QPalette::Highlight, c.primary);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::PlaceholderText, c.muted);
        p.setColor(group, QPalette::ToolTipBase, c.surface);
        p.setColor(group, QPalette::ToolTipText, c.text);
        p.setColor(group, QPalette::Link, c.primary);
        p.setColor(group, QPalette::LinkVisited, c.primary);
        // The bevel roles get surface, soft and border colours, which keeps frames drawn from the
        // palette as flat as the style sheet's.
        p.setColor(group, QPalette::Light, c.surface);
        p.setColor(group, QPalette::Midlight, c.soft);
        p.setColor(group, QPalette::Mid, c.border);
        p.setColor(group, QPalette::Dark, c.border);
        p.setColor(group, QPalette::Shadow, c.border);
    }
    // Must follow the loop above, which has just given the disabled group the normal text colour.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.muted);
    return p;
}

// Style sheets draw images only from files, so each picture comes in one file
// per brightness ("%1" in `file` is "light" or "dark"): the drop-down arrow in
// the muted colour, the check mark in the colour that stands on the primary one.
QString imageFor(const char *file, Brightness brightness)
{
    // The call to arg() applies to the file name alone, before the prefix is joined on. For the
    // dark theme "check_mark_%1.svg" becomes ":/images/check_mark_dark.svg".
    return QStringLiteral(":/images/") + QString::fromLatin1(file).arg(brightness == Brightness::Dark ? u"dark" : u"light");
}

// Fills the markers of a fixed template by plain text replacement, so the result depends on the
// order of the table below and on no marker being the beginning of a longer one still to come.
QString styleSheetFor(const ThemeColors &c, Brightness brightness)
{
    // Markers followed by " px" include that space in their table name, so "%cardRadius px" turns
    // into "12px" with number and unit joined. Among rules of equal weight the later one wins:
    // QDialog first gets the page colour along with the main window, and the next rule gives it
    // the surface colour. The sequence of a closing parenthesis and a double quote would end the
    // literal, so it cannot appear in the sheet.
    const QString sheet = QStringLiteral(R"(
QWidget { font-family: "%body"; font-size: %bodySize px; color: %text; }
QMainWindow, QDialog, QWidget#root { background: %page; }
QDialog { background: %surface; }

QLabel[role="headline1"] { font-family: "%headline"; font-weight: 700; font-size: %h1px; }
QLabel[role="headline2"] { font-family: "%headline"; font-weight: 700; font-size: %h2px; }
QLabel[role="headline3"] { font-family: "%headline"; font-weight: 700; font-size: %h3px; }
QLabel[role="headline4"] { font-family: "%headline"; font-weight: 700; font-size: %h4px; }
QLabel[role="muted"] { color: %muted; }

QFrame[card="true"] { background: %surface; border: 1px solid %border; border-radius: %cardRadius px; }
QFrame[role="divider"] { background: %border; max-height: 1px; min-height: 1px; border: none; }

QPushButton, QToolButton[button="true"] {
    min-height: %buttonInner px; padding: 0 16px; border-radius: %buttonRadius px;
    border: 1px solid %border; background: %surface; color: %text;
}
QPushButton:hover { background: %soft; }
QPushButton:focus { border: 1px solid %primary; }
QPushButton:disabled { color: %muted; }
QPushButton:checked { background: %primarySoft; border: 1px solid %primary; }
QPushButton[kind="primary"] { background: %primary; color: %onPrimary; border: 1px solid %primary; }
QPushButton[kind="primary"]:hover { background: %primary; }
QPushButton[kind="primary"]:focus { border: 1px solid %text; }
QPushButton[kind="primary"]:disabled { background: %border; border-color: %border; color: %muted; }
QPushButton[kind="danger"] { color: %error; }

QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: %surface; border: 1px solid %border; border-radius: %fieldRadius px;
    padding: 6px 10px; selection-background-color: %primary; selection-color: %onPrimary;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus,
QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus { border: 1px solid %primary; }
QLineEdit[invalid="true"], QPlainTextEdit[invalid="true"], QComboBox[invalid="true"] { border: 1px solid %error; }
QComboBox { padding-right: 30px; }
/* Paddings and positions are mirrored for right to left by the style itself. */
QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 30px;
    border: none; background: transparent;
}
QComboBox::down-arrow { image: url(%arrow); width: 10px; height: 6px; }
QComboBox QAbstractItemView {
    background: %surface; color: %text; border: 1px solid %border;
    selection-background-color: %primarySoft; selection-color: %text; outline: 0;
}
QLineEdit:disabled, QLineEdit:read-only, QTextEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled,
QSpinBox:disabled, QDoubleSpinBox:disabled, QDateEdit:disabled { background: %soft; color: %muted; }
QLabel[role="fieldError"] { color: %error; font-size: 12px; }
/* The style's own box takes its outline from the window colour, which a dark
   page swallows; this one is outlined in the muted colour in both themes. */
QCheckBox { spacing: 8px; }
QCheckBox::indicator {
    width: 16px; height: 16px; border: 1px solid %muted; border-radius: 4px; background: %surface;
}
QCheckBox::indicator:hover, QCheckBox::indicator:focus { border: 1px solid %primary; }
QCheckBox::indicator:checked { background: %primary; border: 1px solid %primary; image: url(%check); }
QCheckBox::indicator:disabled { background: %soft; border: 1px solid %border; }

QMenu { background: %surface; border: 1px solid %border; border-radius: %fieldRadius px; padding: 4px; }
QMenu::item { padding: 6px 14px; border-radius: 6px; }
QMenu::item:selected { background: %primarySoft; }
QToolTip { background: %surface; color: %text; border: 1px solid %border; }

QFrame[role="errorNotice"] { background: %error; border-radius: %fieldRadius px; }
QFrame[role="errorNotice"] QLabel { color: #FFFFFF; }

/* Report tables: 10 pixels either side of a cell, 20 between columns. */
QTableView {
    background: %surface; border: 1px solid %border; border-radius: %cardRadius px; gridline-color: transparent;
    selection-background-color: %primarySoft; selection-color: %text; outline: 0;
}
QTableView::item { padding: 0 10px; border-bottom: 1px solid %border; }
QTableView QHeaderView::section {
    background: %soft; color: %muted; font-weight: 700; font-size: 13px;
    border: none; border-bottom: 1px solid %border; padding: 8px 10px;
}

QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: %border; border-radius: 5px; min-height: 24px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)");
    QString result = sheet;
    // The same ordering rule covers the body font: "%bodySize " stands before "%body", or the size
    // marker would become the family name followed by "Size px". A new marker needs an entry here,
    // placed ahead of any shorter name it starts with.
    const std::pair<const char *, QString> values[] = {
        // Longer names first, so that "%primarySoft" is not read as "%primary".
        {"%arrow", imageFor("drop_down_arrow_%1.png", brightness)},
        {"%check", imageFor("check_mark_%1.svg", brightness)},
        {"%primarySoft", c.primarySoft.name()},
        {"%primary", c.primary.name()},
        {"%onPrimary", c.onPrimary.name()},
        {"%error", c.error.name()},
        {"%page", c.pageBackground.name()},
        {"%surface", c.surface.name()},
        {"%text", c.text.name()},
        {"%muted", c.muted.name()},
        {"%border", c.border.name()},
        {"%soft", c.soft.name()},
        {"%bodySize ", QString::number(ThemeFonts::bodySize)},
        {"%body", ThemeFonts::body},
        {"%headline", ThemeFonts::headline},
        {"%h1", QString::number(ThemeFonts::headlineSizes[0])},
        {"%h2", QString::number(ThemeFonts::headlineSizes[1])},
        {"%h3", QString::number(ThemeFonts::headlineSizes[2])},
        {"%h4", QString::number(ThemeFonts::headlineSizes[3])},
        {"%cardRadius ", QString::number(ThemeShapes::cardRadius)},
        {"%buttonRadius ", QString::number(ThemeShapes::buttonRadius)},
        {"%fieldRadius ", QString::number(ThemeShapes::fieldRadius)},
        // The border adds one pixel above and below the inner height.
        {"%buttonInner ", QString::number(ThemeShapes::buttonHeight - 2)},
    };
    // Each pass replaces every occurrence and works on the text left by the previous one. A marker
    // without an entry stays in the sheet as written.
    for (const auto &[name, value] : values)
        result.replace(QLatin1String(name), value);
    return result;
}

} // namespace

// Qt 6.4 has no colour-scheme query; the platform's own window colour says
// whether the system runs dark. It is read once, before the application's
// palette replaces the platform's.
Brightness systemBrightness()
{
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light. The static keeps the
    // first answer, and a system change while the program runs is not noticed.
    static const Brightness brightness =
        QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Brightness::Dark : Brightness::Light;
    return brightness;
}

// The comparison is exact and case-sensitive, so "Dark" is treated like an unknown value and
// follows the system.
Brightness brightnessFor(const QString &themeMode)
{
    if (themeMode == u"light")
        return Brightness::Light;
    if (themeMode == u"dark")
        return Brightness::Dark;
    return systemBrightness();
}

QuibelTheme QuibelTheme::build(Brightness brightness)
{
    const ThemeColors colors = colorsFor(brightness);
    // The values fill the class's public members in the order of their declaration; reordering
    // those members means reordering this list.
    return {brightness, colors, paletteFor(colors), styleSheetFor(colors, brightness)};
}

// Built on the first call and kept until the program ends, so the reference stays valid and its
// contents do not change when another theme is applied.
const QuibelTheme &QuibelTheme::light()
{
    static const QuibelTheme theme = build(Brightness::Light);
    return theme;
}

const QuibelTheme &QuibelTheme::dark()
{
    static const QuibelTheme theme = build(Brightness::Dark);
    return theme;
}

// Returns the theme in force at the moment of the call. A reference held across apply() still
// points to the earlier theme, so code that must follow a change asks again.
const QuibelTheme &QuibelTheme::current()
{
    return currentBrightness == Brightness::Dark ? dark() : light();
}

// The widget is ignored, since one brightness holds for the whole application.
bool QuibelTheme::isDark(const QWidget *)
{
    return currentBrightness == Brightness::Dark;
}

void QuibelTheme::apply(QApplication &application, Brightness brightness)
{
    // The result is dropped on purpose: the call makes the static remember the platform's palette
    // before setPalette replaces it. Otherwise, after a dark theme, the first "system" lookup
    // would read our own window colour #081429, whose lightness is 24, and report dark even on a
    // light system.
    systemBrightness();
    // Set before the palette and style sheet, because current() on the next line depends on it and
    // widgets that react to the restyling read the theme through it.
    currentBrightness = brightness;
    const QuibelTheme &theme = current();
    application.setPalette(theme.palette);
    application.setStyleSheet(theme.styleSheet);
}
