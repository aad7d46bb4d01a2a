/*
 * Keeps the cash count of a counter shift from opening to closing. openShift stores a record with
 * zero sales, recordSale adds what each sale brought in, and closeShift compares the counted cash
 * with the opening cash plus those sales. The running totals live in the shift record itself, so
 * every sale must write it back.
 */
#include "point_of_sale.h"

#include "books.h"
#include "invoices.h"
#include "record_store.h"
#include "router.h"

namespace {

const QString shifts = QStringLiteral("pos_sessions");

} // namespace

Json PointOfSale::openShift(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    requireWrite(member, QStringLiteral("pos"));
    Fields fields(data);
    const std::optional<Json> box = _books.reference(company, QStringLiteral("cash_boxes"), fields, "cash_box_id", Fields::Required);
    const double openingCash = fields.number("opening_cash").value_or(0);
    // The lookup for an open shift needs a real cash box; without one, the problem is already
    // noted in fields.
    if (box) {
        ListQuery open;
        open.equals = {{QStringLiteral("status"), QStringLiteral("open")},
                       {QStringLiteral("cash_box_id"), textOf(box->at("id"))}};
        if (_books.records().list(company, shifts, open).total > 0)
            fields.fail(QStringLiteral("cash_box_id"), {Msg::ShiftAlreadyOpen});
    }
    // Must come before the insert: it raises the noted problems, and box is dereferenced below
    // without another test.
    fields.check();
    return _books.records().insert(company, shifts,
                                   {{"number", _books.nextNumber(company, QStringLiteral("POS"))},
                                    {"status", "open"},
                                    {"cash_box_id", box->at("id")},
                                    {"currency", box->value("currency", Json(member.baseCurrency()))},
                                    {"opening_cash", roundMoney(openingCash)},
                                    {"cash_sales", 0},
                                    {"sales_count", 0},
                                    {"opened_by", {{"id", member.userId}, {"name", member.userName}}}});
}

Json PointOfSale::recordSale(const Membership &member, const Json &data)
{
    const qint64 company = member.companyId;
    requireWrite(member, QStringLiteral("pos"));
    Fields fields(data);
    std::optional<Json> shift = _books.reference(company, shifts, fields, "pos_session_id", Fields::Required);
    // A closed shift takes no more sales, as its difference has already been worked out.
    if (shift && shift->value("status", Json()) != "open")
        fields.fail(QStringLiteral("pos_session_id"), {Msg::SessionNotOpen});
    double received = 0;
    for (const Json &payment : fields.objects("payments").value_or(Json::array()))
        received += toNumber(payment.value("amount", Json(0)));
    fields.check();

    // The currency comes from the shift, not from the request, so all amounts added to cash_sales
    // are in one currency.
    Json invoiceData = {{"kind", "sales_invoice"}, {"date", data.value("date", Json())}, {"post", true},
                        {"currency", shift->value("currency", Json())}, {"lines", data.value("lines", Json())}};
    if (data.contains("salesperson_id"))
        invoiceData["salesperson_id"] = data["salesperson_id"];
    // The shift is still unchanged here, so an invoice that is refused leaves its totals as they
    // were.
    Json invoice = _invoices.create(member, invoiceData, true);

    // Change is handed back, so the shift keeps at most the invoice total.
    const double paid = roundMoney(std::min(received, toNumber(invoice["total"])));
    invoice["paid"] = paid;
    // For a total of 46, receiving 50 gives paid 46 and balance 0; receiving 30 gives paid 30 and
    // balance 16.
    invoice["balance"] = roundMoney(toNumber(invoice["total"]) - paid);
    invoice["pos_session_id"] = shift->at("id");
    invoice = _books.records().replace(company, QStringLiteral("invoices"), std::move(invoice));

    (*shift)["cash_sales"] = roundMoney(toNumber(shift->value("cash_sales", Json(0))) + paid);
    (*shift)["sales_count"] = shift->value("sales_count", 0) + 1;
    _books.records().replace(company, shifts, std::move(*shift));
    return invoice;
}

// Changes only the given object; storing it is left to the caller. With 100 at opening, 250 in
// sales and 345 counted, the difference is -5: negative means cash is missing, positive that there
// is too much.
void PointOfSale::closeShift(Json &shift, double countedCash, const QString &closedAt)
{
    const double expected = toNumber(shift.value("opening_cash", Json(0))) + toNumber(shift.value("cash_sales", Json(0)));
    shift["status"] = "closed";
    shift["counted_cash"] = roundMoney(countedCash);
    shift["difference"] = roundMoney(countedCash - expected);
    shift["closed_at"] = closedAt;
}
