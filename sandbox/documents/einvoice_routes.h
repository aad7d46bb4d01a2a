#pragma once

#include "http/router.h"

class Companies;
class RecordStore;
class UrlSigner;
struct ServerAddress;

// The e-invoice XML of an issued document: "invoices/{id}/ubl" answers a
// signed address, valid for an hour like attachments, at which a browser
// fetches the UBL document without the sign-in token.
class EInvoiceRoutes {
public:
    EInvoiceRoutes(RecordStore &records, Companies &companies, const UrlSigner &signer, const ServerAddress &address)
        : _records(records), _companies(companies), _signer(signer), _address(address)
    {
    }

    void addRoutes(Router &router);

private:
    Response _link(Call &call);
    Response _document(Call &call);

    RecordStore &_records;
    Companies &_companies;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
