#pragma once

#include "support/help_index.h"

class Clock;
class Database;
class Router;
struct Membership;

// The in-app assistant. With no language model to ask, it answers a question
// with the steps of the help article that matches it in the language of the
// request, and says so plainly, asking for a handoff to the support team,
// when no article matches well enough. Each conversation is kept on the
// service under an id that only its own member can continue; an id that is
// unknown, or someone else's, starts a new conversation.
class AssistantRoutes {
public:
    AssistantRoutes(Database &database, Clock &clock) : _database(database), _clock(clock), _index(database) {}

    void addRoutes(Router &router);

private:
    QString _conversation(const Membership &member, const QString &given);
    void _remember(const QString &conversation, const QString &role, const QString &content, const QString &article);

    Database &_database;
    Clock &_clock;
    HelpIndex _index;
};
