#pragma once

#include "banking/bank_statements.h"

class Router;

// Bank reconciliation: "bank-statements" (list, upload of a CSV or XLSX
// statement with "cash_box_id", "name", "opening_balance" and
// "closing_balance", the page, "auto-match", "close", removal) and
// "bank-statement-lines/{id}" ("candidates", "match", "unmatch",
// "create-entry"). Reading takes the right to read cash, every change the
// right to write it; booking an entry also the right to write accounting.
class BankRoutes {
public:
    BankRoutes(Database &database, RecordStore &records, Ledger &ledger, AuditLog &audit)
        : _statements(database, records, ledger, audit)
    {
    }

    void addRoutes(Router &router);

    static constexpr qsizetype maxLines = 20'000;

private:
    BankStatements _statements;
};
