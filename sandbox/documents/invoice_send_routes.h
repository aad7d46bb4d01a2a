#pragma once

class Clock;
class Database;
class RecordStore;
class Router;

// "Sending" an invoice to its customer by e-mail, SMS or WhatsApp. The
// sandbox sends nothing: it keeps what would have gone out (channel,
// recipient, document, time) and prints it on standard output, as it does
// with codes.
class InvoiceSendRoutes {
public:
    InvoiceSendRoutes(Database &database, RecordStore &records, Clock &clock)
        : _database(database), _records(records), _clock(clock)
    {
    }

    void addRoutes(Router &router);

private:
    Database &_database;
    RecordStore &_records;
    Clock &_clock;
};
