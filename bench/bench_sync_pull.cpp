// The first pull of a large company: 100,000 rows in three tables, served as
// prepared pages by an HTTP server inside the process, stored by the sync
// engine into a fresh local store. Side by side with the parts of that work
// alone, so the rows stored per second can be read against what parsing the
// same pages costs:
//   BM_ParsePages    the pages' bytes to JSON values, as the server client does
//   BM_StorePages    the parsed pages written to the store, as the engine does
//   BM_EnginePull    the engine's whole pull over HTTP
// Every figure counts the 100,000 distinct rows, not the few rows that the
// cursor rule fetches twice (printed as "rows_served").

#include "core/api.h"
#include "core/local_db.h"
#include "core/sync_engine.h"
#include "support/scripted_server.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int totalRows = 100'000;
constexpr int tableCount = 3;
const char *const tableNames[tableCount] = {"items", "contacts", "invoices"};

// Changes interleave across the tables, one millisecond apart, as a company's
// history does; fixed-width ISO times compare as texts the way the engine does.
std::string changedAt(qint64 step)
{
    static const qint64 start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(start + step, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

Json itemRow(int id, const std::string &time)
{
    return {{"id", id},
            {"sku", "SKU-" + std::to_string(500000 + id)},
            {"name", {{"ar", "صنف رقم " + std::to_string(id)}, {"en", "Item number " + std::to_string(id)}}},
            {"barcode", std::to_string(6281000000000LL + id)},
            {"unit", "piece"},
            {"sale_price", "19.95"},
            {"purchase_price", "12.40"},
            {"tax_id", 3},
            {"track_stock", true},
            {"description", "Keep in a cool and dry place."},
            {"updated_at", time}};
}

Json contactRow(int id, const std::string &time)
{
    return {{"id", id},
            {"kind", id % 3 ? "customer" : "supplier"},
            {"name", "مؤسسة النور للتجارة " + std::to_string(id)},
            {"phone", "+9665" + std::to_string(10000000 + id)},
            {"email", "contact" + std::to_string(id) + "@example.test"},
            {"balance", "1250.00"},
            {"city", "Riyadh"},
            {"updated_at", time}};
}

Json invoiceRow(int id, const std::string &time)
{
    return {{"id", id},
            {"kind", id % 4 ? "sales_invoice" : "sales_return"},
            {"number", "INV-" + std::to_string(100000 + id)},
            {"date", "2025-03-" + std::to_string(10 + id % 19)},
            {"contact_id", 1000 + id % 700},
            {"currency", "SAR"},
            {"subtotal", "1000.00"},
            {"tax", "150.00"},
            {"total", "1150.00"},
            {"status", "posted"},
            {"lines", Json::array({{{"item_id", id % 300}, {"name", "Widget, large"}, {"qty", 3}, {"price", "250.00"}},
                                   {{"item_id", id % 170}, {"name", "Gadget"}, {"qty", 1}, {"price", "250.00"}}})},
            {"updated_at", time}};
}

// The service's pages for a first pull, keyed by the "since" that asks for
// each ("" for none): per table the next rows changed after "since", up to the
// limit, and "has_more" while any table has more.
struct Company {
    std::map<QString, QByteArray> pages;
    std::vector<QByteArray> inOrder;
    qint64 rowsServed = 0;
    qint64 bytes = 0;
};

const Company &company()
{
    static const Company built = [] {
        std::vector<Json> tables[tableCount];
        for (int n = 0; n < totalRows; ++n) {
            const int table = n % tableCount;
            const int id = n / tableCount + 1;
            const std::string time = changedAt(n);
            tables[table].push_back(table == 0 ? itemRow(id, time) : table == 1 ? contactRow(id, time) : invoiceRow(id, time));
        }
        Company company;
        std::string since;
        while (true) {
            Json changes = Json::object();
            bool hasMore = false;
            std::optional<std::string> next;
            for (int table = 0; table < tableCount; ++table) {
                const std::vector<Json> &rows = tables[table];
                const auto first = std::upper_bound(rows.begin(), rows.end(), since, [](const std::string &time, const Json &row) {
                    return time < row["updated_at"].get_ref<const std::string &>();
                });
                const auto end = first + std::min<std::ptrdiff_t>(rows.end() - first, SyncEngine::pullLimit);
                changes[tableNames[table]] = Json(std::vector<Json>(first, end));
                company.rowsServed += end - first;
                if (end != rows.end()) {
                    hasMore = true;
                    const std::string &last = (end - 1)->at("updated_at").get_ref<const std::string &>();
                    if (!next || last < *next)
                        next = last;
                }
            }
            const Json page = {{"changes", std::move(changes)}, {"has_more", hasMore}, {"server_time", changedAt(totalRows)}};
            const QByteArray body = json::encode(page);
            company.pages[QString::fromStdString(since)] = body;
            company.inOrder.push_back(body);
            company.bytes += body.size();
            if (!hasMore)
                break;
            since = *next;
        }
        return company;
    }();
    return built;
}

void setCounters(benchmark::State &state)
{
    state.counters["rows_per_s"] = benchmark::Counter(totalRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] = benchmark::Counter(double(company().bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pages"] = double(company().inOrder.size());
    state.counters["rows_served"] = double(company().rowsServed);
}

void BM_ParsePages(benchmark::State &state)
{
    for (auto _ : state)
        for (const QByteArray &page : company().inOrder)
            benchmark::DoNotOptimize(json::parse(std::string_view(page.constData(), size_t(page.size())), Api::maxReplyDepth));
    setCounters(state);
}
BENCHMARK(BM_ParsePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The pages already parsed, written as the engine writes them: one
// transaction per page, each row under the text of its id.
void BM_StorePages(benchmark::State &state)
{
    std::vector<Json> pages;
    for (const QByteArray &page : company().inOrder)
        pages.push_back(json::parse(std::string_view(page.constData(), size_t(page.size())), Api::maxReplyDepth));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
        state.ResumeTiming();
        for (const Json &page : pages) {
            db->transaction([&](LocalDb::Transaction &writes) {
                for (const auto &[table, rows] : page["changes"].items())
                    for (const Json &row : rows)
                        writes.put(LocalDb::tableStore(1, QString::fromStdString(table)), json::text(row["id"]), row);
            });
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_StorePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The service answers from a thread of its own, as a real one works beside
// the client rather than in turn with it.
class ServiceThread {
public:
    ServiceThread()
    {
        _context.moveToThread(&_thread);
        _thread.start();
        QMetaObject::invokeMethod(
            &_context,
            [this] {
                _server = std::make_unique<ScriptedServer>();
                _server->setScript(&ServiceThread::_answer);
                _baseUrl = _server->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }

    ~ServiceThread()
    {
        QMetaObject::invokeMethod(&_context, [this] { _server.reset(); }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }

    QString baseUrl() const { return _baseUrl; }

private:
    static ScriptedReply _answer(const RecordedRequest &request)
    {
        if (request.url.path() != u"/api/v1/sync/pull")
            return ScriptedReply::json("{}");
        const QString since = QUrlQuery(request.url).queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded);
        const auto page = company().pages.find(since);
        return page == company().pages.end() ? ScriptedReply::json(R"({"message":"unknown cursor"})", 422)
                                             : ScriptedReply::json(page->second);
    }

    QThread _thread;
    QObject _context;
    std::unique_ptr<ScriptedServer> _server;
    QString _baseUrl;
};

void BM_EnginePull(benchmark::State &state)
{
    ServiceThread service;
    Api api;
    api.setBaseUrl(service.baseUrl());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
        SyncEngine engine(*db, api);
        QEventLoop loop;
        QObject::connect(&engine, &SyncEngine::loopEnded, &loop, &QEventLoop::quit);
        state.ResumeTiming();
        engine.attach(1);
        loop.exec();
        state.PauseTiming();
        if (engine.lastError())
            state.SkipWithError(qPrintable(*engine.lastError()));
        else if (db->getMeta(QStringLiteral("pull:c1")) != Json(changedAt(totalRows)))
            state.SkipWithError("the pull did not reach the end");
        engine.detach();
        db.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_EnginePull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    company();   // built before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
