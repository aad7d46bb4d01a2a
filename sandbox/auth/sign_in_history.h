#pragma once

#include "http/json.h"

#include <QHostAddress>
#include <QString>

class Clock;
class Database;

// Every attempt to sign in to an account, kept for the account's own history.
class SignInHistory {
public:
    SignInHistory(Database &database, Clock &clock) : _database(database), _clock(clock) {}

    // What an attempt came to, as the history shows it.
    static inline const QString success = QStringLiteral("success");
    static inline const QString badPassword = QStringLiteral("bad_password");
    static inline const QString badCode = QStringLiteral("bad_code");
    static inline const QString codeRequested = QStringLiteral("two_factor");

    // `method` names how a successful second step was made ("recovery_code"), or is empty.
    void record(qint64 userId, const QString &result, const QHostAddress &peer, const QString &device,
                const QString &method = {});
    // The newest attempts first.
    Json recent(qint64 userId, int limit = 50);

private:
    Database &_database;
    Clock &_clock;
};
