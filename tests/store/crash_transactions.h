#pragma once

// The transactions of the crash test, shared by the writer that is killed and
// the suite that checks what survived. Transaction n is self-checking: its
// records carry n, so a transaction found in part is seen at once.

#include "core/json.h"
#include "core/local_db.h"

#include <QString>

namespace crash {

inline const QString records = QStringLiteral("t");
inline const QString counter = QStringLiteral("counter");

inline int keyCount(qint64 n) { return 1 + int(n % 4); }

// Every third transaction is large (up to 4 x 64 KiB), so that a kill can land
// inside the write of its lines, not only between writes.
inline size_t padding(qint64 n) { return n % 3 == 0 ? 64 * 1024 : size_t(20 + n % 200); }

inline QString key(qint64 n, int i) { return QStringLiteral("%1/%2").arg(n).arg(i); }

// Every fifth transaction is a single line (appended without a journal); the
// others put 1 to 4 records, delete those of transaction n - 3 and move the
// counter (2 to 9 lines, through the journal).
template <typename Writes>
void write(Writes &writes, qint64 n)
{
    writes.put(LocalDb::metaStore(), counter, n);
    if (n % 5 == 0)
        return;
    for (int i = 0; i < keyCount(n); ++i)
        writes.put(records, key(n, i), Json{{"n", n}, {"i", i}, {"pad", std::string(padding(n), 'x')}});
    if (n > 3 && (n - 3) % 5 != 0) {
        for (int i = 0; i < keyCount(n - 3); ++i)
            writes.remove(records, key(n - 3, i));
    }
}

} // namespace crash
