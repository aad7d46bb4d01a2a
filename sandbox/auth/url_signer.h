#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

class QueryParameters;

// Signs the addresses of pages that a browser opens without the sign-in token
// (printable documents, attached files): the address carries its expiry and an
// HMAC-SHA256 of path and expiry under a key made at start-up, so a link works
// for a while and cannot be forged or altered. Links die with the process.
class UrlSigner {
public:
    UrlSigner();

    // "expires" and "signature" query items for `path` (no leading slash).
    QUrlQuery sign(const QString &path, qint64 expiresAt) const;
    bool verify(const QString &path, const QueryParameters &query, qint64 now) const;

private:
    QByteArray _signature(const QString &path, qint64 expiresAt) const;

    QByteArray _key;
};
