// The store's line reader: any bytes as a store file. Checking and opening
// agree, and every value a store accepts is JSON (what dump and compact copy).

#include "store_file.h"

#include "local_db.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = scratchPath(QStringLiteral("lines.db"));
    writeScratch(path, QByteArrayView(data, qsizetype(size)));
    const LocalDb::Report report = LocalDb::check(path);
    std::unique_ptr<LocalDb> db;
    try {
        db = LocalDb::openFile(path, {.readOnly = true});
    } catch (const LocalDbError &) {
    }
    if (bool(db) != report.openable)
        abort();
    if (!db)
        return 0;
    for (const QString &store : db->storeNames()) {
        db->forEachRaw(store, [](const QString &, std::string_view value) {
            if (!Json::accept(value))
                abort();
        });
        db->records(store);   // every value reads back
    }
    return 0;
}
