#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Slows down guessing of passwords: after a few failed sign-ins of one account,
// or many from one address, further attempts wait, twice as long after each
// new failure. Kept in memory: a restart forgets it, as a real service's
// cache would.
class SignInThrottle {
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    explicit SignInThrottle(Clock now = steadyNow);

    // How long the account or address must still wait; nothing when it may try.
    std::optional<std::chrono::seconds> wait(const QString &email, const QString &address) const;
    void failed(const QString &email, const QString &address);
    void succeeded(const QString &email, const QString &address);

    static constexpr int freeAccountFailures = 5;
    static constexpr int freeAddressFailures = 20;
    static constexpr std::chrono::seconds firstWait{30};
    static constexpr std::chrono::seconds longestWait{15 * 60};

    static std::chrono::milliseconds steadyNow();

private:
    struct Failures {
        int count = 0;
        std::chrono::milliseconds last{0};
    };
    std::optional<std::chrono::milliseconds> _waitOf(const QHash<QString, Failures> &table, const QString &key,
                                                     int free) const;
    void _note(QHash<QString, Failures> &table, const QString &key);

    Clock _now;
    QHash<QString, Failures> _accounts;
    QHash<QString, Failures> _addresses;
};
