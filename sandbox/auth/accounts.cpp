/*
 * Keeps the users table. Lookups share one column list and one mapping to User; the password hash
 * and the two-factor secret stay out of User and are fetched by their own methods. Checking a
 * password takes two steps, passwordHash() on the database and then passwordMatches() without it,
 * so that the slow step can run elsewhere. Two-factor secrets are sealed with the user's id on the
 * way in and need the same id to open.
 */
#include "auth/accounts.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "auth/secret_box.h"
#include "auth/secrets.h"
#include "auth/totp.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {

// Binds a sealed secret to its user: a value copied to another row does not open.
QByteArray twoFactorContext(qint64 userId)
{
    return "two_factor:" + QByteArray::number(userId);
}

// toUser reads these columns by position, so a change to the order here has to be made there as
// well.
const QString userColumns = QStringLiteral(
    "SELECT id, email, name, locale, two_factor_secret, email_verified, phone, phone_verified FROM users");

User toUser(const QSqlRecord &row)
{
    return {.id = row.value(0).toLongLong(),
            .email = row.value(1).toString(),
            .name = row.value(2).toString(),
            .locale = row.value(3).toString(),
            .twoFactor = !row.value(4).toString().isEmpty(),
            .emailVerified = row.value(5).toBool(),
            .phone = row.value(6).toString(),
            .phoneVerified = row.value(7).toBool()};
}

} // namespace

QString Accounts::normalEmail(const QString &email)
{
    return email.trimmed().toLower();
}

bool Accounts::looksLikeEmail(const QString &email)
{
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return shape.match(email).hasMatch();
}

std::optional<User> Accounts::byEmail(const QString &email)
{
    const std::optional<QSqlRecord> row = _database.one(userColumns + QStringLiteral(" WHERE email = ?"), {normalEmail(email)});
    return row ? std::optional(toUser(*row)) : std::nullopt;
}

std::optional<User> Accounts::byId(qint64 id)
{
    const std::optional<QSqlRecord> row = _database.one(userColumns + QStringLiteral(" WHERE id = ?"), {id});
    return row ? std::optional(toUser(*row)) : std::nullopt;
}

User Accounts::create(const NewAccount &account)
{
    _database.exec(QStringLiteral("INSERT INTO users (email, name, password_hash, locale,"
                                  " email_verified, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                   {normalEmail(account.email), account.name, account.passwordHash, account.locale,
                    account.emailVerified, _clock.next()});
    // Finds the new row because byEmail normalises the address just as the insert did; this is
    // also how the new id is learnt.
    const User user = *byEmail(account.email);
    if (account.twoFactorSecret.isEmpty())
        return user;
    // Sealing needs the id, so the secret can't be part of the insert. The user is then read
    // again, as the copy above still says two-factor is off.
    setTwoFactorSecret(user.id, account.twoFactorSecret);
    return *byId(user.id);
}

QString Accounts::passwordHash(qint64 userId)
{
    // An id without a row gives an empty string, which passwordMatches() takes as an unknown
    // address.
    return _database.scalar(QStringLiteral("SELECT password_hash FROM users WHERE id = ?"), {userId}).toString();
}

QString Accounts::hashPassword(const QString &password) const
{
    return secrets::hashPassword(password, _passwordRounds);
}

bool Accounts::passwordMatches(const QString &password, const QString &storedHash) const
{
    if (storedHash.isEmpty()) {
        secrets::spendPasswordCheck(_passwordRounds);
        return false;
    }
    return secrets::passwordMatches(password, storedHash);
}

void Accounts::setPasswordHash(qint64 userId, const QString &passwordHash)
{
    _database.exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"), {passwordHash, userId});
}

std::optional<QByteArray> Accounts::twoFactorKey(qint64 userId)
{
    const QString stored =
        _database.scalar(QStringLiteral("SELECT two_factor_secret FROM users WHERE id = ?"), {userId}).toString();
    if (stored.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> secret = _box.open(stored, twoFactorContext(userId));
    return secret ? totp::decodeSecret(QString::fromLatin1(*secret)) : std::nullopt;
}

void Accounts::setTwoFactorSecret(qint64 userId, const QString &base32)
{
    // Off is stored as NULL, not as a sealed empty text: toUser and twoFactorKey take any
    // non-empty value to mean that two-factor is on.
    const QVariant sealed = base32.isEmpty() ? QVariant() : QVariant(_box.seal(base32.toLatin1(), twoFactorContext(userId)));
    _database.exec(QStringLiteral("UPDATE users SET two_factor_secret = ? WHERE id = ?"), {sealed, userId});
}

void Accounts::markEmailVerified(qint64 userId)
{
    _database.exec(QStringLiteral("UPDATE users SET email_verified = 1 WHERE id = ?"), {userId});
}

void Accounts::setVerifiedPhone(qint64 userId, const QString &phone)
{
    _database.exec(QStringLiteral("UPDATE users SET phone = ?, phone_verified = 1 WHERE id = ?"), {phone, userId});
}
