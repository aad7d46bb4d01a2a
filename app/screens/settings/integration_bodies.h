#pragma once
// The integrations the company's messages leave through: its own SMTP server
// and its SMS and WhatsApp providers, and the bodies that save them. Secret
// values go only when typed, so an empty secret keeps the one on file.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

struct SmtpSettings {
    QString host{};
    QString port = QStringLiteral("587");
    QString username{};
    QString password{};
    QString fromAddress{};
    QString fromName{};
    QString replyTo{};
    QString encryption = QStringLiteral("tls");  // "tls" (STARTTLS) or "ssl"
    bool enabled = true;

    // POST "integrations": the filled fields in a fixed order, the port as
    // a whole number (null when it is none), then the encryption.
    Json body() const;
};

// Whether an integration from GET "integrations" is of that kind and driver.
bool isIntegration(const Json &integration, const char *kind, const char *driver);

struct ProviderField {
    const char *key;
    const char *label;  // translated in the context "MessagingCard"
    bool secret = false;
};

struct MessagingProvider {
    const char *code;
    const char *label;  // translated in the context "MessagingCard"
    QList<ProviderField> fields;
};

namespace Messaging {

// "sms" and "whatsapp".
const QStringList &kinds();
// The providers a kind offers, in the order they are listed.
QList<MessagingProvider> providers(const QString &kind);
// The provider named `code`; the test provider for an unknown one.
MessagingProvider provider(const QString &code);
// The provider after switching to `kind`: the same when the kind offers it,
// else the kind's first.
QString providerAfterSwitch(const QString &kind, const QString &provider);

// What a provider field starts as.
QString initialText(const QString &key);

struct Gateway {
    QString method = QStringLiteral("POST");  // "POST" or "GET"
    QString as = QStringLiteral("json");      // "json" or "form"
};

// The HTTP gateway's request parameters: the recipient, message and sender
// placeholders under the names typed for them, then each "key=value" line of
// `extra` (a later key replaces an earlier one).
Json gatewayParams(const QHash<QString, QString> &texts);

// POST "integrations" for `provider` of `kind` with the typed `texts` (by
// field key).
Json body(const QString &kind, const QString &provider, const QHash<QString, QString> &texts, const Gateway &gateway,
          bool enabled);

} // namespace Messaging
