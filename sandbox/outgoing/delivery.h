#pragma once

#include "http/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// How messages leave the sandbox for a company's own providers.
struct DeliveryOptions {
    // The whole exchange with the provider, connecting included.
    std::chrono::milliseconds timeout{30'000};
    // Mail goes out encrypted (STARTTLS for "tls", SMTPS for "ssl"). A mail
    // server on this machine (localhost, 127.0.0.1, ::1) that offers no
    // STARTTLS may be spoken to in plain text only when this is set: the
    // message and password then never leave the machine.
    bool plainMailOnLoopback = false;
};

struct Mail {
    QString fromAddress;
    QString fromName;
    QString replyTo;
    QString to;
    QString subject;
    QString text;
    QString attachmentName;  // empty: no attachment
    QByteArray attachment;   // an HTML page
};

// One e-mail address and nothing that could end a header or an SMTP command.
bool isMailAddress(const QString &address);

// The message as it is sent (RFC 5322 with MIME): a text part and the page
// attached. Header texts are encoded, so no value can add a header line.
QByteArray mimeMessage(const Mail &mail, const QDateTime &date, const QString &messageId);

// These talk to the provider and wait for it: they run off the event loop,
// touch nothing of the sandbox and are safe on any thread. Nothing on
// success, else why it failed, in words fit for the person who sent it.

// Sends `mail` through the SMTP server of an "email"/"smtp" integration's
// config (secrets included).
std::optional<QString> sendMail(const Json &smtp, const Mail &mail, const DeliveryOptions &options);

// Calls an HTTP gateway's "url" with its "params", where "{to}", "{message}"
// and "{sender}" stand for the recipient, the text and the config's "sender":
// as the query of a GET, or a POST body of JSON or form fields ("as").
std::optional<QString> callGateway(const Json &gateway, const QString &to, const QString &message,
                                   const DeliveryOptions &options);
// The parameters a gateway gets, the placeholders filled in.
Json gatewayParameters(const Json &gateway, const QString &to, const QString &message);
