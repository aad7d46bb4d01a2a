#pragma once

#include "http/router.h"

class AuditLog;
class Clock;
class Companies;
class Database;
class RecordStore;
class UrlSigner;
struct Ledger;
struct ServerAddress;

// Payment links: an address a customer opens to pay a sales invoice. The
// page, served by the sandbox, shows the company, the invoice, the customer,
// what is still due and the method, and pays with a test gateway: a receipt
// of the balance into the link's cash box, set against the invoice. The
// address is signed and expires like the attachment links; an invoice that
// is paid already takes nothing more, however often the form is sent.
class PaymentLinkRoutes {
public:
    PaymentLinkRoutes(Database &database, RecordStore &records, Companies &companies, Ledger &ledger, AuditLog &audit,
                      Clock &clock, const UrlSigner &signer, const ServerAddress &address)
        : _database(database), _records(records), _companies(companies), _ledger(ledger), _audit(audit), _clock(clock),
          _signer(signer), _address(address)
    {
    }

    void addRoutes(Router &router);

    static constexpr qint64 validDays = 7;

private:
    struct Link;

    Response _create(Call &call);
    Response _show(Call &call);
    Response _pay(Call &call);
    // The link of a signed page address; nothing when altered, expired or unknown.
    std::optional<Link> _link(const Call &call);
    Response _page(const Link &link, Lang lang, const QString &heading, const QString &body, int status = 200);

    Database &_database;
    RecordStore &_records;
    Companies &_companies;
    Ledger &_ledger;
    AuditLog &_audit;
    Clock &_clock;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
