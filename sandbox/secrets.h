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

// "pbkdf2-sha256$iterations$salt$key", all parts needed to check it later.
QString hashPassword(const QString &password);
bool passwordMatches(const QString &password, const QString &stored);
// Spends the time of one check, so that an unknown address answers as slowly
// as a wrong password.
void spendPasswordCheck();

// Six decimal digits, uniformly drawn.
QString sixDigitCode();

bool equalInConstantTime(const QByteArray &left, const QByteArray &right);

} // namespace secrets
