#pragma once

#include "common/decimal.h"
#include "http/json.h"
#include "ledger/landed_costs.h"
#include "ledger/stock_movements.h"

#include <QList>

#include <optional>

class Postings;
class RoleAccounts;
class RecordStore;
struct Membership;

// What posted documents write to the ledger, by the rules of the books:
// invoices, bills and returns (the contact's side against revenue or purchases
// and tax, and for goods the cost that leaves or enters stock at the moving
// average cost, which receipts of goods keep up to date), receipts and
// payments, expenses, other income, cash transfers, journal entries, opening
// balances, stock counts, landed costs, each step of a cheque's life, payroll
// runs and their payment, and fixed assets: bought, depreciated and disposed.
class DocumentEntries {
public:
    DocumentEntries(RecordStore &records, Postings &postings, StockMovements &stock)
        : _records(records), _postings(postings), _stock(stock), _landedCosts(records)
    {
    }

    // Posts a stored invoice of any of the four kinds before its stock moves.
    // `settledInto`: the account that takes the money at once in place of the
    // contact's receivable (a counter sale's cash box). Answers the invoice
    // with each goods line's unit cost, which a return takes back at.
    Json postInvoice(const Membership &member, Json invoice, std::optional<qint64> settledInto = std::nullopt);
    // Posts a stored receipt or payment: the cash box against the contact, in
    // the box's branch, else in the branch of the invoices it settles when
    // they are all of one.
    void postPayment(const Membership &member, const Json &payment);
    // A generic record of `table` as written, after what it was (none for a
    // new one): one that becomes posted writes its entry, one that goes from
    // posted to void the mirror of it, dated today; a cheque, a payroll run
    // and a fixed asset post at each step of their lives, dated the step's
    // day. Answers the record as it stands then: opening stock, counts and
    // landed costs note what they found on the books.
    Json recordWritten(const Membership &member, const QString &table, const Json *before, Json after);
    // The charge of a depreciation run for one asset, on the run's date.
    void postDepreciation(const Membership &member, const Json &asset, Decimal amount, const QString &date);
    // The mirror of a document's entry on `date`, for a void.
    void reverse(qint64 company, const QString &type, qint64 id, const QString &date);

    // Base currency per unit of `currency` on `date`: the newest rate on or
    // before it, else the oldest one after, else 1.
    Decimal rateOn(const Membership &member, const QString &currency, const QString &date);

private:
    // The base-currency cost lines of the goods a sale or a sales return
    // moves; `lineItems` are the items of the invoice's lines, in order.
    void _postCost(const Membership &member, Json &invoice, const QList<std::optional<Json>> &lineItems,
                   const RoleAccounts &account);
    // The unit cost a return takes goods back at: the cost they left with on
    // the original invoice, else the item's present average.
    static Decimal _returnCost(const Json &original, qint64 itemId, const Json &item);
    // The branch a payment's money belongs to: its cash box's, else that of
    // the invoices it settles when they are all of one branch.
    std::optional<qint64> _paymentBranch(qint64 company, const Json &payment);
    // The account of the cash box a record names under `key`.
    qint64 _boxAccount(qint64 company, const Json &record, const char *key, QString *currency = nullptr);
    // Expenses and other income: their lines against the cash box.
    void _postAccountLines(const Membership &member, const QString &table, const Json &record, bool boxDebit);
    void _postTransfer(const Membership &member, const Json &transfer);
    void _postJournal(const Membership &member, const Json &journal);
    // A record that has just become posted; answers it as it then stands.
    Json _postDocument(const Membership &member, const QString &table, Json record);
    // A cheque held since `was` (empty for a new one) moving on to its status.
    void _postChequeStep(const Membership &member, const QString &was, const Json &cheque);
    // Wages against what is owed to the staff and what is withheld from them.
    void _postPayroll(const Membership &member, const Json &payroll);
    // The staff paid from the cash box.
    void _postPayrollPayment(const Membership &member, const Json &payroll);
    // A fixed asset paid from a cash box when it is written, and its disposal.
    void _postAssetStep(const Membership &member, const QString &was, const Json &asset);
    void _postDisposal(const Membership &member, const Json &asset);
    // Stock still on hand takes its share of the cost, sold goods' share goes
    // to cost of sales, against the way the cost was paid.
    void _postLandedCost(const Membership &member, Json &landedCost);
    // Opening stock comes in as a receipt of goods does; opening contact
    // balances stand against the opening balance equity.
    void _postOpeningBalance(const Membership &member, Json &record);
    // The difference between counted and book quantities of the counted
    // warehouse leaves or enters it at the average cost, against the stock
    // adjustment account.
    void _postStockCount(const Membership &member, Json &count);
    // Goods move from one warehouse to the other; their value stays on the
    // same account, so nothing is posted.
    void _moveBetweenWarehouses(qint64 company, const Json &transfer);
    // Adds a received quantity to an item's stock and its cost to the average.
    void _receiveStock(qint64 company, const StockMovement &receipt, Decimal baseCost);

    RecordStore &_records;
    Postings &_postings;
    StockMovements &_stock;
    LandedCosts _landedCosts;
};
