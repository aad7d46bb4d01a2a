#pragma once

#include "http/json.h"
#include "sync/store_platforms.h"

#include <optional>

class AuditLog;
struct Ledger;
struct Membership;

// Books a store's order as a posted sales invoice through the invoice writer,
// its items found by SKU, with the connection's tax on every line, and, when
// the store says it is paid and the connection names a cash box, a receipt
// set against the invoice. Refusals are the writers' HttpErrors; an SKU that
// no item has is a 422 on that line. Nothing is stored unless all of it is:
// the caller runs it in one transaction.
class StoreOrderImport {
public:
    StoreOrderImport(Ledger &ledger, AuditLog &audit) : _ledger(ledger), _audit(audit) {}

    // `store` is who the records are written as: the connection, with the
    // rights of an admin. The answer sums up what was written.
    Json book(const Membership &store, const Json &connection, const StoreOrder &order);

private:
    Json _invoiceLines(qint64 company, const Json &connection, const StoreOrder &order);
    // The contact of the order's e-mail, made when the company has none;
    // nothing for a guest without an e-mail (the walk-in customer).
    std::optional<Json> _customer(const Membership &store, const StoreOrder &order);

    Ledger &_ledger;
    AuditLog &_audit;
};
