#pragma once

#include <QByteArray>

class Companies;
class Database;
class ResourceCatalog;
class Router;
class UrlSigner;
struct ServerAddress;

// "Export company data": a zip of every table the company has, one CSV file
// each, handed out at a signed address that expires, since a browser opens
// it without the sign-in token. Secrets stay out, as they do from every reply.
class CompanyExport {
public:
    CompanyExport(Database &database, Companies &companies, const ResourceCatalog &catalog, const UrlSigner &signer,
                  const ServerAddress &address)
        : _database(database), _companies(companies), _catalog(catalog), _signer(signer), _address(address)
    {
    }

    void addRoutes(Router &router);

    // The zip of the company's tables, made afresh.
    QByteArray archive(qint64 company);

private:
    Database &_database;
    Companies &_companies;
    const ResourceCatalog &_catalog;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
