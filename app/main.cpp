/*
 * Starts the desktop program: sets up the application object, opens the local store, builds the
 * state and the root window on it, and runs the event loop. A store that cannot be opened or a
 * false answer from showWindow ends the run with 1.
 */
#include "main.h"

#include "app.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "theme/fonts.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>

#include <cstdio>

int quibelarMain(int argc, char *argv[], const ShowWindow &showWindow)
{
    QApplication application(argc, argv);
    // A QSettings built without arguments finds its storage by these two names, so they are set
    // before preferences is constructed.
    QApplication::setOrganizationName(QStringLiteral("Quibelar"));
    QApplication::setApplicationName(QStringLiteral("Quibelar"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/quibelar-icon.png")));
    // Matches the desktop entry, so the desktop groups the window under its launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.quibelar.Quibelar"));
    Fonts::load();

    QSettings preferences;
    std::unique_ptr<LocalDb> db;
    try {
        db = LocalDb::open();
    } catch (const std::exception &error) {
        // Nothing can be shown or kept without the local store.
        const QString message = QApplication::translate("QuibelApp", "The local data file cannot be opened:\n%1")
                                    .arg(QString::fromUtf8(error.what()));
        std::fprintf(stderr, "%s\n", qPrintable(message));
        QMessageBox::critical(nullptr, QStringLiteral("Quibelar"), message);
        return 1;
    }
    // Locals are destroyed in reverse order: root goes before state, and state before the tokens,
    // db and preferences it was built from.
    KeychainTokenStore tokens;
    AppState state(preferences, *db, tokens);

    QuibelApp root(state);
    if (!showWindow(root))
        return 1;
    return application.exec();
}
