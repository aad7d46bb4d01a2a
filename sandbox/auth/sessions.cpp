/*
 * Keeps the table of signed-in devices: opening a session yields the plain token once, and later
 * lookups and sign-outs hash the token they are given to find its row.
 */
#include "auth/sessions.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "auth/secrets.h"

QString Sessions::open(qint64 userId, const QString &device)
{
    const QString token = secrets::newToken();
    _database.exec(QStringLiteral("INSERT INTO sessions (token_hash, user_id, device, created_at) VALUES (?, ?, ?, ?)"),
                   {secrets::hashOf(token), userId, device, _clock.next()});
    return token;
}

std::optional<qint64> Sessions::userOf(const QString &token)
{
    // An invalid variant means no row matched, which becomes an empty optional rather than user 0.
    const QVariant userId =
        _database.scalar(QStringLiteral("SELECT user_id FROM sessions WHERE token_hash = ?"), {secrets::hashOf(token)});
    return userId.isValid() ? std::optional(userId.toLongLong()) : std::nullopt;
}

void Sessions::close(const QString &token)
{
    _database.exec(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {secrets::hashOf(token)});
}

// Needs no token, so it reaches devices whose tokens the caller does not hold.
void Sessions::closeAll(qint64 userId)
{
    _database.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"), {userId});
}
