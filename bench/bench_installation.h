#pragma once

// What the screen benchmarks share: a signed-in installation with company 1
// open on a local store file that a benchmark fills as pulls would (then
// compacted), and a main that runs Google Benchmark offscreen with the
// application's fonts and theme. The server address answers nothing, so the
// application state's own requests end at once.

#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

struct BenchInstallation {
    QTemporaryDir dir;
    std::unique_ptr<LocalDb> db = LocalDb::openFile(dir.filePath("quibel.db"));
    QSettings preferences{dir.filePath("prefs.ini"), QSettings::IniFormat};
    MemoryTokenStore tokens{QStringLiteral("t")};

    // `fill` writes the store's rows; `role` and `baseCurrency` are the open
    // company's.
    BenchInstallation(const std::function<void(LocalDb &db)> &fill, const char *role, const char *baseCurrency)
    {
        fill(*db);
        db->compact();
        preferences.setValue("base_url", "http://127.0.0.1:9");
        preferences.setValue("locale", "en");
        preferences.setValue("user", R"({"id":1,"name":"Huda","email":"huda@nada.test"})");
        preferences.setValue("companies", QStringLiteral(R"([{"id":1,"name":"Nada","role":"%1","base_currency":"%2"}])")
                                              .arg(QLatin1String(role), QLatin1String(baseCurrency)));
        preferences.setValue("company", 1);
    }

    std::unique_ptr<AppState> newState() { return std::make_unique<AppState>(preferences, *db, tokens); }
};

// Writes `count` rows made by `row` (from id 1) into `table`, a pull page at a time.
template <typename MakeRow>
void putRowsInPages(LocalDb &db, const char *table, int count, MakeRow row)
{
    constexpr int pageRows = 2'000;
    for (int start = 1; start <= count; start += pageRows) {
        QList<Json> rows;
        for (int id = start; id < std::min(count + 1, start + pageRows); ++id)
            rows.append(row(id));
        db.putRows(1, table, rows);
    }
}

// Times `show` (which opens a list window) on a fresh application state each
// round: the first list after the store opened, its index built anew.
template <typename Show>
void timeFirstPageAfterOpening(benchmark::State &bench, BenchInstallation &installation, Show show)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        auto state = installation.newState();
        bench.ResumeTiming();
        auto window = show(*state);
        bench.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        bench.ResumeTiming();
    }
}

// Times `show` again and again on one state: the index kept up to date.
template <typename Show>
void timeFirstPageAgain(benchmark::State &bench, BenchInstallation &installation, Show show)
{
    const auto state = installation.newState();
    show(*state);
    for (auto _ : bench) {
        auto window = show(*state);
        bench.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench.ResumeTiming();
    }
}

// The program's main: `prepare` runs before anything is timed.
inline int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Fonts::load();
    QuibelTheme::apply(application, Brightness::Light);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
