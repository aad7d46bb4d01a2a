#include "documents/invoice_send_routes.h"

#include "storage/clock.h"
#include "http/console.h"
#include "storage/database.h"
#include "http/fields.h"
#include "ledger/invoice_access.h"
#include "storage/record_store.h"
#include "http/router.h"

namespace {

const QStringList channels = {QStringLiteral("email"), QStringLiteral("sms"), QStringLiteral("whatsapp")};

} // namespace

void InvoiceSendRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("invoices/{id}/send"), Access::Member, [this](Call &call) {
        // Speaking to a customer for the company is a write, as a receipt is.
        const Json invoice = invoiceOfCall(call, _records, true);
        Fields fields(call.request.json());
        const std::optional<QString> channel = fields.choice("channel", channels, Fields::Required);
        fields.check();
        // Only what the company has issued goes to a customer.
        if (invoice.value("status", Json()) != "posted")
            throw HttpError(422, "not_posted", {Msg::SendDraft});

        const std::optional<qint64> contactId = toId(invoice.value("contact_id", Json()));
        const Json contact = contactId ? _records.find(call.company(), QStringLiteral("contacts"), *contactId).value_or(Json::object())
                                       : Json::object();
        const bool byEmail = *channel == u"email";
        const QString recipient = textOf(contact.value(byEmail ? "email" : "phone", Json())).trimmed();
        if (recipient.isEmpty()) {
            const QString name = localized(contact.value("name", invoice.value("contact_name", Json(""))), call.lang());
            throw HttpError::invalid(QStringLiteral("channel"), {byEmail ? Msg::NoEmailToSend : Msg::NoPhoneToSend, {name}});
        }

        const QString number = textOf(invoice.value("number", Json()));
        const QString sentAt = _clock.next();
        _database.exec(QStringLiteral("INSERT INTO sent_messages (company_id, invoice_id, channel, recipient, document, sent_by, sent_at)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {call.company(), call.id(), *channel, recipient, number, call.user().id, sentAt});
        say(QStringLiteral("invoice %1 sent by %2 to %3").arg(number, *channel, recipient));
        return Response::json({{"channel", *channel}, {"recipient", recipient}, {"document", number}, {"sent_at", sentAt}});
    });
}
