/*
 * Answers three report routes with tables added up from one company's posted invoices, by contact
 * or by salesperson. Each request reads its period, walks the shared invoice digest, keeps what
 * PostedWithin accepts, converts amounts to the base currency through DocumentRates and gathers
 * them in a hash before ordering the rows. Sums stay in whole thousandths until money turns them
 * into the figures of the answer.
 */
#include "reports/party_tables.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/amounts.h"
#include "reports/document_rates.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"
#include "storage/record_store.h"

using namespace reports;

namespace {

// Also holds the totals of the whole table, where only the three amounts are used.
struct PartyRow {
    std::optional<qint64> contact;  // none: sales at the counter, to no one in particular
    QString issuedTo;
    int count = 0;
    int returns = 0;
    qint64 net = 0;  // thousandths of the base currency, as the three below
    qint64 tax = 0;
    qint64 total = 0;
};

struct SellerRow {
    qint64 id = 0;
    int count = 0;
    qint64 net = 0;
};

} // namespace

// The handlers capture this object, so it must outlive the routes it adds.
void PartyTables::addRoutes(Router &router)
{
    addReport(router, "reports/sales-by-customer", [this](const Call &call) { return _byContact(call, true); });
    addReport(router, "reports/purchases-by-supplier", [this](const Call &call) { return _byContact(call, false); });
    addReport(router, "reports/sales-by-salesperson", [this](const Call &call) { return _bySalesperson(call); });
}

Json PartyTables::_byContact(const Call &call, bool sales)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    DocumentRates rates(_entries, call.member());
    const PostedWithin within(period);
    QHash<qint64, PartyRow> byContact;  // ids start at 1: 0 holds the sales to no one
    for (const InvoiceFacts &invoice : _digests.invoices.of(company)) {
        if (invoice.sales() != sales || !within(invoice))
            continue;
        PartyRow &row = byContact[invoice.contactId.value_or(0)];
        // Key 0 exists only in the hash: the row keeps the empty contact, which later gives a null
        // contact_id and takes the name from issuedTo instead of from the contacts table.
        row.contact = invoice.contactId;
        if (!invoice.contactId)
            row.issuedTo = invoice.contactName;
        ++(invoice.isReturn() ? row.returns : row.count);
        // Returns carry sign -1: a sale of 100000 and a return of 30000 leave 70000 here, while
        // count and returns each go up by one.
        row.net += invoice.sign() * rates.inBase(invoice, invoice.subtotal);
        row.tax += invoice.sign() * rates.inBase(invoice, invoice.tax);
        row.total += invoice.sign() * rates.inBase(invoice, invoice.total);
    }

    // Added up before keepFirst touches the rows, so the totals cover every contact of the period
    // even when the list is cut.
    PartyRow totals;
    QList<PartyRow> rows;
    for (const PartyRow &row : std::as_const(byContact)) {
        totals.net += row.net;
        totals.tax += row.tax;
        totals.total += row.total;
        rows.append(row);
    }
    // Largest total first. Equal totals fall back to the contact id, which no two rows share, so
    // the order does not depend on the hash; an empty optional sorts before any id.
    const bool truncated = keepFirst(rows, [](const PartyRow &a, const PartyRow &b) {
        return a.total != b.total ? a.total > b.total : a.contact < b.contact;
    });
    QList<qint64> shown;
    for (const PartyRow &row : rows)
        if (row.contact)
            shown.append(*row.contact);
    const QHash<qint64, QString> names = namesOf(_database, company, QStringLiteral("contacts"), shown, call.lang());

    Json listed = Json::array();
    for (const PartyRow &row : rows)
        listed.push_back({{"contact_id", row.contact ? Json(*row.contact) : Json()},
                          {"name", row.contact ? names.value(*row.contact) : nameIn(row.issuedTo, call.lang())},
                          {"count", row.count},
                          {"returns", row.returns},
                          {"net", money(row.net)},
                          {"tax", money(row.tax)},
                          {"total", money(row.total)}});
    return {{"from", period.from},
            {"to", period.to},
            {"rows", listed},
            {"totals", {{"net", money(totals.net)}, {"tax", money(totals.tax)}, {"total", money(totals.total)}}},
            {"truncated", truncated}};
}

Json PartyTables::_bySalesperson(const Call &call)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    DocumentRates rates(_entries, call.member());
    const PostedWithin within(period);
    QHash<qint64, SellerRow> bySeller;
    for (const InvoiceFacts &invoice : _digests.invoices.of(company)) {
        if (!invoice.sales() || !invoice.salespersonId || !within(invoice))
            continue;
        SellerRow &row = bySeller[*invoice.salespersonId];
        row.id = *invoice.salespersonId;
        // A return made for a salesperson takes its amount off their sales, not off their count.
        if (!invoice.isReturn())
            ++row.count;
        row.net += invoice.sign() * rates.inBase(invoice, invoice.subtotal);
    }

    // Keyed by id once, so that the rows below need no query each.
    QHash<qint64, Json> salespeople;
    for (Json &person : _records.list(company, QStringLiteral("salespeople"), {}).rows)
        salespeople.insert(person.at("id").get<qint64>(), std::move(person));
    QList<SellerRow> rows = bySeller.values();
    std::sort(rows.begin(), rows.end(), [](const SellerRow &a, const SellerRow &b) {
        return a.net != b.net ? a.net > b.net : a.id < b.id;
    });
    Json listed = Json::array();
    qint64 net = 0;
    Decimal commission;
    for (const SellerRow &row : rows) {
        // A seller whose record is not found still gets a row and counts in the net; the empty
        // object makes the rate default to 0 and the name to an empty text.
        const Json person = salespeople.value(row.id, Json::object());
        const Decimal rate = decimalOf(person.value("commission_rate", Json(0)));
        // The rate is a percentage: a net of 1234500 thousandths at 5 earns 1234.5 * 5 / 100 =
        // 61.725. Returns above sales make both net and commission negative.
        const Decimal earned = decimalOfMilli(row.net) * rate / Decimal(100);
        listed.push_back({{"id", row.id},
                          {"name", localized(person.value("name", Json("")), call.lang())},
                          {"count", row.count},
                          {"net", money(row.net)},
                          {"rate", rate.toDouble()},
                          {"commission", money(earned)}});
        net += row.net;
        // The exact commission is added, not the figure shown in the row, so the total goes
        // through money once.
        commission += earned;
    }
    return {{"from", period.from}, {"to", period.to}, {"rows", listed}, {"net", money(net)}, {"commission", money(commission)}};
}
