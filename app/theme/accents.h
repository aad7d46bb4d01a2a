#pragma once

// Colours beyond the named roles of the theme: the six accent tones of
// headline cards (which also colour initials badges), translucent tints, and
// the scrim behind bottom sheets. Like the roles, they come in a light and a
// dark form.

#include "quibel_theme.h"

#include <QColor>

#include <array>
#include <optional>

enum class Tone { Blue, Emerald, Amber, Rose, Purple, Teal };
inline constexpr std::array<Tone, 6> allTones{Tone::Blue, Tone::Emerald, Tone::Amber,
                                              Tone::Rose, Tone::Purple, Tone::Teal};

struct ToneColors {
    QColor gradientFrom;  // at the start edge
    QColor gradientTo;    // at the end edge
    QColor border;
    QColor foreground;    // icon and accents on the card
};

ToneColors toneColors(Tone tone, Brightness brightness = QuibelTheme::current().brightness);

// A colour that is looked up each time it is drawn rather than when a widget
// is built: a role of the current theme, the foreground of a tone, or a fixed
// colour (a status colour). Widgets holding one restyle in place when the
// theme changes.
class ColorRef {
public:
    ColorRef(const QColor &fixed) : _fixed(fixed) {}
    ColorRef(QColor ThemeColors::*role) : _role(role) {}
    ColorRef(Tone tone) : _tone(tone) {}

    QColor resolve() const;

private:
    QColor _fixed;
    QColor ThemeColors::*_role = nullptr;
    std::optional<Tone> _tone;
};

// `color` with the given opacity (0..1), for tinted backgrounds and borders.
QColor tint(const QColor &color, double opacity);

// The veil laid over the window behind a bottom sheet.
QColor scrimColor();
