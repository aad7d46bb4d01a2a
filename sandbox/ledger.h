#pragma once

#include "books.h"
#include "invoices.h"
#include "master_data.h"
#include "payments.h"
#include "point_of_sale.h"
#include "serial_numbers.h"

// The business rules of the service, shared by the generic records, the
// synchronisation push and the seeding of demo data.
struct Ledger {
    Ledger(RecordStore &records, Counters &counters)
        : books(records, counters), serials(records), invoices(books, serials), payments(books), masterData(books),
          pointOfSale(books, invoices, serials)
    {
    }

    Books books;
    SerialNumbers serials;
    Invoices invoices;
    Payments payments;
    MasterData masterData;
    PointOfSale pointOfSale;
};
