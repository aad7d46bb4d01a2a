#pragma once

#include "ledger/books.h"
#include "ledger/invoices.h"
#include "ledger/master_data.h"
#include "ledger/payments.h"
#include "ledger/point_of_sale.h"
#include "ledger/serial_numbers.h"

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
