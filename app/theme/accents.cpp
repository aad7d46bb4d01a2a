/*
 * Maps each accent tone to its colours for light or dark mode. toneColors() picks the foreground
 * first and derives the gradient and border from it: translucent in dark mode, mixed with white in
 * light mode. ColorRef::resolve() reads the current theme at each call.
 */
#include "accents.h"

namespace {

QColor foregroundOf(Tone tone, Brightness brightness)
{
    const bool dark = brightness == Brightness::Dark;
    switch (tone) {
    case Tone::Blue:
        return QColor(dark ? "#6FA3FF" : "#0062F0");
    case Tone::Emerald:
        return QColor(dark ? "#34D399" : "#059669");
    case Tone::Amber:
        return QColor(dark ? "#FBBF24" : "#B45309");
    case Tone::Rose:
        return QColor(dark ? "#FB7185" : "#E11D48");
    case Tone::Purple:
        return QColor(dark ? "#A78BFA" : "#7C3AED");
    case Tone::Teal:
        return QColor(dark ? "#2DD4BF" : "#0D9488");
    }
    Q_UNREACHABLE();
}

// `over` laid on the light surface at `amount`, as an opaque colour: light
// cards stay crisp on any page behind them.
QColor overWhite(const QColor &over, double amount)
{
    // A weighted average with white, which is 1: at amount 0.05 a channel of 0 becomes 0.95, and a
    // channel of 1 stays 1.
    const auto channel = [amount](float value) { return float(value * amount + (1 - amount)); };
    return QColor::fromRgbF(channel(over.redF()), channel(over.greenF()), channel(over.blueF()));
}

} // namespace

ToneColors toneColors(Tone tone, Brightness brightness)
{
    const QColor foreground = foregroundOf(tone, brightness);
    if (brightness == Brightness::Dark)
        return {tint(foreground, 0.12), tint(foreground, 0.22), tint(foreground, 0.35), foreground};
    return {overWhite(foreground, 0.05), overWhite(foreground, 0.13), overWhite(foreground, 0.25), foreground};
}

QColor tint(const QColor &color, double opacity)
{
    QColor result = color;
    result.setAlphaF(float(opacity));
    return result;
}

QColor scrimColor()
{
    return QuibelTheme::isDark() ? QColor(0, 0, 0, 150) : QColor(1, 33, 72, 90);
}

QColor ColorRef::resolve() const
{
    // Each constructor sets one source, so the fixed colour is reached only when neither role nor
    // tone was given.
    if (_role)
        return QuibelTheme::current().colors.*_role;
    if (_tone)
        return toneColors(*_tone).foreground;
    return _fixed;
}
