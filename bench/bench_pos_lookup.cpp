// The counter over a big catalogue: 50,000 items in the local store, each
// with a barcode, an SKU and a box unit with its own barcode. Side by side:
//  - the catalogue read from the store and indexed (opening the screen);
//  - an exact barcode looked up, and a unit's barcode;
//  - the tiles filtered by two typed letters, alone and through the
//    screen's search field with the grid laid out and painted;
//  - a scan typed into the screen (the code and Enter) until the cart holds it.
// Aims: a barcode within 1 ms, a two-letter filter within 16 ms.

#include "bench_installation.h"
#include "core/repo.h"
#include "records/pos_catalogue.h"
#include "screens/pos/pos_screen.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

namespace {

constexpr int itemRecords = 50'000;

Json itemRow(int id)
{
    static const char *const names[] = {"Basmati rice", "أرز بسمتي", "Olive oil", "زيت زيتون", "Tea glass", "Sabun"};
    const std::string number = std::to_string(id);
    return Json{
        {"id", id},
        {"name", Json{{"en", std::string(names[id % 6]) + " " + number}, {"ar", std::string(names[(id + 1) % 6]) + " " + number}}},
        {"sale_price", std::to_string(1 + id % 500) + ".25"},
        {"barcode", "62" + std::to_string(10000000000 + id)},
        {"sku", "SKU-" + number},
        {"kind", "stock"},
        {"qty_on_hand", id % 80},
        {"unit", "Piece"},
        {"units", Json::array({{{"id", 100000 + id}, {"name", "Box"}, {"factor", 12}, {"barcode", "72" + std::to_string(10000000000 + id)}}})},
        {"is_active", true},
        {"updated_at", "2026-10-05T10:11:12.000Z"},
    };
}

using Fixture = BenchInstallation;

Fixture &fixture()
{
    static Fixture fixture(
        [](LocalDb &db) {
            putRowsInPages(db, "items", itemRecords, itemRow);
            db.putRows(1, "cash_boxes", {Json{{"id", 1}, {"name", "Till"}, {"kind", "cash"}, {"currency", "USD"}}});
            db.setMeta(PosScreen::shiftKey(1), Json{{"id", 3}, {"number", "POS-0003"}, {"currency", "USD"}});
        },
        "cashier", "USD");
    return fixture;
}

std::unique_ptr<PosCatalogue> readCatalogue(AppState &state)
{
    return std::make_unique<PosCatalogue>(state.repo().all(QStringLiteral("items")),
                                          [&state](const Json &item) { return state.t(json::member(item, "name")); });
}

void BM_CatalogueFromStore(benchmark::State &bench)
{
    const auto state = fixture().newState();
    for (auto _ : bench)
        benchmark::DoNotOptimize(readCatalogue(*state)->size());
}
BENCHMARK(BM_CatalogueFromStore)->Unit(benchmark::kMillisecond);

void BM_ItemBarcode(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto catalogue = readCatalogue(*state);
    const QString code = QString::fromStdString("62" + std::to_string(10000000000 + 41234));
    for (auto _ : bench)
        benchmark::DoNotOptimize(catalogue->scan(code));
}
BENCHMARK(BM_ItemBarcode)->Unit(benchmark::kMicrosecond);

void BM_UnitBarcode(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto catalogue = readCatalogue(*state);
    const QString code = QString::fromStdString("72" + std::to_string(10000000000 + 49999));
    for (auto _ : bench)
        benchmark::DoNotOptimize(catalogue->scan(code));
}
BENCHMARK(BM_UnitBarcode)->Unit(benchmark::kMicrosecond);

void BM_FilterTwoLettersAlone(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto catalogue = readCatalogue(*state);
    qsizetype shown = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(shown = catalogue->filter(QStringLiteral("Ol")).size());
    bench.counters["shown"] = double(shown);
}
BENCHMARK(BM_FilterTwoLettersAlone)->Unit(benchmark::kMillisecond);

// The screen in a window with its shift open, the catalogue loaded.
std::unique_ptr<QWidget> showCounter(AppState &state)
{
    auto window = std::make_unique<QWidget>();
    auto *screen = new PosScreen(state, window.get());
    window->resize(1280, 800);
    screen->resize(window->size());
    window->show();
    while (!screen->loaded())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window->grab().size());
    return window;
}

// Two letters typed and erased in the search field: tiles filtered, the grid
// laid out and painted.
void BM_FilterTwoLettersOnScreen(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto window = showCounter(*state);
    QLineEdit *search = window->findChild<PosScreen *>()->searchField();
    search->setFocus();
    bool typed = false;
    for (auto _ : bench) {
        search->setText(typed ? QString() : QStringLiteral("Ol"));
        typed = !typed;
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grab().size());
    }
}
BENCHMARK(BM_FilterTwoLettersOnScreen)->Unit(benchmark::kMillisecond);

// A scanner's code and Enter, key by key, until the item is in the cart.
void BM_ScanOnScreen(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto window = showCounter(*state);
    auto *screen = window->findChild<PosScreen *>();
    QLineEdit *search = screen->searchField();
    search->setFocus();
    const QString code = QString::fromStdString("62" + std::to_string(10000000000 + 777));
    for (auto _ : bench) {
        QTest::keyClicks(search, code);
        QTest::keyClick(search, Qt::Key_Return);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(screen->cart().lines().size());
    }
    bench.counters["cart_qty"] = screen->cart().lines().isEmpty() ? 0.0 : screen->cart().lines().first().qty.toDouble();
}
BENCHMARK(BM_ScanOnScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { fixture(); });  // the store is written before anything is timed
}
