/*
 * Draws numbers with a single upsert: a new name starts at 1, and each later call adds one.
 */
#include "storage/counters.h"

#include "storage/database.h"

qint64 Counters::next(const QString &name)
{
    return _database
        .scalar(QStringLiteral("INSERT INTO counters (name, value) VALUES (?, 1)"
                               " ON CONFLICT (name) DO UPDATE SET value = value + 1 RETURNING value"),
                {name})
        .toLongLong();
}
