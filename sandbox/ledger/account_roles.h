#pragma once

#include <QHash>
#include <QString>

class RecordStore;

// The accounts the rules post to, by the part they play. Each is found in the
// company's chart by the template code it was made with.
enum class AccountRole {
    Receivable,      // 1103
    Inventory,       // 1104
    VatReceivable,   // 1105
    Payable,         // 2101
    VatPayable,      // 2102
    Sales,           // 4101
    SalesReturns,    // 4102
    ServiceRevenue,  // 4103
    CostOfSales,     // 5101
    Purchases,       // 5107, for what is bought and not stocked
    OpeningEquity,   // 3103, what opening balances are booked against
    StockAdjustment, // 5108, what counts find short or over
};

// The template code of a role ("1103" …).
QString accountCode(AccountRole role);

// The company's accounts by role, read from its chart once: an entry asks for
// several, and a document's lines for the same ones again and again.
class RoleAccounts {
public:
    RoleAccounts(RecordStore &records, qint64 company);

    // The id of the account for `role`; throws when the chart has lost it,
    // which the chart's own rules prevent.
    qint64 operator()(AccountRole role) const;

private:
    QHash<QString, qint64> _byCode;
};
