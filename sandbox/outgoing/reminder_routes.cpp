#include "outgoing/reminder_routes.h"

#include "company/company_settings.h"
#include "documents/document_page.h"
#include "http/console.h"
#include "http/fields.h"
#include "http/router.h"
#include "outgoing/invoice_messages.h"
#include "outgoing/outbox.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QDate>
#include <QDateTime>

#include <memory>

namespace {

// One reminder of one invoice on its day.
struct Reminder {
    qint64 invoiceId;
    QString number;
    int day;
    QString recipient;
    OutboxRoute route;
};

Json listed(const Reminder &reminder)
{
    return {{"invoice_id", reminder.invoiceId}, {"number", reminder.number}, {"day", reminder.day}, {"recipient", reminder.recipient}};
}

} // namespace

void ReminderRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("reminders/run"), Access::Member, [this](Call &call) -> Answer {
        call.requireWrite(adminArea);
        Fields fields(call.request.body.trimmed().isEmpty() ? Json::object() : call.request.json());
        const std::optional<QString> given = fields.date("date");
        fields.check();
        const QDate date = given ? QDate::fromString(*given, Qt::ISODate) : QDateTime::currentDateTimeUtc().date();
        const Json company = call.member().company;
        const companySettings::Reminders settings = companySettings::remindersOf(company);
        const Lang lang = langFromCode(textOf(company.value("default_locale", Json("ar")))).value_or(Lang::Ar);

        auto due = std::make_shared<QList<Reminder>>();
        Json skipped = Json::array();
        if (settings.enabled) {
            ListQuery query;
            query.equals = {{QStringLiteral("kind"), QStringLiteral("sales_invoice")}, {QStringLiteral("status"), QStringLiteral("posted")}};
            for (const Json &invoice : _records.list(call.company(), QStringLiteral("invoices"), query).rows) {
                const QDate dueDate = QDate::fromString(textOf(invoice.value("due_date", Json())), Qt::ISODate);
                const int day = dueDate.isValid() ? int(dueDate.daysTo(date)) : 0;
                const qint64 invoiceId = invoice.at("id").get<qint64>();
                if (!dueDate.isValid() || toNumber(invoice.value("balance", Json(0))) <= 0 || !settings.days.contains(day)
                    || _alreadySent(call.company(), invoiceId, day))
                    continue;
                const std::optional<qint64> contactId = toId(invoice.value("contact_id", Json()));
                const Json contact = contactId ? _records.find(call.company(), QStringLiteral("contacts"), *contactId).value_or(Json::object())
                                               : Json::object();
                Reminder reminder{invoiceId, textOf(invoice.value("number", Json())), day,
                                  invoiceMessages::recipientOf(contact, settings.channel), {}};
                if (reminder.recipient.isEmpty()) {
                    skipped.push_back(listed(reminder));
                    continue;
                }
                const QString page = settings.channel == u"email"
                                         ? _pages.draw({.company = call.company(), .path = QStringLiteral("invoices/%1").arg(invoiceId), .lang = lang})
                                               .value_or(QString())
                                         : QString();
                reminder.route = _outbox.routeOf(call.company(), invoiceMessages::compose(invoiceMessages::Purpose::Reminder, settings.channel,
                                                                                        reminder.recipient, company, invoice, lang, page));
                due->append(reminder);
            }
        }

        // Every delivery waits for its provider: all of them run off the event loop, one after another.
        auto deliverAll = [due] {
            QList<std::optional<QString>> failures;
            for (const Reminder &reminder : *due)
                failures.append(reminder.route.deliver ? reminder.route.deliver() : std::nullopt);
            return failures;
        };
        auto record = [this, due, skipped, company = call.company(), channel = settings.channel,
                       date](const QList<std::optional<QString>> &failures) {
            Json sent = Json::array();
            Json failed = Json::array();
            for (qsizetype index = 0; index < due->size(); ++index) {
                const Reminder &reminder = due->at(index);
                if (const std::optional<QString> &failure = failures.at(index)) {
                    failed.push_back(listed(reminder));
                    failed.back()["error"] = *failure;
                    continue;
                }
                _database.exec(QStringLiteral("INSERT OR IGNORE INTO sent_reminders (company_id, invoice_id, day, channel, recipient, sent_at)"
                                              " VALUES (?, ?, ?, ?, ?, ?)"),
                               {company, reminder.invoiceId, reminder.day, channel, reminder.recipient, _clock.next()});
                say(QStringLiteral("reminder of invoice %1 sent by %2 to %3").arg(reminder.number, channel, reminder.recipient)
                    + (reminder.route.deliver ? QStringLiteral(" through %1").arg(reminder.route.via) : QString()));
                sent.push_back(listed(reminder));
            }
            return Response::json({{"date", date.toString(Qt::ISODate)}, {"channel", channel}, {"sent", sent},
                                   {"failed", failed}, {"skipped", skipped}});
        };
        if (due->isEmpty())
            return record({});
        return call.later(deliverAll, record);
    });
}

bool ReminderRoutes::_alreadySent(qint64 company, qint64 invoice, int day)
{
    return _database.one(QStringLiteral("SELECT 1 FROM sent_reminders WHERE company_id = ? AND invoice_id = ? AND day = ?"),
                         {company, invoice, day})
        .has_value();
}
