#pragma once

#include "http/json.h"

class Call;
class Clock;
class Database;
class DocumentPages;
class Outbox;
class RecordStore;
class Router;

// Automatic payment reminders: on each day the company chose, relative to a
// posted sales invoice's due date, the customer is reminded of what is still
// unpaid through the chosen channel, once per invoice and day.
// "POST reminders/run" sends what is due on a date (today unless given), so
// a scheduler, or a test, decides when a day has come.
class ReminderRoutes {
public:
    ReminderRoutes(Database &database, RecordStore &records, Clock &clock, DocumentPages &pages, Outbox &outbox)
        : _database(database), _records(records), _clock(clock), _pages(pages), _outbox(outbox)
    {
    }

    void addRoutes(Router &router);

private:
    bool _alreadySent(qint64 company, qint64 invoice, int day);

    Database &_database;
    RecordStore &_records;
    Clock &_clock;
    DocumentPages &_pages;
    Outbox &_outbox;
};
