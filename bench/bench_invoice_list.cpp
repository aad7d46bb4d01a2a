// The invoice list over a real company's history: 50,000 invoices and 5,000
// contacts in the local store. Side by side:
//  - Repo::invoices alone (every row parsed into a tree and sorted);
//  - the invoice index and contact names built from nothing (the first list
//    shown after the store opened);
//  - the first page of the list shown (screen built and laid out, offscreen),
//    the first time after opening and again once the index is kept;
//  - one typed character in the search box, and its deletion, with the
//    page's widgets, and the filtering alone.

#include "bench_installation.h"
#include "components/data_card.h"
#include "core/invoice_index.h"
#include "core/repo.h"
#include "screens/invoices/invoices_screen.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

namespace {

constexpr int invoiceRecords = 50'000;
constexpr int contactRecords = 5'000;

Json invoiceRow(int id)
{
    static const char *const kinds[] = {"sales_invoice", "sales_return", "purchase_bill", "purchase_return"};
    const std::string month = std::to_string(10 + id % 3);
    const std::string dayOfMonth = std::to_string(10 + id % 19);
    return Json{
        {"id", id},
        {"kind", kinds[id % 4]},
        {"number", "INV-" + std::to_string(100000 + id)},
        {"date", "2024-" + month + "-" + dayOfMonth},
        {"due_date", "2024-" + std::to_string(11 + id % 2) + "-" + dayOfMonth},
        {"contact_id", 1 + id % contactRecords},
        {"contact_name", "Contact as written on the invoice"},
        {"currency", "SAR"},
        {"subtotal", std::to_string(100 + id % 9000) + ".00"},
        {"tax", (id % 9000) * 0.15},
        {"total", 100 + (id % 9000) * 1.15},
        {"paid", id % 3 ? "0" : "100.00"},
        {"status", id % 7 ? "posted" : "draft"},
        {"notes", "Deliver to the north warehouse before noon."},
        {"lines", Json::array({{{"item_id", id % 300}, {"name", "Widget, large"}, {"qty", 3}, {"price", "250.00"}},
                               {{"item_id", id % 170}, {"name", "Gadget"}, {"qty", 1}, {"price", "750.00"}}})},
        {"updated_at", "2024-10-05T10:11:12.000000Z"},
        {"branch_id", 1},
        {"warehouse_id", 2},
    };
}

Json contactRow(int id)
{
    static const char *const names[] = {"Ahmed Al-Farsi Trading", "مؤسسة النور للتجارة", "Yıldız Gıda Ltd. Şti.",
                                        "Blue Harbour Supplies"};
    return Json{
        {"id", id},
        {"name", Json{{"ar", std::string(names[id % 4]) + " " + std::to_string(id)},
                      {"en", std::string(names[id % 4]) + " " + std::to_string(id)}}},
        {"phone", "+966500000" + std::to_string(id)},
        {"email", "contact" + std::to_string(id) + "@example.test"},
        {"type", id % 2 ? "customer" : "supplier"},
        {"updated_at", "2024-10-05T10:11:12.000000Z"},
    };
}

using Fixture = BenchInstallation;

Fixture &fixture()
{
    static Fixture fixture(
        [](LocalDb &db) {
            putRowsInPages(db, "invoices", invoiceRecords, invoiceRow);
            QList<Json> contacts;
            for (int id = 1; id <= contactRecords; ++id)
                contacts.append(contactRow(id));
            db.putRows(1, "contacts", contacts);
        },
        "owner", "SAR");
    return fixture;
}

const QStringList salesFamily{QStringLiteral("sales_invoice"), QStringLiteral("sales_return")};

// The screen in a window, shown and laid out, as the first page appears.
std::unique_ptr<QWidget> showList(AppState &state)
{
    auto window = std::make_unique<QWidget>();
    auto *screen = new InvoicesScreen(state, true, window.get());
    window->resize(1280, 900);
    screen->resize(window->size());
    window->show();
    QCoreApplication::processEvents();   // laid out, rows shown
    benchmark::DoNotOptimize(window->grab().size());   // painted once
    return window;
}

void BM_RepoInvoices(benchmark::State &bench)
{
    const auto state = fixture().newState();
    for (auto _ : bench)
        benchmark::DoNotOptimize(state->repo().invoices(salesFamily).size());
}
BENCHMARK(BM_RepoInvoices)->Unit(benchmark::kMillisecond);

void BM_IndexFromNothing(benchmark::State &bench)
{
    for (auto _ : bench) {
        InvoiceIndex invoices(*fixture().db, 1);
        ContactNames contacts(*fixture().db, 1);
        invoices.refresh();
        contacts.refresh();
        benchmark::DoNotOptimize(invoices.newestFirst(salesFamily).size());
    }
}
BENCHMARK(BM_IndexFromNothing)->Unit(benchmark::kMillisecond);

// What a keystroke asks of the data alone: filter, search and figures over
// the family's rows, without widgets.
void BM_KeystrokeFilterAlone(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const std::vector<InvoiceListRow> rows =
        invoiceListRows(state->repo().invoiceIndex().newestFirst(salesFamily), state->repo().contactNames(),
                        [&state](const Json &text) { return state->t(text); }, QStringLiteral("2024-11-15"));
    for (auto _ : bench)
        benchmark::DoNotOptimize(invoiceListView(rows, InvoiceFilter::All, QStringLiteral("5"), 0).pages);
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

// One typed character, then its deletion: filter, figures, the page's rows
// given their invoices and painted.
void BM_Keystroke(benchmark::State &bench)
{
    const auto state = fixture().newState();
    const auto window = showList(*state);
    QLineEdit *search = window->findChild<InvoicesScreen *>()->searchField();
    search->setFocus();
    bool typed = false;
    for (auto _ : bench) {
        QTest::keyClick(search, typed ? Qt::Key_Backspace : Qt::Key_5);
        typed = !typed;
        QCoreApplication::processEvents();   // laid out, new rows shown
        benchmark::DoNotOptimize(window->grab().size());   // painted
        bench.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench.ResumeTiming();
    }
    bench.counters["rows"] = double(window->findChild<InvoicesScreen *>()->view().matching.size());
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
