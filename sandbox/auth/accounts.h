#pragma once

#include "auth/identity.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Clock;
class Database;
class SecretBox;

struct NewAccount {
    QString name;
    QString email;
    QString passwordHash;
    QString locale = QStringLiteral("ar");
    QString twoFactorSecret = {};  // base32, empty for none
    bool emailVerified = false;
};

// The people who can sign in.
class Accounts {
public:
    // `passwordRounds`: of the PBKDF2 hashes made from now on. `box` seals the
    // two-factor secrets, which must be read back to check codes.
    Accounts(Database &database, Clock &clock, const SecretBox &box, int passwordRounds)
        : _database(database), _clock(clock), _box(box), _passwordRounds(passwordRounds)
    {
    }

    // Addresses are compared trimmed and in lower case.
    static QString normalEmail(const QString &email);
    static bool looksLikeEmail(const QString &email);

    std::optional<User> byEmail(const QString &email);
    std::optional<User> byId(qint64 id);
    User create(const NewAccount &account);

    // The stored hash of a user's password.
    QString passwordHash(qint64 userId);
    void setPasswordHash(qint64 userId, const QString &passwordHash);

    // The slow halves of passwords: they touch no database, so they may run on
    // a worker thread while the event loop serves other requests.
    QString hashPassword(const QString &password) const;
    // Whether `password` is the one of `storedHash`. An empty hash stands for
    // an unknown address: it fails after the same time as a wrong password.
    bool passwordMatches(const QString &password, const QString &storedHash) const;
    std::optional<QByteArray> twoFactorKey(qint64 userId);
    // Turns two-step sign-in on with the base32 secret, or off with an empty one.
    void setTwoFactorSecret(qint64 userId, const QString &base32);

    void markEmailVerified(qint64 userId);
    void setVerifiedPhone(qint64 userId, const QString &phone);

private:
    Database &_database;
    Clock &_clock;
    const SecretBox &_box;
    const int _passwordRounds;
};
