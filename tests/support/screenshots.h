#pragma once

// Saves what a widget shows when QUIBELAR_SCREENSHOTS names a folder, so a
// person can look at every screen in both languages' directions and both
// themes. Without the variable it does nothing.

#include <QDir>
#include <QWidget>

inline void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUIBELAR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + u".png"));
}
