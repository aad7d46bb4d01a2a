/*
 * Joins the seven section lists into one list of pointers and looks descriptions up in it by
 * server path. The list holds addresses, not copies, so the descriptions must live as long as it
 * does.
 */
#include "resource_catalog.h"

#include "accounting_specs.h"
#include "admin_specs.h"
#include "cash_specs.h"
#include "inventory_specs.h"
#include "people_specs.h"
#include "purchasing_specs.h"
#include "sales_specs.h"

const QList<const ResourceSpec *> &resourceCatalog()
{
    // Built on the first call and then kept; the order of the braces below is the order of the
    // joined list.
    static const QList<const ResourceSpec *> catalog = [] {
        QList<const ResourceSpec *> all;
        for (const QList<const ResourceSpec *> &section :
             {salesCatalog(), purchasingCatalog(), cashCatalog(), accountingCatalog(), inventoryCatalog(),
              peopleCatalog(), adminCatalog()})
            all << section;
        return all;
    }();
    return catalog;
}

const ResourceSpec *findResourceSpec(const QString &path)
{
    // An exact, linear search: if two descriptions shared a path, the earlier one would win.
    for (const ResourceSpec *spec : resourceCatalog())
        if (spec->path == path)
            return spec;
    return nullptr;
}

const QStringList &localTables()
{
    static const QStringList tables{
        QStringLiteral("accounts"),   QStringLiteral("branches"),   QStringLiteral("cash_boxes"),
        QStringLiteral("contacts"),   QStringLiteral("cost_centers"), QStringLiteral("currencies"),
        QStringLiteral("invoices"),   QStringLiteral("items"),      QStringLiteral("payments"),
        QStringLiteral("price_lists"), QStringLiteral("salespeople"), QStringLiteral("taxes"),
        QStringLiteral("warehouses"),
    };
    return tables;
}
