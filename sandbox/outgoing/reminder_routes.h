#pragma once

#include "http/json.h"

#include <QDate>
#include <QTimer>

#include <chrono>
#include <memory>

class Clock;
class Companies;
class Database;
class DocumentPages;
class Outbox;
class RecordStore;
class Router;

// Automatic payment reminders: on each day the company chose, relative to a
// posted sales invoice's due date, the customer is reminded of what is still
// unpaid through the chosen channel, once per invoice and day.
// "POST reminders/run" sends what is due on a date (today unless given), so
// that a test decides when a day has come; with an interval set, the
// sandbox makes the same pass for every company on its own.
class ReminderRoutes {
public:
    ReminderRoutes(Database &database, RecordStore &records, Companies &companies, Clock &clock, DocumentPages &pages,
                   Outbox &outbox)
        : _database(database), _records(records), _companies(companies), _clock(clock), _pages(pages), _outbox(outbox)
    {
    }

    void addRoutes(Router &router);
    // Makes today's pass for every company every `interval`; zero: never.
    void runEvery(std::chrono::milliseconds interval);

private:
    struct Pass;

    // What is due for the company on `date`, not yet delivered.
    std::shared_ptr<Pass> _collect(qint64 company, const Json &record, QDate date);
    // Notes what was delivered; the pass's outcome as the route answers it.
    Json _record(const Pass &pass, const QList<std::optional<QString>> &failures);
    void _runAll();
    bool _alreadySent(qint64 company, qint64 invoice, int day);

    Database &_database;
    RecordStore &_records;
    Companies &_companies;
    Clock &_clock;
    DocumentPages &_pages;
    Outbox &_outbox;
    QTimer _timer;
    bool _passRunning = false;
};
