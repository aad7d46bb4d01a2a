#pragma once

#include "json.h"

class Books;
class Invoices;
struct Membership;

// Counter shifts on a cash box and the sales rung up in them.
class PointOfSale {
public:
    PointOfSale(Books &books, Invoices &invoices) : _books(books), _invoices(invoices) {}

    // At most one open shift per cash box.
    Json openShift(const Membership &member, const Json &data);
    // A posted sales invoice to the walk-in customer, paid from what was received.
    Json recordSale(const Membership &member, const Json &data);
    // Closes the shift: the difference is the counted cash minus the opening
    // float and the cash taken in the shift.
    static void closeShift(Json &shift, double countedCash, const QString &closedAt);

private:
    Books &_books;
    Invoices &_invoices;
};
