#pragma once

#include "http/json.h"

#include <QString>

#include <optional>

class AuditLog;
class RecordStore;
class Router;
class SecretBox;
struct Membership;

// A provider a company saved and switched on, with its secrets opened: only
// for the code that calls the provider, never for a reply or a log.
struct ActiveIntegration {
    QString driver;
    Json config;
};

// A company's integrations with outside services: the payment methods its
// payment links offer, its SMTP server and its SMS and WhatsApp providers.
// Their secrets are stored sealed (SecretBox) and never shown by any route:
// lists say only which are set.
class IntegrationRoutes {
public:
    IntegrationRoutes(RecordStore &records, AuditLog &audit, const SecretBox &box)
        : _records(records), _audit(audit), _box(box)
    {
    }

    void addRoutes(Router &router);

    // The active payment integration of `driver`, if the company has one.
    static std::optional<Json> activePayment(RecordStore &records, qint64 company, const QString &driver);
    // The company's active provider of a message kind ("email", "sms", "whatsapp").
    std::optional<ActiveIntegration> active(qint64 company, const QString &kind);

private:
    Json _save(const Membership &member, const Json &body, bool &created);
    Json _savedSecrets(qint64 company, const Json &row) const;

    RecordStore &_records;
    AuditLog &_audit;
    const SecretBox &_box;
};
