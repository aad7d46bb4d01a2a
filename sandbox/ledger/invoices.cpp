/*
 * Turns a request for a sale, purchase or return into a stored document and, when posted, into a
 * ledger entry and stock movements. create checks the fields first, then the period and the credit
 * limit, and only then takes a number and writes. The order of writes matters: the insert comes
 * first, the original notes its return, the ledger entry adds unit costs, and the stock movements
 * read the document's id and those costs; serial numbers come last. A draft stops once its
 * original has noted it. Return quantities and stock movements use base units, so lines in
 * different units add up.
 */
#include "ledger/invoices.h"

#include "company/company_settings.h"
#include "ledger/amounts.h"
#include "ledger/books.h"
#include "ledger/customer_credit.h"
#include "ledger/document_entries.h"
#include "ledger/fiscal_periods.h"
#include "storage/record_store.h"
#include "http/router.h"
#include "ledger/serial_numbers.h"
#include "ledger/stock_movements.h"

#include <QDate>
#include <QHash>

namespace {

// A kind's name decides its side: isSalesKind looks only at the "sales_" prefix. A kind added here
// also falls into the defaults of the helpers below, number prefix INV and goods coming in, unless
// they are extended.
const QStringList kinds = {QStringLiteral("sales_invoice"), QStringLiteral("sales_return"),
                           QStringLiteral("purchase_bill"), QStringLiteral("purchase_return")};

QString numberPrefix(const QString &kind)
{
    if (kind == u"sales_return")
        return QStringLiteral("SRN");
    if (kind == u"purchase_bill")
        return QStringLiteral("BILL");
    if (kind == u"purchase_return")
        return QStringLiteral("PRN");
    return QStringLiteral("INV");
}

// The document that a return of `kind` is written against.
QString returnedKind(const QString &kind)
{
    // An invoice or a bill gets an empty answer, which matches no stored kind, so create refuses
    // one that names an original.
    if (kind == u"sales_return")
        return QStringLiteral("sales_invoice");
    if (kind == u"purchase_return")
        return QStringLiteral("purchase_bill");
    return {};
}

// Goods leave stock on sales and on returns to suppliers.
Decimal stockDirection(const QString &kind)
{
    return kind == u"sales_invoice" || kind == u"purchase_return" ? Decimal(-1) : Decimal(1);
}

// What a base unit of goods coming in cost, in the base currency: a bill's
// net at its rate, a customer's return the cost the goods left with. Goods
// going out note none.
std::optional<Decimal> receiptCost(const QString &kind, const Json &line, Decimal rate, Decimal baseQty)
{
    // Also guards the divisor below: a line of zero quantity, or with a zero unit factor, has no
    // cost per unit.
    if (baseQty.isZero())
        return std::nullopt;
    // A net of 120 at rate 1.5 for 24 base units costs 120 * 1.5 / 24 = 7.5 each.
    if (kind == u"purchase_bill")
        return decimalOf(line.value("net", Json(0))) * rate / baseQty;
    // The unit cost is on the line only after postInvoice has answered the invoice, so the stock
    // has to move after that.
    if (kind == u"sales_return" && line.contains("unit_cost"))
        return decimalOf(line["unit_cost"]);
    return std::nullopt;
}

const Json walkInName = {{"ar", "زبون نقدي"}, {"en", "Cash customer"}, {"tr", "Peşin müşteri"}};

} // namespace

Json Invoices::create(const Membership &member, const Json &data, bool walkInCustomer, std::optional<qint64> settledInto)
{
    const qint64 company = member.companyId;
    Fields fields(data);
    const std::optional<QString> kind = fields.choice("kind", kinds, Fields::Required);
    // The right depends on the kind, so it is asked for as soon as the kind is known. Without a
    // valid kind no right is checked here, but the field check further down ends the call before
    // anything is written.
    if (kind)
        requireWrite(member, isSalesKind(*kind) ? QStringLiteral("sales") : QStringLiteral("purchases"));
    const std::optional<Json> contact = _books.reference(company, QStringLiteral("contacts"), fields, "contact_id",
                                                         walkInCustomer ? Fields::Optional : Fields::Required);
    const std::optional<QString> date = fields.date("date", Fields::Required);
    const std::optional<QString> currency = fields.text("currency");
    if (currency && !_books.knowsCurrency(company, *currency))
        fields.fail(QStringLiteral("currency"), {Msg::FieldReference, {QStringLiteral("currency")}});
    // A request that doesn't say so makes a draft.
    const bool post = fields.boolean("post").value_or(false);
    const std::optional<Json> original = _books.reference(company, QStringLiteral("invoices"), fields, "original_invoice_id");
    const std::optional<Json> branch = _books.reference(company, QStringLiteral("branches"), fields, "branch_id");
    const std::optional<Json> warehouse = _books.reference(company, QStringLiteral("warehouses"), fields, "warehouse_id");
    const std::optional<Json> salesperson = _books.reference(company, QStringLiteral("salespeople"), fields, "salesperson_id");
    const std::optional<QString> notes = fields.text("notes");
    const std::optional<Json> lines = fields.objects("lines", Fields::Required);
    // Sales are made to customers and purchases from suppliers; the contact's
    // flags say which side it stands on (a contact can be both).
    if (kind && contact) {
        if (isSalesKind(*kind) && !isTrue(contact->value("is_customer", Json())))
            fields.fail(QStringLiteral("contact_id"), {Msg::ContactNotCustomer});
        else if (!isSalesKind(*kind) && !isTrue(contact->value("is_supplier", Json())))
            fields.fail(QStringLiteral("contact_id"), {Msg::ContactNotSupplier});
    }
    // Stays empty when the kind or the lines are missing; those field errors end the call before
    // the totals are stored.
    LineTotals totals;
    if (kind && lines) {
        // Price lists apply to sales only; a purchase or a walk-in sale is computed without one.
        const std::optional<Json> priceList =
            contact && isSalesKind(*kind) ? _books.priceListOf(company, *contact) : std::nullopt;
        totals = _books.saleLines(company, *lines, fields, isSalesKind(*kind), priceList);
    }
    // The original must be posted and of the kind this return reverses. Quantities are compared
    // only while no field has failed, because _checkReturn builds on the computed lines and
    // totals.
    if (kind && original
        && (textOf(original->value("kind", Json())) != returnedKind(*kind) || original->value("status", Json()) != "posted"))
        fields.fail(QStringLiteral("original_invoice_id"), {Msg::ReturnMismatch});
    else if (original && fields.ok())
        _checkReturn(company, *original, totals, fields);
    // Serial numbers follow the goods, which only a posted document moves.
    if (kind && lines && post) {
        if (*kind == u"purchase_bill")
            _serials.checkReceipt(company, *lines, fields);
        else if (*kind == u"sales_invoice")
            _serials.checkSale(company, *lines, fields, Fields::Optional);
    }
    // Errors are gathered up to here and reported together. The code below dereferences kind and
    // date without a test, so it must not be reached when a required field is missing.
    fields.check();
    // After the fields, so that a document's own mistakes are named first.
    FiscalPeriods(_books.records(), company).requireOpen(*date);
    // The document's own currency wins, then a non-empty one on the contact's card, then the
    // company's base currency.
    const Json contactCurrency = contact ? contact->value("currency", Json()) : Json();
    const QString documentCurrency = currency ? *currency
                                     : contactCurrency.is_string() && !contactCurrency.get<std::string>().empty()
                                         ? contactCurrency.get<QString>()
                                         : member.baseCurrency();
    // Runs before a number is taken or a record stored, so a refusal leaves nothing behind.
    // Drafts, and sales without a contact, are not measured against a limit.
    if (post && *kind == u"sales_invoice" && contact)
        _requireWithinCredit(member, *contact, documentCurrency, decimalOf(Json(totals.total)));

    Json invoice = Json::object();
    invoice["number"] = _books.nextNumber(company, numberPrefix(*kind));
    invoice["kind"] = *kind;
    invoice["status"] = post ? "posted" : "draft";
    invoice["date"] = *date;
    // Negative terms count as none, so a document is never due before its own date. With 30 days,
    // one dated 10 March is due on 9 April.
    const int termsDays = contact ? int(toNumber(contact->value("payment_terms_days", Json(0)))) : 0;
    invoice["due_date"] = QDate::fromString(*date, Qt::ISODate).addDays(std::max(termsDays, 0)).toString(Qt::ISODate);
    if (contact) {
        invoice["contact_id"] = contact->at("id");
        invoice["contact"] = Books::contactSummary(*contact);
        invoice["contact_name"] = contact->value("name", Json(""));
    } else {
        invoice["contact_id"] = nullptr;
        invoice["contact_name"] = walkInName;
    }
    invoice["currency"] = documentCurrency;
    if (branch)
        invoice["branch_id"] = branch->at("id");
    if (warehouse)
        invoice["warehouse_id"] = warehouse->at("id");
    // A salesperson sent with a purchase is dropped without an error.
    if (salesperson && isSalesKind(*kind))
        invoice["salesperson_id"] = salesperson->at("id");
    if (original) {
        invoice["original_invoice_id"] = original->at("id");
        invoice["original_number"] = original->value("number", Json());
    }
    if (notes)
        invoice["notes"] = *notes;
    invoice["lines"] = totals.lines;
    invoice["subtotal"] = totals.subtotal;
    invoice["tax_total"] = totals.tax;
    invoice["total"] = totals.total;
    invoice["paid"] = 0;
    invoice["balance"] = totals.total;
    // Sales documents are issued as e-invoices when they are posted; the
    // counter value is fixed then and never reused.
    if (post && isSalesKind(*kind))
        invoice["icv"] = _books.nextInvoiceCounter(company);

    // Stored before anything else is written, since the return note and the stock movements refer
    // to the document by its id.
    invoice = _books.records().insert(company, QStringLiteral("invoices"), std::move(invoice));
    // Drafts are noted too; _checkReturn looks up the status of each noted return and counts the
    // posted ones. Noting comes after that check, so a return isn't counted against itself.
    if (original)
        _noteReturn(company, *original, invoice);
    // The entry is written before the stock moves: a receipt of goods averages
    // its cost with the stock on hand before it.
    if (post) {
        // Stores the invoice again because postInvoice answers it with unit costs on its goods
        // lines, which _moveStock and later returns read.
        invoice = _books.records().replace(company, QStringLiteral("invoices"),
                                           _entries.postInvoice(member, std::move(invoice), settledInto));
        _moveStock(member, invoice);
    }
    // A bill brings serial numbers in and a sale marks them sold; both kinds of return go through
    // returnLines.
    if (post && *kind == u"purchase_bill")
        _serials.receiveLines(company, invoice);
    else if (post && *kind == u"sales_invoice")
        _serials.markSold(company, invoice);
    else if (post)
        _serials.returnLines(company, invoice);
    return invoice;
}

// Adds up lines of the same item, so 2 boxes of 12 and 5 single pieces give 29. Free-text lines
// and items no longer in the store are left out, so an id in the result belongs to an item that
// was found.
QHash<qint64, Decimal> Invoices::_baseQuantities(qint64 company, const Json &lines)
{
    QHash<qint64, Decimal> quantities;
    for (const Json &line : lines) {
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> item = itemId ? _books.records().find(company, QStringLiteral("items"), *itemId) : std::nullopt;
        if (item)
            quantities[*itemId] += decimalOf(line.value("qty", Json(0))) * Books::unitFactor(*item, line);
    }
    return quantities;
}

void Invoices::_checkReturn(qint64 company, const Json &original, const LineTotals &totals, Fields &fields)
{
    // What the other side still holds: the original's goods and total less the
    // returns posted against it. Drafts book nothing, so they return nothing.
    const QString number = textOf(original.value("number", Json()));
    QHash<qint64, Decimal> held = _baseQuantities(company, original.value("lines", Json::array()));
    // Starts with the new return's own total, so the last check compares the sum of all returns,
    // this one included.
    Decimal returned = decimalOf(Json(totals.total));
    for (const Json &note : original.value("returns", Json::array())) {
        const std::optional<qint64> id = toId(note.value("id", Json()));
        const std::optional<Json> earlier = id ? _books.records().find(company, QStringLiteral("invoices"), *id) : std::nullopt;
        if (!earlier || earlier->value("status", Json()) != "posted")
            continue;
        returned += decimalOf(earlier->value("total", Json()));
        const QHash<qint64, Decimal> taken = _baseQuantities(company, earlier->value("lines", Json::array()));
        for (auto entry = taken.cbegin(); entry != taken.cend(); ++entry)
            held[entry.key()] -= entry.value();
    }

    // Goods are counted in base units, so a box of twelve returns twelve pieces.
    for (std::size_t index = 0; index < totals.lines.size(); ++index) {
        const Json &line = totals.lines[index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        if (!itemId)
            continue;  // a free-text line is bounded by the total alone
        const QString prefix = QStringLiteral("lines.%1.").arg(index);
        // An item that has been returned in full is still in the table with 0 left, so it passes
        // here and fails on quantity instead.
        if (!held.contains(*itemId)) {
            fields.fail(prefix + u"item_id", {Msg::ReturnItemNotSold, {number}});
            continue;
        }
        // The dereference relies on the test above: _baseQuantities enters only ids whose item it
        // found.
        const Decimal factor = Books::unitFactor(*_books.records().find(company, QStringLiteral("items"), *itemId), line);
        const Decimal qty = decimalOf(line.value("qty", Json(0))) * factor;
        // A reference, so that several lines of one item draw on the same remainder. With 24
        // pieces held, a first line of one box of 12 leaves 12, and a second line of two boxes
        // fails.
        Decimal &left = held[*itemId];
        if (qty > left) {
            // The message gives the remainder in the line's own unit: 30 pieces left show as 2.5
            // for boxes of 12. It shows 0 when nothing is left or the factor is zero, which also
            // avoids dividing by it.
            const Decimal shown = left > Decimal() && !factor.isZero() ? (left / factor).rounded(3) : Decimal();
            fields.fail(prefix + u"qty", {Msg::ReturnQtyOverSold, {QString::fromStdString(shown.plain()), number}});
        }
        left -= qty;
    }

    const Decimal originalTotal = decimalOf(original.value("total", Json()));
    // Returning exactly the full total is allowed. With an original of 100 and posted returns of
    // 70, a new return of 40 makes 110 and is refused.
    if (returned > originalTotal)
        fields.fail(QStringLiteral("lines"), {Msg::ReturnOverTotal, {number, moneyText(storedMoney(returned)),
                                                                     moneyText(storedMoney(originalTotal))}});
}

// Takes its own copy of the original, adds the id, number and total, and writes the whole record
// back. The first return creates the list.
void Invoices::_noteReturn(qint64 company, Json original, const Json &invoice)
{
    original["returns"].push_back(
        {{"id", invoice.at("id")}, {"number", invoice.at("number")}, {"total", invoice.at("total")}});
    _books.records().replace(company, QStringLiteral("invoices"), std::move(original));
}

void Invoices::_moveStock(const Membership &member, const Json &invoice)
{
    const qint64 company = member.companyId;
    const QString items = QStringLiteral("items");
    const QString kind = textOf(invoice.value("kind", Json()));
    StockMovement movement{.warehouseId = _stock.warehouseOf(company, toId(invoice.value("warehouse_id", Json()))),
                           .date = textOf(invoice.value("date", Json())),
                           .documentType = QStringLiteral("invoices"),
                           .documentId = invoice.at("id").get<qint64>()};
    // Only a bill's cost is converted with the rate; a customer's return takes its unit cost as it
    // stands, so no rate is looked up for the other kinds.
    const Decimal rate = kind == u"purchase_bill" ? _entries.rateOn(member, textOf(invoice.value("currency", Json())),
                                                                    movement.date)
                                                  : Decimal(1);
    const Json &lines = invoice["lines"];
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Json &line = lines[index];
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> item = itemId ? _books.records().find(company, items, *itemId) : std::nullopt;
        if (!item)
            continue;
        // The sign carries the direction: selling 2 boxes of 12 gives -24, and a customer bringing
        // them back gives 24.
        const Decimal baseQty = decimalOf(line.value("qty", Json(0))) * Books::unitFactor(*item, line) * stockDirection(kind);
        // Movements number lines from 1. The same movement object serves all lines, so line, cost,
        // item and quantity have to be set anew before each record call.
        movement.line = qint64(index) + 1;
        movement.unitCost = receiptCost(kind, line, rate, baseQty);
        if (item->value("kind", Json()) == "stock") {
            movement.itemId = *itemId;
            movement.qty = baseQty;
            _stock.record(company, movement);
            continue;
        }
        // A bundle holds no stock of its own: its components move.
        if (item->value("kind", Json()) != "bundle")
            continue;
        // The cost worked out above is per bundle, not per component, so it must not be noted on
        // the components.
        movement.unitCost = std::nullopt;
        for (const Json &component : item->value("components", Json::array())) {
            const std::optional<qint64> componentId = toId(component.value("component_id", Json()));
            if (componentId && _books.records().find(company, items, *componentId)) {
                movement.itemId = *componentId;
                // Two bundles sold with 3 of a component each give -2 * 3 = -6. A component
                // without a quantity counts as one, and one whose item isn't found is skipped.
                movement.qty = baseQty * decimalOf(component.value("qty", Json(1)));
                _stock.record(company, movement);
            }
        }
    }
}

// Under the company's "block" policy a posted sales invoice may not take its
// customer past the limit on their card, whichever client sends it (one
// queued offline has met no check of the client's).
void Invoices::_requireWithinCredit(const Membership &member, const Json &contact, const QString &documentCurrency,
                                    Decimal amount)
{
    // Under any other credit mode the customer's exposure isn't even computed.
    if (companySettings::creditModeOf(member.company) != u"block")
        return;
    const CustomerCredit credit = customerCredit(_books.records(), member, contact);
    if (!credit.exceededBy(amount, documentCurrency))
        return;
    const auto figure = [](Decimal value) { return QString::number(storedMoney(value), 'f', 2); };
    // The message names the limit, the present exposure and the exposure with this invoice added.
    // Reading the limit relies on exceededBy being true only where one is set.
    throw HttpError::invalid(QStringLiteral("contact_id"),
                             {Msg::CreditLimitExceeded,
                              {figure(*credit.limit), figure(credit.exposure), figure(credit.exposure + amount)}});
}
