/*
 * Seals small secrets into printable text with OpenSSL's AES-256-GCM and opens them again. seal()
 * and open() mirror each other: both feed the cipher the key, the nonce, the context and then the
 * data, and both rely on the layout nonce, ciphertext, tag. loadKey() supplies the key, which has
 * to stay the same for as long as sealed values are to be opened.
 */
#include "auth/secret_box.h"

#include "auth/secrets.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace {

// The default nonce length of GCM in OpenSSL, which is why no call sets it. open() also cuts the
// text apart by this size and the tag's.
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
// Stands outside the encrypted part, so open() can turn down text in another format before
// decoding it.
const QByteArray version = QByteArrayLiteral("v1:");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw std::runtime_error("cannot make a cipher context");
    return context;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// data() detaches a shared array first, so writing through this pointer does not change other
// copies.
unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

} // namespace

// OpenSSL gets the key as a bare pointer without a length, so a shorter one would be read past its
// end.
SecretBox::SecretBox(QByteArray key) : _key(std::move(key))
{
    if (_key.size() != keySize)
        throw std::runtime_error("the secrets key must be 32 bytes");
}

QString SecretBox::seal(const QByteArray &plain, const QByteArray &context) const
{
    const QByteArray nonce = secrets::randomBytes(nonceSize);
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    QByteArray tag(tagSize, Qt::Uninitialized);
    CipherContext cipherContext = newContext();
    int written = 0;
    int finalWritten = 0;
    // The order matters: the context goes in first, with a null output because it is authenticated
    // but not encrypted, and the tag can be fetched only after the final step. The second update
    // overwrites `written`, leaving the ciphertext length.
    const bool ok = EVP_EncryptInit_ex(cipherContext.get(), EVP_aes_256_gcm(), nullptr, bytes(_key), bytes(nonce)) == 1
                    && EVP_EncryptUpdate(cipherContext.get(), nullptr, &written, bytes(context), int(context.size())) == 1
                    && EVP_EncryptUpdate(cipherContext.get(), bytes(cipher), &written, bytes(plain), int(plain.size())) == 1
                    && EVP_EncryptFinal_ex(cipherContext.get(), bytes(cipher) + written, &finalWritten) == 1
                    && EVP_CIPHER_CTX_ctrl(cipherContext.get(), EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()) == 1;
    if (!ok)
        throw std::runtime_error("encryption failed");
    // For a 20-byte secret this is 12 + 20 + 16 = 48 bytes, or 64 base64 characters, and 67 with
    // the prefix.
    const QByteArray sealed = nonce + cipher + tag;
    return QString::fromLatin1(version + sealed.toBase64());
}

std::optional<QByteArray> SecretBox::open(const QString &sealed, const QByteArray &context) const
{
    const QByteArray text = sealed.toLatin1();
    if (!text.startsWith(version))
        return std::nullopt;
    const QByteArray::FromBase64Result decoding =
        QByteArray::fromBase64Encoding(text.mid(version.size()), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &decoded = *decoding;
    // Below 28 bytes there is no room for a nonce and a tag; exactly 28 is a sealed empty value.
    if (!decoding || decoded.size() < nonceSize + tagSize)
        return std::nullopt;
    const QByteArray nonce = decoded.left(nonceSize);
    QByteArray tag = decoded.right(tagSize);
    const QByteArray cipher = decoded.mid(nonceSize, decoded.size() - nonceSize - tagSize);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    CipherContext cipherContext = newContext();
    int written = 0;
    int finalWritten = 0;
    // `plain` is filled before the tag has been checked, so it must not be used unless the whole
    // chain succeeds.
    const bool ok = EVP_DecryptInit_ex(cipherContext.get(), EVP_aes_256_gcm(), nullptr, bytes(_key), bytes(nonce)) == 1
                    && EVP_DecryptUpdate(cipherContext.get(), nullptr, &written, bytes(context), int(context.size())) == 1
                    && EVP_DecryptUpdate(cipherContext.get(), bytes(plain), &written, bytes(cipher), int(cipher.size())) == 1
                    && EVP_CIPHER_CTX_ctrl(cipherContext.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1
                    // The tag is checked here: any altered byte fails.
                    && EVP_DecryptFinal_ex(cipherContext.get(), bytes(plain) + written, &finalWritten) == 1;
    if (!ok)
        return std::nullopt;
    return plain;
}

QByteArray SecretBox::loadKey(const QString &file)
{
    // This key is not stored anywhere here, so values sealed under it cannot be opened after a
    // restart unless the caller keeps it.
    if (file.isEmpty())
        return secrets::randomBytes(keySize);
    QFile keyFile(file);
    if (keyFile.exists()) {
        // An existing file that cannot be used is an error rather than a reason to make a new key,
        // which could not open the values sealed so far.
        if (!keyFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the secrets key file");
        const QByteArray key = QByteArray::fromHex(keyFile.readAll().trimmed());
        if (key.size() != keySize)
            throw std::runtime_error("the secrets key file must hold 64 hex digits");
        return key;
    }
    // NewOnly makes the open fail if the file has appeared since the check above, so an existing
    // key is not overwritten. The flush brings out write errors before the key is put to use.
    const QByteArray key = secrets::randomBytes(keySize);
    // Readable by the sandbox's user alone from the moment it exists.
    if (!keyFile.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || keyFile.write(key.toHex() + '\n') < 0 || !keyFile.flush())
        throw std::runtime_error("cannot write the secrets key file");
    return key;
}
