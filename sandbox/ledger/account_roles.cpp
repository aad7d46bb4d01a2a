/*
 * Turns a posting role into the id of the company's account that plays it. accountCode maps the
 * role to a fixed chart code, and RoleAccounts looks that code up in a code-to-id hash filled once
 * by its constructor. An account added or recoded afterwards is therefore not seen by a
 * RoleAccounts that already exists.
 */
#include "ledger/account_roles.h"

#include "storage/record_store.h"

#include <stdexcept>

QString accountCode(AccountRole role)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a newly added role.
    switch (role) {
    case AccountRole::Receivable: return QStringLiteral("1103");
    case AccountRole::Inventory: return QStringLiteral("1104");
    case AccountRole::VatReceivable: return QStringLiteral("1105");
    case AccountRole::ChequesReceived: return QStringLiteral("1106");
    case AccountRole::AccumulatedDepreciation: return QStringLiteral("1203");
    case AccountRole::Payable: return QStringLiteral("2101");
    case AccountRole::VatPayable: return QStringLiteral("2102");
    case AccountRole::SalariesPayable: return QStringLiteral("2103");
    case AccountRole::WithheldPayable: return QStringLiteral("2104");
    case AccountRole::ChequesIssued: return QStringLiteral("2105");
    case AccountRole::Sales: return QStringLiteral("4101");
    case AccountRole::SalesReturns: return QStringLiteral("4102");
    case AccountRole::ServiceRevenue: return QStringLiteral("4103");
    case AccountRole::DisposalGain: return QStringLiteral("4105");
    case AccountRole::CostOfSales: return QStringLiteral("5101");
    case AccountRole::Salaries: return QStringLiteral("5102");
    case AccountRole::Depreciation: return QStringLiteral("5105");
    case AccountRole::Purchases: return QStringLiteral("5107");
    case AccountRole::OpeningEquity: return QStringLiteral("3103");
    case AccountRole::StockAdjustment: return QStringLiteral("5108");
    case AccountRole::DisposalLoss: return QStringLiteral("5109");
    }
    return {};
}

RoleAccounts::RoleAccounts(RecordStore &records, qint64 company)
    : _byCode(records.idsByText(company, QStringLiteral("accounts"), QStringLiteral("code")))
{
}

qint64 RoleAccounts::operator()(AccountRole role) const
{
    const QString code = accountCode(role);
    // Checked first because value() answers 0 for a missing key, and the caller would then post
    // against an id that came from no account.
    if (!_byCode.contains(code))
        throw std::logic_error(QString(u"ledger: the chart has no account " + code).toStdString());
    return _byCode.value(code);
}
