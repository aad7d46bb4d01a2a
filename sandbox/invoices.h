#pragma once

#include "json.h"

class Books;
struct Membership;

// Sales invoices, sales returns, purchase bills and purchase returns. The
// server numbers them, computes their amounts and, once posted, moves stock.
class Invoices {
public:
    explicit Invoices(Books &books) : _books(books) {}

    // `walkInCustomer` lets a sale without a contact through, for the counter.
    Json create(const Membership &member, const Json &data, bool walkInCustomer = false);

    static bool isSalesKind(const QString &kind) { return kind.startsWith(u"sales_"); }

private:
    void _moveStock(qint64 company, const QString &kind, const Json &lines);
    void _noteReturn(qint64 company, Json original, const Json &invoice);

    Books &_books;
};
