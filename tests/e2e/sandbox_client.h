#pragma once

// A client installation talking to the sandbox as a process whose data
// survives its restarts, for suites that stop the service and start it
// again: preferences, local store and token storage of their own, in English.

#include "core/app_state.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "sandbox_process.h"
#include "support/await.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct SandboxClient {
    QTemporaryDir data;  // the sandbox's, kept across its restarts
    std::unique_ptr<SandboxProcess> sandbox;
    QTemporaryDir folder;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<LocalDb> db;
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> state;

    SandboxClient()
    {
        preferences = std::make_unique<QSettings>(folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        preferences->setValue(QStringLiteral("locale"), QStringLiteral("en"));
        LanguageCatalog::apply(L::fromCode(QStringLiteral("en")));
        db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
        state = std::make_unique<AppState>(*preferences, *db, tokens);
    }

    // Starts (or starts again) the sandbox on the same data, and points the
    // client at it; false with the reason in sandbox->error().
    bool startSandbox()
    {
        sandbox = std::make_unique<SandboxProcess>();
        if (!sandbox->start({QStringLiteral("--data"), data.path()}))
            return false;
        state->setServer(sandbox->baseUrl());
        return true;
    }

    // Signs in with the demo password, opens the first company and waits
    // until the first sync has brought `table` and ended.
    void openCompany(const QString &email, const QString &table)
    {
        await(state->login(email, QStringLiteral("demo-password-1")));
        state->selectCompany(state->companies().first()["id"].get<qint64>());
        QTRY_VERIFY_WITH_TIMEOUT(!state->repo().all(table).isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->sync().running(), 60000);
    }
};
