/*
 * Keeps the second sign-in step of an account, from a pending secret to spent recovery codes.
 * start stores a sealed secret with an expiry, confirm opens it, checks a first code and hands the
 * secret to Accounts, and acceptsCode then reads the key back from there. Recovery codes live in
 * their own table as salted hashes, are replaced as a whole set and are marked when spent. The
 * time comes from the injected clock, in milliseconds, and is cut to seconds for the codes.
 */
#include "auth/two_factor.h"

#include "auth/accounts.h"
#include "auth/identity.h"
#include "auth/qr_rows.h"
#include "auth/secret_box.h"
#include "auth/secrets.h"
#include "auth/totp.h"
#include "http/http.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlRecord>
#include <QUrl>

namespace {

// 160 bits, the key length of HMAC-SHA1 that authenticator apps expect.
constexpr int secretBytes = 20;

// start seals and confirm opens with this same text, so a change to it makes pending set-ups
// unreadable. The user id in it ties a sealed secret to its account.
QByteArray setupContext(qint64 userId)
{
    return "two_factor_setup:" + QByteArray::number(userId);
}

// Typed codes may carry the dash they were shown with, spaces or capitals.
QByteArray normalRecoveryCode(const QString &code)
{
    QString normal = code.trimmed().toLower();
    normal.remove(u'-');
    normal.remove(u' ');
    return normal.toUtf8();
}

// The salt goes in as the hex text that is stored, not as raw bytes, so spendRecoveryCode can pass
// the stored part straight in.
QString saltedHash(const QByteArray &salt, const QByteArray &code)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray(salt + code), QCryptographicHash::Sha256).toHex());
}

// Ten characters from an alphabet without look-alikes, shown as two groups of five.
QString newRecoveryCode()
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    // The minus one leaves out the terminating NUL, which gives 31 characters. 256 / 31 * 31 is
    // 248, so bytes 248 to 255 are thrown away below and each character keeps eight byte values.
    constexpr int size = sizeof alphabet - 1;
    QString code;
    // Rejection sampling keeps every character equally likely.
    while (code.size() < 10)
        for (const char byte : secrets::randomBytes(16))
            if (quint8(byte) < 256 / size * size && code.size() < 10)
                code.append(QLatin1Char(alphabet[quint8(byte) % size]));
    // The dash is for reading; normalRecoveryCode takes it out before hashing.
    code.insert(5, u'-');
    return code;
}

} // namespace

// An empty clock function is replaced by the system clock, so _now can be called without a check.
TwoFactor::TwoFactor(Database &database, Accounts &accounts, const SecretBox &box, Now now)
    : _database(database), _accounts(accounts), _box(box),
      _now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

QString TwoFactor::otpauthAddress(const QString &email, const QString &secret)
{
    const QString issuer = QStringLiteral("Quibelar");
    // The label's colon separates issuer and account; the e-mail inside it is
    // encoded whole, so an "@", "?" or "&" in it cannot change the address.
    return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%4")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(issuer)), QString::fromLatin1(QUrl::toPercentEncoding(email)),
             QString::fromLatin1(QUrl::toPercentEncoding(secret)), QString::fromLatin1(QUrl::toPercentEncoding(issuer)));
}

TwoFactor::Setup TwoFactor::start(const User &user)
{
    // Checked before anything is stored, so an account with a working secret does not get a second
    // one pending.
    if (_accounts.twoFactorKey(user.id))
        throw HttpError(422, "two_factor_on", {Msg::TwoFactorAlreadyOn});
    const QString secret = totp::encodeSecret(secrets::randomBytes(secretBytes));
    // Stored sealed, while the caller gets the plain secret once to show it. The expiry is 30 * 60
    // * 1000 = 1,800,000 ms from now.
    _database.exec(QStringLiteral("INSERT OR REPLACE INTO two_factor_setups (user_id, secret, expires_at) VALUES (?, ?, ?)"),
                   {user.id, _box.seal(secret.toLatin1(), setupContext(user.id)),
                    Clock::format(_now() + setupSeconds * 1000)});
    return {secret, qr::rows(otpauthAddress(user.email, secret).toUtf8())};
}

QStringList TwoFactor::confirm(const User &user, const QString &code)
{
    // A set-up that is absent, expired, impossible to open or not valid base32 leaves key empty,
    // and all four end in the same error.
    const std::optional<QSqlRecord> row =
        _database.one(QStringLiteral("SELECT secret FROM two_factor_setups WHERE user_id = ? AND expires_at > ?"),
                      {user.id, Clock::format(_now())});
    const std::optional<QByteArray> secret = row ? _box.open(row->value(0).toString(), setupContext(user.id)) : std::nullopt;
    const std::optional<QByteArray> key = secret ? totp::decodeSecret(QString::fromLatin1(*secret)) : std::nullopt;
    if (!key)
        throw HttpError(422, "two_factor_not_started", {Msg::TwoFactorNotStarted});
    // A wrong code leaves the pending set-up in place, so the user can try again until it expires.
    if (!totp::accepts(*key, code, _seconds()))
        throw HttpError::invalid(QStringLiteral("code"), {Msg::BadCode});

    // One transaction, so that two-step sign-in does not come on without its recovery codes or
    // with the set-up still pending.
    Database::Transaction transaction(_database);
    _accounts.setTwoFactorSecret(user.id, QString::fromLatin1(*secret));
    _database.exec(QStringLiteral("DELETE FROM two_factor_setups WHERE user_id = ?"), {user.id});
    const QStringList codes = _newRecoveryCodes(user.id);
    transaction.commit();
    return codes;
}

// Does not ask whether two-step sign-in is on. A pending set-up goes too, so its secret cannot be
// confirmed afterwards.
void TwoFactor::turnOff(qint64 userId)
{
    Database::Transaction transaction(_database);
    _accounts.setTwoFactorSecret(userId, {});
    _database.exec(QStringLiteral("DELETE FROM recovery_codes WHERE user_id = ?"), {userId});
    _database.exec(QStringLiteral("DELETE FROM two_factor_setups WHERE user_id = ?"), {userId});
    transaction.commit();
}

QStringList TwoFactor::renewRecoveryCodes(const User &user)
{
    if (!_accounts.twoFactorKey(user.id))
        throw HttpError(422, "two_factor_off", {Msg::TwoFactorOff});
    Database::Transaction transaction(_database);
    const QStringList codes = _newRecoveryCodes(user.id);
    transaction.commit();
    return codes;
}

// Opens no transaction itself: confirm and renewRecoveryCodes hold one around it, so the old codes
// do not vanish without new ones. Spent codes are deleted along with unspent ones.
QStringList TwoFactor::_newRecoveryCodes(qint64 userId)
{
    _database.exec(QStringLiteral("DELETE FROM recovery_codes WHERE user_id = ?"), {userId});
    QStringList codes;
    for (int index = 0; index < recoveryCodeCount; ++index) {
        const QString code = newRecoveryCode();
        const QByteArray salt = secrets::randomBytes(16).toHex();
        // Stored as salt, dollar sign and hash. Neither hex part can hold a dollar sign, so
        // spendRecoveryCode can split on it.
        _database.exec(QStringLiteral("INSERT INTO recovery_codes (user_id, code_hash) VALUES (?, ?)"),
                       {userId, QString(QString::fromLatin1(salt) + u'$' + saltedHash(salt, normalRecoveryCode(code)))});
        codes.append(code);
    }
    return codes;
}

int TwoFactor::recoveryCodesLeft(qint64 userId)
{
    return _database
        .scalar(QStringLiteral("SELECT COUNT(*) FROM recovery_codes WHERE user_id = ? AND spent_at IS NULL"), {userId})
        .toInt();
}

bool TwoFactor::acceptsCode(qint64 userId, const QString &code)
{
    const std::optional<QByteArray> key = _accounts.twoFactorKey(userId);
    // Without a key the answer is false, and the test also guards the dereference.
    return key && totp::accepts(*key, code, _seconds());
}

bool TwoFactor::spendRecoveryCode(qint64 userId, const QString &code)
{
    const QByteArray typed = normalRecoveryCode(code);
    if (typed.isEmpty())
        return false;
    // Each row has its own salt, so the typed code is hashed anew for every row until one fits.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT id, code_hash FROM recovery_codes WHERE user_id = ? AND spent_at IS NULL"), {userId})) {
        const QStringList parts = row.value(1).toString().split(u'$');
        if (parts.size() != 2
            || !secrets::equalInConstantTime(saltedHash(parts[0].toLatin1(), typed).toLatin1(), parts[1].toLatin1()))
            continue;
        // Spent only if still unspent: two sign-ins racing with one code get one session.
        _database.exec(QStringLiteral("UPDATE recovery_codes SET spent_at = ? WHERE id = ? AND spent_at IS NULL"),
                       {Clock::format(_now()), row.value(0)});
        // changes() speaks of the latest write on the connection, so no other write may come
        // between the update and this line. Zero means that another request spent the code first.
        return _database.scalar(QStringLiteral("SELECT changes()")).toInt() == 1;
    }
    return false;
}

std::optional<QString> TwoFactor::currentCode(qint64 userId)
{
    const std::optional<QByteArray> key = _accounts.twoFactorKey(userId);
    return key ? std::optional(totp::code(*key, _seconds())) : std::nullopt;
}
