#include "reports/aging_report.h"

#include "http/router.h"
#include "ledger/account_roles.h"
#include "reports/document_rates.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"
#include "storage/database.h"

#include <QDate>

#include <array>
#include <numeric>

using namespace reports;

namespace {

// Not yet due, then 1–30, 31–60, 61–90 and over 90 days past due.
constexpr std::array<const char *, 5> bucketKeys = {"current", "1_30", "31_60", "61_90", "over_90"};
using Buckets = std::array<qint64, 5>;

// The bucket of an amount due on `due`, as seen on the day whose bounds are
// given: the first days of each overdue bucket, counted back from it.
std::size_t bucketOf(const QDate &due, const std::array<QDate, 4> &overdueFrom)
{
    std::size_t bucket = 0;
    while (bucket < overdueFrom.size() && due < overdueFrom[bucket])
        ++bucket;
    return bucket;
}

// What is not yet due is what the balance leaves beside what is overdue:
// invoices not yet due, less what was paid or returned without an invoice
// named (or, owed without one, more).
Json bucketsJson(Buckets buckets, qint64 balance)
{
    buckets[0] = balance - std::accumulate(buckets.begin() + 1, buckets.end(), qint64(0));
    Json figures = Json::object();
    for (std::size_t bucket = 0; bucket < bucketKeys.size(); ++bucket)
        figures[bucketKeys[bucket]] = money(buckets[bucket]);
    figures["total"] = money(balance);
    return figures;
}

// The customers who owe other than nothing, the largest balances first (at
// most one more than a report lists), and what all of them owe: the database
// sums fifty thousand customers faster than they can be handed over one by one.
struct Owing {
    QList<std::pair<qint64, qint64>> largest;  // contact and balance
    qint64 total = 0;
};

Owing owingAt(Database &database, qint64 company, qint64 receivable, const QString &date)
{
    Owing owing;
    for (const QSqlRecord &row : database.all(
             QStringLiteral("SELECT contact_id, balance, SUM(balance) OVER () FROM"
                            " (SELECT contact_id, SUM(debit_milli - credit_milli) AS balance FROM postings"
                            "  WHERE company_id = ? AND account_id = ? AND contact_id IS NOT NULL AND date <= ?"
                            "  GROUP BY contact_id)"
                            " WHERE balance != 0 ORDER BY balance DESC, contact_id LIMIT ?"),
             {company, receivable, date, rowLimit + 1})) {
        owing.largest.append({row.value(0).toLongLong(), row.value(1).toLongLong()});
        owing.total = row.value(2).toLongLong();
    }
    return owing;
}

} // namespace

void AgingReport::addRoutes(Router &router)
{
    addReport(router, "reports/aging", [this](const Call &call) { return _aging(call); });
}

Json AgingReport::_aging(const Call &call)
{
    const QString at = periodOf(call, "date").to;
    const qint64 company = call.company();
    const QDate day = QDate::fromString(at, Qt::ISODate);
    // Due before the day: 1 day late; before these: 31, 61 and 91 days late.
    const std::array<QDate, 4> overdueFrom = {day, day.addDays(-30), day.addDays(-60), day.addDays(-90)};
    Owing owing = owingAt(_database, company, RoleAccounts(_records, company)(AccountRole::Receivable), at);
    const bool truncated = owing.largest.size() > rowLimit;
    owing.largest = owing.largest.mid(0, rowLimit);
    QHash<qint64, Buckets> shown;
    for (const auto &[contact, balance] : owing.largest)
        shown.insert(contact, Buckets{});

    // What the receipts dated by then set against each invoice.
    QHash<qint64, qint64> settled;
    for (const PaymentFacts &payment : _digests.payments.of(company))
        if (payment.posted && payment.date <= day)
            for (const Allocation &allocation : payment.allocations)
                settled[allocation.invoiceId] += allocation.amount;

    // What each posted sales invoice still has open, if it is overdue: for
    // every customer together, and for each customer listed.
    DocumentRates rates(_entries, call.member());
    Buckets overdue{};
    const QHash<qint64, InvoiceFacts> &invoices = _digests.invoices.of(company);
    for (auto invoice = invoices.cbegin(); invoice != invoices.cend(); ++invoice) {
        if (invoice->kind != InvoiceKind::SalesInvoice || !invoice->posted || !invoice->contactId || invoice->date > day)
            continue;
        const std::size_t bucket = bucketOf(invoice->dueDate, overdueFrom);
        const qint64 open = invoice->total - settled.value(invoice.key());
        if (bucket == 0 || open <= 0)
            continue;
        const qint64 amount = rates.inBase(*invoice, open);
        overdue[bucket] += amount;
        if (const auto listed = shown.find(*invoice->contactId); listed != shown.end())
            (*listed)[bucket] += amount;
    }

    QList<qint64> contacts;
    for (const auto &[contact, balance] : owing.largest)
        contacts.append(contact);
    const QHash<qint64, QString> names = namesOf(_database, company, QStringLiteral("contacts"), contacts, call.lang());
    Json rows = Json::array();
    for (const auto &[contact, balance] : owing.largest) {
        Json row = {{"contact_id", contact}, {"name", names.value(contact)}};
        row.update(bucketsJson(shown.value(contact), balance));
        rows.push_back(std::move(row));
    }
    // The totals take in every customer, also one whose credits make up for
    // what is overdue and who owes nothing in all.
    return {{"date", at}, {"rows", rows}, {"totals", bucketsJson(overdue, owing.total)}, {"truncated", truncated}};
}
