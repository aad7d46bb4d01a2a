/*
 * Turns an invoice into a message ready to send over one channel: recipientOf() picks where it
 * goes, and compose() writes the text in the given language. Every channel gets the text; e-mail
 * adds a subject, a note on the attachment and the printable page.
 */
#include "outgoing/invoice_messages.h"

#include "http/fields.h"

namespace invoiceMessages {

QString recipientOf(const Json &contact, const QString &channel)
{
    return textOf(contact.value(channel == u"email" ? "email" : "phone", Json())).trimmed();
}

Outgoing compose(Purpose purpose, const QString &channel, const QString &recipient, const Json &company,
                 const Json &invoice, Lang lang, const QString &page)
{
    const QString number = textOf(invoice.value("number", Json()));
    const QString companyName = localized(company.value("name", Json("")), lang);
    const QString currency = textOf(invoice.value("currency", Json()));
    // The invoice's own date steps in only when due_date is missing.
    const QString due = textOf(invoice.value("due_date", invoice.value("date", Json())));
    const bool reminder = purpose == Purpose::Reminder;
    // With a total of 100 and a balance of 70, a reminder names 70 and the invoice message 100; a
    // missing figure counts as 0.
    const QString amount = moneyText(toNumber(invoice.value(reminder ? "balance" : "total", Json(0))));

    Outgoing message{.channel = channel, .recipient = recipient};
    message.text = reminder ? Text{Msg::ReminderMessage, {companyName, number, amount, currency, due}}.in(lang)
                            : Text{Msg::InvoiceMessage, {number, companyName, amount, currency, due}}.in(lang);
    if (channel == u"email") {
        message.subject = reminder ? Text{Msg::ReminderSubject, {number}}.in(lang)
                                   : Text{Msg::InvoiceSubject, {number, companyName}}.in(lang);
        message.text += QStringLiteral("\n\n") + translate(Msg::MessageAttachment, lang) + u'\n';
        message.attachmentName = number + QStringLiteral(".html");
        message.attachment = page.toUtf8();
    }
    return message;
}

} // namespace invoiceMessages
