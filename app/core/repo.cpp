/*
 * Answers reads on the open company's records in the local store, either as copied rows or through
 * in-memory indexes. Every path first asks which company is open. The indexes are built together
 * on first use, kept for later calls and refreshed each time one is handed out.
 */
#include "repo.h"

#include "catalog_index.h"
#include "invoice_index.h"
#include "local_db.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

struct Repo::Projections {
    qint64 company;
    InvoiceIndex invoices;
    ContactNames contacts;
    CatalogIndex catalogItems;
    CatalogIndex catalogContacts;
};

Repo::Repo(const LocalDb &db, OpenCompany openCompany) : _db(db), _openCompany(std::move(openCompany)) {}

Repo::~Repo() = default;

Repo::Projections &Repo::_projections() const
{
    const qint64 company = _company();
    // A change of company replaces all four indexes, so a reference obtained earlier must not be
    // held across it. The new set is built before the old one is dropped: if building throws, the
    // old set stays and the next call tries again.
    if (!_kept || _kept->company != company)
        _kept.reset(new Projections{company, InvoiceIndex(_db, company), ContactNames(_db, company),
                                    CatalogIndex(_db, company, Catalog::Items),
                                    CatalogIndex(_db, company, Catalog::Contacts)});
    return *_kept;
}

InvoiceIndex &Repo::invoiceIndex() const
{
    InvoiceIndex &index = _projections().invoices;
    index.refresh();
    return index;
}

ContactNames &Repo::contactNames() const
{
    ContactNames &names = _projections().contacts;
    names.refresh();
    return names;
}

CatalogIndex &Repo::catalogIndex(Catalog catalog) const
{
    Projections &kept = _projections();
    CatalogIndex &index = catalog == Catalog::Items ? kept.catalogItems : kept.catalogContacts;
    index.refresh();
    return index;
}

qint64 Repo::_company() const
{
    // An unset callback counts as no open company, and both end in the logic_error.
    const std::optional<qint64> company = _openCompany ? _openCompany() : std::nullopt;
    if (!company)
        throw std::logic_error("Repo: no company is open");
    return *company;
}

QList<Json> Repo::all(const QString &table, const Where &where) const
{
    QList<Json> rows = _db.rows(_company(), table);
    // An empty filter keeps every row.
    if (where)
        rows.removeIf([&](const Json &row) { return !where(row); });
    return rows;
}

QList<Json> Repo::invoices(const QStringList &kinds) const
{
    QList<Json> rows = all(QStringLiteral("invoices"), [&](const Json &row) {
        return kinds.contains(json::text(json::member(row, "kind")));
    });
    // The sort text is made once per row, not once per comparison.
    std::vector<std::pair<QString, qsizetype>> order;
    order.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        order.emplace_back(json::text(json::member(rows[i], "date")) + json::text(json::member(rows[i], "id")), i);
    // Newest first: "2024-03-05" with id "8" precedes the same date with id "7", and both precede
    // "2024-03-04".
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return b.first < a.first; });
    QList<Json> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in the order, so no row is moved from twice.
    for (const auto &[text, index] : order)
        sorted.append(std::move(rows[index]));
    return sorted;
}
