// Plants a refused invoice and sends a corrected one in its place, step after
// step, into the store FILE until it is killed. Prints the number of each step
// as soon as the corrected invoice's enqueue has returned.

#include "core/api.h"
#include "core/local_db.h"
#include "core/sync_engine.h"

#include "resend_transactions.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: resend_writer FILE\n");
        return 2;
    }
    try {
        // Writes are split so that a kill can land inside a commit.
        const auto db = LocalDb::openFile(app.arguments().at(1), {.compactFloor = 30, .writeChunk = 256});
        // The passes the engine starts never get an event loop to run in: the
        // test is about what the store keeps, not about the service.
        Api api;
        api.setBaseUrl(QStringLiteral("http://127.0.0.1:9"));
        SyncEngine engine(*db, api);
        engine.attach(resend::company);
        const auto sendCorrected = [&](qint64 n) {
            engine.enqueue(QStringLiteral("invoice.create"), resend::correctedData(n), Json{{"n", n}}, resend::table,
                           resend::failedUuid(n));
            std::printf("%lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        };
        // A kill after the last planting leaves its refused invoice alone;
        // that step is finished first.
        qint64 n = 0;
        for (const auto &[key, operation] : db->records(LocalDb::outboxStore(resend::company)))
            n = std::max(n, json::member(json::member(operation, "data"), "n").get<qint64>());
        if (n > 0 && db->get(LocalDb::outboxStore(resend::company), resend::failedUuid(n)))
            sendCorrected(n);
        for (++n;; ++n) {
            resend::plantFailed(*db, n);
            sendCorrected(n);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "resend_writer: %s\n", error.what());
        return 1;
    }
}
