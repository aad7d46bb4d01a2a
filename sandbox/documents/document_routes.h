#pragma once

#include "http/router.h"

class Clock;
class Database;
class DocumentPages;
class RecordStore;
class ResourceCatalog;
class UrlSigner;
struct Resource;
struct ServerAddress;

// Printable documents: "{record, list or report path}/document" answers the address of
// a page that the browser opens without the sign-in token; the page is drawn
// from the live data each time it is opened. There is no PDF renderer here, so
// "pdf_url" serves the same page, which opens the browser's print dialog (its
// "Save as PDF" makes the file).
class DocumentRoutes {
public:
    DocumentRoutes(Database &database, RecordStore &records, DocumentPages &pages, const ResourceCatalog &catalog,
                   Clock &clock, const UrlSigner &signer, const ServerAddress &address)
        : _database(database), _records(records), _pages(pages), _catalog(catalog), _clock(clock), _signer(signer),
          _address(address)
    {
    }

    void addRoutes(Router &router);
    // The router's fallback for interface paths ending in "/document".
    std::optional<Claim> claim(const QByteArray &method, const QStringList &segments);

private:
    Response _create(Call &call, const Resource &resource, const QStringList &rest);
    Response _labels(Call &call);
    // A report's document, once the report has answered the caller as its
    // route would.
    Response _report(Call &call, const QString &path);
    // Stores what the page is drawn from and answers its signed addresses.
    Response _issue(Call &call, const QString &path, const Json &parameters);
    Response _page(Call &call);

    Database &_database;
    RecordStore &_records;
    DocumentPages &_pages;
    const ResourceCatalog &_catalog;
    Clock &_clock;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
