#pragma once

#include "common/decimal.h"
#include "http/json.h"

class Books;
class Fields;
class Invoices;
class SerialNumbers;
struct Membership;

// Counter shifts on a cash box and the sales rung up in them. A shift keeps
// its running figures (sales, cash taken, cash expected in the drawer), so
// closing it and printing its report read them instead of adding up its sales.
class PointOfSale {
public:
    PointOfSale(Books &books, Invoices &invoices, SerialNumbers &serials)
        : _books(books), _invoices(invoices), _serials(serials)
    {
    }

    // At most one open shift per cash box; the float is not negative.
    Json openShift(const Membership &member, const Json &data);
    // A posted sales invoice to the walk-in customer in the shift's currency,
    // paid in full from what was received; serial numbers leave stock.
    Json recordSale(const Membership &member, const Json &data);
    // Closes the shift: the difference is the counted cash less the opening
    // float and the cash taken in the shift.
    static void closeShift(Json &shift, const Json &countedCash, const Membership &closer);

private:
    // The sum of the sale's payments, each a number not below zero.
    static Decimal _received(Fields &fields);

    Books &_books;
    Invoices &_invoices;
    SerialNumbers &_serials;
};
