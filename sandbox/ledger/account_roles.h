#pragma once

#include <QHash>
#include <QString>

class RecordStore;

// The accounts the rules post to, by the part they play. Each is found in the
// company's chart by the template code it was made with.
enum class AccountRole {
    Receivable,              // 1103
    Inventory,               // 1104
    VatReceivable,           // 1105
    ChequesReceived,         // 1106, received cheques not yet cleared
    AccumulatedDepreciation, // 1203
    Payable,                 // 2101
    VatPayable,              // 2102
    SalariesPayable,         // 2103
    WithheldPayable,         // 2104, what a payroll withholds for the tax office
    ChequesIssued,           // 2105, issued cheques not yet cleared
    Sales,                   // 4101
    SalesReturns,            // 4102
    ServiceRevenue,          // 4103
    DisposalGain,            // 4105, a fixed asset sold above its book value
    CostOfSales,             // 5101
    Salaries,                // 5102
    Depreciation,            // 5105
    Purchases,               // 5107, for what is bought and not stocked
    OpeningEquity,           // 3103, what opening balances are booked against
    StockAdjustment,         // 5108, what counts find short or over
    DisposalLoss,            // 5109, a fixed asset sold below its book value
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
