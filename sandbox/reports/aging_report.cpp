#include "reports/aging_report.h"

#include "http/router.h"
#include "ledger/account_roles.h"
#include "reports/document_rates.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"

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
std::size_t bucketOf(const QString &due, const std::array<QString, 4> &overdueFrom)
{
    std::size_t bucket = 0;
    while (bucket < overdueFrom.size() && due < overdueFrom[bucket])
        ++bucket;
    return bucket;
}

Json bucketsJson(const Buckets &buckets)
{
    Json figures = Json::object();
    for (std::size_t bucket = 0; bucket < bucketKeys.size(); ++bucket)
        figures[bucketKeys[bucket]] = money(buckets[bucket]);
    figures["total"] = money(std::accumulate(buckets.begin(), buckets.end(), qint64(0)));
    return figures;
}

struct Owed {
    qint64 contact = 0;
    qint64 total = 0;
};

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
    const std::array<QString, 4> overdueFrom = {at, day.addDays(-30).toString(Qt::ISODate),
                                                day.addDays(-60).toString(Qt::ISODate), day.addDays(-90).toString(Qt::ISODate)};
    const QHash<qint64, qint64> owed =
        balancesByContact(_database, company, RoleAccounts(_records, company)(AccountRole::Receivable), at);

    // What the receipts dated by then set against each invoice.
    QHash<qint64, qint64> settled;
    for (const PaymentFacts &payment : _digests.payments.of(company))
        if (payment.status == u"posted" && payment.date <= at)
            for (const Allocation &allocation : payment.allocations)
                settled[allocation.invoiceId] += allocation.amount;

    DocumentRates rates(_entries, call.member());
    QHash<qint64, Buckets> byContact;
    const QHash<qint64, InvoiceFacts> &invoices = _digests.invoices.of(company);
    for (auto invoice = invoices.cbegin(); invoice != invoices.cend(); ++invoice) {
        if (invoice->kind != u"sales_invoice" || !invoice->posted() || !invoice->contactId || invoice->date > at
            || !owed.contains(*invoice->contactId))
            continue;
        const qint64 open = invoice->total - settled.value(invoice.key());
        if (open <= 0)
            continue;
        const QString due = invoice->dueDate.isEmpty() ? invoice->date : invoice->dueDate;
        byContact[*invoice->contactId][bucketOf(due, overdueFrom)] += rates.inBase(*invoice, open);
    }

    // What the invoices leave of the balance was paid or returned without an
    // invoice named: it comes off (or, owed without one, adds to) what is not
    // yet due.
    QList<Owed> rows;
    Buckets totals{};
    for (auto balance = owed.cbegin(); balance != owed.cend(); ++balance) {
        if (balance.value() == 0)
            continue;
        Buckets &buckets = byContact[balance.key()];
        buckets[0] += balance.value() - std::accumulate(buckets.begin(), buckets.end(), qint64(0));
        for (std::size_t bucket = 0; bucket < buckets.size(); ++bucket)
            totals[bucket] += buckets[bucket];
        rows.append({balance.key(), balance.value()});
    }
    const bool truncated = keepFirst(rows, [](const Owed &a, const Owed &b) {
        return a.total != b.total ? a.total > b.total : a.contact < b.contact;
    });
    QList<qint64> shown;
    for (const Owed &row : rows)
        shown.append(row.contact);
    const QHash<qint64, QString> names = namesOf(_database, company, QStringLiteral("contacts"), shown, call.lang());

    Json listed = Json::array();
    for (const Owed &row : rows) {
        Json line = {{"contact_id", row.contact}, {"name", names.value(row.contact)}};
        line.update(bucketsJson(byContact[row.contact]));
        listed.push_back(std::move(line));
    }
    return {{"date", at}, {"rows", listed}, {"totals", bucketsJson(totals)}, {"truncated", truncated}};
}
