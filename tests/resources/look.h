#pragma once
// The application's fonts and one of its two themes, for screenshots.

#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>

inline void useLook(const QString &theme)
{
    static const bool loaded = (Fonts::load(), true);
    Q_UNUSED(loaded);
    QuibelTheme::apply(*qApp, theme == u"dark" ? Brightness::Dark : Brightness::Light);
}
