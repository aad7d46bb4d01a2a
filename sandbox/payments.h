#pragma once

#include "json.h"

class Books;
struct Membership;

// Receipts (money in) and payment vouchers (money out), set against invoices.
class Payments {
public:
    explicit Payments(Books &books) : _books(books) {}

    Json create(const Membership &member, const Json &data);
    // Gives the allocated amounts back to the invoices they were set against.
    void releaseAllocations(qint64 company, const Json &payment);

private:
    void _allocate(qint64 company, const Json &allocations, double sign);

    Books &_books;
};
