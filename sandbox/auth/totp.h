#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Time-based one-time passwords as authenticator apps make them: HMAC-SHA1,
// 30-second steps, six digits.
namespace totp {

// The key of a base32 secret as apps take it (spaces and case ignored).
std::optional<QByteArray> decodeSecret(const QString &base32);
// The base32 form of a key, without padding, as apps and otpauth addresses take it.
QString encodeSecret(const QByteArray &key);
QString code(const QByteArray &key, qint64 unixSeconds);
// Accepts the code of the current step or of one step either side, for clocks
// that drift and codes typed just as they change.
bool accepts(const QByteArray &key, const QString &candidate, qint64 unixSeconds);

} // namespace totp
