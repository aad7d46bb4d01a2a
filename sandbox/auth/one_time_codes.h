#pragma once

#include <QString>

#include <functional>
#include <optional>

class Database;

// Short-lived secrets handed to a person outside the sandbox's replies: six-digit
// reset and verification codes, and the challenge of a two-factor sign-in.
// Only hashes are stored; each secret expires and allows a few wrong tries.
class OneTimeCodes {
public:
    using Now = std::function<qint64()>;  // milliseconds since the epoch

    OneTimeCodes(Database &database, Now now = {});

    static constexpr int allowedAttempts = 5;

    // A new six-digit code for the purpose ("reset", "verify_email",
    // "verify_phone"); it replaces the user's earlier one. `detail` is kept with
    // it, e.g. the phone number being verified.
    QString issue(qint64 userId, const QString &purpose, const QString &detail, qint64 lifetimeSeconds);
    // The detail of a matching, live code, which is spent; nothing otherwise.
    std::optional<QString> redeem(qint64 userId, const QString &purpose, const QString &code);

    // A sign-in challenge for the second step.
    QString issueChallenge(qint64 userId, const QString &device, qint64 lifetimeSeconds);
    struct Challenge {
        qint64 userId;
        QString device;
    };
    // The live challenge, without spending it.
    std::optional<Challenge> challenge(const QString &challenge);
    void spendChallenge(const QString &challenge);
    // A wrong code counts against the challenge; the last allowed try ends it.
    void failChallenge(const QString &challenge);

private:
    QString _stamp(qint64 offsetSeconds) const;

    Database &_database;
    Now _now;
};
