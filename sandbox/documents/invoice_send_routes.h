#pragma once

class Clock;
class Database;
class DocumentPages;
class Outbox;
class RecordStore;
class Router;

// Sending an invoice to its customer by e-mail, SMS or WhatsApp. With the
// company's own SMTP server or HTTP gateway saved and active the message
// really goes out through it (the e-mail with the printable invoice
// attached); otherwise the sandbox only keeps what would have gone out
// (channel, recipient, document, time) and prints it on standard output, as
// it does with codes.
class InvoiceSendRoutes {
public:
    InvoiceSendRoutes(Database &database, RecordStore &records, Clock &clock, DocumentPages &pages, Outbox &outbox)
        : _database(database), _records(records), _clock(clock), _pages(pages), _outbox(outbox)
    {
    }

    void addRoutes(Router &router);

private:
    Database &_database;
    RecordStore &_records;
    Clock &_clock;
    DocumentPages &_pages;
    Outbox &_outbox;
};
