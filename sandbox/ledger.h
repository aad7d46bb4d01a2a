#pragma once

#include "books.h"
#include "invoices.h"
#include "master_data.h"
#include "payments.h"
#include "point_of_sale.h"

// The business rules of the service, shared by the generic records, the
// synchronisation push and the seeding of demo data.
struct Ledger {
    Ledger(RecordStore &records, Counters &counters)
        : books(records, counters), invoices(books), payments(books), masterData(books), pointOfSale(books, invoices)
    {
    }

    Books books;
    Invoices invoices;
    Payments payments;
    MasterData masterData;
    PointOfSale pointOfSale;
};
