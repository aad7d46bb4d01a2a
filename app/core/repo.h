#pragma once

// Read-only view of the open company's tables in the local store, for lists,
// pickers and forms.

#include "json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CatalogIndex;
class ContactNames;
class InvoiceIndex;
enum class Catalog;
class LocalDb;

class Repo {
public:
    // Yields the open company's id, or nothing while no company is open.
    using OpenCompany = std::function<std::optional<qint64>()>;
    using Where = std::function<bool(const Json &row)>;

    Repo(const LocalDb &db, OpenCompany openCompany);
    ~Repo();

    // The open company's rows of `table` (LocalDb::rows: "_key" added,
    // ascending key order), keeping those for which `where` holds.
    // Without an open company: std::logic_error, a fault of the caller.
    QList<Json> all(const QString &table, const Where &where = {}) const;

    // Rows of "invoices" whose "kind" is one of `kinds`, newest first: by the
    // text of "date" followed by the text of "id", descending, so ids 9 and
    // 12 of one date give 9 first ("…9" > "…12" as texts).
    QList<Json> invoices(const QStringList &kinds) const;

    // The open company's invoices and contact names as lists read them,
    // brought up to date with the store on each call and kept between calls,
    // so a screen opened again reads only what changed. They stay valid until
    // the next call of the same function.
    InvoiceIndex &invoiceIndex() const;
    ContactNames &contactNames() const;
    // The open company's items or contacts as the catalogue lists them, on
    // the same terms.
    CatalogIndex &catalogIndex(Catalog catalog) const;

private:
    qint64 _company() const;

    // Projections of one company; another company's replace them.
    struct Projections;
    Projections &_projections() const;

    const LocalDb &_db;
    OpenCompany _openCompany;
    mutable std::unique_ptr<Projections> _kept;
};
