#pragma once
// The application's fonts and one of its two themes, for screenshots.

#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QTest>

inline void useLook(const QString &theme)
{
    static const bool loaded = (Fonts::load(), true);
    Q_UNUSED(loaded);
    QuibelTheme::apply(*qApp, theme == u"dark" ? Brightness::Dark : Brightness::Light);
}

// The rows of a screenshots test: each language with each theme.
inline void addLookRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    for (const char *language : {"ar", "en"})
        for (const char *theme : {"light", "dark"})
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(language, theme))) << language << theme;
}
