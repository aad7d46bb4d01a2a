/*
 * Records money received or paid out and sets it against invoices. It keeps a payment's
 * "available" in step with the "paid" and "balance" of the invoices. create stores a payment, has
 * it posted and settles the invoices named in the request; apply does the settling later, for
 * money still available, and posts nothing itself. Both change the invoices through _allocate,
 * which releaseAllocations runs with the opposite sign. create and apply make several writes that
 * only fit together as a whole.
 */
#include "ledger/payments.h"

#include "ledger/amounts.h"
#include "ledger/books.h"
#include "ledger/document_entries.h"
#include "ledger/invoice_access.h"
#include "storage/record_store.h"
#include "http/router.h"

namespace {

// The kind of money that settles an invoice of `kind` in advance; empty for
// returns, which take no advance.
QString advanceKindFor(const QString &kind)
{
    if (kind == u"sales_invoice")
        return QStringLiteral("receipt");
    if (kind == u"purchase_bill")
        return QStringLiteral("payment");
    return {};
}

} // namespace

// Nothing is written before fields.check(), so a refused request takes no number and touches no
// invoice.
Json Payments::create(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    Fields fields(data);
    const std::optional<QString> kind =
        fields.choice("kind", {QStringLiteral("receipt"), QStringLiteral("payment")}, Fields::Required);
    // Without a kind it is not known which permission to ask for. Such a request ends at
    // fields.check(), as the kind is required.
    if (kind)
        requireWrite(member, *kind == u"receipt" ? QStringLiteral("sales") : QStringLiteral("purchases"));
    const std::optional<Json> contact = _books.reference(company, QStringLiteral("contacts"), fields, "contact_id");
    const std::optional<Json> box = _books.reference(company, QStringLiteral("cash_boxes"), fields, "cash_box_id", Fields::Required);
    const std::optional<QString> date = fields.date("date", Fields::Required);
    const std::optional<double> amount = fields.number("amount", Fields::Required);
    const std::optional<QString> method = fields.text("method");
    const std::optional<QString> reference = fields.text("reference");
    const std::optional<QString> notes = fields.text("notes");
    const Json allocations = fields.objects("allocations").value_or(Json::array());
    if (amount && *amount <= 0)
        fields.fail(QStringLiteral("amount"), {Msg::FieldPositive, {QStringLiteral("amount")}});

    Json stored = Json::array();
    double allocated = 0;
    for (std::size_t index = 0; index < allocations.size(); ++index) {
        const QString prefix = QStringLiteral("allocations.%1.").arg(index);
        Fields allocation(allocations[index], prefix);
        const std::optional<Json> invoice =
            _books.reference(company, QStringLiteral("invoices"), allocation, "invoice_id", Fields::Required);
        const std::optional<double> share = allocation.number("amount", Fields::Required);
        if (share && *share <= 0)
            allocation.fail(prefix + u"amount", {Msg::FieldPositive, {prefix + u"amount"}});
        // Leaves half a cent of slack for figures held as doubles: against a balance of 100.00, a
        // share of 100.004 passes and 100.01 is refused.
        if (invoice && share && *share > toNumber(invoice->value("balance", Json(0))) + 0.005)
            allocation.fail(prefix + u"amount", {Msg::AllocationTooLarge, {textOf(invoice->value("number", Json()))}});
        if (invoice && contact && invoice->value("contact_id", Json()) != contact->at("id"))
            allocation.fail(prefix + u"invoice_id", {Msg::FieldReference, {prefix + u"invoice_id"}});
        // The invoice and the share are dereferenced here, so only an entry without failures may
        // pass.
        if (allocation.ok()) {
            stored.push_back({{"invoice_id", invoice->at("id")}, {"number", invoice->value("number", Json())},
                              {"amount", roundMoney(*share)}});
            allocated += *share;
        }
        fields.adopt(allocation);
    }
    // The shares may add up to less than the amount, and what is left stays available. The same
    // half cent of slack applies.
    if (amount && allocated > *amount + 0.005)
        fields.fail(QStringLiteral("allocations"), {Msg::FieldTooLarge, {QStringLiteral("allocations"), QString::number(*amount, 'f', 2)}});
    // From here on the required values can be dereferenced; the contact, method, reference and
    // notes may still be empty.
    fields.check();

    Json payment = Json::object();
    payment["number"] = _books.nextNumber(company, *kind == u"receipt" ? QStringLiteral("RCT") : QStringLiteral("PAY"));
    payment["kind"] = *kind;
    payment["status"] = "posted";
    payment["date"] = *date;
    payment["contact_id"] = contact ? contact->at("id") : Json();
    payment["contact"] = contact ? Books::contactSummary(*contact) : Json();
    payment["cash_box_id"] = box->at("id");
    // The money takes the currency of the cash box it passes through, not one from the request. A
    // box without a currency counts as base currency.
    payment["currency"] = box->value("currency", Json(member.baseCurrency()));
    payment["amount"] = roundMoney(*amount);
    payment["allocations"] = stored;
    // A payment of 100.00 with 60.00 allocated keeps 40.00 available, which advancesFor finds and
    // apply can use.
    payment["available"] = roundMoney(*amount - allocated);
    if (method)
        payment["method"] = *method;
    if (reference)
        payment["reference"] = *reference;
    if (notes)
        payment["notes"] = *notes;
    payment = _books.records().insert(company, QStringLiteral("payments"), std::move(payment));
    // Gets the row as insert returned it, not the one built above, so the payment has to be stored
    // first.
    _entries.postPayment(member, payment);
    _allocate(company, stored, 1);
    return payment;
}

// Changes only the invoices; the payment keeps its list of allocations. Call it once per payment,
// as a second call would take the amounts off again.
void Payments::releaseAllocations(qint64 company, const Json &payment)
{
    _allocate(company, payment.value("allocations", Json::array()), -1);
}

void Payments::_allocate(qint64 company, const Json &allocations, double sign)
{
    for (const Json &allocation : allocations) {
        const std::optional<qint64> invoiceId = toId(allocation.value("invoice_id", Json()));
        std::optional<Json> invoice = invoiceId ? _books.records().find(company, QStringLiteral("invoices"), *invoiceId)
                                                : std::nullopt;
        // An invoice that is not found is passed over, and the other allocations still go through.
        if (!invoice)
            continue;
        // Each round reads the invoice afresh, so two allocations to the same invoice build on
        // each other. The balance is worked out from the total, not from the old balance, so that
        // it cannot drift away from what is paid.
        const double paid = roundMoney(toNumber(invoice->value("paid", Json(0))) + sign * toNumber(allocation["amount"]));
        (*invoice)["paid"] = paid;
        (*invoice)["balance"] = roundMoney(toNumber(invoice->value("total", Json(0))) - paid);
        _books.records().replace(company, QStringLiteral("invoices"), std::move(*invoice));
    }
}

QList<Json> Payments::advancesFor(qint64 company, const Json &invoice)
{
    const QString kind = advanceKindFor(textOf(invoice.value("kind", Json())));
    // Without a contact there is nobody whose advances could be looked up.
    if (kind.isEmpty() || invoice.value("contact_id", Json()).is_null())
        return {};
    ListQuery query;
    query.equals = {{QStringLiteral("contact_id"), textOf(invoice.at("contact_id"))},
                    {QStringLiteral("kind"), kind},
                    {QStringLiteral("status"), QStringLiteral("posted")},
                    {QStringLiteral("currency"), textOf(invoice.value("currency", Json()))}};
    QList<Json> advances;
    for (Json &payment : _books.records().list(company, QStringLiteral("payments"), query).rows)
        if (decimalOf(payment.value("available", Json())) > Decimal())
            advances.append(std::move(payment));
    return advances;
}

Json Payments::apply(const Membership &member, Json payment, const Json &data)
{
    const qint64 company = member.companyId;
    const QString kind = textOf(payment.value("kind", Json()));
    requireWrite(member, kind == u"receipt" ? QStringLiteral("sales") : QStringLiteral("purchases"));
    if (payment.value("status", Json()) != "posted")
        throw HttpError(422, "not_allowed", {Msg::ActionNotAllowed, {textOf(payment.value("status", Json()))}});

    Fields fields(data);
    const std::optional<Json> invoice = _books.reference(company, QStringLiteral("invoices"), fields, "invoice_id", Fields::Required);
    const std::optional<double> amount = fields.number("amount", Fields::Required);
    if (amount && *amount <= 0)
        fields.fail(QStringLiteral("amount"), {Msg::FieldPositive, {QStringLiteral("amount")}});
    fields.check();

    // From here each check throws at once, so only the first mismatch between the payment and the
    // invoice is reported.
    const QString number = textOf(invoice->value("number", Json()));
    const QString invoiceField = QStringLiteral("invoice_id");
    if (!isOpenInvoice(*invoice))
        throw HttpError::invalid(invoiceField, {Msg::InvoiceNotOpen, {number}});
    // A return has an empty advance kind, which matches neither a receipt nor a payment.
    if (advanceKindFor(textOf(invoice->value("kind", Json()))) != kind)
        throw HttpError::invalid(invoiceField, {Msg::AdvanceWrongDirection});
    if (invoice->value("contact_id", Json()) != payment.value("contact_id", Json()))
        throw HttpError::invalid(invoiceField, {Msg::AdvanceOtherContact});
    const QString currency = textOf(payment.value("currency", Json()));
    const QString invoiceCurrency = textOf(invoice->value("currency", Json()));
    // The amount is taken off both sides without conversion, so the currencies have to be the
    // same.
    if (currency != invoiceCurrency)
        throw HttpError::invalid(invoiceField, {Msg::AdvanceOtherCurrency, {currency, invoiceCurrency}});

    // Rounded before the comparisons, so that the figure tested is the one stored: 50.004 counts
    // as 50.00 and fits 50.00 available. As exact decimals, these need no slack like that in
    // create.
    const Decimal applied = decimalOf(Json(*amount)).rounded(2);
    const Decimal available = decimalOf(payment.value("available", Json()));
    const Decimal balance = decimalOf(invoice->value("balance", Json()));
    if (applied > available)
        throw HttpError::invalid(QStringLiteral("amount"), {Msg::AdvanceOverAvailable, {moneyText(available.toDouble())}});
    if (applied > balance)
        throw HttpError::invalid(QStringLiteral("amount"), {Msg::AmountOverBalance, {number, moneyText(balance.toDouble())}});

    const Json allocation = {{"invoice_id", invoice->at("id")}, {"number", invoice->value("number", Json())},
                             {"amount", storedMoney(applied)}};
    payment["allocations"].push_back(allocation);
    payment["available"] = storedMoney(available - applied);
    payment = _books.records().replace(company, QStringLiteral("payments"), std::move(payment));
    // Hands over only the new allocation; the payment's whole list would count the earlier ones a
    // second time.
    _allocate(company, Json::array({allocation}), 1);
    return payment;
}
