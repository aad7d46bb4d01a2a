/*
 * Sends a signed test event to a webhook's address and stores the outcome on the hook. The route
 * handler loads the hook, posts the event and returns a future at once. When the network reply
 * finishes, a handler on the event loop records the status or the error, writes an audit entry and
 * fulfils that future. The object must outlive both the routes and the replies, as their handlers
 * hold a pointer to it.
 */
#include "records/webhook_routes.h"

#include "storage/audit_log.h"
#include "storage/clock.h"
#include "http/fields.h"
#include "storage/record_store.h"
#include "records/resource_routes.h"
#include "records/resources.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QPromise>
#include <QSslCertificate>
#include <QUuid>

#include <memory>
#include <stdexcept>

namespace {

const QString webhooksTable = QStringLiteral("webhooks");

// Redirects are not followed, so a 302 counts as a failure.
bool succeeded(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

WebhookRoutes::WebhookRoutes(RecordStore &records, AuditLog &audit, const Resource &webhooks, WebhookDelivery delivery)
    : _records(records), _audit(audit), _webhooks(webhooks), _delivery(std::move(delivery)),
      _tls(QSslConfiguration::defaultConfiguration())
{
    if (_delivery.extraCaFile.isEmpty())
        return;
    // QSslCertificate::fromPath() reports an unreadable file merely by an empty list, so emptiness
    // is the test for failure.
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(_delivery.extraCaFile);
    if (extra.isEmpty())
        throw std::runtime_error("no certificate could be read from " + _delivery.extraCaFile.toStdString());
    _tls.addCaCertificates(extra);
}

void WebhookRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("webhooks/{id}/test"), Access::Member, [this](Call &call) { return _test(call); });
}

QByteArray WebhookRoutes::signature(const QByteArray &body, const QString &secret)
{
    // The key is the secret's UTF-8 bytes. The result is 64 lower-case hex digits.
    return QMessageAuthenticationCode::hash(body, secret.toUtf8(), QCryptographicHash::Sha256).toHex();
}

Answer WebhookRoutes::_test(Call &call)
{
    // A test changes the stored hook, so it needs the right to write, not just to read.
    call.requireWrite(_webhooks.area);
    const qint64 hookId = call.id();
    const std::optional<Json> hook = _records.find(call.company(), webhooksTable, hookId);
    if (!hook)
        throw HttpError::recordNotFound();

    const Json event = {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                        {"event", "webhook.test"},
                        {"created_at", Clock::format(QDateTime::currentMSecsSinceEpoch())},
                        {"company_id", call.company()},
                        {"data", {{"webhook_id", hookId}}}};
    // Serialized once: the signature covers exactly these bytes, so the same array has to be
    // signed and posted.
    const QByteArray body = QByteArray::fromStdString(event.dump());
    QNetworkRequest request(QUrl(textOf(hook->value("url", Json()))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("X-Quibel-Event", "webhook.test");
    request.setRawHeader("X-Quibel-Signature", signature(body, textOf(hook->value("secret", Json()))));
    // A redirect could lead anywhere, also to a plain-text address: it counts as the answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(_delivery.timeout.count()));
    request.setSslConfiguration(_tls);

    QNetworkReply *reply = _network.post(request, body);
    // QPromise cannot be copied; the shared pointer lets the handler keep it alive after this
    // method has returned.
    auto promise = std::make_shared<QPromise<Response>>();
    promise->start();
    // The member is captured by value because `call` is not known to live until the reply
    // finishes.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, promise, member = call.member(), hookId] {
        // Deletion waits for the event loop, since the reply is still emitting its signal and is
        // read below.
        reply->deleteLater();
        try {
            promise->addResult(_recorded(member, hookId, *reply));
        } catch (...) {
            // An exception must not escape into Qt's event loop, so it travels through the future
            // to whoever takes the answer.
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return promise->future();
}

Response WebhookRoutes::_recorded(const Membership &member, qint64 hookId, QNetworkReply &reply)
{
    // The hook may have changed, or gone, while the endpoint was asked.
    const std::optional<Json> before = _records.find(member.companyId, webhooksTable, hookId);
    if (!before)
        throw HttpError::recordNotFound();
    Json hook = *before;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    hook["last_delivery_at"] = Clock::format(QDateTime::currentMSecsSinceEpoch());
    // Otherwise the error of an earlier attempt would remain after a successful one.
    hook.erase("last_error");
    // A status is present whenever the endpoint answered, also with 404 or 500, which Qt reports
    // as errors too. So the status decides here, not reply.error().
    if (status.isValid()) {
        hook["last_status"] = status.toInt();
        if (!succeeded(status.toInt()))
            hook["last_error"] = QStringLiteral("The endpoint answered with HTTP status %1.").arg(status.toInt());
    } else {
        hook["last_status"] = "failed";
        // Qt ends a transfer that runs into its timeout by aborting it, which can show up as a
        // cancelled operation.
        const bool timedOut = reply.error() == QNetworkReply::OperationCanceledError
            || reply.error() == QNetworkReply::TimeoutError;
        hook["last_error"] = timedOut ? QStringLiteral("No answer within %1 ms.").arg(_delivery.timeout.count())
                                      : reply.errorString();
    }
    hook = _records.replace(member.companyId, webhooksTable, std::move(hook));
    // The audit entry and the answer both use the form shown() gives, not the stored hook itself.
    const Json shown = ResourceRoutes::shown(_webhooks, hook);
    _audit.changed(member, webhooksTable, ResourceRoutes::shown(_webhooks, *before), shown, QStringLiteral("test"));
    return Response::json(shown);
}
