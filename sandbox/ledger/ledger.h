#pragma once

#include "banking/reconciled_lines.h"
#include "ledger/books.h"
#include "ledger/document_entries.h"
#include "ledger/invoices.h"
#include "ledger/master_data.h"
#include "ledger/payments.h"
#include "ledger/point_of_sale.h"
#include "ledger/postings.h"
#include "ledger/serial_numbers.h"
#include "ledger/stock_movements.h"

// The business rules of the service, shared by the generic records, the
// synchronisation push and the seeding of demo data.
struct Ledger {
    Ledger(Database &database, RecordStore &records, Counters &counters)
        : books(records, counters), postings(database), stock(database, records), entries(records, postings, stock),
          serials(records), invoices(books, serials, entries, stock), payments(books, entries), masterData(books),
          pointOfSale(books, invoices, serials), reconciled(database)
    {
    }

    Books books;
    Postings postings;
    StockMovements stock;
    DocumentEntries entries;
    SerialNumbers serials;
    Invoices invoices;
    Payments payments;
    MasterData masterData;
    PointOfSale pointOfSale;
    ReconciledLines reconciled;
};
