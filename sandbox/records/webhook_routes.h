#pragma once

#include "http/router.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <chrono>

class AuditLog;
class RecordStore;
struct Resource;

// How outgoing webhook requests are made.
struct WebhookDelivery {
    // The whole exchange with the endpoint; the answer to "Send test" waits at most this long.
    std::chrono::milliseconds timeout{10'000};
    // Certificates trusted beyond the system's (PEM), for endpoints with a private authority.
    QString extraCaFile = {};
};

// "Send test" of a webhook: a signed test event is posted to the hook's
// address and the outcome kept on the hook. The request runs on the event
// loop without blocking it; the answer is made when the endpoint has answered
// or the timeout has passed.
class WebhookRoutes {
public:
    // Throws std::runtime_error when the extra certificates cannot be read.
    WebhookRoutes(RecordStore &records, AuditLog &audit, const Resource &webhooks, WebhookDelivery delivery);

    void addRoutes(Router &router);

    // "X-Quibel-Signature" of a body: HMAC-SHA256 with the hook's secret, hex.
    static QByteArray signature(const QByteArray &body, const QString &secret);

private:
    Answer _test(Call &call);
    // The hook as it is after the attempt that `reply` ended.
    Response _recorded(const Membership &member, qint64 hookId, QNetworkReply &reply);

    RecordStore &_records;
    AuditLog &_audit;
    const Resource &_webhooks;
    WebhookDelivery _delivery;
    QSslConfiguration _tls;
    QNetworkAccessManager _network;
};
