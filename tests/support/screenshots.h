#pragma once

// Saves what a widget shows when QUIBELAR_SCREENSHOTS names a folder, so a
// person can look at every screen in both languages' directions and both
// themes. Without the variable it does nothing.

#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <functional>

inline void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUIBELAR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + u".png"));
}

// Whether this run saves screenshots at all.
inline bool screenshotsWanted()
{
    return !qEnvironmentVariableIsEmpty("QUIBELAR_SCREENSHOTS");
}

// Calls `shoot` for each look a screen must be seen in: Arabic and English,
// light and dark, with the product's fonts and that theme applied
// ("ar"/"en", "light"/"dark").
inline void forEachLook(const std::function<void(const QString &lang, const QString &theme)> &shoot)
{
    static const bool fontsLoaded = (Fonts::load(), true);
    Q_UNUSED(fontsLoaded);
    for (const char *lang : {"ar", "en"}) {
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            QuibelTheme::apply(*qApp, brightness);
            shoot(QString::fromLatin1(lang), brightness == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
        }
    }
}
