#pragma once

#include "http/router.h"

class AccountStatements;
class Companies;
class RecordStore;
class UrlSigner;
struct ServerAddress;

// A contact's statement of account as a page that a browser opens without
// signing in: the link names the company, the contact and the period, and
// carries an expiry and a signature over all of them, so it shows that one
// statement for a while and cannot be turned to another. The page is drawn
// from the postings each time it is opened.
class StatementShare {
public:
    StatementShare(RecordStore &records, Companies &companies, AccountStatements &statements, const UrlSigner &signer,
                   const ServerAddress &address)
        : _records(records), _companies(companies), _statements(statements), _signer(signer), _address(address)
    {
    }

    void addRoutes(Router &router);

    static constexpr qint64 defaultDays = 30;
    static constexpr qint64 maxDays = 90;

private:
    Json _link(const Call &call);
    Response _page(const Call &call);

    RecordStore &_records;
    Companies &_companies;
    AccountStatements &_statements;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
