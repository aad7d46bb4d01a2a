/*
 * Turns wall-clock readings into strictly rising stamps around one remembered value, _last, which
 * next() moves on and the other calls can only raise.
 */
#include "storage/clock.h"

#include <QDateTime>

#include <algorithm>

Clock::Clock(Source now) : _now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

QString Clock::next()
{
    _last = _last + 1 < _roomEnd ? _last + 1 : std::max(_now(), _last + 1);
    return format(_last);
}

void Clock::advancePast(const QString &stamp)
{
    if (const auto milliseconds = parse(stamp))
        _last = std::max(_last, *milliseconds);
}

void Clock::makeRoomFor(qint64 count)
{
    _roomEnd = _now();
    // With now at 1000 and a count of 3, _last becomes 996 and next() gives 997, 998 and 999; a
    // later _last is kept.
    _last = std::max(_last, _roomEnd - count - 1);
}

QString Clock::format(qint64 millisecondsSinceEpoch)
{
    // The ISO form of a UTC time ends in "Z" and keeps the milliseconds.
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

std::optional<qint64> Clock::parse(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A time without an offset would depend on this machine's zone.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}
