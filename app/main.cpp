#include "main.h"

#include "app.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "theme/fonts.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

int quibelarMain(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quibelar"));
    QApplication::setApplicationName(QStringLiteral("Quibelar"));
    Fonts::load();

    QSettings preferences;
    std::unique_ptr<LocalDb> db;
    try {
        db = LocalDb::open();
    } catch (const std::exception &error) {
        // Nothing can be shown or kept without the local store.
        QMessageBox::critical(nullptr, QStringLiteral("Quibel"),
                              QApplication::translate("QuibelApp", "The local data file cannot be opened:\n%1")
                                  .arg(QString::fromUtf8(error.what())));
        return 1;
    }
    KeychainTokenStore tokens;
    AppState state(preferences, *db, tokens);

    QuibelApp root(state);
    root.resize(1200, 780);
    root.show();
    return application.exec();
}
