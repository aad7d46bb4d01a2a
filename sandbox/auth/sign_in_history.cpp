/*
 * Writes one row per sign-in attempt and reads an account's rows back as JSON. Empty optional
 * values are stored as NULL on the way in and left out of the JSON on the way out, so a reader
 * sees a key only when there is something to show.
 */
#include "auth/sign_in_history.h"

#include "http/http.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <QSqlRecord>

namespace {

// An IPv4 client reached over a dual-stack socket reads as it would over IPv4.
QString addressOf(const QHostAddress &peer)
{
    // Stays false for a genuine IPv6 peer, which then keeps its own notation.
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

} // namespace

void SignInHistory::record(qint64 userId, const QString &result, const QHostAddress &peer, const QString &device,
                           const QString &method)
{
    // The sandbox is reached only through the app; an admin panel would say "admin".
    _database.exec(QStringLiteral("INSERT INTO sign_ins (user_id, result, method, channel, ip, device, created_at)"
                                  " VALUES (?, ?, ?, 'app', ?, ?, ?)"),
                   {userId, result, method.isEmpty() ? QVariant() : QVariant(method), addressOf(peer),
                    device.isEmpty() ? QVariant() : QVariant(device), _clock.next()});
}

Json SignInHistory::recent(qint64 userId, int limit)
{
    Json list = Json::array();
    // The order comes from id, not from created_at. The row indexes below follow this column list,
    // where method stands last as index 5.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT result, channel, ip, device, created_at, method FROM sign_ins WHERE user_id = ?"
                            " ORDER BY id DESC LIMIT ?"),
             {userId, limit})) {
        Json attempt = {{"result", row.value(0).toString()}, {"channel", row.value(1).toString()}};
        // NULL reads as an empty string, so this one test covers both.
        if (!row.value(5).toString().isEmpty())
            attempt["method"] = row.value(5).toString();
        if (!row.value(2).toString().isEmpty())
            attempt["ip"] = row.value(2).toString();
        if (!row.value(3).toString().isEmpty())
            attempt["device"] = row.value(3).toString();
        attempt["created_at"] = row.value(4).toString();
        list.push_back(std::move(attempt));
    }
    return list;
}
