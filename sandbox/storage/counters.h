#pragma once

#include <QString>

class Database;

// Named, persistent sequences: record ids per table and document numbers per
// company and series. Each call hands out a number never handed out before.
class Counters {
public:
    explicit Counters(Database &database) : _database(database) {}

    qint64 next(const QString &name);

private:
    Database &_database;
};
