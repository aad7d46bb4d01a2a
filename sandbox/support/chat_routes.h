#pragma once

#include "http/json.h"

class Clock;
class Companies;
class Database;
class Router;
struct Membership;

// Team chat inside a company: one general channel (peer 0) that every member
// reads, and one private thread per pair of members. The gate admits only
// members of the company a request names, and a private thread only with
// another member of it, so nobody outside the company reads or writes a
// thread. What a reader has fetched counts as read: the unread figures of
// the thread list are the others' messages after the newest one fetched.
class ChatRoutes {
public:
    ChatRoutes(Database &database, Clock &clock, Companies &companies)
        : _database(database), _clock(clock), _companies(companies)
    {
    }

    void addRoutes(Router &router);

    // At most this many messages in one answer; the next fetch with `after`
    // brings the rest.
    static constexpr int pageSize = 200;

private:
    // The peer named in the path: 0 or another member of the company; 403 otherwise.
    qint64 _peer(const Membership &member, const QString &segment);
    Json _threads(const Membership &member);
    Json _message(const Membership &member, qint64 id, qint64 sender, const QString &senderName, const QString &body,
                  const QString &at);

    Database &_database;
    Clock &_clock;
    Companies &_companies;
};
