#pragma once

#include <QString>

#include <optional>

class Clock;
class Database;

// Bearer tokens of signed-in devices. Only their hashes are stored, so the
// database never holds a usable token.
class Sessions {
public:
    Sessions(Database &database, Clock &clock) : _database(database), _clock(clock) {}

    QString open(qint64 userId, const QString &device);
    std::optional<qint64> userOf(const QString &token);
    void close(const QString &token);
    void closeAll(qint64 userId);

private:
    Database &_database;
    Clock &_clock;
};
