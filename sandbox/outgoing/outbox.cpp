/*
 * Chooses how a message leaves, without sending it: routeOf() asks for the company's active
 * integration on the channel and returns its driver with a function that does the sending later.
 */
#include "outgoing/outbox.h"

#include "documents/integration_routes.h"
#include "http/fields.h"

#include <curl/curl.h>

Outbox::Outbox(IntegrationRoutes &integrations, DeliveryOptions options)
    : _integrations(integrations), _options(options)
{
    // Before any worker thread makes a transfer: the library's set-up is not
    // safe to race.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(started);
}

// No active provider gives an empty route, smtp and http give the driver with a function, and any
// other driver comes back with an empty function, so test it before calling.
OutboxRoute Outbox::routeOf(qint64 company, const Outgoing &message)
{
    const std::optional<ActiveIntegration> provider = _integrations.active(company, message.channel);
    if (!provider)
        return {};
    // The functions capture copies of the options, config and message, so they need neither this
    // object nor the caller's message.
    const DeliveryOptions options = _options;
    if (provider->driver == u"smtp") {
        const Json config = provider->config;
        const Mail mail{.fromAddress = textOf(config.value("from_address", Json())),
                        .fromName = textOf(config.value("from_name", Json())),
                        .replyTo = textOf(config.value("reply_to", Json())),
                        .to = message.recipient,
                        .subject = message.subject,
                        .text = message.text,
                        .attachmentName = message.attachmentName,
                        .attachment = message.attachment};
        return {provider->driver, [config, mail, options] { return sendMail(config, mail, options); }};
    }
    if (provider->driver == u"http")
        return {provider->driver, [config = provider->config, message, options] {
                    return callGateway(config, message.recipient, message.text, options);
                }};
    return {provider->driver, {}};
}
