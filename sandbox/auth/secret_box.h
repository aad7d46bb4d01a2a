#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Encrypts the secrets a company hands the service (payment gateways' keys),
// which must be read back to be used and so cannot be hashed: AES-256-GCM
// with a fresh random nonce per value. The key lives apart from the data (a
// key file, as a real service keeps it in its configuration), so a copy of
// the database alone reveals none of them. `context` binds a value to where
// it is stored: a value copied to another row does not open there.
class SecretBox {
public:
    static constexpr int keySize = 32;

    // `key`: keySize bytes.
    explicit SecretBox(QByteArray key);

    // "v1:" and base64 of nonce, ciphertext and tag.
    QString seal(const QByteArray &plain, const QByteArray &context) const;
    // Nothing when the text was altered, sealed under another key or context.
    std::optional<QByteArray> open(const QString &sealed, const QByteArray &context) const;

    // The key in `file` (64 hex digits), made with 0600 permissions when the
    // file does not exist; an empty name gives a key for this run only.
    // Throws std::runtime_error when the file cannot be read or made.
    static QByteArray loadKey(const QString &file);

private:
    QByteArray _key;
};
