// The catalogue list over 50,000 items in the local store. Side by side:
//  - Repo::all alone (every row parsed into a tree), as a list without an
//    index would read the store;
//  - the catalogue index built from nothing and the rows in name order made
//    from it (the first list after the store opened);
//  - the first page of the list shown (screen built and laid out, offscreen),
//    the first time after opening and again once the index is kept;
//  - one typed character in the search box, and its deletion, with the
//    page's rows repainted, and the filtering alone.

#include "bench_installation.h"
#include "core/catalog_index.h"
#include "core/repo.h"
#include "screens/catalog/catalog_list.h"
#include "screens/catalog/catalog_screen.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

namespace {

constexpr int itemRecords = 50'000;

Json itemRow(int id)
{
    static const char *const kinds[] = {"stock", "stock", "service", "bundle"};
    static const char *const names[] = {"Olive oil", "زيت زيتون", "Zeytinyağı", "Basmati rice"};
    const std::string name = std::string(names[id % 4]) + " " + std::to_string(id);
    return Json{
        {"id", id},
        {"name", Json{{"ar", name}, {"en", name}}},
        {"kind", kinds[id % 4]},
        {"sku", "SKU-" + std::to_string(100000 + id)},
        {"barcode", std::to_string(6281000000000LL + id)},
        {"unit", "Piece"},
        {"sale_price", std::to_string(5 + id % 500) + ".50"},
        {"purchase_price", 3 + id % 400},
        {"qty_on_hand", id % 97},
        {"track_batches", false},
        {"track_serials", false},
        {"is_active", true},
        {"units", Json::array({{{"id", 1}, {"name", {{"en", "Box"}}}, {"factor", 12}, {"barcode", "B" + std::to_string(id)}}})},
        {"updated_at", "2024-10-05T10:11:12.000000Z"},
    };
}

using Fixture = BenchInstallation;

Fixture &fixture()
{
    static Fixture fixture([](LocalDb &db) { putRowsInPages(db, "items", itemRecords, itemRow); }, "owner", "SAR");
    return fixture;
}

// The screen in a window, shown and laid out, as the first page appears.
std::unique_ptr<QWidget> showList(AppState &state)
{
    auto window = std::make_unique<QWidget>();
    auto *screen = new CatalogScreen(state, 0, window.get());
    window->resize(1280, 900);
    screen->resize(window->size());
    window->show();
    QCoreApplication::processEvents();   // laid out, rows shown
    benchmark::DoNotOptimize(window->grab().size());   // painted once
    return window;
}

void BM_RepoAll(benchmark::State &bench)
{
    const auto state = fixture().newState();
    for (auto _ : bench)
        benchmark::DoNotOptimize(state->repo().all(QStringLiteral("items")).size());
}
BENCHMARK(BM_RepoAll)->Unit(benchmark::kMillisecond);

void BM_IndexFromNothing(benchmark::State &bench)
{
    for (auto _ : bench) {
        CatalogIndex index(*fixture().db, 1, Catalog::Items);
        index.refresh();
        benchmark::DoNotOptimize(index.entries().size());
    }
}
BENCHMARK(BM_IndexFromNothing)->Unit(benchmark::kMillisecond);

void BM_IndexAndRowsFromNothing(benchmark::State &bench)
{
    const auto state = fixture().newState();
    for (auto _ : bench) {
        CatalogIndex index(*fixture().db, 1, Catalog::Items);
        index.refresh();
        benchmark::DoNotOptimize(catalogListRows(index, [&state](const Json &text) { return state->t(text); }).size());
    }
}
BENCHMARK(BM_IndexAndRowsFromNothing)->Unit(benchmark::kMillisecond);

// What a keystroke asks of the data alone: type filter and search over the
// rows, without widgets.
void BM_KeystrokeFilterAlone(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const std::vector<CatalogListRow> rows = catalogListRows(state->repo().catalogIndex(Catalog::Items),
                                                             [&state](const Json &text) { return state->t(text); });
    for (auto _ : bench)
        benchmark::DoNotOptimize(catalogListView(rows, QStringLiteral("all"), QStringLiteral("5"), 0).pages);
    bench.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_KeystrokeFilterAlone)->Unit(benchmark::kMillisecond);

// The first list after the store opened: the application state's index is new.
void BM_FirstPageAfterOpening(benchmark::State &bench)
{
    timeFirstPageAfterOpening(bench, fixture(), showList);
}
BENCHMARK(BM_FirstPageAfterOpening)->Unit(benchmark::kMillisecond);

// The list opened again: the index is kept up to date by the store.
void BM_FirstPageAgain(benchmark::State &bench)
{
    timeFirstPageAgain(bench, fixture(), showList);
}
BENCHMARK(BM_FirstPageAgain)->Unit(benchmark::kMillisecond);

// One typed character, then its deletion: filter, the page's rows given their
// records and painted.
void BM_Keystroke(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto window = showList(*state);
    QLineEdit *search = window->findChild<CatalogScreen *>()->searchField();
    search->setFocus();
    bool typed = false;
    for (auto _ : bench) {
        QTest::keyClick(search, typed ? Qt::Key_Backspace : Qt::Key_5);
        typed = !typed;
        QCoreApplication::processEvents();   // laid out, new rows shown
        benchmark::DoNotOptimize(window->grab().size());   // painted
    }
    bench.counters["rows"] = double(window->findChild<CatalogScreen *>()->view().matching.size());
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { fixture(); });  // the store is written before anything is timed
}
