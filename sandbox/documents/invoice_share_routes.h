#pragma once

#include "http/router.h"

class Clock;
class Database;
class DocumentPages;
class RecordStore;
struct ServerAddress;

// Share addresses of invoices: "{base}/share/{token}", which a browser opens
// without signing in. The client appends "/print?format=a4|80mm&lang=xx" or
// "/pdf?lang=xx", so the address is a path that stays valid whatever is
// appended: the token sits in the path and only its hash is stored, with an
// expiry. The page is drawn from the live invoice each time.
class InvoiceShareRoutes {
public:
    InvoiceShareRoutes(Database &database, RecordStore &records, DocumentPages &pages, Clock &clock,
                       const ServerAddress &address)
        : _database(database), _records(records), _pages(pages), _clock(clock), _address(address)
    {
    }

    void addRoutes(Router &router);

    static constexpr qint64 validDays = 30;

private:
    Response _share(Call &call);
    Response _page(Call &call, bool pdf);

    Database &_database;
    RecordStore &_records;
    DocumentPages &_pages;
    Clock &_clock;
    const ServerAddress &_address;
};
