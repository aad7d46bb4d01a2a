#pragma once

#include <QString>

// What the command line chooses.
struct Settings {
    quint16 port = 8765;
    QString dataDirectory;  // empty: the data lives in memory
    qint64 seedRows = 0;    // further items, contacts and invoices for benchmarks
    QString demoPassword = QStringLiteral("demo-password-1");
    // Base32 secret of the two-factor demo account, as an authenticator app takes it.
    QString twoFactorSecret = QStringLiteral("QUIBELARSANDBOX2");
    bool captchaOnRegister = false;
};
