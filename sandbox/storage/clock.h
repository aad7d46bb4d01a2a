#pragma once

#include <QString>

#include <functional>
#include <optional>

// Hands out the "updated_at" stamps of stored rows: UTC ISO-8601 text with
// milliseconds, so that text order is time order. Stamps strictly increase
// across the whole database: no two rows share one, so a pull cursor taken from
// a row's stamp can never split the rows of one instant between two pages.
class Clock {
public:
    using Source = std::function<qint64()>;  // milliseconds since the epoch

    explicit Clock(Source now = {});

    // The next stamp: the current time, or one millisecond after the last stamp
    // when the wall clock has not moved on (or went back).
    QString next();

    // Stamps already stored must stay older than every later one.
    void advancePast(const QString &stamp);

    // Lets `count` stamps be handed out right away without running ahead of the
    // wall clock: bulk writes are dated in the moments just before now.
    void makeRoomFor(qint64 count);

    static QString format(qint64 millisecondsSinceEpoch);
    // Any ISO-8601 time with an offset or "Z", with or without a fraction.
    static std::optional<qint64> parse(const QString &text);

private:
    Source _now;
    qint64 _last = 0;
    qint64 _roomEnd = 0;  // stamps before this instant are handed out one by one
};
