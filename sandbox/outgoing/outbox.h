#pragma once

#include "outgoing/delivery.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class IntegrationRoutes;

// One message to one person.
struct Outgoing {
    QString channel = {};    // "email", "sms" or "whatsapp"
    QString recipient = {};  // an e-mail address or a phone number
    QString subject = {};    // e-mail only
    QString text = {};
    QString attachmentName = {};  // e-mail only; empty: none
    QByteArray attachment = {};
};

// Work that delivers one message; it waits for the provider, so it runs off
// the event loop. Nothing on success, else why not.
using Delivery = std::function<std::optional<QString>()>;

struct OutboxRoute {
    QString via;        // the provider ("smtp", "http", "twilio", …); empty without one
    Delivery deliver;   // empty: the message is only recorded and printed
};

// Decides how a company's message leaves: through its active SMTP server or
// HTTP gateway, or, for the other providers and without one, only recorded
// as the sandbox always did.
class Outbox {
public:
    Outbox(IntegrationRoutes &integrations, DeliveryOptions options);

    OutboxRoute routeOf(qint64 company, const Outgoing &message);

private:
    IntegrationRoutes &_integrations;
    DeliveryOptions _options;
};
