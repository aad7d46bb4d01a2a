/*
 * Supplies the random values, hashes and comparisons that the sign-in code builds on. Random
 * secrets get a plain SHA-256 hash, while passwords get a salted, deliberately slow derivation
 * whose parameters travel inside the stored text. Randomness comes from the system generator
 * throughout.
 */
#include "auth/secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace secrets {

namespace {

// PBKDF2-HMAC-SHA256. The count of rounds is stored with each hash, so it can
// be raised later without invalidating older ones.
constexpr int saltBytes = 16;
// Not stored with the hash: changing it makes the lengths differ in passwordMatches(), so
// passwords hashed earlier would stop matching.
constexpr int keyBytes = 32;

const QByteArray scheme = "pbkdf2-sha256";

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, keyBytes);
}

constexpr auto base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // Fills whole 32-bit words, and the loop below adds the rest: for a count of 10, two words and
    // then bytes 8 and 9.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data()) + count / 4);
    for (int index = count - count % 4; index < count; ++index)
        bytes[index] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

QString newToken()
{
    return QString::fromLatin1(randomBytes(32).toBase64(base64Options));
}

// Unsalted, so the same secret gives the same hash and a row can be looked up by it.
QString hashOf(const QString &secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString hashPassword(const QString &password, int rounds)
{
    const QByteArray salt = randomBytes(saltBytes);
    // Gives scheme$rounds$salt$key. The base64 alphabet has no "$", so passwordMatches() can split
    // the text into exactly four parts.
    return QString::fromLatin1(scheme + '$' + QByteArray::number(rounds) + '$' + salt.toBase64(base64Options)
                               + '$' + derive(password, salt, rounds).toBase64(base64Options));
}

bool passwordMatches(const QString &password, const QString &stored)
{
    const QList<QByteArray> parts = stored.toLatin1().split('$');
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    bool ok = false;
    // The rounds come from the stored text, so hashes made with different counts keep working side
    // by side.
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2], base64Options);
    const QByteArray key = QByteArray::fromBase64(parts[3], base64Options);
    return equalInConstantTime(derive(password, salt, rounds), key);
}

// Derives a key and drops it, costing about as much time as a real check with the same rounds.
void spendPasswordCheck(int rounds)
{
    derive(QStringLiteral("unknown"), QByteArray(saltBytes, '\0'), rounds);
}

QString sixDigitCode()
{
    // The upper bound is exclusive, giving 0 to 999999, and padding keeps six digits: 42 becomes
    // "000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10, QLatin1Char('0'));
}

bool equalInConstantTime(const QByteArray &left, const QByteArray &right)
{
    if (left.size() != right.size())
        return false;
    // Collects the differences of all bytes instead of stopping at the first, so the time does not
    // show where two values part. Only a difference in length returns early.
    unsigned char difference = 0;
    for (qsizetype index = 0; index < left.size(); ++index)
        difference |= static_cast<unsigned char>(left[index] ^ right[index]);
    return difference == 0;
}

} // namespace secrets
