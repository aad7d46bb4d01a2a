// The local store on the start-up path and on the screens' read path.
//
// Opening a store of 100,000 records (about 500 bytes each) is compared with
// parsing the same lines with nlohmann::json alone and with simdjson alone;
// then a pull's putRows of 2,000 rows, rows() of a 50,000-row table,
// Repo::invoices over 50,000 invoices, and the resident memory after opening
// against the file's size (and against keeping the records as nlohmann trees).

#include "core/local_db.h"
#include "core/repo.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fstream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Generates deterministic rows, writes them once into a temporary store, and times opening,
// parsing, writing and reading against that data. The store is built on the first call to
// fixture() and is then shared by the benchmarks that open or parse a full store; the write
// benchmark makes its own stores instead. The parsing benchmarks read the same file as raw text
// and walk its lines, so their figures can be set beside those of a real open. Benchmarks run in
// the order they are registered, which is why the two that measure resident memory stand first.
constexpr int storeRecords = 100'000;
// Keep this a multiple of pullRows: the fixture picks the table from a batch's first id but the
// row's shape from each id, so a batch crossing the boundary would put item rows into "invoices".
constexpr int invoiceRecords = 50'000;   // of those, in "c1.invoices"
constexpr int pullRows = 2'000;

// The same id gives the same row on every run, and the remainders keep the values in range: months
// 10 to 12, days 10 to 28, so no date needs zero padding. Id 1 becomes a sales_return dated
// 2024-11-11, with subtotal "101.00", tax 0.15 and total 101.15. Subtotal is text while tax and
// total are numbers, so parsers meet both forms.
Json invoiceRow(int id)
{
    static const char *const kinds[] = {"sales_invoice", "sales_return", "purchase_bill", "purchase_return"};
    static const char *const names[] = {"Ahmed Al-Farsi Trading", "مؤسسة النور للتجارة", "Yıldız Gıda Ltd. Şti.",
                                        "Blue Harbour Supplies"};
    return Json{
        {"id", id},
        {"kind", kinds[id % 4]},
        {"number", "INV-" + std::to_string(100000 + id)},
        {"date", "2024-" + std::to_string(10 + id % 3) + "-" + std::to_string(10 + id % 19)},
        {"contact_id", 1000 + id % 700},
        {"contact_name", names[id % 4]},
        {"currency", "SAR"},
        {"subtotal", std::to_string(100 + id % 9000) + ".00"},
        {"tax", (id % 9000) * 0.15},
        {"total", 100 + (id % 9000) * 1.15},
        {"status", id % 7 ? "posted" : "draft"},
        {"notes", "Deliver to the north warehouse before noon."},
        {"lines", Json::array({{{"item_id", id % 300}, {"name", "Widget, large"}, {"qty", 3}, {"price", "250.00"}},
                               {{"item_id", id % 170}, {"name", "Gadget"}, {"qty", 1}, {"price", "750.00"}}})},
        {"updated_at", "2024-10-05T10:11:12.000000Z"},
        {"branch_id", 1},
        {"warehouse_id", 2},
    };
}

Json itemRow(int id)
{
    return Json{
        {"id", id},
        {"sku", "SKU-" + std::to_string(500000 + id)},
        {"name", Json{{"ar", "صنف رقم " + std::to_string(id)}, {"en", "Item number " + std::to_string(id)},
                      {"tr", "Ürün numarası " + std::to_string(id)}}},
        {"barcode", std::to_string(6281000000000LL + id)},
        {"unit", "piece"},
        {"sale_price", "19.95"},
        {"purchase_price", "12.40"},
        {"tax_id", 3},
        {"category", "Beverages and dry goods"},
        {"track_stock", true},
        {"reorder_level", id % 50},
        {"description", "Keep in a cool and dry place. Imported goods, shelf life 18 months."},
        {"updated_at", "2024-10-05T10:11:12.000000Z"},
        {"active", id % 13 != 0},
    };
}

// One store file shared by the benchmarks: 50,000 invoices and 50,000 items
// written through putRows, as pulls write them, then compacted.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 fileBytes = 0;

    Fixture()
    {
        path = dir.filePath("quibel.db");
        auto db = LocalDb::openFile(path);
        // Ids start at 1 and go in 50 batches of 2,000: the batch starting at 48,001 is the last
        // of invoices, and the one starting at 50,001 is the first of items.
        for (int start = 1; start <= storeRecords; start += pullRows) {
            QList<Json> rows;
            for (int id = start; id < start + pullRows; ++id)
                rows.append(id <= invoiceRecords ? invoiceRow(id) : itemRow(id));
            db->putRows(1, start <= invoiceRecords ? "invoices" : "items", rows);
        }
        db->compact();
        // Read after compacting, so the size matches the file that the benchmarks open. The store
        // itself closes when the constructor returns, before any benchmark opens the path again.
        fileBytes = db->stats().fileBytes;
    }
};

Fixture &fixture()
{
    static Fixture fixture;
    return fixture;
}

std::string readFile(const QString &path)
{
    QFile file(path);
    std::string bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes.resize(size_t(file.size()));
        // Trims the buffer to what was really read; a failed read returns -1, which becomes an
        // empty string instead of a huge size.
        bytes.resize(size_t(std::max<qint64>(0, file.read(bytes.data(), qint64(bytes.size())))));
    }
    return bytes;
}

// Calls perLine for each line that ends in a newline, without that newline; trailing text with no
// newline is not passed on. With no newline at all, npos + 1 wraps to 0, the search fails again
// and nothing is called. The views point into bytes and must not outlive it.
template <typename PerLine>
void forEachLine(const std::string &bytes, PerLine perLine)
{
    size_t position = bytes.find('\n') + 1;   // after the header
    for (size_t newline; (newline = bytes.find('\n', position)) != std::string::npos; position = newline + 1)
        perLine(std::string_view(bytes).substr(position, newline - position));
}

qint64 residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this figure in kB, and stoll skips the leading blanks and stops at the
        // unit: "VmRSS: 2048 kB" gives 2,097,152 bytes. Where there is no such file, the result is
        // 0.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

void releaseFreeMemory()
{
#ifdef __GLIBC__
    // Hands free heap pages back to the system before the first reading; otherwise the measured
    // work could reuse them and the difference would come out too small.
    malloc_trim(0);
#endif
}

void setFileCounters(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * fixture().fileBytes);
    state.counters["file_MB"] = double(fixture().fileBytes) / 1e6;
}

// --- Memory first, before other benchmarks leave freed memory to reuse.

void BM_ResidentAfterOpen(benchmark::State &state)
{
    // Builds the store before the first reading, so that its cost does not enter the difference.
    fixture();
    for (auto _ : state) {
        releaseFreeMemory();
        const qint64 before = residentBytes();
        auto db = LocalDb::openFile(fixture().path);
        const qint64 after = residentBytes();
        benchmark::DoNotOptimize(db->stats());
        state.counters["rss_MB"] = double(after - before) / 1e6;
        state.counters["file_MB"] = double(fixture().fileBytes) / 1e6;
        state.counters["rss_per_file_byte"] = double(after - before) / double(fixture().fileBytes);
    }
}
BENCHMARK(BM_ResidentAfterOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentAsNlohmannTrees(benchmark::State &state)
{
    for (auto _ : state) {
        releaseFreeMemory();
        const qint64 before = residentBytes();
        std::vector<Json> values;
        values.reserve(storeRecords);
        // The file's text is a temporary destroyed at the end of this statement, so the second
        // reading is taken with only the parsed trees still held.
        forEachLine(readFile(fixture().path), [&](std::string_view line) { values.push_back(Json::parse(line)); });
        const qint64 after = residentBytes();
        state.counters["rss_MB"] = double(after - before) / 1e6;
        state.counters["rss_per_file_byte"] = double(after - before) / double(fixture().fileBytes);
    }
}
BENCHMARK(BM_ResidentAsNlohmannTrees)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Opening against bare parsing; each reads the file from the page cache.

void BM_OpenStore(benchmark::State &state)
{
    for (auto _ : state) {
        auto db = LocalDb::openFile(fixture().path);   // as at start-up: lock, read, index
        benchmark::DoNotOptimize(db->stats().liveRecords);
    }
    setFileCounters(state);
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

void BM_ParseLinesNlohmann(benchmark::State &state)
{
    for (auto _ : state) {
        const std::string bytes = readFile(fixture().path);
        forEachLine(bytes, [](std::string_view line) { benchmark::DoNotOptimize(Json::parse(line)); });
    }
    setFileCounters(state);
}
BENCHMARK(BM_ParseLinesNlohmann)->Unit(benchmark::kMillisecond);

void BM_ParseLinesSimdjson(benchmark::State &state)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        std::string bytes = readFile(fixture().path);
        // The parser may read past the end of a line and is told below not to copy its input.
        // Inner lines have the following text behind them; the last one needs these spaces, which
        // hold no newline and so add no line.
        bytes.append(simdjson::SIMDJSON_PADDING, ' ');
        forEachLine(bytes, [&](std::string_view line) {
            simdjson::dom::element root;
            benchmark::DoNotOptimize(parser.parse(line.data(), line.size(), false).get(root));
        });
    }
    setFileCounters(state);
}
BENCHMARK(BM_ParseLinesSimdjson)->Unit(benchmark::kMillisecond);

// --- Writing and reading as the application does.

void BM_PutRows2000(benchmark::State &state)
{
    QList<Json> rows;
    for (int id = 1; id <= pullRows; ++id)
        rows.append(invoiceRow(id));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // A new folder and store for each iteration, so the rows are always inserted into an empty
        // table and never replace earlier ones.
        auto db = LocalDb::openFile(dir.filePath(QStringLiteral("quibel%1.db").arg(round++)));
        state.ResumeTiming();
        db->putRows(1, "invoices", rows);   // one transaction: journal, append, fsyncs
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * pullRows);
}
BENCHMARK(BM_PutRows2000)->Unit(benchmark::kMillisecond);

void BM_Rows50000(benchmark::State &state)
{
    auto db = LocalDb::openFile(fixture().path, {.readOnly = true});
    for (auto _ : state)
        benchmark::DoNotOptimize(db->rows(1, "invoices"));
    state.SetItemsProcessed(int64_t(state.iterations()) * invoiceRecords);
}
BENCHMARK(BM_Rows50000)->Unit(benchmark::kMillisecond);

void BM_RepoInvoices50000(benchmark::State &state)
{
    auto db = LocalDb::openFile(fixture().path, {.readOnly = true});
    const Repo repo(*db, [] { return std::optional<qint64>(1); });
    for (auto _ : state)
        benchmark::DoNotOptimize(repo.invoices({"sales_invoice", "sales_return"}));
    // Counts the rows in the table, not those returned: the two kinds asked for belong to ids with
    // remainder 0 or 1 by four, 25,000 of the 50,000.
    state.SetItemsProcessed(int64_t(state.iterations()) * invoiceRecords);
}
BENCHMARK(BM_RepoInvoices50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
