#pragma once

#include "http/json.h"

#include <QList>

class Books;
class DocumentEntries;
struct Membership;

// Receipts (money in) and payment vouchers (money out), set against invoices.
class Payments {
public:
    Payments(Books &books, DocumentEntries &entries) : _books(books), _entries(entries) {}

    Json create(const Membership &member, const Json &data);
    // Gives the allocated amounts back to the invoices they were set against.
    void releaseAllocations(qint64 company, const Json &payment);

    // The contact's money not yet set against anything that can go to
    // `invoice`: receipts for a sales invoice, payments for a purchase bill,
    // posted, in the invoice's currency, with something still available.
    QList<Json> advancesFor(qint64 company, const Json &invoice);
    // Sets part of an advance against an open invoice of its contact
    // ({"invoice_id", "amount"}): an allocation more on the payment, less
    // available, more paid on the invoice. The caller makes it one transaction.
    Json apply(const Membership &member, Json payment, const Json &data);

private:
    void _allocate(qint64 company, const Json &allocations, double sign);

    Books &_books;
    DocumentEntries &_entries;
};
