/*
 * Serves support ticket threads: listing, opening, reading, replying and closing. Apart from
 * opening, the handlers first ask _isStaff(), and the answer decides whether the caller must be
 * admitted to a company and whether the company is shown. Tickets are read with one shared column
 * list that _summary() and _thread() take apart by position. The handlers that write read the
 * ticket again afterwards, so the response shows what was stored.
 */
#include "support/support_routes.h"

#include "http/fields.h"
#include "http/router.h"
#include "storage/clock.h"
#include "storage/database.h"

namespace {

// The first entry is the category of a ticket that names none.
const QStringList categories = {QStringLiteral("general"), QStringLiteral("technical"), QStringLiteral("billing"),
                                QStringLiteral("feature")};

// The order is a contract: _ticket() and the handlers select these columns, and the readers use
// their positions, such as 5 for the status, 9 for who closed it and 11 for the company's JSON. A
// new column belongs at the end.
const QString ticketColumns = QStringLiteral(
    "t.id, t.company_id, t.user_id, t.subject, t.category, t.status, t.created_at, t.last_reply_at, t.closed_at,"
    " t.closed_by, u.name, c.body");
// These are inner joins, so a ticket whose user or company row is gone is neither listed nor
// found.
const QString ticketSource = QStringLiteral(
    " FROM support_tickets t JOIN users u ON u.id = t.user_id JOIN companies c ON c.id = t.company_id");

// Turns an SQL NULL into a JSON null, where toString() alone would give an empty string.
Json nullable(const QVariant &value)
{
    return value.isNull() ? Json() : Json(value.toString());
}

} // namespace

// The insert skips a row that would break a uniqueness rule of the table, so naming the same user
// again raises no error.
void SupportRoutes::addStaff(Database &database, qint64 userId)
{
    database.exec(QStringLiteral("INSERT OR IGNORE INTO support_staff (user_id) VALUES (?)"), {userId});
}

// Asks the table on each call and keeps nothing, so a change to the staff list takes effect with
// the next request.
bool SupportRoutes::_isStaff(const User &user)
{
    return _database.scalar(QStringLiteral("SELECT 1 FROM support_staff WHERE user_id = ?"), {user.id}).isValid();
}

QSqlRecord SupportRoutes::_ticket(Call &call, bool staff)
{
    const qint64 id = call.id();
    // The staff skip the gate, so their request needs no company.
    if (staff) {
        if (auto row = _database.one(u"SELECT " + ticketColumns + ticketSource + u" WHERE t.id = ?", {id}))
            return *row;
        throw HttpError::recordNotFound();
    }
    // The company and user come from the admitted membership and are part of the query. A ticket
    // of somebody else therefore gives the same 404 as an id that does not exist.
    const Membership member = _gate.admit(call.user(), call.request);
    if (auto row = _database.one(u"SELECT " + ticketColumns + ticketSource +
                                     u" WHERE t.id = ? AND t.company_id = ? AND t.user_id = ?",
                                 {id, member.companyId, member.userId}))
        return *row;
    throw HttpError::recordNotFound();
}

Json SupportRoutes::_summary(const QSqlRecord &ticket, bool withCompany)
{
    Json summary = {{"id", ticket.value(0).toLongLong()},
                    {"subject", ticket.value(3).toString()},
                    {"category", ticket.value(4).toString()},
                    {"status", ticket.value(5).toString()},
                    {"created_at", ticket.value(6).toString()},
                    {"last_reply_at", nullable(ticket.value(7))},
                    {"closed_at", nullable(ticket.value(8))},
                    {"user", {{"id", ticket.value(2).toLongLong()}, {"name", ticket.value(10).toString()}}}};
    // The company is a JSON text in its row, so its name has to be parsed out; a company without a
    // name gives null.
    if (withCompany) {
        const Json company = Json::parse(ticket.value(11).toString().toStdString());
        summary["company"] = {{"id", ticket.value(1).toLongLong()}, {"name", company.value("name", Json())}};
    }
    return summary;
}

Json SupportRoutes::_thread(const QSqlRecord &ticket, bool withCompany)
{
    Json thread = _summary(ticket, withCompany);
    // The key is left out, not null, until the ticket has been closed once.
    if (!ticket.value(9).isNull())
        thread["closed_by"] = ticket.value(9).toLongLong();
    Json messages = Json::array();
    // Messages are sorted by id, so two with the same time still have a fixed order.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT m.id, m.is_staff, u.name, m.body, m.created_at FROM support_messages m"
                            " JOIN users u ON u.id = m.user_id WHERE m.ticket_id = ? ORDER BY m.id"),
             {ticket.value(0).toLongLong()}))
        messages.push_back({{"id", row.value(0).toLongLong()},
                            {"is_staff", row.value(1).toBool()},
                            {"user", {{"name", row.value(2).toString()}}},
                            {"body", row.value(3).toString()},
                            {"created_at", row.value(4).toString()}});
    thread["messages"] = messages;
    return thread;
}

// The caller passes the time and holds the transaction, so that the message and the change to its
// ticket carry one timestamp and are committed together.
void SupportRoutes::_addMessage(qint64 ticketId, const User &author, bool staff, const QString &body, const QString &at)
{
    _database.exec(QStringLiteral("INSERT INTO support_messages (ticket_id, user_id, is_staff, body, created_at)"
                                  " VALUES (?, ?, ?, ?, ?)"),
                   {ticketId, author.id, staff ? 1 : 0, body, at});
}

void SupportRoutes::addRoutes(Router &router)
{
    // Signed rather than Member: the staff answer for every company without
    // belonging to any; members are admitted per request below.
    router.api("GET", QStringLiteral("support-tickets"), Access::Signed, [this](Call &call) {
        Json list = Json::array();
        if (_isStaff(call.user())) {
            // Tickets waiting for an answer first, then the rest by their latest activity.
            for (const QSqlRecord &row : _database.all(
                     u"SELECT " + ticketColumns + ticketSource +
                     u" ORDER BY t.status = 'open' DESC, COALESCE(t.last_reply_at, t.created_at) DESC, t.id DESC"))
                list.push_back(_summary(row, true));
            return Response::json(list);
        }
        const Membership member = _gate.admit(call.user(), call.request);
        // Before the first reply last_reply_at is NULL and the creation time takes its place. A
        // ticket opened at 8:00 and answered at 10:00 comes before one opened at 9:00 without an
        // answer; the id settles equal times.
        for (const QSqlRecord &row :
             _database.all(u"SELECT " + ticketColumns + ticketSource +
                               u" WHERE t.company_id = ? AND t.user_id = ?"
                               u" ORDER BY COALESCE(t.last_reply_at, t.created_at) DESC, t.id DESC",
                           {member.companyId, member.userId}))
            list.push_back(_summary(row, false));
        return Response::json(list);
    });

    router.api("POST", QStringLiteral("support-tickets"), Access::Signed, [this](Call &call) {
        // Opening a ticket has no staff branch: it is stored under a company, so the caller must
        // be admitted to one.
        const Membership member = _gate.admit(call.user(), call.request);
        Fields fields(call.request.json());
        const std::optional<QString> subject = fields.text("subject", Fields::Required);
        const std::optional<QString> body = fields.text("body", Fields::Required);
        const QString category = fields.choice("category", categories).value_or(categories.first());
        // This has to come before subject and body are dereferenced below, as both are optionals
        // that a missing field leaves empty.
        fields.check();

        const QString now = _clock.next();
        // The ticket and its first message are committed together, so no ticket is left without a
        // message.
        Database::Transaction transaction(_database);
        _database.exec(QStringLiteral("INSERT INTO support_tickets (company_id, user_id, subject, category, status, created_at)"
                                      " VALUES (?, ?, ?, ?, 'open', ?)"),
                       {member.companyId, member.userId, subject->trimmed(), category, now});
        // SQLite reports the last insert on the connection, so the id must be read before
        // _addMessage() inserts a row of its own.
        const qint64 id = _database.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        // The opening message is marked as a member's even when its author is on the staff list.
        _addMessage(id, call.user(), false, body->trimmed(), now);
        const QSqlRecord ticket = *_database.one(u"SELECT " + ticketColumns + ticketSource + u" WHERE t.id = ?", {id});
        transaction.commit();
        return Response::json(_thread(ticket, false), 201);
    });

    router.api("GET", QStringLiteral("support-tickets/{id}"), Access::Signed, [this](Call &call) {
        const bool staff = _isStaff(call.user());
        return Response::json(_thread(_ticket(call, staff), staff));
    });

    router.api("POST", QStringLiteral("support-tickets/{id}/reply"), Access::Signed, [this](Call &call) {
        const bool staff = _isStaff(call.user());
        // The ticket is looked up before the body is read, so an id the caller may not see gives
        // 404 whatever was sent.
        const QSqlRecord ticket = _ticket(call, staff);
        Fields fields(call.request.json());
        const std::optional<QString> body = fields.text("body", Fields::Required);
        fields.check();

        const qint64 id = ticket.value(0).toLongLong();
        const QString now = _clock.next();
        Database::Transaction transaction(_database);
        _addMessage(id, call.user(), staff, body->trimmed(), now);
        // An answer from the team waits for the member; anything the member
        // writes, also to a closed ticket, waits for the team.
        _database.exec(QStringLiteral("UPDATE support_tickets SET status = ?, last_reply_at = ? WHERE id = ?"),
                       {staff ? QStringLiteral("answered") : QStringLiteral("open"), now, id});
        // The row read before still holds the old status and reply time, so the answer is built
        // from a new one.
        const QSqlRecord updated = *_database.one(u"SELECT " + ticketColumns + ticketSource + u" WHERE t.id = ?", {id});
        transaction.commit();
        return Response::json(_thread(updated, staff), 201);
    });

    router.api("POST", QStringLiteral("support-tickets/{id}/close"), Access::Signed, [this](Call &call) {
        const bool staff = _isStaff(call.user());
        const QSqlRecord ticket = _ticket(call, staff);
        const qint64 id = ticket.value(0).toLongLong();
        // Closing a closed ticket changes nothing and still returns the thread, so the first
        // closer and time stay. Once a reply has set the status to open, closing writes both anew.
        if (ticket.value(5).toString() != u"closed")
            _database.exec(QStringLiteral("UPDATE support_tickets SET status = 'closed', closed_at = ?, closed_by = ? WHERE id = ?"),
                           {_clock.next(), call.user().id, id});
        const QSqlRecord updated = *_database.one(u"SELECT " + ticketColumns + ticketSource + u" WHERE t.id = ?", {id});
        return Response::json(_thread(updated, staff));
    });
}
