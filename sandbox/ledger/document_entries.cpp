#include "ledger/document_entries.h"

#include "auth/identity.h"
#include "http/fields.h"
#include "ledger/account_roles.h"
#include "ledger/amounts.h"
#include "ledger/books.h"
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
    const bool debit = (amount >= Decimal()) == debitWhenPositive;
    const Decimal size = amount >= Decimal() ? amount : -amount;
    return {.accountId = account, .debit = debit ? size : Decimal(), .credit = debit ? Decimal() : size,
            .contactId = contact, .itemId = item};
}

bool holdsStock(const Json &item)
{
    return item.value("kind", Json()) == "stock";
}

// An item's moving average cost; one never received costs its purchase price.
Decimal averageCost(const Json &item)
{
    return item.contains("avg_cost") ? decimalOf(item["avg_cost"]) : decimalOf(item.value("purchase_price", Json(0)));
}

// A receipt of `baseQty` base units costing `baseCost` in all moves the
// item's average cost towards what they cost now.
void averageIn(Json &item, Decimal baseQty, Decimal baseCost)
{
    if (baseQty <= Decimal())
        return;
    // Stock counted below zero carries no value to average with.
    const Decimal onHand = std::max(decimalOf(item.value("qty_on_hand", Json(0))), Decimal());
    item["avg_cost"] = ((onHand * averageCost(item) + baseCost) / (onHand + baseQty)).rounded(4).toDouble();
}

PostingSource sourceOf(const Json &document, const QString &type, const QString &currency, Decimal rate)
{
    return {.type = type, .id = document.at("id").get<qint64>(), .number = textOf(document.value("number", Json())),
            .date = textOf(document.value("date", Json())), .currency = currency, .rate = rate,
            .branchId = toId(document.value("branch_id", Json()))};
}

// The amount of a line as a number of at least zero, or a refusal naming it:
// lines of generic records are stored as they come.
Decimal lineAmount(const Json &line, std::size_t index, const char *key)
{
    Fields fields(line, QStringLiteral("lines.%1.").arg(index));
    const std::optional<double> value = fields.number(key, Fields::Required);
    if (value && *value < 0)
        fields.fail(QStringLiteral("lines.%1.%2").arg(index).arg(QLatin1String(key)), {Msg::FieldNegative, {QLatin1String(key)}});
    fields.check();
    return decimalOf(Json(*value));
}

} // namespace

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
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        lineItems.append(itemId ? _records.find(company, items, *itemId) : std::nullopt);
    }

    QList<PostingLine> lines;
    const Decimal total = decimalOf(invoice.value("total", Json(0)));
    lines.append(side(settledInto ? *settledInto : account(sales ? AccountRole::Receivable : AccountRole::Payable), total,
                      contactDebit, contact));
    // The total is rounded once from exact sums, so the lines' rounded nets may
    // miss it by a cent; the last of them takes that cent.
    const Decimal tax = decimalOf(invoice.value("tax_total", Json(0)));
    Decimal netLeft = total - tax;
    const Json &stored = invoice["lines"];
    for (std::size_t index = 0; index < stored.size(); ++index) {
        const Json &line = stored[index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> &item = lineItems[qsizetype(index)];
        const bool goods = item && (holdsStock(*item) || item->value("kind", Json()) == "bundle");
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

    if (kind == u"purchase_bill") {
        for (std::size_t index = 0; index < stored.size(); ++index) {
            const std::optional<Json> &listed = lineItems[qsizetype(index)];
            if (!listed || !holdsStock(*listed))
                continue;
            // Read again: an earlier line of the same item has moved its average.
            Json item = *_records.find(company, items, listed->at("id").get<qint64>());
            const Json &line = stored[index];
            averageIn(item, decimalOf(line.value("qty", Json(0))) * Books::unitFactor(item, line),
                      decimalOf(line.value("net", Json(0))) * rate);
            _records.replace(company, items, std::move(item));
        }
    }
    if (kind == u"sales_invoice" || kind == u"sales_return")
        _postCost(member, invoice, lineItems, account);
    return invoice;
}

void DocumentEntries::_postCost(const Membership &member, Json &invoice, const QList<std::optional<Json>> &lineItems,
                                const RoleAccounts &account)
{
    const qint64 company = member.companyId;
    const bool sale = invoice.value("kind", Json()) == "sales_invoice";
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
                if (part && holdsStock(*part))
                    cost += baseQty * decimalOf(component.value("qty", Json(1))) * averageCost(*part);
            }
        }
        cost = cost.rounded(2);
        if (cost.isZero())
            continue;
        // A sale takes the cost out of stock; a return puts it back.
        lines.append(side(sale ? cogs : inventory, cost, true, std::nullopt, itemId));
        lines.append(side(sale ? inventory : cogs, cost, false, std::nullopt, itemId));
    }
    _postings.post(company, sourceOf(invoice, QStringLiteral("invoices"), member.baseCurrency(), Decimal(1)), lines);
}

Decimal DocumentEntries::_returnCost(const Json &original, qint64 itemId, const Json &item)
{
    for (const Json &line : original.value("lines", Json::array()))
        if (toId(line.value("item_id", Json())) == itemId && line.contains("unit_cost"))
            return decimalOf(line["unit_cost"]);
    return averageCost(item);
}

void DocumentEntries::postPayment(const Membership &member, const Json &payment)
{
    const qint64 company = member.companyId;
    const bool receipt = payment.value("kind", Json()) == "receipt";
    const qint64 cashAccount = _boxAccount(company, payment, "cash_box_id");
    const std::optional<qint64> contact = toId(payment.value("contact_id", Json()));
    const Decimal amount = decimalOf(payment.value("amount", Json(0)));
    const qint64 contactAccount = RoleAccounts(_records, company)(receipt ? AccountRole::Receivable : AccountRole::Payable);
    const QString currency = textOf(payment.value("currency", Json()));
    // Money in is a debit of the box; money out a credit.
    _postings.post(company,
                   sourceOf(payment, QStringLiteral("payments"), currency,
                            rateOn(member, currency, textOf(payment.value("date", Json())))),
                   {side(cashAccount, amount, receipt), side(contactAccount, amount, !receipt, contact)});
}

Json DocumentEntries::recordWritten(const Membership &member, const QString &table, const Json *before, Json after)
{
    const bool wasPosted = before && before->value("status", Json()) == "posted";
    if (!wasPosted && after.value("status", Json()) == "posted") {
        if (table == u"expenses" || table == u"incomes")
            _postAccountLines(member, table, after, table == u"incomes");
        else if (table == u"cash_transfers")
            _postTransfer(member, after);
        else if (table == u"journals")
            _postJournal(member, after);
        // These two note on the record what they found on the books.
        else if (table == u"opening_balances") {
            _postOpeningBalance(member, after);
            return _records.replace(member.companyId, table, std::move(after));
        } else if (table == u"stock_counts") {
            _postStockCount(member, after);
            return _records.replace(member.companyId, table, std::move(after));
        }
    } else if (wasPosted && after.value("status", Json()) == "void") {
        reverse(member.companyId, table, after.at("id").get<qint64>(), QDate::currentDate().toString(Qt::ISODate));
    }
    return after;
}

void DocumentEntries::_postOpeningBalance(const Membership &member, Json &record)
{
    const qint64 company = member.companyId;
    const RoleAccounts account(_records, company);
    const qint64 equity = account(AccountRole::OpeningEquity);
    QList<PostingLine> lines;
    Decimal total;
    for (std::size_t index = 0; index < record["lines"].size(); ++index) {
        Json &line = record["lines"][index];
        if (record.value("kind", Json()) == "stock") {
            const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
            const std::optional<Json> item = itemId ? _records.find(company, items, *itemId) : std::nullopt;
            if (!item || !holdsStock(*item))
                continue;
            const Decimal qty = lineAmount(line, index, "qty");
            const Decimal unitCost = line.contains("unit_cost") ? lineAmount(line, index, "unit_cost") : averageCost(*item);
            const Decimal value = (qty * unitCost).rounded(2);
            line["name"] = item->value("name", Json(""));
            line["unit_cost"] = unitCost.toDouble();
            line["value"] = storedMoney(value);
            lines.append(side(account(AccountRole::Inventory), value, true, std::nullopt, itemId));
            lines.append(side(equity, value, false, std::nullopt, itemId));
            _receiveStock(company, *itemId, qty, value);
            total += value;
        } else {
            // What a customer owes us is a receivable; what we owe a supplier a payable.
            const bool payable = line.value("side", Json()) == "payable";
            const Decimal amount = lineAmount(line, index, "amount");
            const std::optional<qint64> contact = toId(line.value("contact_id", Json()));
            lines.append(side(account(payable ? AccountRole::Payable : AccountRole::Receivable), amount, !payable, contact));
            lines.append(side(equity, amount, payable, contact));
            total += amount;
        }
    }
    record["total"] = storedMoney(total);
    _postings.post(company, sourceOf(record, QStringLiteral("opening_balances"), member.baseCurrency(), Decimal(1)), lines);
}

void DocumentEntries::_postStockCount(const Membership &member, Json &count)
{
    const qint64 company = member.companyId;
    const RoleAccounts account(_records, company);
    const qint64 inventory = account(AccountRole::Inventory);
    const qint64 adjustment = account(AccountRole::StockAdjustment);
    QList<PostingLine> lines;
    Decimal gain;
    Decimal loss;
    for (std::size_t index = 0; index < count["lines"].size(); ++index) {
        Json &line = count["lines"][index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        std::optional<Json> item = itemId ? _records.find(company, items, *itemId) : std::nullopt;
        if (!item || !holdsStock(*item))
            continue;
        const Decimal book = decimalOf(item->value("qty_on_hand", Json(0)));
        const Decimal counted = lineAmount(line, index, "counted_qty");
        line["name"] = item->value("name", Json(""));
        line["system_qty"] = book.toDouble();
        const Decimal value = ((counted - book) * averageCost(*item)).rounded(2);
        // A surplus enters stock, a shortage leaves it, both at the average cost.
        lines.append(side(inventory, value, true, std::nullopt, itemId));
        lines.append(side(adjustment, value, false, std::nullopt, itemId));
        if (value >= Decimal())
            gain += value;
        else
            loss -= value;
        (*item)["qty_on_hand"] = counted.toDouble();
        _records.replace(company, items, std::move(*item));
    }
    count["gain_value"] = storedMoney(gain);
    count["loss_value"] = storedMoney(loss);
    _postings.post(company, sourceOf(count, QStringLiteral("stock_counts"), member.baseCurrency(), Decimal(1)), lines);
}

void DocumentEntries::_receiveStock(qint64 company, qint64 itemId, Decimal baseQty, Decimal baseCost)
{
    Json item = *_records.find(company, items, itemId);
    averageIn(item, baseQty, baseCost);
    item["qty_on_hand"] = (decimalOf(item.value("qty_on_hand", Json(0))) + baseQty).toDouble();
    _records.replace(company, items, std::move(item));
}

qint64 DocumentEntries::_boxAccount(qint64 company, const Json &record, const char *key, QString *currency)
{
    const std::optional<qint64> box = toId(record.value(key, Json()));
    const std::optional<Json> cashBox = box ? _records.find(company, QStringLiteral("cash_boxes"), *box) : std::nullopt;
    const std::optional<qint64> account = cashBox ? toId(cashBox->value("account_id", Json())) : std::nullopt;
    if (!account)
        throw std::logic_error("ledger: a cash box without an account");
    if (currency)
        *currency = textOf(cashBox->value("currency", Json()));
    return *account;
}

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
    lines.prepend(side(box, total, boxDebit, contact));
    const Decimal rate = rateOn(member, currency, textOf(record.value("date", Json())));
    _postings.post(member.companyId, sourceOf(record, table, currency, rate), lines);
}

void DocumentEntries::_postTransfer(const Membership &member, const Json &transfer)
{
    // The money is valued once, in the currency it leaves in; the receiving
    // box takes that value whatever its own currency.
    QString currency;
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
            PostingLine posted = side(account, decimalOf(line.value(debit ? "debit" : "credit", Json(0))), debit,
                                      toId(line.value("contact_id", Json())));
            posted.costCenterId = toId(line.value("cost_center_id", Json()));
            posted.memo = memo;
            lines.append(posted);
        }
    }
    _postings.post(member.companyId, sourceOf(journal, QStringLiteral("journals"), member.baseCurrency(), Decimal(1)), lines);
}

void DocumentEntries::reverse(qint64 company, const QString &type, qint64 id, const QString &date)
{
    _postings.reverse(company, type, id, date);
}

Decimal DocumentEntries::rateOn(const Membership &member, const QString &currency, const QString &date)
{
    if (currency.isEmpty() || currency == member.baseCurrency())
        return Decimal(1);
    ListQuery query;
    query.equals = {{QStringLiteral("currency"), currency}};
    std::optional<std::pair<QString, Decimal>> before;
    std::optional<std::pair<QString, Decimal>> after;
    for (const Json &row : _records.list(member.companyId, QStringLiteral("exchange_rates"), query).rows) {
        const QString on = textOf(row.value("date", Json()));
        const Decimal rate = decimalOf(row.value("rate", Json(0)));
        if (rate <= Decimal())
            continue;
        if (on <= date && (!before || on > before->first))
            before = {on, rate};
        else if (on > date && (!after || on < after->first))
            after = {on, rate};
    }
    if (before)
        return before->second;
    return after ? after->second : Decimal(1);
}
