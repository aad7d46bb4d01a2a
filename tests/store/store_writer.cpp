// Commits the crash test's transactions to the store FILE, continuing after
// the last one found there, until it is killed. Prints the number of each
// transaction as soon as its commit has returned.

#include "core/local_db.h"

#include "crash_transactions.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: store_writer FILE\n");
        return 2;
    }
    try {
        // Compactions happen often, and writes are split so that a kill can
        // land inside one.
        const auto db = LocalDb::openFile(app.arguments().at(1), {.compactFloor = 30, .writeChunk = 256});
        const Json last = db->getMeta(crash::counter);
        for (qint64 n = last.is_null() ? 1 : last.get<qint64>() + 1;; ++n) {
            db->transaction([n](LocalDb::Transaction &writes) { crash::write(writes, n); });
            std::printf("%lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "store_writer: %s\n", error.what());
        return 1;
    }
}
