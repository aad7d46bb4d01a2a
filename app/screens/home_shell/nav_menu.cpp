/*
 * Builds the home shell's navigation menu from one static table and cuts it down to what the
 * signed-in user may open. buildMenu reads the role, lets _fullMenu turn the table into NavSection
 * and NavEntry values, then filters those copies for custom roles and cashiers. entryFrom does the
 * conversion: it settles label and icon, then asks the caller's factory for the function that
 * later creates the screen. The table holds untranslated text and plain names, so calling
 * buildMenu again is enough to pick up a new language or role.
 */
#include "nav_menu.h"

#include "common/access_areas.h"
#include "core/app_state.h"
#include "records/resource_catalog.h"

#include <QCoreApplication>

namespace {

using Kind = NavTarget::Kind;

// One row of the menu table. A row with children becomes a group, and its name and variant are
// then not handed to the factory; a row without children has to name something the factory can
// serve. The designated initialisers in menuSpec must follow the order of these fields, so
// reordering them here means reordering the table too.
struct EntrySpec {
    const char *key;
    const char *icon;
    const char *label;
    // Groups leave this at Screen as well, which keeps them out of the description lookups in
    // entryFrom and navPermissionArea.
    Kind kind = Kind::Screen;
    const char *name = "";
    const char *variant = "";
    bool adminOnly = false;
    // std::vector may be declared with an element type that is still incomplete, which is what
    // lets a row contain rows.
    std::vector<EntrySpec> children = {};
};

struct SectionSpec {
    const char *title;
    std::vector<EntrySpec> entries;
};

// An entry that lists the records of one description; its label, icon and
// rights come from the description.
EntrySpec records(const char *key, const char *path)
{
    // The path serves twice: it finds the description, and navPermissionArea uses it as the
    // collection name. It may differ from the key: the entry "rates" is selected by that key but
    // looked up as "exchange-rates".
    return {.key = key, .icon = "", .label = "", .kind = Kind::ResourceList, .name = path};
}

EntrySpec report(const char *key, const char *label, const char *kind)
{
    // `kind` is the report's name here, not a NavTarget::Kind. It is separate from the key, so the
    // entry "stockReport" can ask for the report "stock".
    return {.key = key, .icon = "assessment", .label = label, .kind = Kind::Report, .name = kind};
}

EntrySpec tableReport(const char *key, const char *label)
{
    // The key doubles as the report name, so renaming the key of a table report also changes which
    // report is looked up.
    return {.key = key, .icon = "table_chart", .label = label, .kind = Kind::TableReport, .name = key};
}

// The whole menu as data; labels are translated when the menu is built.
const std::vector<SectionSpec> &menuSpec()
{
    // Built on the first call and shared by reference afterwards, so pointers into it from
    // findSpec stay valid. Keys must be unique across the whole table, children included, because
    // lookups by key stop at the first hit. QT_TRANSLATE_NOOP only marks a text for extraction and
    // leaves it unchanged.
    static const std::vector<SectionSpec> sections = {
        {QT_TRANSLATE_NOOP("Menu", "Overview"),
         {{.key = "dashboard", .icon = "dashboard", .label = QT_TRANSLATE_NOOP("Menu", "Dashboard"),
           .name = "DashboardScreen"}}},
        {QT_TRANSLATE_NOOP("Menu", "Sales & revenue"),
         {{.key = "sales", .icon = "receipt_long", .label = QT_TRANSLATE_NOOP("Menu", "Sales invoices"),
           .name = "InvoicesScreen", .variant = "sales"},
          records("quotes", "quotes"),
          {.key = "pos", .icon = "point_of_sale", .label = QT_TRANSLATE_NOOP("Menu", "Point of sale"), .name = "PosScreen"},
          records("recurring", "recurring-invoices"),
          records("contracts", "contracts"),
          records("incomes", "incomes"),
          records("salespeople", "salespeople"),
          {.key = "priceLists", .icon = "sell", .label = QT_TRANSLATE_NOOP("Menu", "Price lists"),
           .name = "PriceListsScreen"},
          {.key = "contacts", .icon = "groups", .label = QT_TRANSLATE_NOOP("Menu", "Customers & suppliers"),
           .name = "CatalogScreen", .variant = "contacts"}}},
        {QT_TRANSLATE_NOOP("Menu", "Purchases & inventory"),
         {{.key = "purchases", .icon = "shopping_cart", .label = QT_TRANSLATE_NOOP("Menu", "Purchase bills"),
           .name = "InvoicesScreen", .variant = "purchase"},
          records("purchase-orders", "purchase-orders"),
          records("landed-costs", "landed-costs"),
          {.key = "items", .icon = "inventory_2", .label = QT_TRANSLATE_NOOP("Menu", "Items"), .name = "CatalogScreen",
           .variant = "items"},
          records("categories", "item-categories"),
          records("warehouses", "warehouses"),
          records("stockTransfers", "stock-transfers"),
          records("stockCounts", "stock-counts"),
          {.key = "serials", .icon = "qr_code", .label = QT_TRANSLATE_NOOP("Menu", "Serial numbers"),
           .name = "SerialsScreen"}}},
        {QT_TRANSLATE_NOOP("Menu", "Accounting & finance"),
         {{.key = "accounting", .icon = "account_tree", .label = QT_TRANSLATE_NOOP("Menu", "Chart of accounts"),
           .children = {{.key = "accounts", .icon = "account_tree",
                         .label = QT_TRANSLATE_NOOP("Menu", "Chart of accounts"), .name = "AccountsScreen"},
                        records("journals", "journals"),
                        records("costCenters", "cost-centers"),
                        records("branches", "branches"),
                        records("openingBalances", "opening-balances"),
                        records("periods", "periods")}},
          {.key = "cash", .icon = "account_balance", .label = QT_TRANSLATE_NOOP("Menu", "Cash and banks"),
           .children = {records("cashBoxes", "cash-boxes"),
                        {.key = "bankReconciliation", .icon = "rule",
                         .label = QT_TRANSLATE_NOOP("Menu", "Bank reconciliation"), .name = "BankReconciliationScreen"},
                        records("cashTransfers", "cash-transfers"),
                        records("cheques", "cheques"),
                        records("vouchers", "payments"),
                        records("rates", "exchange-rates")}},
          records("expenses", "expenses"),
          records("taxes", "taxes"),
          records("budgets", "budgets"),
          records("goals", "goals"),
          {.key = "reports", .icon = "assessment", .label = QT_TRANSLATE_NOOP("Menu", "Reports"),
           .children = {report("trialBalance", QT_TRANSLATE_NOOP("Menu", "Trial balance"), "trialBalance"),
                        report("incomeStatement", QT_TRANSLATE_NOOP("Menu", "Income statement"), "incomeStatement"),
                        report("balanceSheet", QT_TRANSLATE_NOOP("Menu", "Balance sheet"), "balanceSheet"),
                        report("cashFlow", QT_TRANSLATE_NOOP("Menu", "Cash flow"), "cashFlow"),
                        report("comparativeIncome", QT_TRANSLATE_NOOP("Menu", "Comparative P&L"), "comparativeIncome"),
                        report("generalJournal", QT_TRANSLATE_NOOP("Menu", "General journal"), "generalJournal"),
                        report("aging", QT_TRANSLATE_NOOP("Menu", "Aging"), "aging"),
                        report("stockReport", QT_TRANSLATE_NOOP("Menu", "Stock report"), "stock"),
                        tableReport("batchesReport", QT_TRANSLATE_NOOP("Menu", "Batches and expiry")),
                        tableReport("statement", QT_TRANSLATE_NOOP("Menu", "Contact statement")),
                        tableReport("ledger", QT_TRANSLATE_NOOP("Menu", "Ledger")),
                        tableReport("salesByItem", QT_TRANSLATE_NOOP("Menu", "Sales by item")),
                        tableReport("invoiceProfit", QT_TRANSLATE_NOOP("Menu", "Invoice profitability")),
                        tableReport("salesByCustomer", QT_TRANSLATE_NOOP("Menu", "Sales by customer")),
                        tableReport("salesBySalesperson",
                                    QT_TRANSLATE_NOOP("Menu", "Sales and commission by salesperson")),
                        tableReport("purchasesBySupplier", QT_TRANSLATE_NOOP("Menu", "Purchases by supplier")),
                        tableReport("purchasesByItem", QT_TRANSLATE_NOOP("Menu", "Purchases by item")),
                        tableReport("costCenterReport", QT_TRANSLATE_NOOP("Menu", "Cost centres")),
                        tableReport("taxReport", QT_TRANSLATE_NOOP("Menu", "Tax report"))}}}},
        {QT_TRANSLATE_NOOP("Menu", "Assets & HR"),
         {records("assets", "assets"),
          records("maintenance", "asset-maintenances"),
          records("employees", "employees"),
          records("payrolls", "payrolls")}},
        {QT_TRANSLATE_NOOP("Menu", "Support & system"),
         {{.key = "chat", .icon = "forum", .label = QT_TRANSLATE_NOOP("Menu", "Team chat"), .name = "ChatScreen"},
          {.key = "support", .icon = "support_agent", .label = QT_TRANSLATE_NOOP("Menu", "Help and support"),
           .name = "SupportScreen"},
          records("templates", "message-templates"),
          records("team", "team"),
          {.key = "roles", .icon = "admin_panel_settings", .label = QT_TRANSLATE_NOOP("Menu", "Roles & permissions"),
           .name = "RolesScreen", .adminOnly = true},
          records("audit", "audit-logs"),
          {.key = "paymentMethods", .icon = "credit_card", .label = QT_TRANSLATE_NOOP("Menu", "Ways to get paid"),
           .name = "PaymentMethodsScreen", .adminOnly = true},
          records("stores", "store-connections"),
          records("webhooks", "webhooks"),
          {.key = "settings", .icon = "settings", .label = QT_TRANSLATE_NOOP("Menu", "App settings"),
           .name = "SettingsScreen"}}},
    };
    return sections;
}

// Entries every custom role sees, whatever it is granted.
const QStringList alwaysVisible = {u"dashboard"_qs, u"support"_qs, u"settings"_qs, u"chat"_qs};
// The only entries a cashier sees.
const QStringList cashierKeys = {u"pos"_qs,  u"sales"_qs,   u"contacts"_qs, u"items"_qs,
                                 u"chat"_qs, u"support"_qs, u"settings"_qs};

QString translated(const char *text)
{
    // The context has to equal the one in the QT_TRANSLATE_NOOP marks; under another context the
    // lookup misses and Qt returns the source text.
    return QCoreApplication::translate("Menu", text);
}

// The description a records entry lists; nothing for other entries, and for a
// path the catalogue lacks (the menu test names it).
const ResourceSpec *describedBy(const EntrySpec &spec)
{
    return spec.kind == Kind::ResourceList ? findResourceSpec(QString::fromLatin1(spec.name)) : nullptr;
}

bool isAdminOnly(const EntrySpec &spec)
{
    const ResourceSpec *described = describedBy(spec);
    // Either flag is enough. records() does not set the row's own flag, so for those rows the
    // description decides, and a path without a description counts as open to everyone.
    return spec.adminOnly || (described && described->adminOnly);
}

NavEntry entryFrom(const EntrySpec &spec, const NavScreenFactory &factory)
{
    NavEntry entry{QString::fromLatin1(spec.key), QString::fromLatin1(spec.icon), translated(spec.label), {}, {}};
    // Has to come before the factory call below, which receives the final label. A records entry
    // whose description is missing stays in the menu, with the icon "help" and its key as the
    // label.
    if (spec.kind == Kind::ResourceList) {
        const ResourceSpec *described = describedBy(spec);
        entry.icon = described ? described->icon : QStringLiteral("help");
        entry.label = described ? shown(described->label) : entry.key;
    }
    // A group gets no builder, and that is exactly what NavEntry::isGroup tests. The factory must
    // therefore return a non-empty function for every target: a leaf with an empty one would pass
    // for a group without children, and keep would drop it.
    if (spec.children.empty())
        entry.builder = factory(NavTarget{spec.kind, QString::fromLatin1(spec.name), QString::fromLatin1(spec.variant)},
                                entry.label);
    for (const EntrySpec &child : spec.children)
        entry.children.append(entryFrom(child, factory));
    return entry;
}

// Keeps the entries `visible` lets through; a group keeps its visible
// children and goes when none is left.
QList<NavEntry> keep(const QList<NavEntry> &entries, const std::function<bool(const NavEntry &)> &visible)
{
    QList<NavEntry> kept;
    for (const NavEntry &entry : entries) {
        // `visible` is not asked about the group itself, so a group key needs no right of its own.
        // If only "ledger" is let through, "reports" comes back with that single child.
        if (entry.isGroup()) {
            // Works on a copy, so the menu passed in keeps its full list of children.
            NavEntry group = entry;
            group.children = keep(entry.children, visible);
            if (!group.children.isEmpty())
                kept.append(group);
        } else if (visible(entry)) {
            kept.append(entry);
        }
    }
    return kept;
}

QList<NavSection> filtered(const QList<NavSection> &sections, const std::function<bool(const NavEntry &)> &visible)
{
    QList<NavSection> result;
    for (const NavSection &section : sections) {
        const QList<NavEntry> entries = keep(section.entries, visible);
        // A section without remaining entries goes together with its title, so no heading stands
        // alone.
        if (!entries.isEmpty())
            result.append({section.title, entries});
    }
    return result;
}

} // namespace

namespace {

const EntrySpec *findSpec(const std::vector<EntrySpec> &entries, const QString &key)
{
    // Depth first: an entry is compared before its children, and those before the next sibling.
    // The result points into the static table and is null when no key matches.
    for (const EntrySpec &entry : entries) {
        if (key == QLatin1String(entry.key))
            return &entry;
        if (const EntrySpec *child = findSpec(entry.children, key))
            return child;
    }
    return nullptr;
}

} // namespace

std::optional<QString> navPermissionArea(const QString &key)
{
    // The service's own table: a records entry takes the area of its collection.
    std::optional<std::string_view> area = access_areas::screenArea(key.toStdString());
    // For a records entry the area of the collection replaces the one found by key: "vouchers" is
    // looked up as "payments". Screens, reports and groups keep the first answer.
    for (const SectionSpec &section : menuSpec())
        if (const EntrySpec *entry = findSpec(section.entries, key); entry && entry->kind == Kind::ResourceList)
            area = access_areas::collectionArea(entry->name);
    if (!area)
        return std::nullopt;
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromLatin1(area->data(), qsizetype(area->size()));
}

QList<NavSection> _fullMenu(bool isAdmin, const NavScreenFactory &factory)
{
    QList<NavSection> sections;
    // The factory runs here for each leaf that is converted, even one that buildMenu filters out
    // afterwards. It should only prepare a builder and leave creating widgets to the moment that
    // builder is called.
    for (const SectionSpec &spec : menuSpec()) {
        NavSection section{translated(spec.title), {}};
        for (const EntrySpec &entry : spec.entries)
            if (isAdmin || !isAdminOnly(entry))
                section.entries.append(entryFrom(entry, factory));
        sections.append(section);
    }
    return sections;
}

QList<NavSection> buildMenu(const AppState &state, const NavScreenFactory &factory)
{
    const QString role = state.role();
    // The filters below can only remove entries. A custom role that is granted an area still does
    // not get an administration entry left out here, unless the role itself is one of these two.
    const bool isAdmin = role == u"owner" || role == u"admin";
    const QList<NavSection> full = _fullMenu(isAdmin, factory);

    if (state.customRole()) {
        // Tested before the cashier case, so a custom role goes by its grants. An entry with an
        // area is decided by state.can alone; alwaysVisible is consulted only for an entry without
        // one, and such an entry is hidden when the list lacks it.
        return filtered(full, [&state](const NavEntry &entry) {
            const std::optional<QString> area = navPermissionArea(entry.key);
            return area ? state.can(*area) : alwaysVisible.contains(entry.key);
        });
    }
    // The result follows the order of the menu, not of cashierKeys. Three sections remain: sales,
    // contacts and point of sale under "Sales & revenue", items under "Purchases & inventory", and
    // chat, support and settings under "Support & system".
    if (role == u"cashier") {
        // No group survives: none of the keys inside groups is a cashier's.
        return filtered(full, [](const NavEntry &entry) { return cashierKeys.contains(entry.key); });
    }
    return full;
}

std::optional<NavEntry> _find(const QList<NavSection> &sections, const QString &key)
{
    for (const NavSection &section : sections) {
        // Returns a copy, builder included. The hit can be a group such as "cash", whose builder
        // is empty, and calling an empty std::function throws, so callers have to check isGroup
        // first. An entry that buildMenu removed is not found in its result.
        for (const NavEntry &entry : section.entries) {
            if (entry.key == key)
                return entry;
            for (const NavEntry &child : entry.children)
                if (child.key == key)
                    return child;
        }
    }
    return std::nullopt;
}
