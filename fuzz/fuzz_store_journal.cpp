// Journal replay: the input is a store file and, after a line "#journal#", the
// journal beside it. Checking and opening agree; opening for writing gives
// what read-only opening showed, and a second opening finds it unchanged.

#include "store_file.h"

#include "local_db.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(data, qsizetype(size));
    const QByteArrayView separator("\n#journal#\n");
    const qsizetype split = input.indexOf(separator);
    const QString path = scratchPath(QStringLiteral("journal.db"));
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral(".lock"));
    writeScratch(path, split < 0 ? input : input.first(split));
    if (split >= 0)
        writeScratch(path + QStringLiteral("-journal"), input.sliced(split + separator.size()));

    const LocalDb::Report report = LocalDb::check(path);
    QByteArray shown;
    try {
        shown = contentOf(*LocalDb::openFile(path, {.readOnly = true}));
    } catch (const LocalDbError &) {
        if (report.openable)
            abort();
        return 0;
    }
    if (!report.openable)
        abort();
    try {
        if (contentOf(*LocalDb::openFile(path)) != shown || contentOf(*LocalDb::openFile(path)) != shown)
            abort();
    } catch (const LocalDbError &error) {
        // Only the file system may refuse a writer (a name it cannot create).
        if (error.line() != 0)
            abort();
    }
    return 0;
}
