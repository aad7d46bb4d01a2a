#pragma once

#include "auth/secrets.h"

#include <QString>

#include <chrono>

// What the command line chooses.
struct Settings {
    quint16 port = 8765;
    QString dataDirectory;  // empty: the data lives in memory
    qint64 seedRows = 0;    // further items, contacts and invoices for benchmarks
    QString demoPassword = QStringLiteral("demo-password-1");
    // Base32 secret of the two-factor demo account, as an authenticator app takes it.
    QString twoFactorSecret = QStringLiteral("QUIBELARSANDBOX2");
    bool captchaOnRegister = false;
    // PBKDF2 rounds of the password hashes made by this run (demo accounts
    // included); tests raise it to make a sign-in measurably slow.
    int passwordRounds = secrets::defaultPasswordRounds;
    // How long a connection may take to send a whole request, and stay idle.
    std::chrono::milliseconds requestTimeout{30'000};
    // For fault tests: a pushed operation whose text holds this marker fails
    // with an internal error after its effects were made. Empty: never.
    QString faultMarker;
    // The whole exchange of a webhook's test delivery.
    std::chrono::milliseconds webhookTimeout{10'000};
    // Further certificates that webhook deliveries trust (PEM); empty: the system's only.
    QString webhookCaFile;
    // The whole exchange with a company's SMTP server or SMS gateway.
    std::chrono::milliseconds deliveryTimeout{30'000};
    // Plain SMTP with a mail server on this machine that offers no STARTTLS
    // (a local relay, a test server); elsewhere mail is always encrypted.
    bool plainMailOnLoopback = false;
    // How often today's payment reminders are sent for every company; zero: only
    // when "reminders/run" is asked.
    std::chrono::milliseconds reminderInterval{3'600'000};
    // The key that seals the secrets companies save (64 hex digits), made
    // when missing. Empty: "secrets.key" beside the data, or a key for this
    // run only when the data lives in memory.
    QString secretsKeyFile;
};
