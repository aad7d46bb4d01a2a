#include "main.h"

#include "app.h"
#include "l10n/language_catalog.h"
#include "preferences.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QSettings>

int quibelarMain(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quibelar"));
    QApplication::setApplicationName(QStringLiteral("Quibelar"));

    Fonts::load();
    const QSettings settings;
    LanguageCatalog::apply(L::fromCode(settings.value(Preferences::locale).toString()));
    QuibelTheme::apply(application, brightnessFor(settings.value(Preferences::theme).toString()));

    QuibelApp root;
    root.resize(1200, 780);
    root.show();
    return application.exec();
}
