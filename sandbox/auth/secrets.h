#pragma once

#include <QByteArray>
#include <QString>

// Passwords, tokens and one-time codes. Everything random comes from the
// operating system's generator; only hashes of secrets are ever stored.
namespace secrets {

QByteArray randomBytes(int count);

// A bearer token or challenge: 32 random bytes, URL-safe base64.
QString newToken();
// What is stored in place of a token, challenge or code: SHA-256, hex. These
// secrets are random and long (or short-lived and attempt-limited), so a
// plain hash is enough; passwords get a slow salted derivation instead.
QString hashOf(const QString &secret);

// PBKDF2 rounds of a new password hash. Qt's derivation is slow per round
// (about 2.3 µs here), so this count costs about a quarter second per check.
constexpr int defaultPasswordRounds = 100'000;

// "pbkdf2-sha256$iterations$salt$key", all parts needed to check it later.
// Slow by design, and safe on any thread, as is every function here.
QString hashPassword(const QString &password, int rounds = defaultPasswordRounds);
bool passwordMatches(const QString &password, const QString &stored);
// Spends the time of one check, so that an unknown address answers as slowly
// as a wrong password.
void spendPasswordCheck(int rounds = defaultPasswordRounds);

// Six decimal digits, uniformly drawn.
QString sixDigitCode();

bool equalInConstantTime(const QByteArray &left, const QByteArray &right);

} // namespace secrets
