#pragma once

#include "http/json.h"

class Database;
class Router;
struct Membership;
enum class Lang;

// Notifications are worked out from the company's records whenever they are
// asked for (stock below its reorder level, overdue invoices and bills,
// cheques and contracts falling due), so they are never stale; only which of
// them a user has read is stored. Announcements come from the service to
// every user until each dismisses them.
class NotificationRoutes {
public:
    explicit NotificationRoutes(Database &database) : _database(database) {}

    void addRoutes(Router &router);

private:
    Json _notifications(const Membership &member, Lang lang);
    qint64 _unread(const Json &notifications);

    Database &_database;
};
