#pragma once

#include "identity.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Clock;
class Database;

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
    Accounts(Database &database, Clock &clock) : _database(database), _clock(clock) {}

    // Addresses are compared trimmed and in lower case.
    static QString normalEmail(const QString &email);
    static bool looksLikeEmail(const QString &email);

    std::optional<User> byEmail(const QString &email);
    std::optional<User> byId(qint64 id);
    User create(const NewAccount &account);

    // The user whose password this is; nothing for an unknown address or a
    // wrong password, which take the same time to answer.
    std::optional<User> withPassword(const QString &email, const QString &password);
    bool passwordMatches(qint64 userId, const QString &password);
    void setPasswordHash(qint64 userId, const QString &passwordHash);
    std::optional<QByteArray> twoFactorKey(qint64 userId);

    void markEmailVerified(qint64 userId);
    void setVerifiedPhone(qint64 userId, const QString &phone);

private:
    Database &_database;
    Clock &_clock;
};
