#pragma once

#include "http/json.h"
#include "http/messages.h"
#include "outgoing/outbox.h"

// What a customer receives about an invoice: the invoice itself, or a
// reminder of what is still unpaid on it.
namespace invoiceMessages {

enum class Purpose { Invoice, Reminder };

// The contact's e-mail address for "email", its phone for SMS and WhatsApp;
// empty when it has none.
QString recipientOf(const Json &contact, const QString &channel);

// `page` is the printable invoice, attached to e-mails.
Outgoing compose(Purpose purpose, const QString &channel, const QString &recipient, const Json &company,
                 const Json &invoice, Lang lang, const QString &page);

} // namespace invoiceMessages
