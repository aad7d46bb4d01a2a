/*
 * Holds the fixed list of resource descriptions by menu name, a lookup in it, and the names of the
 * tables kept on the device.
 */
#include "resource_catalog.h"

#include "sales_specs.h"

const QList<std::pair<QString, const ResourceSpec *>> &resourceCatalog()
{
    // The list stores addresses, so each spec function must return a reference to an object that
    // lives as long as the program uses the list.
    static const QList<std::pair<QString, const ResourceSpec *>> catalog{
        {QStringLiteral("quotesSpec"), &quotesSpec()},
        {QStringLiteral("recurringSpec"), &recurringSpec()},
        {QStringLiteral("contractsSpec"), &contractsSpec()},
        {QStringLiteral("incomesSpec"), &incomesSpec()},
        {QStringLiteral("salespeopleSpec"), &salespeopleSpec()},
    };
    return catalog;
}

const ResourceSpec *findResourceSpec(const QString &name)
{
    // The match is exact and case-sensitive. Callers must be ready for a null pointer when the
    // name is unknown.
    for (const auto &[specName, spec] : resourceCatalog())
        if (specName == name)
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
