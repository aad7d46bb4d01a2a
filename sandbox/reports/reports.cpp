#include "reports/reports.h"

#include "ledger/ledger.h"

Reports::Reports(Database &database, RecordStore &records, Ledger &ledger, Companies &companies, const UrlSigner &signer,
                 const ServerAddress &address)
    : digests(database), statements(database), stockLevels(digests), cashBoxes(database, records, ledger.entries),
      ledgerReports(database, records), statementReports(database, records), aging(database, records, digests, ledger.entries),
      stock(stockLevels), dashboard(database, records, digests, stockLevels, cashBoxes),
      accountTables(database, records, statements), partyTables(database, records, digests, ledger.entries),
      itemTables(digests, ledger.entries), invoiceProfit(digests, ledger.entries),
      statementShare(records, companies, statements, signer, address), budget(database, records)
{
}

void Reports::addRoutes(Router &router)
{
    ledgerReports.addRoutes(router);
    statementReports.addRoutes(router);
    aging.addRoutes(router);
    stock.addRoutes(router);
    dashboard.addRoutes(router);
    accountTables.addRoutes(router);
    partyTables.addRoutes(router);
    itemTables.addRoutes(router);
    invoiceProfit.addRoutes(router);
    statementShare.addRoutes(router);
    budget.addRoutes(router);
}
