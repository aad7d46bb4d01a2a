/*
 * Sends an issued invoice to its customer on the chosen channel and keeps a record of it. One
 * handler checks the invoice, finds the recipient, draws the page, composes the message and asks
 * the outbox for a route. When the route has no way to deliver, the record is written at once;
 * when it has one, the record waits until delivery reports no failure. A row in sent_messages
 * therefore never stands for a delivery that was reported as failed.
 */
#include "documents/invoice_send_routes.h"

#include "documents/document_page.h"
#include "storage/clock.h"
#include "http/console.h"
#include "storage/database.h"
#include "http/fields.h"
#include "ledger/invoice_access.h"
#include "outgoing/invoice_messages.h"
#include "outgoing/outbox.h"
#include "storage/record_store.h"
#include "http/router.h"

namespace {

// The choices for the request's channel; the chosen name is also stored as it stands in
// sent_messages.
const QStringList channels = {QStringLiteral("email"), QStringLiteral("sms"), QStringLiteral("whatsapp")};

} // namespace

void InvoiceSendRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("invoices/{id}/send"), Access::Member, [this](Call &call) -> Answer {
        // Speaking to a customer for the company is a write, as a receipt is.
        const Json invoice = invoiceOfCall(call, _records, true);
        Fields fields(call.request.json());
        const std::optional<QString> channel = fields.choice("channel", channels, Fields::Required);
        // Throws when the channel is missing or not in the list, so *channel can be read without a
        // test from here on.
        fields.check();
        // Only what the company has issued goes to a customer.
        if (invoice.value("status", Json()) != "posted")
            throw HttpError(422, "not_posted", {Msg::SendDraft});

        // An invoice with no contact, or whose contact is gone, goes on with an empty object. If
        // that leaves no recipient, the error below takes the name from the invoice's own
        // contact_name.
        const std::optional<qint64> contactId = toId(invoice.value("contact_id", Json()));
        const Json contact = contactId ? _records.find(call.company(), QStringLiteral("contacts"), *contactId).value_or(Json::object())
                                       : Json::object();
        const QString recipient = invoiceMessages::recipientOf(contact, *channel);
        if (recipient.isEmpty()) {
            const QString name = localized(contact.value("name", invoice.value("contact_name", Json(""))), call.lang());
            throw HttpError::invalid(QStringLiteral("channel"),
                                     {*channel == u"email" ? Msg::NoEmailToSend : Msg::NoPhoneToSend, {name}});
        }

        const QString page = _pages.draw({.company = call.company(), .path = QStringLiteral("invoices/%1").arg(call.id()), .lang = call.lang()})
                                 .value_or(QString());
        const Outgoing message = invoiceMessages::compose(invoiceMessages::Purpose::Invoice, *channel, recipient,
                                                          call.member().company, invoice, call.lang(), page);
        const OutboxRoute route = _outbox.routeOf(call.company(), message);
        const QString number = textOf(invoice.value("number", Json()));
        // Holds copies, because with a deliverer it runs after this handler has returned. It holds
        // `this` as well, so the routes object must outlive deliveries still under way.
        auto record = [this, company = call.company(), invoiceId = call.id(), userId = call.user().id, channel = *channel,
                       recipient, number, via = route.via, delivered = bool(route.deliver)] {
            const QString sentAt = _clock.next();
            _database.exec(QStringLiteral("INSERT INTO sent_messages (company_id, invoice_id, channel, recipient, document, sent_by, sent_at)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {company, invoiceId, channel, recipient, number, userId, sentAt});
            say(QStringLiteral("invoice %1 sent by %2 to %3").arg(number, channel, recipient)
                + (delivered ? QStringLiteral(" through %1").arg(via) : QString()));
            return Response::json({{"channel", channel}, {"recipient", recipient}, {"document", number}, {"sent_at", sentAt},
                                   {"delivered", delivered}});
        };
        if (!route.deliver)
            return record();
        // A failure throws before record() is reached: the client gets a 502 and no row is
        // inserted.
        return call.later(route.deliver, [record](const std::optional<QString> &failure) {
            if (failure)
                throw HttpError(502, "delivery_failed", {Msg::DeliveryFailed, {*failure}});
            return record();
        });
    });
}
