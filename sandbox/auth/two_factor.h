#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Accounts;
class Database;
class SecretBox;
struct User;

// Two-step sign-in of an account: the set-up of a new secret, its
// confirmation by a first code, the check of codes at sign-in and the
// one-time recovery codes. Secrets are sealed; recovery codes are kept only
// as salted hashes and shown once, when they are made.
class TwoFactor {
public:
    using Now = std::function<qint64()>;  // milliseconds since the epoch

    TwoFactor(Database &database, Accounts &accounts, const SecretBox &box, Now now = {});

    static constexpr int recoveryCodeCount = 10;
    static constexpr qint64 setupSeconds = 30 * 60;

    struct Setup {
        QString secret;  // base32, for typing into an app
        QStringList qr;  // the rows of the otpauth address's QR code
    };
    // A new random secret waiting for its first code; it replaces an earlier
    // set-up. Throws 422 when two-step sign-in is already on.
    Setup start(const User &user);
    // Turns two-step sign-in on when `code` is a current code of the pending
    // secret, and returns the new recovery codes. Throws 422 otherwise.
    QStringList confirm(const User &user, const QString &code);
    void turnOff(qint64 userId);
    // Replaces every recovery code; throws 422 while two-step sign-in is off.
    QStringList renewRecoveryCodes(const User &user);
    int recoveryCodesLeft(qint64 userId);

    // A code of the account's authenticator at this moment.
    bool acceptsCode(qint64 userId, const QString &code);
    // Spends a recovery code of the account; false when none matches.
    bool spendRecoveryCode(qint64 userId, const QString &code);
    // The code the account's authenticator shows now, for the sandbox's console.
    std::optional<QString> currentCode(qint64 userId);

    // The address an authenticator app takes, with every part percent-encoded.
    static QString otpauthAddress(const QString &email, const QString &secret);

private:
    QStringList _newRecoveryCodes(qint64 userId);
    qint64 _seconds() const { return _now() / 1000; }

    Database &_database;
    Accounts &_accounts;
    const SecretBox &_box;
    Now _now;
};
