#pragma once

// The steps of the resend crash test, shared by the writer that is killed and
// the suite that checks what survived. Step n plants a refused invoice with
// the uuid failedUuid(n), then sends a corrected one in its place; both carry
// n in their data, so the suite can tell which of them a store holds.

#include "core/json.h"
#include "core/local_db.h"

#include <QString>

namespace resend {

inline constexpr qint64 company = 3;
inline const QString table = QStringLiteral("invoices");

inline QString failedUuid(qint64 n)
{
    return QStringLiteral("failed-%1").arg(n);
}

// A refused invoice as a push leaves it: the operation marked failed and its
// provisional row carrying the message.
inline void plantFailed(LocalDb &db, qint64 n)
{
    const QString uuid = failedUuid(n);
    db.transaction([&](LocalDb::Transaction &writes) {
        writes.put(LocalDb::outboxStore(company), uuid,
                   Json{{"uuid", uuid},
                        {"type", "invoice.create"},
                        {"data", {{"n", n}, {"resent", false}}},
                        {"table", table},
                        {"status", "failed"},
                        {"created_at", "2026-01-01T00:00:00.000"},
                        {"error", "The item does not exist."}});
        const QString key = QStringLiteral("local:") + uuid;
        writes.put(LocalDb::tableStore(company, table), key,
                   Json{{"id", key.toStdString()}, {"n", n}, {"_status", "failed"}, {"_local", true}});
    });
}

inline Json correctedData(qint64 n)
{
    return Json{{"n", n}, {"resent", true}, {"pad", std::string(size_t(300 + n % 700), 'x')}};
}

} // namespace resend
