#pragma once
// A signed-in installation with company 1 open in a given role and language,
// talking to a scripted service. No synchronisation pass runs: the generic
// screens ask the service directly, and local tables are filled by the test.

#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "support/scripted_server.h"

#include <QSettings>
#include <QTemporaryDir>

struct Session {
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens{QStringLiteral("t")};
    ScriptedServer server;
    std::unique_ptr<AppState> state;

    explicit Session(const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"),
                     qint64 company = 1)
    {
        const QByteArray companies =
            "[{\"id\":" + QByteArray::number(company) + ",\"name\":\"Nada\",\"role\":\"" + role + "\"}]";
        preferences.setValue(QStringLiteral("base_url"), server.baseUrl());
        preferences.setValue(QStringLiteral("locale"), lang);
        preferences.setValue(QStringLiteral("user"), R"({"id":1,"name":"Huda","email":"huda@nada.test"})");
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8(companies));
        preferences.setValue(QStringLiteral("company"), company);
        LanguageCatalog::apply(L::fromCode(lang));
        state = std::make_unique<AppState>(preferences, *db, tokens);
    }

    void putRows(const QString &table, const QList<Json> &rows) { db->putRows(*state->companyId(), table, rows); }
};

// What the screens sent to change data: every request but the reads (the
// application state refreshes the companies in the background on its own).
inline QList<RecordedRequest> writes(const ScriptedServer &server)
{
    QList<RecordedRequest> sent;
    for (const RecordedRequest &request : server.requests)
        if (request.method != "GET")
            sent << request;
    return sent;
}
