#pragma once

#include "http/json.h"

#include <QSqlRecord>

class Clock;
class Database;
class Gate;
class Router;
class Call;
struct User;

// Support tickets: a member writes to the service's support team about the
// company they work in, and the team answers in the same thread. Members
// see only the tickets they opened in the company they speak for; support
// staff (users listed in "support_staff", who belong to no company for it)
// see every company's tickets and answer through the same reply route.
// Closing keeps who closed the ticket and when; a reply to a closed ticket
// opens it again.
class SupportRoutes {
public:
    SupportRoutes(Database &database, Clock &clock, Gate &gate) : _database(database), _clock(clock), _gate(gate) {}

    void addRoutes(Router &router);

    // Makes a user one of the support staff.
    static void addStaff(Database &database, qint64 userId);

private:
    bool _isStaff(const User &user);
    // The ticket the caller may see: any for the staff, else one the caller
    // opened in the company of the request. 404 for anything else.
    QSqlRecord _ticket(Call &call, bool staff);
    Json _summary(const QSqlRecord &ticket, bool withCompany);
    Json _thread(const QSqlRecord &ticket, bool withCompany);
    void _addMessage(qint64 ticketId, const User &author, bool staff, const QString &body, const QString &at);

    Database &_database;
    Clock &_clock;
    Gate &_gate;
};
