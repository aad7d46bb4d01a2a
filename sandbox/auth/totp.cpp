/*
 * Makes and checks six-digit codes from a shared key and the clock. The base32 helpers move a key
 * between raw bytes and typed text by passing its bits through a small buffer, and accepts
 * compares a typed code with the results of code for neighbouring time steps. Nothing is
 * remembered between calls, and the caller supplies the time in seconds.
 */
#include "auth/totp.h"

#include "auth/secrets.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace totp {

namespace {

constexpr qint64 stepSeconds = 30;

} // namespace

std::optional<QByteArray> decodeSecret(const QString &base32)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QByteArray key;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar character : base32.toUpper()) {
        if (character == u' ' || character == u'=')
            continue;
        const qsizetype value = alphabet.indexOf(character);
        if (value < 0)
            return std::nullopt;
        // Bits already taken out stay in the buffer and drift off its top; the 0xff mask below
        // hides them.
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            key.append(char((buffer >> bits) & 0xff));
        }
    }
    // Fewer than eight leftover bits are dropped, so a lone character gives no key at all.
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

QString encodeSecret(const QByteArray &key)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : key) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(alphabet[(buffer >> bits) & 0x1f]));
        }
    }
    // Pads the last group with zero bits: the byte 0xff gives 31 (7), then 111 becomes 11100, 28
    // (4), so the text is 74.
    if (bits > 0)
        text.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 0x1f]));
    return text;
}

QString code(const QByteArray &key, qint64 unixSeconds)
{
    QByteArray counter(8, '\0');
    qToBigEndian<quint64>(quint64(unixSeconds / stepSeconds), counter.data());
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, key, QCryptographicHash::Sha1);
    // The offset is 0 to 15, so the four bytes read end at byte 18 at most, inside SHA-1's 20.
    const int offset = mac[mac.size() - 1] & 0x0f;
    const quint32 truncated = qFromBigEndian<quint32>(mac.constData() + offset) & 0x7fffffff;
    return QStringLiteral("%1").arg(truncated % 1'000'000, 6, 10, QLatin1Char('0'));
}

bool accepts(const QByteArray &key, const QString &candidate, qint64 unixSeconds)
{
    bool matched = false;
    // Runs through all three steps without stopping at a match, so the time taken does not tell
    // which one fitted.
    for (qint64 step = -1; step <= 1; ++step)
        matched |= secrets::equalInConstantTime(code(key, unixSeconds + step * stepSeconds).toLatin1(),
                                                candidate.trimmed().toLatin1());
    return matched;
}

} // namespace totp
