/*
 * Turns business documents into double-entry postings and, where goods are involved, into stock
 * movements and new average costs. Written records come in through recordWritten, which compares
 * the old status with the new one and passes the record to the routine for that step; invoices,
 * payments and depreciation have public entry points of their own. The posting routines build
 * their lines with side(), find accounts by role or from the record, and hand the lines to
 * _postings under a source that names the document. That source carries the table name and the
 * record id, the same pair by which a voided document is reversed. Items are read from and written
 * back to the record store as the work goes on, so the order of the steps decides which average
 * cost a line sees.
 */
#include "ledger/document_entries.h"

#include "auth/identity.h"
#include "http/fields.h"
#include "ledger/account_roles.h"
#include "ledger/amounts.h"
#include "ledger/books.h"
#include "ledger/item_cost.h"
#include "ledger/postings.h"
#include "storage/record_store.h"

#include <QDate>

namespace {

const QString items = QStringLiteral("items");

// A line on the side a positive amount belongs to; a negative amount (a
// discount line, a withheld tax) goes to the other side.
PostingLine side(qint64 account, Decimal amount, bool debitWhenPositive, std::optional<qint64> contact = std::nullopt,
                 std::optional<qint64> item = std::nullopt)
{
    // Zero counts as positive. With debitWhenPositive true, an amount of 30 becomes a debit of 30
    // and −30 a credit of 30, so neither side of a posting line holds a negative number and
    // callers can pass signed amounts as they are.
    const bool debit = (amount >= Decimal()) == debitWhenPositive;
    const Decimal size = amount >= Decimal() ? amount : -amount;
    return {.accountId = account, .debit = debit ? size : Decimal(), .credit = debit ? Decimal() : size,
            .contactId = contact, .itemId = item};
}

// A receipt of `baseQty` base units costing `baseCost` in all moves the
// item's average cost towards what they cost now.
void averageIn(Json &item, Decimal baseQty, Decimal baseCost)
{
    // A receipt of no quantity leaves the average as it was, whatever cost came with it.
    if (baseQty <= Decimal())
        return;
    // The quantity on hand must still be the one before this receipt. With 10 on hand at 5.00 and
    // 5 more costing 40 in all, the average becomes (50 + 40) / 15 = 6.00. Only the Json passed in
    // is changed; the caller has to write the item back to the store.
    const Decimal onHand = valuedOnHand(item);
    setAverageCost(item, (onHand * averageCost(item) + baseCost) / (onHand + baseQty));
}

QString statusOf(const Json &record)
{
    return textOf(record.value("status", Json()));
}

// A record's currency, the base currency when it names none.
QString currencyOf(const Membership &member, const Json &record)
{
    const QString currency = textOf(record.value("currency", Json()));
    return currency.isEmpty() ? member.baseCurrency() : currency;
}

// The entry of a document named by its member `numberKey`, on `date`: a
// document's own date, or the day of one step of its life.
PostingSource sourceOf(const Json &document, const QString &type, const char *numberKey, const QString &date,
                       const QString &currency, Decimal rate)
{
    // The id is read with at(), which throws when it is missing, so a document must have been
    // stored before it is posted. The number comes from whichever member names the document:
    // "cheque_no" for cheques, "period" for payrolls, "code" for assets.
    return {.type = type, .id = document.at("id").get<qint64>(), .number = textOf(document.value(numberKey, Json())),
            .date = date, .currency = currency, .rate = rate, .branchId = toId(document.value("branch_id", Json()))};
}

// For documents that carry both their number and the date of their entry under the usual members.
PostingSource sourceOf(const Json &document, const QString &type, const QString &currency, Decimal rate)
{
    return sourceOf(document, type, "number", textOf(document.value("date", Json())), currency, rate);
}

// The amount of a line as a number of at least zero, or a refusal naming it:
// lines of generic records are stored as they come.
Decimal lineAmount(const Json &line, std::size_t index, const char *key)
{
    // The prefix puts the line's position, counted from 0, into the field name, so a bad quantity
    // on the third line is refused as "lines.2.qty".
    Fields fields(line, QStringLiteral("lines.%1.").arg(index));
    const std::optional<double> value = fields.number(key, Fields::Required);
    if (value && *value < 0)
        fields.fail(QStringLiteral("lines.%1.%2").arg(index).arg(QLatin1String(key)), {Msg::FieldNegative, {QLatin1String(key)}});
    // This has to come before the value is read: a missing number leaves the optional empty, and
    // the refusal raised here is what keeps the next line from reading it. Zero passes.
    fields.check();
    return decimalOf(Json(*value));
}

} // namespace

// Posts the entry of the invoice itself first, then moves the averages for a purchase bill, or
// posts the cost of the goods for a sale or sales return. The invoice is taken by value and given
// back because _postCost notes unit costs on its lines; that copy is not saved here, so the caller
// has to keep it for a later return to find those costs.
Json DocumentEntries::postInvoice(const Membership &member, Json invoice, std::optional<qint64> settledInto)
{
    const qint64 company = member.companyId;
    const QString kind = textOf(invoice.value("kind", Json()));
    const bool sales = kind.startsWith(u"sales_");
    // The contact's side is a debit when the contact comes to owe (a sale, a
    // return to a supplier); everything else in the entry stands opposite.
    const bool contactDebit = kind == u"sales_invoice" || kind == u"purchase_return";
    const std::optional<qint64> contact = toId(invoice.value("contact_id", Json()));
    const QString currency = textOf(invoice.value("currency", Json()));
    const QString date = textOf(invoice.value("date", Json()));
    const Decimal rate = rateOn(member, currency, date);
    const RoleAccounts account(_records, company);
    // Each line's item, read once for the entry, the cost and the average.
    QList<std::optional<Json>> lineItems;
    for (const Json &line : invoice["lines"]) {
        // A line without an item still adds an empty entry, so that lineItems and the invoice's
        // lines keep the same positions; the loops below and _postCost index both with one number.
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        lineItems.append(itemId ? _records.find(company, items, *itemId) : std::nullopt);
    }

    QList<PostingLine> lines;
    const Decimal total = decimalOf(invoice.value("total", Json(0)));
    // A sale of 120 with 20 tax debits the contact's side 120 and credits revenue 100 and VAT 20;
    // a sales return has the same lines with the sides swapped. settledInto replaces the
    // receivable or payable account, while the contact stays on the line.
    lines.append(side(settledInto ? *settledInto : account(sales ? AccountRole::Receivable : AccountRole::Payable), total,
                      contactDebit, contact));
    // The total is rounded once from exact sums, so the lines' rounded nets may
    // miss it by a cent; the last of them takes that cent.
    const Decimal tax = decimalOf(invoice.value("tax_total", Json(0)));
    // With a total of 100.00, no tax and three nets of 33.33, the first two lines leave 33.34 and
    // the last one takes that instead of its own net. The net lines and the tax then add up to the
    // total exactly, which keeps the entry in balance.
    Decimal netLeft = total - tax;
    const Json &stored = invoice["lines"];
    for (std::size_t index = 0; index < stored.size(); ++index) {
        const Json &line = stored[index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> &item = lineItems[qsizetype(index)];
        const bool goods = item && (holdsStock(*item) || item->value("kind", Json()) == "bundle");
        // Purchases is what remains for purchase lines that are not goods, such as a service or a
        // line without an item. Goods go straight to inventory, on a bill as on a return to the
        // supplier, and reach cost of sales when they are sold.
        AccountRole role = AccountRole::Purchases;
        if (kind == u"sales_return")
            role = AccountRole::SalesReturns;
        else if (sales)
            role = item && item->value("kind", Json()) == "service" ? AccountRole::ServiceRevenue : AccountRole::Sales;
        else if (goods)
            role = AccountRole::Inventory;
        const Decimal net = index + 1 == stored.size() ? netLeft : decimalOf(line.value("net", Json(0)));
        netLeft -= net;
        lines.append(side(account(role), net, !contactDebit, contact, itemId));
    }
    lines.append(side(account(sales ? AccountRole::VatPayable : AccountRole::VatReceivable), tax, !contactDebit, contact));
    _postings.post(company, sourceOf(invoice, QStringLiteral("invoices"), currency, rate), lines);

    // Only a bill moves the averages. It is done after the posting and from the items as they
    // stand in the store, not from the copies in lineItems, which may be out of date by then.
    if (kind == u"purchase_bill") {
        for (std::size_t index = 0; index < stored.size(); ++index) {
            const std::optional<Json> &listed = lineItems[qsizetype(index)];
            if (!listed || !holdsStock(*listed))
                continue;
            // Read again: an earlier line of the same item has moved its average.
            Json item = *_records.find(company, items, listed->at("id").get<qint64>());
            const Json &line = stored[index];
            // Both figures are turned into the item's own terms: quantity into base units, cost
            // into base currency. Two boxes of 12 with a net of 48 at a rate of 1.5 are 24 units
            // costing 72, or 3.00 each.
            averageIn(item, decimalOf(line.value("qty", Json(0))) * Books::unitFactor(item, line),
                      decimalOf(line.value("net", Json(0))) * rate);
            _records.replace(company, items, std::move(item));
        }
    }
    // The cost of the goods is a second entry under the same document, apart from the first
    // because average costs are in base currency while the invoice may not be.
    if (kind == u"sales_invoice" || kind == u"sales_return")
        _postCost(member, invoice, lineItems, account);
    return invoice;
}

// Works out what the goods on each line cost, posts it between inventory and cost of sales, and
// writes the unit cost onto lines whose item holds stock. A sale uses the average in lineItems; a
// return asks _returnCost, which looks for the unit cost noted here when the original was sold.
void DocumentEntries::_postCost(const Membership &member, Json &invoice, const QList<std::optional<Json>> &lineItems,
                                const RoleAccounts &account)
{
    const qint64 company = member.companyId;
    const bool sale = invoice.value("kind", Json()) == "sales_invoice";
    // A sale has no original to look up. A return reads it once here, for use by all of its lines.
    const std::optional<Json> original =
        sale ? std::nullopt : [&]() -> std::optional<Json> {
            const std::optional<qint64> id = toId(invoice.value("original_invoice_id", Json()));
            return id ? _records.find(company, QStringLiteral("invoices"), *id) : std::nullopt;
        }();
    const qint64 cogs = account(AccountRole::CostOfSales);
    const qint64 inventory = account(AccountRole::Inventory);
    QList<PostingLine> lines;
    for (std::size_t index = 0; index < invoice["lines"].size(); ++index) {
        Json &line = invoice["lines"][index];
        const std::optional<Json> &item = lineItems[qsizetype(index)];
        // A line of free text, or one whose item was not found, has no cost to move.
        if (!item)
            continue;
        const qint64 itemId = item->at("id").get<qint64>();
        const Decimal baseQty = decimalOf(line.value("qty", Json(0))) * Books::unitFactor(*item, line);
        Decimal cost;
        if (holdsStock(*item)) {
            const Decimal unitCost = sale ? averageCost(*item) : _returnCost(original.value_or(Json()), itemId, *item);
            cost = baseQty * unitCost;
            line["unit_cost"] = storedMoney(unitCost);
        } else if (item->value("kind", Json()) == "bundle") {
            // A bundle holds no stock of its own: its components' cost moves.
            for (const Json &component : item->value("components", Json::array())) {
                const std::optional<qint64> partId = toId(component.value("component_id", Json()));
                const std::optional<Json> part = partId ? _records.find(company, items, *partId) : std::nullopt;
                // Three bundles holding 2 of a part that costs 4.00 add 3 × 2 × 4.00 = 24.00. A
                // component without a quantity counts as one, and one that holds no stock adds
                // nothing. No unit cost is noted on a bundle's line, so a returned bundle is
                // costed at its parts' averages at the time of the return.
                if (part && holdsStock(*part))
                    cost += baseQty * decimalOf(component.value("qty", Json(1))) * averageCost(*part);
            }
        }
        // Rounded once per line and before either side is made, so both sides carry the same
        // cents. Lines that come to nothing, services among them, are left out of the entry.
        cost = cost.rounded(2);
        if (cost.isZero())
            continue;
        // A sale takes the cost out of stock; a return puts it back.
        lines.append(side(sale ? cogs : inventory, cost, true, std::nullopt, itemId));
        lines.append(side(sale ? inventory : cogs, cost, false, std::nullopt, itemId));
    }
    _postings.post(company, sourceOf(invoice, QStringLiteral("invoices"), member.baseCurrency(), Decimal(1)), lines);
}

// Goods come back at the cost they went out with: the first line of the original that has this
// item and a noted unit cost decides. If the original has no such line, the item's present average
// is used.
Decimal DocumentEntries::_returnCost(const Json &original, qint64 itemId, const Json &item)
{
    for (const Json &line : original.value("lines", Json::array()))
        if (toId(line.value("item_id", Json())) == itemId && line.contains("unit_cost"))
            return decimalOf(line["unit_cost"]);
    return averageCost(item);
}

// Posts two lines, the cash box against the contact's account. A receipt debits the box and
// credits the receivable; any other kind is treated as money paid out, crediting the box and
// debiting the payable.
void DocumentEntries::postPayment(const Membership &member, const Json &payment)
{
    const qint64 company = member.companyId;
    const bool receipt = payment.value("kind", Json()) == "receipt";
    const qint64 cashAccount = _boxAccount(company, payment, "cash_box_id");
    const std::optional<qint64> contact = toId(payment.value("contact_id", Json()));
    const Decimal amount = decimalOf(payment.value("amount", Json(0)));
    const qint64 contactAccount = RoleAccounts(_records, company)(receipt ? AccountRole::Receivable : AccountRole::Payable);
    const QString currency = textOf(payment.value("currency", Json()));
    PostingSource source = sourceOf(payment, QStringLiteral("payments"), currency,
                                    rateOn(member, currency, textOf(payment.value("date", Json()))));
    // Takes the place of the branch_id that sourceOf read from the payment, even when no branch is
    // found.
    source.branchId = _paymentBranch(company, payment);
    // Money in is a debit of the box; money out a credit.
    _postings.post(company, source, {side(cashAccount, amount, receipt), side(contactAccount, amount, !receipt, contact)});
}

// The cash box's own branch comes first, and the allocated invoices are looked at only when it has
// none. Without a box branch and without allocations the payment has no branch.
std::optional<qint64> DocumentEntries::_paymentBranch(qint64 company, const Json &payment)
{
    const std::optional<qint64> boxId = toId(payment.value("cash_box_id", Json()));
    const std::optional<Json> box = boxId ? _records.find(company, QStringLiteral("cash_boxes"), *boxId) : std::nullopt;
    if (const std::optional<qint64> branch = box ? toId(box->value("branch_id", Json())) : std::nullopt)
        return branch;
    // Money that settles one branch's invoices belongs to that branch.
    std::optional<qint64> settled;
    for (const Json &allocation : payment.value("allocations", Json::array())) {
        const std::optional<qint64> invoiceId = toId(allocation.value("invoice_id", Json()));
        const std::optional<Json> invoice =
            invoiceId ? _records.find(company, QStringLiteral("invoices"), *invoiceId) : std::nullopt;
        const std::optional<qint64> branch = invoice ? toId(invoice->value("branch_id", Json())) : std::nullopt;
        // The invoices have to agree on one branch. Branches 3 and 3 give 3; 3 and 5 give none,
        // and so does a 3 next to an invoice that has no branch or cannot be found.
        if (!branch || (settled && settled != branch))
            return std::nullopt;
        settled = branch;
    }
    return settled;
}

// Called with a record after it was written and with its former state, null for a new one. Callers
// should go on with the record returned, because posting may have added figures to it and saved it
// again.
Json DocumentEntries::recordWritten(const Membership &member, const QString &table, const Json *before, Json after)
{
    const QString was = before ? statusOf(*before) : QString();
    const QString now = statusOf(after);
    // Entries follow from a change of status, so editing a record that stays posted does not post
    // it a second time.
    if (was == now)
        return after;
    // Cheques and assets judge their steps themselves, as what they post depends on the status
    // they come from. A payroll posts twice: once when it becomes posted, through _postDocument,
    // and again when it is paid.
    if (table == u"cheques")
        _postChequeStep(member, was, after);
    else if (table == u"assets")
        _postAssetStep(member, was, after);
    else if (table == u"payrolls" && now == u"paid")
        _postPayrollPayment(member, after);
    else if (now == u"posted")
        return _postDocument(member, table, std::move(after));
    else if (was == u"posted" && now == u"void") {
        // The counter-entry is dated the day of the voiding and not the document's own date.
        // Ledger and stock are both undone by table name and id, so the type given to sourceOf and
        // to a StockMovement must stay equal to the table name.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        reverse(member.companyId, table, after.at("id").get<qint64>(), today);
        _stock.mirror(member.companyId, table, after.at("id").get<qint64>(), today);
        if (table == u"landed_costs")
            _landedCosts.takeBack(member.companyId, after);
    }
    return after;
}

// Hands a newly posted record to the routine for its table. Stock transfers are the case that
// moves stock without a ledger entry; a table not named here passes through unchanged.
Json DocumentEntries::_postDocument(const Membership &member, const QString &table, Json record)
{
    if (table == u"expenses" || table == u"incomes")
        _postAccountLines(member, table, record, table == u"incomes");
    else if (table == u"cash_transfers")
        _postTransfer(member, record);
    else if (table == u"journals")
        _postJournal(member, record);
    else if (table == u"payrolls")
        _postPayroll(member, record);
    else if (table == u"opening_balances")
        _postOpeningBalance(member, record);
    else if (table == u"stock_counts")
        _postStockCount(member, record);
    else if (table == u"stock_transfers")
        _moveBetweenWarehouses(member.companyId, record);
    else if (table == u"landed_costs")
        _postLandedCost(member, record);
    // The last three note on the record what they found on the books.
    static const QStringList noting = {QStringLiteral("opening_balances"), QStringLiteral("stock_counts"),
                                       QStringLiteral("landed_costs")};
    // The record is saved again only for these tables. A routine for another table that began to
    // write on its record would need that table added to the list, or its figures would not reach
    // the store.
    return noting.contains(table) ? _records.replace(member.companyId, table, std::move(record)) : record;
}

// Posts one step in a cheque's life as a move of its amount between two accounts. Cancelling is
// different: it reverses what was posted for the cheque, as of the day it was cancelled.
void DocumentEntries::_postChequeStep(const Membership &member, const QString &was, const Json &cheque)
{
    const qint64 company = member.companyId;
    const QString now = statusOf(cheque);
    if (now == u"cancelled") {
        // An issued cheque torn up: the supplier is owed again.
        reverse(company, QStringLiteral("cheques"), cheque.at("id").get<qint64>(), textOf(cheque.value("cancelled_on", Json())));
        return;
    }
    const bool received = cheque.value("direction", Json()) == "received";
    const RoleAccounts account(_records, company);
    const qint64 contactSide = account(received ? AccountRole::Receivable : AccountRole::Payable);
    const qint64 held = account(received ? AccountRole::ChequesReceived : AccountRole::ChequesIssued);
    // Each step moves the cheque's amount on from one account to the next:
    // the contact's, the cheques held, the bank. A received cheque is a
    // debit where it arrives, an issued one a credit.
    qint64 from = 0;
    qint64 to = 0;
    QString date;
    // No former status means that the cheque is new. It goes from the contact to the cheques held,
    // whatever status other than cancelled it is first written with.
    if (was.isEmpty()) {
        from = contactSide;
        to = held;
        date = textOf(cheque.value("issue_date", Json()));
    } else if (now == u"cleared") {
        from = held;
        to = _boxAccount(company, cheque, "bank_box_id");
        date = textOf(cheque.value("cleared_on", Json()));
    } else if (now == u"bounced") {
        // The money goes back to the contact, out of the bank once it had cleared.
        from = was == u"cleared" ? _boxAccount(company, cheque, "bank_box_id") : held;
        to = contactSide;
        date = textOf(cheque.value("bounced_on", Json()));
    } else {
        return;  // a deposit: the cheque is under collection until it clears
    }
    const std::optional<qint64> contact = toId(cheque.value("contact_id", Json()));
    const Decimal amount = decimalOf(cheque.value("amount", Json(0)));
    const QString currency = textOf(cheque.value("currency", Json()));
    // Every step is valued at the rate of the day the cheque was written, so
    // the accounts that hold it come back to nothing.
    const Decimal rate = rateOn(member, currency, textOf(cheque.value("issue_date", Json())));
    // A received cheque of 500 debits the cheques held and credits the receivable when written,
    // then debits the bank and credits the cheques held when cleared. If it bounces after that,
    // the receivable is debited and the bank credited. For an issued cheque the sides are swapped:
    // writing it credits the cheques issued and debits the payable.
    _postings.post(company, sourceOf(cheque, QStringLiteral("cheques"), "cheque_no", date, currency, rate),
                   {side(to, amount, received, contact), side(from, amount, !received, contact)});
}

// Debits the gross wages line by line and credits what is still to be paid out and what was
// withheld. Gross 1000 with net 850 and gross 600 with net 540 give debits of 1000 and 600 against
// 1390 payable and 210 withheld.
void DocumentEntries::_postPayroll(const Membership &member, const Json &payroll)
{
    const RoleAccounts account(_records, member.companyId);
    const qint64 wages = account(AccountRole::Salaries);
    QList<PostingLine> lines;
    Decimal net;
    Decimal withheld;
    for (const Json &line : payroll.value("lines", Json::array())) {
        const Decimal gross = decimalOf(line.value("gross", Json(0)));
        const Decimal paid = decimalOf(line.value("net", Json(0)));
        // Wages are not summed into one line, because each line has a cost center of its own.
        PostingLine wage = side(wages, gross, true);
        wage.costCenterId = toId(line.value("cost_center_id", Json()));
        lines.append(wage);
        net += paid;
        withheld += gross - paid;
    }
    lines.append(side(account(AccountRole::SalariesPayable), net, false));
    lines.append(side(account(AccountRole::WithheldPayable), withheld, false));
    const QString currency = currencyOf(member, payroll);
    const QString date = textOf(payroll.value("date", Json()));
    _postings.post(member.companyId, sourceOf(payroll, QStringLiteral("payrolls"), "period", date, currency, rateOn(member, currency, date)),
                   lines);
}

// Settles with the cash box what _postPayroll left in salaries payable. It uses the record's own
// net total, which must equal the sum of the net amounts on its lines for that account to come
// back to nothing. The entry is dated by "paid_on", though its rate is that of the run's date.
void DocumentEntries::_postPayrollPayment(const Membership &member, const Json &payroll)
{
    const Decimal net = decimalOf(payroll.value("net", Json(0)));
    const QString currency = currencyOf(member, payroll);
    // Paid at the run's rate, so that the salaries payable come back to nothing.
    const Decimal rate = rateOn(member, currency, textOf(payroll.value("date", Json())));
    _postings.post(member.companyId,
                   sourceOf(payroll, QStringLiteral("payrolls"), "period", textOf(payroll.value("paid_on", Json())), currency, rate),
                   {side(RoleAccounts(_records, member.companyId)(AccountRole::SalariesPayable), net, true),
                    side(_boxAccount(member.companyId, payroll, "cash_box_id"), net, false)});
}

void DocumentEntries::_postAssetStep(const Membership &member, const QString &was, const Json &asset)
{
    // An asset that already existed posts here only when it becomes disposed; its other changes of
    // status make no entry.
    if (!was.isEmpty()) {
        if (statusOf(asset) == u"disposed")
            _postDisposal(member, asset);
        return;
    }
    // An asset written without a cash box was bought through a bill or an entry of its own.
    if (!toId(asset.value("cash_box_id", Json())))
        return;
    // Bought straight from a cash box: the asset account is debited and the box credited with the
    // full cost in base currency, on the day of acquisition.
    const Decimal cost = decimalOf(asset.value("cost", Json(0)));
    PostingLine bought = side(toId(asset.value("asset_account_id", Json())).value_or(0), cost, true);
    bought.costCenterId = toId(asset.value("cost_center_id", Json()));
    _postings.post(member.companyId,
                   sourceOf(asset, QStringLiteral("assets"), "code", textOf(asset.value("acquired_on", Json())),
                            member.baseCurrency(), Decimal(1)),
                   {bought, side(_boxAccount(member.companyId, asset, "cash_box_id"), cost, false)});
}

// Posts a charge that has already been worked out and does not touch the asset. The asset's
// "accumulated_depreciation", which Depreciation::run stores, has to match the charges posted
// here, since _postDisposal writes off that figure.
void DocumentEntries::postDepreciation(const Membership &member, const Json &asset, Decimal amount, const QString &date)
{
    const RoleAccounts account(_records, member.companyId);
    PostingLine charge = side(account(AccountRole::Depreciation), amount, true);
    charge.costCenterId = toId(asset.value("cost_center_id", Json()));
    _postings.post(member.companyId,
                   sourceOf(asset, QStringLiteral("assets"), "code", date, member.baseCurrency(), Decimal(1)),
                   {charge, side(account(AccountRole::AccumulatedDepreciation), amount, false)});
}

void DocumentEntries::_postDisposal(const Membership &member, const Json &asset)
{
    const RoleAccounts account(_records, member.companyId);
    const Decimal cost = decimalOf(asset.value("cost", Json(0)));
    const Decimal accumulated = decimalOf(asset.value("accumulated_depreciation", Json(0)));
    const Decimal proceeds = decimalOf(asset.value("disposal_proceeds", Json(0)));
    // The asset leaves the books at cost with what was written off it; what
    // the sale brings beyond the book value is a gain, short of it a loss.
    QList<PostingLine> lines = {side(account(AccountRole::AccumulatedDepreciation), accumulated, true),
                                side(toId(asset.value("asset_account_id", Json())).value_or(0), cost, false)};
    // A box is needed only when the disposal brought in money. An asset scrapped for nothing can
    // do without one, whereas calling _boxAccount for it would throw.
    if (proceeds > Decimal())
        lines.append(side(_boxAccount(member.companyId, asset, "disposal_box_id"), proceeds, true));
    // With a cost of 1000 and 700 written off, proceeds of 350 leave a gain of 50: debits of 700
    // and 350 against credits of 1000 and 50. Proceeds of 200 leave a loss of 100, debited. A
    // result of exactly zero goes to the gain account as a line of zero.
    const Decimal result = proceeds - (cost - accumulated);
    PostingLine outcome = result >= Decimal() ? side(account(AccountRole::DisposalGain), result, false)
                                              : side(account(AccountRole::DisposalLoss), -result, true);
    outcome.costCenterId = toId(asset.value("cost_center_id", Json()));
    lines.append(outcome);
    _postings.post(member.companyId,
                   sourceOf(asset, QStringLiteral("assets"), "code", textOf(asset.value("disposed_on", Json())),
                            member.baseCurrency(), Decimal(1)),
                   lines);
}

void DocumentEntries::_postLandedCost(const Membership &member, Json &landedCost)
{
    const qint64 company = member.companyId;
    const RoleAccounts account(_records, company);
    // The split over the items comes from _landedCosts. The callback gives it the exchange rate of
    // a bill's own currency and date, which may differ from the day of the landed cost.
    const QList<LandedCosts::Share> shares = _landedCosts.allocate(company, landedCost, [&](const Json &bill) {
        return rateOn(member, textOf(bill.value("currency", Json())), textOf(bill.value("date", Json())));
    });
    QList<PostingLine> lines;
    // Each share is posted in two parts, one for inventory and one for cost of sales. Together the
    // shares must add up to the document's amount, as that is the figure credited below.
    for (const LandedCosts::Share &share : shares) {
        lines.append(side(account(AccountRole::Inventory), share.toInventory, true, std::nullopt, share.itemId));
        lines.append(side(account(AccountRole::CostOfSales), share.toCostOfSales, true, std::nullopt, share.itemId));
    }
    // Paid from a cash box, else against the account named, else owed to the supplier.
    const Decimal amount = decimalOf(landedCost.value("amount", Json(0)));
    const std::optional<qint64> contact = toId(landedCost.value("contact_id", Json()));
    std::optional<qint64> paidFrom = toId(landedCost.value("credit_account_id", Json()));
    // Checked after the named account so that the cash box wins when the record has both.
    if (toId(landedCost.value("cash_box_id", Json())))
        paidFrom = _boxAccount(company, landedCost, "cash_box_id");
    lines.append(side(paidFrom.value_or(account(AccountRole::Payable)), amount, false, contact));
    _postings.post(company, sourceOf(landedCost, QStringLiteral("landed_costs"), member.baseCurrency(), Decimal(1)), lines);
}

// Each line is posted in full against opening equity, so the entry balances line by line. Lines of
// the kind "stock" also receive the goods into the warehouse and move the item's average. The
// record is changed on the way, and _postDocument saves it.
void DocumentEntries::_postOpeningBalance(const Membership &member, Json &record)
{
    const qint64 company = member.companyId;
    const RoleAccounts account(_records, company);
    const qint64 equity = account(AccountRole::OpeningEquity);
    QList<PostingLine> lines;
    Decimal total;
    // One movement is used again for all lines: the warehouse, date and document stay, while item,
    // quantity, line number and unit cost are set anew before each receipt.
    StockMovement receipt{.warehouseId = _stock.warehouseOf(company, toId(record.value("warehouse_id", Json()))),
                          .date = textOf(record.value("date", Json())),
                          .documentType = QStringLiteral("opening_balances"),
                          .documentId = record.at("id").get<qint64>()};
    for (std::size_t index = 0; index < record["lines"].size(); ++index) {
        Json &line = record["lines"][index];
        if (record.value("kind", Json()) == "stock") {
            const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
            const std::optional<Json> item = itemId ? _records.find(company, items, *itemId) : std::nullopt;
            // A line whose item is unknown or holds no stock is passed over: it posts nothing,
            // gets no value and is not in the total.
            if (!item || !holdsStock(*item))
                continue;
            const Decimal qty = lineAmount(line, index, "qty");
            const Decimal unitCost = line.contains("unit_cost") ? lineAmount(line, index, "unit_cost") : averageCost(*item);
            // The same rounded value goes into the entry, the item's average, the line and the
            // total, so these agree to the cent. Ten units at 2.50 give 25.00 in each of them.
            const Decimal value = (qty * unitCost).rounded(2);
            line["name"] = item->value("name", Json(""));
            line["unit_cost"] = unitCost.toDouble();
            line["value"] = storedMoney(value);
            lines.append(side(account(AccountRole::Inventory), value, true, std::nullopt, itemId));
            lines.append(side(equity, value, false, std::nullopt, itemId));
            receipt.itemId = *itemId;
            receipt.qty = qty;
            receipt.line = qint64(index) + 1;
            receipt.unitCost = unitCost;
            _receiveStock(company, receipt, value);
            total += value;
        } else {
            // What a customer owes us is a receivable; what we owe a supplier a payable.
            const bool payable = line.value("side", Json()) == "payable";
            // A customer owing 200 is a debit of the receivable and a credit of equity; a supplier
            // owed 200 is the reverse. The amount itself may not be negative, so the line's side
            // alone decides the direction.
            const Decimal amount = lineAmount(line, index, "amount");
            const std::optional<qint64> contact = toId(line.value("contact_id", Json()));
            lines.append(side(account(payable ? AccountRole::Payable : AccountRole::Receivable), amount, !payable, contact));
            lines.append(side(equity, amount, payable, contact));
            total += amount;
        }
    }
    // The total is a plain sum of the lines whatever their side: a receivable of 200 and a payable
    // of 50 give 250, not 150.
    record["total"] = storedMoney(total);
    _postings.post(company, sourceOf(record, QStringLiteral("opening_balances"), member.baseCurrency(), Decimal(1)), lines);
}

// Brings the books to what was counted. For each stocked item the difference is posted between
// inventory and stock adjustment and recorded as a movement, and the quantity found on the books
// is noted on the line.
void DocumentEntries::_postStockCount(const Membership &member, Json &count)
{
    const qint64 company = member.companyId;
    const RoleAccounts account(_records, company);
    const qint64 inventory = account(AccountRole::Inventory);
    const qint64 adjustment = account(AccountRole::StockAdjustment);
    QList<PostingLine> lines;
    Decimal gain;
    Decimal loss;
    StockMovement difference{.warehouseId = _stock.warehouseOf(company, toId(count.value("warehouse_id", Json()))),
                             .date = textOf(count.value("date", Json())),
                             .documentType = QStringLiteral("stock_counts"),
                             .documentId = count.at("id").get<qint64>()};
    for (std::size_t index = 0; index < count["lines"].size(); ++index) {
        Json &line = count["lines"][index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> item = itemId ? _records.find(company, items, *itemId) : std::nullopt;
        if (!item || !holdsStock(*item))
            continue;
        // Read inside the loop, after the movements of the earlier lines have been recorded, and
        // for the counted warehouse alone.
        const Decimal book = _stock.bookQuantity(company, *itemId, difference.warehouseId);
        const Decimal counted = lineAmount(line, index, "counted_qty");
        line["name"] = item->value("name", Json(""));
        line["system_qty"] = book.toDouble();
        // With 10 on the books, 8 counted and an average of 4.00 the value is −8.00: side() turns
        // it into a credit of inventory and a debit of the adjustment, 8.00 is added to the loss,
        // and a movement of −2 is recorded. The average needs no update, as the difference is
        // valued at that very average.
        const Decimal value = ((counted - book) * averageCost(*item)).rounded(2);
        // A surplus enters stock, a shortage leaves it, both at the average cost.
        lines.append(side(inventory, value, true, std::nullopt, itemId));
        lines.append(side(adjustment, value, false, std::nullopt, itemId));
        if (value >= Decimal())
            gain += value;
        else
            loss -= value;
        difference.itemId = *itemId;
        difference.qty = counted - book;
        difference.line = qint64(index) + 1;
        // Only a surplus brings a unit cost with it; a shortage or an exact count leaves it empty,
        // which also clears the one set for the line before.
        difference.unitCost = difference.qty > Decimal() ? std::optional(averageCost(*item)) : std::nullopt;
        _stock.record(company, difference);
    }
    count["gain_value"] = storedMoney(gain);
    count["loss_value"] = storedMoney(loss);
    _postings.post(company, sourceOf(count, QStringLiteral("stock_counts"), member.baseCurrency(), Decimal(1)), lines);
}

// baseCost is the cost of the whole receipt in base currency, not of one unit. The item must
// exist, which the caller has made sure of. It is read afresh, so two lines with the same item
// build on each other's average.
void DocumentEntries::_receiveStock(qint64 company, const StockMovement &receipt, Decimal baseCost)
{
    // The average is taken with the stock on hand before the receipt.
    Json item = *_records.find(company, items, receipt.itemId);
    averageIn(item, receipt.qty, baseCost);
    _records.replace(company, items, std::move(item));
    _stock.record(company, receipt);
}

// Moves goods without a ledger entry or a change of average cost, because the average belongs to
// the item and not to a warehouse.
void DocumentEntries::_moveBetweenWarehouses(qint64 company, const Json &transfer)
{
    StockMovement movement{.date = textOf(transfer.value("date", Json())),
                           .documentType = QStringLiteral("stock_transfers"),
                           .documentId = transfer.at("id").get<qint64>()};
    const Json &lines = transfer.value("lines", Json::array());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Json &line = lines[index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> item = itemId ? _records.find(company, items, *itemId) : std::nullopt;
        if (!item || !holdsStock(*item))
            continue;
        const Decimal qty = lineAmount(line, index, "qty") * Books::unitFactor(*item, line);
        movement.itemId = *itemId;
        movement.line = qint64(index) + 1;
        // Each line makes two movements under one line number: 2 boxes of 12 are −24 from the
        // first warehouse and 24 into the second, so the item's quantity over both stays the same.
        for (const auto &[key, sign] : {std::pair{"from_warehouse_id", -1}, std::pair{"to_warehouse_id", 1}}) {
            movement.warehouseId = toId(transfer.value(key, Json())).value_or(0);
            movement.qty = qty * Decimal(sign);
            _stock.record(company, movement);
        }
    }
}

// Finds the ledger account behind the box that the record names under `key`; bank boxes are kept
// in the cash_boxes table too. The box's currency is handed out only to callers that pass a
// pointer for it.
qint64 DocumentEntries::_boxAccount(qint64 company, const Json &record, const char *key, QString *currency)
{
    const std::optional<qint64> box = toId(record.value(key, Json()));
    const std::optional<Json> cashBox = box ? _records.find(company, QStringLiteral("cash_boxes"), *box) : std::nullopt;
    const std::optional<qint64> account = cashBox ? toId(cashBox->value("account_id", Json())) : std::nullopt;
    // Covers a record that names no box, a box that is not found and a box without an account.
    // Callers that can do without a box therefore check for its id before they call.
    if (!account)
        throw std::logic_error("ledger: a cash box without an account");
    if (currency)
        *currency = textOf(cashBox->value("currency", Json()));
    return *account;
}

// Shared by expenses and incomes, which differ only in the side of the cash box. Expense lines of
// 70 and 30 are debited to their accounts and the box is credited 100; income has the sides the
// other way round. The amounts are taken to be in the box's currency, which also sets the rate.
void DocumentEntries::_postAccountLines(const Membership &member, const QString &table, const Json &record, bool boxDebit)
{
    QString currency;
    const qint64 box = _boxAccount(member.companyId, record, "cash_box_id", &currency);
    const std::optional<qint64> contact = toId(record.value("contact_id", Json()));
    QList<PostingLine> lines;
    Decimal total;
    for (const Json &line : record.value("lines", Json::array())) {
        const Decimal amount = decimalOf(line.value("amount", Json(0)));
        PostingLine posted = side(toId(line.value("account_id", Json())).value_or(0), amount, !boxDebit, contact);
        posted.costCenterId = toId(line.value("cost_center_id", Json()));
        posted.memo = textOf(line.value("description", Json()));
        lines.append(posted);
        total += amount;
    }
    // The box's line stands first in the entry but can be made only now that the lines have been
    // summed.
    lines.prepend(side(box, total, boxDebit, contact));
    const Decimal rate = rateOn(member, currency, textOf(record.value("date", Json())));
    _postings.post(member.companyId, sourceOf(record, table, currency, rate), lines);
}

void DocumentEntries::_postTransfer(const Membership &member, const Json &transfer)
{
    // The money is valued once, in the currency it leaves in; the receiving
    // box takes that value whatever its own currency.
    QString currency;
    // Only the box the money leaves fills in the currency; the second call passes no pointer, so
    // it cannot overwrite it.
    const qint64 from = _boxAccount(member.companyId, transfer, "from_box_id", &currency);
    const qint64 to = _boxAccount(member.companyId, transfer, "to_box_id");
    const Decimal amount = decimalOf(transfer.value("amount", Json(0)));
    const Decimal rate = rateOn(member, currency, textOf(transfer.value("date", Json())));
    _postings.post(member.companyId, sourceOf(transfer, QStringLiteral("cash_transfers"), currency, rate),
                   {side(to, amount, true), side(from, amount, false)});
}

void DocumentEntries::_postJournal(const Membership &member, const Json &journal)
{
    QList<PostingLine> lines;
    for (const Json &line : journal.value("lines", Json::array())) {
        const qint64 account = toId(line.value("account_id", Json())).value_or(0);
        const QString memo = textOf(line.value("description", Json()));
        // A line may carry both sides; each becomes a posting of its own.
        for (const bool debit : {true, false}) {
            // A line with just a debit also gives a credit posting of zero. A negative debit ends
            // up as a credit, as side() turns it over. Memo, contact and cost center are repeated
            // on both postings.
            PostingLine posted = side(account, decimalOf(line.value(debit ? "debit" : "credit", Json(0))), debit,
                                      toId(line.value("contact_id", Json())));
            posted.costCenterId = toId(line.value("cost_center_id", Json()));
            posted.memo = memo;
            lines.append(posted);
        }
    }
    _postings.post(member.companyId, sourceOf(journal, QStringLiteral("journals"), member.baseCurrency(), Decimal(1)), lines);
}

// `type` is the table name under which the document was posted, so type and id together find its
// entries.
void DocumentEntries::reverse(qint64 company, const QString &type, qint64 id, const QString &date)
{
    _postings.reverse(company, type, id, date);
}

// Gives the value of one unit of the currency in base currency: the latest rate on or before the
// date, else the earliest one after it, else 1. With rates of 1.10 from 1 January and 1.20 from 1
// March, 10 February gets 1.10, and so does a day before January.
Decimal DocumentEntries::rateOn(const Membership &member, const QString &currency, const QString &date)
{
    if (currency.isEmpty() || currency == member.baseCurrency())
        return Decimal(1);
    ListQuery query;
    query.equals = {{QStringLiteral("currency"), currency}};
    std::optional<std::pair<QString, Decimal>> before;
    std::optional<std::pair<QString, Decimal>> after;
    for (const Json &row : _records.list(member.companyId, QStringLiteral("exchange_rates"), query).rows) {
        // Dates are compared as text, which gives the right order only as long as they are written
        // in ISO form, year first.
        const QString on = textOf(row.value("date", Json()));
        const Decimal rate = decimalOf(row.value("rate", Json(0)));
        // A rate of zero or less, which includes a row without one, is passed over so that it
        // cannot wipe out an amount or turn its sign.
        if (rate <= Decimal())
            continue;
        // Both comparisons with the kept rate are strict, so of two rows with the same date the
        // one listed first stays.
        if (on <= date && (!before || on > before->first))
            before = {on, rate};
        else if (on > date && (!after || on < after->first))
            after = {on, rate};
    }
    if (before)
        return before->second;
    return after ? after->second : Decimal(1);
}
