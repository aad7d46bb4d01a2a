#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// Where the sign-in token is kept between runs: the operating system's
// protected credential storage, never the plain preferences.
class TokenStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Blocks until the storage answers; used once at start-up.
    virtual std::optional<QString> read() = 0;
    // Both emit `unavailable` when the storage cannot keep the token.
    virtual void write(const QString &token) = 0;
    virtual void remove() = 0;

Q_SIGNALS:
    void unavailable();
};

// The token for this run only: tests, and a desktop without a keyring.
class MemoryTokenStore : public TokenStore {
    Q_OBJECT

public:
    explicit MemoryTokenStore(std::optional<QString> token = std::nullopt, QObject *parent = nullptr)
        : TokenStore(parent), _token(std::move(token))
    {
    }

    std::optional<QString> read() override { return _token; }
    void write(const QString &token) override { _token = token; }
    void remove() override { _token.reset(); }

private:
    std::optional<QString> _token;
};

// The system's credential storage through QtKeychain (Windows Credential
// Manager, macOS Keychain, Secret Service). It never falls back to a plain
// file.
class KeychainTokenStore : public TokenStore {
    Q_OBJECT

public:
    explicit KeychainTokenStore(QObject *parent = nullptr);

    std::optional<QString> read() override;
    void write(const QString &token) override;
    void remove() override;

    // How long start-up waits for the storage before going on without it.
    std::chrono::milliseconds readTimeout{5000};
};
