/*
 * Finds the posted sales invoices whose reminder day has come, delivers the reminders and notes
 * which ones went out. The route and the timer share three steps: _collect reads the database and
 * prepares the messages, Pass::deliver waits for the providers on another thread, and _record
 * writes the outcome. A Pass carries the data between the steps and is held by shared pointers, so
 * it outlives the call that made it. The rows in sent_reminders, written by _record and read by
 * _collect, keep a later pass from repeating a delivered reminder.
 */
#include "outgoing/reminder_routes.h"

#include "auth/companies.h"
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

#include <QDateTime>
#include <QSqlRecord>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// One reminder of one invoice on its day.
struct Reminder {
    qint64 invoiceId;
    QString number;
    // Days from the due date to the pass's date: 3 is three days after it, -3 three days before.
    int day;
    QString recipient;
    OutboxRoute route;
};

// The shape shared by the sent, failed and skipped lists of the answer; _record adds "error" to
// the failed ones.
Json listed(const Reminder &reminder)
{
    return {{"invoice_id", reminder.invoiceId}, {"number", reminder.number}, {"day", reminder.day}, {"recipient", reminder.recipient}};
}

using Failures = QList<std::optional<QString>>;

} // namespace

struct ReminderRoutes::Pass {
    qint64 company = 0;
    QDate date;
    QString channel;
    // The order matters: deliver returns its results in the same order, and _record pairs the two
    // by index.
    QList<Reminder> due;
    // Reminders that were due but had no recipient, already in the form the answer shows.
    Json skipped = Json::array();

    // Every delivery waits for its provider: this runs off the event loop,
    // one message after another, and touches nothing but the routes' copies.
    Failures deliver() const
    {
        Failures failures;
        // A route without a delivery counts as a success, so its reminder is still recorded as
        // sent. Each reminder adds exactly one entry, which keeps the indexes aligned.
        for (const Reminder &reminder : due)
            failures.append(reminder.route.deliver ? reminder.route.deliver() : std::nullopt);
        return failures;
    }
};

void ReminderRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("reminders/run"), Access::Member, [this](Call &call) -> Answer {
        call.requireWrite(adminArea);
        // An empty body is read as an empty object, so the route can be called without one and
        // then uses today's date in UTC.
        Fields fields(call.request.body.trimmed().isEmpty() ? Json::object() : call.request.json());
        const std::optional<QString> given = fields.date("date");
        fields.check();
        const QDate date = given ? QDate::fromString(*given, Qt::ISODate) : QDateTime::currentDateTimeUtc().date();
        const std::shared_ptr<Pass> pass = _collect(call.company(), call.member().company, date);
        // With nothing to deliver the answer is made at once, without a worker; it still lists the
        // skipped reminders.
        if (pass->due.isEmpty())
            return Response::json(_record(*pass, {}));
        // Both functions capture the shared pointer by value, which keeps the pass alive until the
        // outcome is recorded.
        return call.later([pass] { return pass->deliver(); },
                          [this, pass](const Failures &failures) { return Response::json(_record(*pass, failures)); });
    });
}

void ReminderRoutes::runEvery(std::chrono::milliseconds interval)
{
    // The first pass comes one interval after this call, not at once. Call it a single time, since
    // another call would connect the timeout again.
    if (interval.count() <= 0)
        return;
    QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] { _runAll(); });
    _timer.start(interval);
}

void ReminderRoutes::_runAll()
{
    // A slow provider may outlast the interval: the next pass waits for this one.
    if (_passRunning)
        return;
    // The date is read once, so every company in this pass is judged by the same day even if
    // midnight goes by meanwhile.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    QList<std::shared_ptr<Pass>> passes;
    for (const QSqlRecord &row : _database.all(QStringLiteral("SELECT id FROM companies ORDER BY id"))) {
        const qint64 company = row.value(0).toLongLong();
        const std::optional<Json> record = _companies.find(company);
        if (record && companySettings::remindersOf(*record).enabled)
            if (std::shared_ptr<Pass> pass = _collect(company, *record, today); !pass->due.isEmpty())
                passes.append(pass);
    }
    // Leave before the flag is set: only the continuation below clears it, and it is not started
    // here.
    if (passes.isEmpty())
        return;
    _passRunning = true;
    // The worker only delivers. The continuation has the timer as its context, so it runs on the
    // timer's thread, where _record may use the database and _passRunning needs no lock.
    QtConcurrent::run([passes] {
        QList<Failures> outcomes;
        for (const std::shared_ptr<Pass> &pass : passes)
            outcomes.append(pass->deliver());
        return outcomes;
    }).then(&_timer, [this, passes](const QList<Failures> &outcomes) {
        // Outcomes were appended in the order of the passes, so the same index belongs to the same
        // company.
        for (qsizetype index = 0; index < passes.size(); ++index)
            _record(*passes[index], outcomes[index]);
        _passRunning = false;
    });
}

std::shared_ptr<ReminderRoutes::Pass> ReminderRoutes::_collect(qint64 company, const Json &record, QDate date)
{
    const companySettings::Reminders settings = companySettings::remindersOf(record);
    auto pass = std::make_shared<Pass>();
    pass->company = company;
    pass->date = date;
    pass->channel = settings.channel;
    // The company, date and channel are filled in by now, so a disabled company still gets a
    // complete answer with empty lists.
    if (!settings.enabled)
        return pass;
    const Lang lang = langFromCode(textOf(record.value("default_locale", Json("ar")))).value_or(Lang::Ar);
    ListQuery query;
    query.equals = {{QStringLiteral("kind"), QStringLiteral("sales_invoice")}, {QStringLiteral("status"), QStringLiteral("posted")}};
    for (const Json &invoice : _records.list(company, QStringLiteral("invoices"), query).rows) {
        const QDate dueDate = QDate::fromString(textOf(invoice.value("due_date", Json())), Qt::ISODate);
        // The 0 for an unreadable due date is only a placeholder; the test below drops such an
        // invoice before the day counts.
        const int day = dueDate.isValid() ? int(dueDate.daysTo(date)) : 0;
        const qint64 invoiceId = invoice.at("id").get<qint64>();
        // The database lookup stands last, so it runs just for unpaid invoices whose day matches.
        // A missing balance counts as 0, thus as paid.
        if (!dueDate.isValid() || toNumber(invoice.value("balance", Json(0))) <= 0 || !settings.days.contains(day)
            || _alreadySent(company, invoiceId, day))
            continue;
        const std::optional<qint64> contactId = toId(invoice.value("contact_id", Json()));
        const Json contact = contactId ? _records.find(company, QStringLiteral("contacts"), *contactId).value_or(Json::object())
                                       : Json::object();
        Reminder reminder{invoiceId, textOf(invoice.value("number", Json())), day,
                          invoiceMessages::recipientOf(contact, settings.channel), {}};
        // No row is written for a skipped reminder, so a later pass for the same date finds it
        // again once the contact has an address or number.
        if (reminder.recipient.isEmpty()) {
            pass->skipped.push_back(listed(reminder));
            continue;
        }
        // Only e-mail gets the drawn invoice page. If drawing yields nothing, the message is
        // composed with an empty page.
        const QString page = settings.channel == u"email"
                                 ? _pages.draw({.company = company, .path = QStringLiteral("invoices/%1").arg(invoiceId), .lang = lang})
                                       .value_or(QString())
                                 : QString();
        reminder.route = _outbox.routeOf(company, invoiceMessages::compose(invoiceMessages::Purpose::Reminder, settings.channel,
                                                                          reminder.recipient, record, invoice, lang, page));
        pass->due.append(reminder);
    }
    return pass;
}

Json ReminderRoutes::_record(const Pass &pass, const QList<std::optional<QString>> &failures)
{
    Json sent = Json::array();
    Json failed = Json::array();
    for (qsizetype index = 0; index < pass.due.size(); ++index) {
        const Reminder &reminder = pass.due.at(index);
        // value() gives an empty optional beyond the end of the list, so a missing entry means
        // success. A failed reminder gets no row and stays due for another pass on the same date.
        if (const std::optional<QString> &failure = failures.value(index)) {
            failed.push_back(listed(reminder));
            failed.back()["error"] = *failure;
            continue;
        }
        // Another pass may have sent the same reminder meanwhile; the first one's row stays.
        _database.exec(QStringLiteral("INSERT OR IGNORE INTO sent_reminders (company_id, invoice_id, day, channel, recipient, sent_at)"
                                      " VALUES (?, ?, ?, ?, ?, ?)"),
                       {pass.company, reminder.invoiceId, reminder.day, pass.channel, reminder.recipient, _clock.next()});
        say(QStringLiteral("reminder of invoice %1 sent by %2 to %3").arg(reminder.number, pass.channel, reminder.recipient)
            + (reminder.route.deliver ? QStringLiteral(" through %1").arg(reminder.route.via) : QString()));
        sent.push_back(listed(reminder));
    }
    return {{"date", pass.date.toString(Qt::ISODate)}, {"channel", pass.channel}, {"sent", sent}, {"failed", failed},
            {"skipped", pass.skipped}};
}

bool ReminderRoutes::_alreadySent(qint64 company, qint64 invoice, int day)
{
    // The channel is not part of the key: after a change from e-mail to SMS, an invoice already
    // reminded for that day is not reminded again.
    return _database.one(QStringLiteral("SELECT 1 FROM sent_reminders WHERE company_id = ? AND invoice_id = ? AND day = ?"),
                         {company, invoice, day})
        .has_value();
}
