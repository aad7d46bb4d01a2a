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
    QByteArray companies;
    std::unique_ptr<AppState> state;

    explicit Session(const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"),
                     qint64 company = 1)
    {
        companies =
            "[{\"id\":" + QByteArray::number(company) + ",\"name\":\"Nada\",\"role\":\"" + role + "\"}]";
        reply(ScriptedReply::json("{}"));
        preferences.setValue(QStringLiteral("base_url"), server.baseUrl());
        preferences.setValue(QStringLiteral("locale"), lang);
        preferences.setValue(QStringLiteral("user"), R"({"id":1,"name":"Huda","email":"huda@nada.test"})");
        preferences.setValue(QStringLiteral("companies"), QString::fromUtf8(companies));
        preferences.setValue(QStringLiteral("company"), company);
        LanguageCatalog::apply(L::fromCode(lang));
        state = std::make_unique<AppState>(preferences, *db, tokens);
    }

    // Answers the screens' requests with `script`, and the background work of a
    // signed-in client (companies, synchronisation) as a quiet service would.
    void script(ScriptedServer::Script script)
    {
        server.setScript([script, companies = companies](const RecordedRequest &request) {
            const QString path = request.url.path();
            if (path.endsWith(u"auth/me"))
                return ScriptedReply::json(R"({"user":{"id":1,"name":"Huda","email":"huda@nada.test"},"companies":)"
                                           + companies + "}");
            if (path.endsWith(u"sync/push"))
                return ScriptedReply::json(R"({"results":[]})");
            if (path.endsWith(u"sync/pull"))
                return ScriptedReply::json(
                    R"({"changes":{},"has_more":false,"server_time":"2026-12-01T00:00:00.000Z"})");
            if (path.contains(u"/sync/"))
                return ScriptedReply::json("{}");
            return script(request);
        });
    }
    void reply(const ScriptedReply &answer)
    {
        script([answer](const RecordedRequest &) { return answer; });
    }

    void putRows(const QString &table, const QList<Json> &rows) { db->putRows(*state->companyId(), table, rows); }
};

// What the screens sent to change data: every request but the reads (the
// application state refreshes the companies in the background on its own).
inline QList<RecordedRequest> writes(const ScriptedServer &server)
{
    QList<RecordedRequest> sent;
    for (const RecordedRequest &request : server.requests)
        if (request.method != "GET" && !request.url.path().contains(u"/sync/"))
            sent << request;
    return sent;
}
