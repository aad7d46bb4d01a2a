/*
 * Sets the net sales of each posted sales invoice in a period against the cost of its goods.
 * _profit walks the invoice digests, converts sales through one DocumentRates shared by the whole
 * run, and adds up line costs. The totals are summed before the rows are cut to what the report
 * lists, so they also cover the invoices left out.
 */
#include "reports/invoice_profit_report.h"

#include "http/router.h"
#include "reports/document_rates.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"

using namespace reports;

namespace {

// Sales are in thousandths and cost in whole currency units, so sales must pass through
// decimalOfMilli before the two are subtracted.
struct Earned {
    qint64 id = 0;
    QString number;
    QDate date;
    QString contact;
    qint64 sales = 0;  // thousandths of the base currency
    Decimal cost;
};

} // namespace

void InvoiceProfitReport::addRoutes(Router &router)
{
    addReport(router, "reports/invoice-profit", [this](const Call &call) { return _profit(call); });
}

// Sales come from the invoice's subtotal, while cost is built line by line as unit cost times the
// quantity in base units.
Json InvoiceProfitReport::_profit(const Call &call)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    const QHash<qint64, ItemFacts> &items = _digests.items.of(company);
    const QHash<qint64, InvoiceFacts> &invoices = _digests.invoices.of(company);
    DocumentRates rates(_entries, call.member());
    const PostedWithin within(period);
    QList<Earned> rows;
    qint64 sales = 0;
    Decimal cost;
    for (auto invoice = invoices.cbegin(); invoice != invoices.cend(); ++invoice) {
        // Returns are another kind and are not netted here, unlike in the tables by item.
        if (invoice->kind != InvoiceKind::SalesInvoice || !within(*invoice))
            continue;
        Earned earned = {.id = invoice.key(), .number = invoice->number, .date = invoice->date,
                         .contact = invoice->contactName, .sales = rates.inBase(*invoice, invoice->subtotal), .cost = {}};
        // Goods carry the cost they left stock at; services cost nothing here.
        for (const InvoiceLine &line : invoice->lines)
            if (line.unitCost)
                earned.cost += *line.unitCost * baseQty(line, items);
        // In cents each, so that every row's profit is its sales less its cost as shown.
        earned.cost = earned.cost.rounded(2);
        // Adding the rounded costs keeps the total equal to the sum of the rows: two costs of
        // 10.004 give 10.00 + 10.00 = 20.00, where rounding at the end would give 20.01.
        sales += earned.sales;
        cost += earned.cost;
        rows.append(std::move(earned));
    }
    // The id settles invoices of the same date, so the order, and with it the choice of rows kept,
    // does not depend on the hash's order.
    const bool truncated = keepFirst(rows, [](const Earned &a, const Earned &b) {
        return a.date != b.date ? a.date > b.date : a.id > b.id;
    });
    Json listed = Json::array();
    for (const Earned &row : rows) {
        const Decimal earned = decimalOfMilli(row.sales);
        listed.push_back({{"id", row.id},
                          {"number", row.number},
                          {"date", row.date.toString(Qt::ISODate)},
                          {"contact", nameIn(row.contact, call.lang())},
                          {"sales", money(row.sales)},
                          {"cost", money(row.cost)},
                          {"profit", money(earned - row.cost)},
                          {"margin", QString::number(percent(earned - row.cost, earned), 'f', 1)}});
    }
    return {{"from", period.from},
            {"to", period.to},
            {"rows", listed},
            {"sales", money(sales)},
            {"cost", money(cost)},
            {"profit", money(decimalOfMilli(sales) - cost)},
            {"truncated", truncated}};
}
