/*
 * Counts failed sign-ins in two tables, one by lower-cased email and one by client address, and
 * turns each count into a wait. Callers ask wait() first, note a failure with failed() and clear
 * both entries with succeeded(). Time comes from the injected clock, so waits follow whatever
 * clock the constructor was given.
 */
#include "auth/sign_in_throttle.h"

#include <algorithm>

namespace {

// Failures older than the longest wait are forgotten, so that the tables stay
// as small as the recent attacks.
constexpr std::size_t pruneAbove = 10'000;

} // namespace

SignInThrottle::SignInThrottle(Clock now) : _now(std::move(now)) {}

std::chrono::milliseconds SignInThrottle::steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::optional<std::chrono::seconds> SignInThrottle::wait(const QString &email, const QString &address) const
{
    const auto account = _waitOf(_accounts, email.toLower(), freeAccountFailures);
    const auto fromAddress = _waitOf(_addresses, address, freeAddressFailures);
    if (!account && !fromAddress)
        return std::nullopt;
    // Both limits must have passed, so the longer one counts.
    const std::chrono::milliseconds longer = std::max(account.value_or(std::chrono::milliseconds(0)),
                                                      fromAddress.value_or(std::chrono::milliseconds(0)));
    // Rounded up, so 400 ms left is reported as 1 second and never as 0.
    return std::chrono::ceil<std::chrono::seconds>(longer);
}

void SignInThrottle::failed(const QString &email, const QString &address)
{
    _note(_accounts, email.toLower());
    _note(_addresses, address);
}

void SignInThrottle::succeeded(const QString &email, const QString &address)
{
    _accounts.remove(email.toLower());
    _addresses.remove(address);
}

std::optional<std::chrono::milliseconds> SignInThrottle::_waitOf(const QHash<QString, Failures> &table,
                                                                 const QString &key, int free) const
{
    const auto found = table.constFind(key);
    if (found == table.cend() || found->count < free)
        return std::nullopt;
    // With 5 free failures, the fifth gives 30 s, the sixth 60 s and the ninth 480 s; the tenth
    // would give 960 s and is cut to 900. The cap of 10 keeps the shift small however high the
    // count climbs.
    const int doublings = std::min(found->count - free, 10);
    const std::chrono::milliseconds span = std::min<std::chrono::milliseconds>(firstWait * (1 << doublings), longestWait);
    const std::chrono::milliseconds left = found->last + span - _now();
    if (left <= std::chrono::milliseconds(0))
        return std::nullopt;
    return left;
}

void SignInThrottle::_note(QHash<QString, Failures> &table, const QString &key)
{
    const std::chrono::milliseconds now = _now();
    // Runs before the reference below is taken, since removing entries could invalidate it.
    // Entries this old can no longer hold anyone back.
    if (std::size_t(table.size()) > pruneAbove)
        table.removeIf([&](const auto &entry) { return now - entry.value().last > longestWait; });
    Failures &failures = table[key];
    // A quiet spell longer than the longest wait starts the count afresh.
    if (now - failures.last > longestWait)
        failures.count = 0;
    ++failures.count;
    failures.last = now;
}
