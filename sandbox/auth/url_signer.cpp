/*
 * Makes and checks expiring signatures for paths. sign and verify both go through _signature, so
 * they agree on what is hashed. The key is random for each UrlSigner, so a signature holds just
 * for the object that made it.
 */
#include "auth/url_signer.h"

#include "http/http.h"
#include "auth/secrets.h"

#include <QMessageAuthenticationCode>

UrlSigner::UrlSigner() : _key(secrets::randomBytes(32)) {}

QUrlQuery UrlSigner::sign(const QString &path, qint64 expiresAt) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("expires"), QString::number(expiresAt));
    query.addQueryItem(QStringLiteral("signature"), QString::fromLatin1(_signature(path, expiresAt)));
    return query;
}

bool UrlSigner::verify(const QString &path, const QueryParameters &query, qint64 now) const
{
    bool ok = false;
    const qint64 expiresAt = query.value(QStringLiteral("expires")).toLongLong(&ok);
    // A link still works at the very moment of its expiry. An expiry that is not a number is
    // refused before any hashing.
    if (!ok || expiresAt < now)
        return false;
    return secrets::equalInConstantTime(_signature(path, expiresAt),
                                        query.value(QStringLiteral("signature")).toLatin1());
}

QByteArray UrlSigner::_signature(const QString &path, qint64 expiresAt) const
{
    // The expiry is all digits, so the last newline marks where the path ends.
    return QMessageAuthenticationCode::hash(path.toUtf8() + '\n' + QByteArray::number(expiresAt), _key,
                                            QCryptographicHash::Sha256)
        .toHex();
}
