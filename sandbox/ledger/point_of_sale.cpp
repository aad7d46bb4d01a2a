/*
 * Runs a cash drawer from its opening to its count. openShift stores a shift for a cash box,
 * recordSale turns a sale into a paid invoice and adds it to the shift's running figures, and
 * closeShift sets the counted cash against the expected cash. Expected cash is the opening cash
 * plus the cash sales throughout. openShift and recordSale store the shift themselves, while
 * closeShift only changes the object it is given.
 */
#include "ledger/point_of_sale.h"

#include "ledger/amounts.h"
#include "ledger/books.h"
#include "ledger/invoices.h"
#include "storage/record_store.h"
#include "http/router.h"
#include "ledger/serial_numbers.h"

#include <QDateTime>

namespace {

const QString shifts = QStringLiteral("pos_sessions");
const QString area = QStringLiteral("pos");

// Far beyond any drawer; keeps the figures within an exact decimal.
constexpr qint64 maxCash = 1'000'000'000'000;

// A cash figure of a request: a number from 0 up to `maxCash`, exact as typed.
std::optional<Decimal> cashAmount(Fields &fields, const char *key, Fields::Need need)
{
    // Failures are noted on `fields` and the result is then empty, so the caller has to run
    // fields.check() before it relies on the amount.
    const std::optional<double> amount = fields.number(key, need);
    if (!amount)
        return std::nullopt;
    if (*amount < 0) {
        fields.fail(fields.nameOf(key), {Msg::FieldNegative, {fields.nameOf(key)}});
        return std::nullopt;
    }
    if (*amount > double(maxCash)) {
        fields.fail(fields.nameOf(key), {Msg::FieldTooLarge, {fields.nameOf(key), QString::number(maxCash)}});
        return std::nullopt;
    }
    return decimalOf(Json(*amount));
}

QString now()
{
    // Kept in UTC, so that stored times do not depend on the time zone of the machine.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

Json person(const Membership &member)
{
    // The name is copied beside the id, so a shift can be shown without looking the user up.
    return {{"id", member.userId}, {"name", member.userName}};
}

} // namespace

Json PointOfSale::openShift(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    requireWrite(member, area);
    Fields fields(data);
    const std::optional<Json> box = _books.reference(company, QStringLiteral("cash_boxes"), fields, "cash_box_id", Fields::Required);
    const Decimal openingCash = cashAmount(fields, "opening_cash", Fields::Optional).value_or(Decimal());
    // Two open shifts on one box would share a drawer, and its count could not be set against
    // either one's expected cash.
    if (box) {
        // Only the total of this query is read, not its rows.
        ListQuery open;
        open.equals = {{QStringLiteral("status"), QStringLiteral("open")},
                       {QStringLiteral("cash_box_id"), textOf(box->at("id"))}};
        open.limit = 0;
        if (_books.records().list(company, shifts, open).total > 0)
            fields.fail(QStringLiteral("cash_box_id"), {Msg::ShiftAlreadyOpen});
    }
    fields.check();
    const double opening = storedMoney(openingCash);
    // No sales are counted yet, so the expected cash starts as the opening cash, which is 0 when
    // the request gives none.
    return _books.records().insert(company, shifts,
                                   {{"number", _books.nextNumber(company, QStringLiteral("POS"))},
                                    {"status", "open"},
                                    {"cash_box_id", box->at("id")},
                                    {"cash_box", {{"id", box->at("id")}, {"name", box->value("name", Json(""))}}},
                                    {"currency", box->value("currency", Json(member.baseCurrency()))},
                                    {"opened_at", now()},
                                    {"opened_by", person(member)},
                                    {"opening_cash", opening},
                                    {"sales_count", 0},
                                    {"cash_sales", 0.0},
                                    {"expected_cash", opening}});
}

Json PointOfSale::recordSale(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    requireWrite(member, area);
    Fields fields(data);
    std::optional<Json> shift = _books.reference(company, shifts, fields, "pos_session_id", Fields::Required);
    if (shift && shift->value("status", Json()) != "open")
        fields.fail(QStringLiteral("pos_session_id"), {Msg::SessionNotOpen});
    // This and checkSale are both handed `fields`, so they have to run before fields.check().
    const Decimal received = _received(fields);
    if (const std::optional<Json> lines = fields.objects("lines", Fields::Required))
        _serials.checkSale(company, *lines, fields);
    fields.check();

    // The invoice is built from chosen members only. The kind and the posting are fixed and the
    // currency is the shift's, so the request cannot set them.
    Json invoiceData = {{"kind", "sales_invoice"}, {"date", data.value("date", Json())}, {"post", true},
                        {"currency", shift->value("currency", Json())}, {"lines", data.value("lines", Json())}};
    if (data.contains("salesperson_id"))
        invoiceData["salesperson_id"] = data["salesperson_id"];
    // The money is in the drawer at once: the sale debits the shift's cash
    // box instead of a customer's receivable.
    const std::optional<qint64> boxId = toId(shift->value("cash_box_id", Json()));
    const std::optional<Json> box = boxId ? _books.records().find(company, QStringLiteral("cash_boxes"), *boxId) : std::nullopt;
    Json invoice = _invoices.create(member, invoiceData, true, box ? toId(box->value("account_id", Json())) : std::nullopt);

    // The total is known only once the invoice writer has priced the lines. A
    // sale is only ever pushed, and the push undoes the effects of an
    // operation it refuses, so refusing here leaves no invoice behind.
    const Decimal total = decimalOf(invoice["total"]);
    // An exact payment is enough: for a total of 80.00, 80.00 passes and 79.99 is refused. With
    // 100.00 received, the invoice still records 80.00 as paid.
    if (received < total)
        throw HttpError::invalid(QStringLiteral("payments"),
                                 {Msg::SaleUnderpaid, {moneyText(storedMoney(received)), moneyText(storedMoney(total))}});
    // Change is handed back, so the drawer keeps the total and no more.
    invoice["paid"] = invoice["total"];
    invoice["balance"] = 0.0;
    invoice["pos_session_id"] = shift->at("id");
    invoice["sold_at"] = now();
    // A second write of the invoice, because the payment and the link to the shift are added after
    // the invoice writer has returned it.
    invoice = _books.records().replace(company, QStringLiteral("invoices"), std::move(invoice));

    // With 50.00 in the drawer at opening and 120.00 sold before, a sale of 80.00 gives cash sales
    // of 200.00 and an expected 250.00.
    const Decimal cashSales = decimalOf(shift->value("cash_sales", Json(0))) + total;
    (*shift)["cash_sales"] = storedMoney(cashSales);
    (*shift)["expected_cash"] = storedMoney(decimalOf(shift->value("opening_cash", Json(0))) + cashSales);
    (*shift)["sales_count"] = shift->value("sales_count", 0) + 1;
    _books.records().replace(company, shifts, std::move(*shift));
    return invoice;
}

// The shift's status is not looked at here, so the caller has to pass one that is still open and
// store it afterwards.
void PointOfSale::closeShift(Json &shift, const Json &countedCash, const Membership &closer)
{
    // Wraps the bare figure in an object so that it goes through the same checks as other cash
    // amounts and errors can name "counted_cash".
    Fields fields(Json{{"counted_cash", countedCash}});
    const std::optional<Decimal> counted = cashAmount(fields, "counted_cash", Fields::Required);
    fields.check();
    // The stored figures are cents already; the count is taken to the cent too.
    const Decimal expected = decimalOf(shift.value("opening_cash", Json(0))) + decimalOf(shift.value("cash_sales", Json(0)));
    const Decimal countedCents = counted->rounded(2);
    shift["status"] = "closed";
    shift["expected_cash"] = storedMoney(expected);
    shift["counted_cash"] = storedMoney(countedCents);
    // Negative when cash is short: 248.50 counted against 250.00 expected gives -1.50.
    shift["difference"] = storedMoney(countedCents - expected);
    shift["closed_at"] = now();
    shift["closed_by"] = person(closer);
}

// Reads only the amounts of the payments. Without payments the sum is 0, and recordSale compares
// it once the total is known.
Decimal PointOfSale::_received(Fields &fields)
{
    Decimal received;
    const Json payments = fields.objects("payments").value_or(Json::array());
    for (std::size_t index = 0; index < payments.size(); ++index) {
        Fields payment(payments[index], QStringLiteral("payments.%1.").arg(index));
        if (const std::optional<Decimal> amount = cashAmount(payment, "amount", Fields::Required))
            received += *amount;
        // A failed amount is missing from the sum, but its failure is carried over here and stops
        // recordSale at its check.
        fields.adopt(payment);
    }
    return received;
}
