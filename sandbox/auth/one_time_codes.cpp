/*
 * Issues and checks two kinds of short-lived secrets: six-digit codes, held per user and purpose,
 * and sign-in challenges, found by their own hash. The plain value is returned once by the issuing
 * call, while the table gets its hash, an expiry stamp and a count of wrong tries. redeem() does
 * its own counting and deleting, whereas after challenge() the caller has to report the outcome
 * through spendChallenge() or failChallenge().
 */
#include "auth/one_time_codes.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "auth/secrets.h"

#include <QDateTime>
#include <QSqlRecord>

// An empty `now` falls back to the system clock; passing a function lets the caller control
// expiry.
OneTimeCodes::OneTimeCodes(Database &database, Now now)
    : _database(database), _now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

// Expiry is compared as formatted text in SQL, so writes and queries must both use this helper,
// and the format must sort in time order.
QString OneTimeCodes::_stamp(qint64 offsetSeconds) const
{
    return Clock::format(_now() + offsetSeconds * 1000);
}

QString OneTimeCodes::issue(qint64 userId, const QString &purpose, const QString &detail, qint64 lifetimeSeconds)
{
    const QString code = secrets::sixDigitCode();
    // Replacing also sets attempts back to 0, so a new code starts with the full number of tries.
    _database.exec(QStringLiteral("INSERT OR REPLACE INTO one_time_codes (user_id, purpose, code_hash, detail, expires_at, attempts)"
                                  " VALUES (?, ?, ?, ?, ?, 0)"),
                   {userId, purpose, secrets::hashOf(code), detail, _stamp(lifetimeSeconds)});
    return code;
}

std::optional<QString> OneTimeCodes::redeem(qint64 userId, const QString &purpose, const QString &code)
{
    const std::optional<QSqlRecord> row =
        _database.one(QStringLiteral("SELECT code_hash, detail, attempts FROM one_time_codes"
                                     " WHERE user_id = ? AND purpose = ? AND expires_at > ?"),
                      {userId, purpose, _stamp(0)});
    // Wrong tries raise the count from 0 to 5; from then on even the right code is refused until
    // issue() replaces the row.
    if (!row || row->value(2).toInt() >= allowedAttempts)
        return std::nullopt;
    // Trimming accepts a code pasted with spaces around it, such as " 123456 ".
    if (!secrets::equalInConstantTime(row->value(0).toString().toLatin1(), secrets::hashOf(code.trimmed()).toLatin1())) {
        _database.exec(QStringLiteral("UPDATE one_time_codes SET attempts = attempts + 1 WHERE user_id = ? AND purpose = ?"),
                       {userId, purpose});
        return std::nullopt;
    }
    // Deleting the row makes the code single-use; the detail was read beforehand.
    _database.exec(QStringLiteral("DELETE FROM one_time_codes WHERE user_id = ? AND purpose = ?"), {userId, purpose});
    return row->value(1).toString();
}

QString OneTimeCodes::issueChallenge(qint64 userId, const QString &device, qint64 lifetimeSeconds)
{
    const QString challenge = secrets::newToken();
    _database.exec(QStringLiteral("INSERT INTO login_challenges (challenge_hash, user_id, device, expires_at)"
                                  " VALUES (?, ?, ?, ?)"),
                   {secrets::hashOf(challenge), userId, device, _stamp(lifetimeSeconds)});
    return challenge;
}

std::optional<OneTimeCodes::Challenge> OneTimeCodes::challenge(const QString &challenge)
{
    const std::optional<QSqlRecord> row =
        _database.one(QStringLiteral("SELECT user_id, device FROM login_challenges"
                                     " WHERE challenge_hash = ? AND expires_at > ? AND attempts < ?"),
                      {secrets::hashOf(challenge), _stamp(0), allowedAttempts});
    if (!row)
        return std::nullopt;
    return Challenge{row->value(0).toLongLong(), row->value(1).toString()};
}

void OneTimeCodes::spendChallenge(const QString &challenge)
{
    _database.exec(QStringLiteral("DELETE FROM login_challenges WHERE challenge_hash = ?"), {secrets::hashOf(challenge)});
}

void OneTimeCodes::failChallenge(const QString &challenge)
{
    _database.exec(QStringLiteral("UPDATE login_challenges SET attempts = attempts + 1 WHERE challenge_hash = ?"),
                   {secrets::hashOf(challenge)});
}
