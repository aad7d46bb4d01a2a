/*
 * Describes item categories, warehouses, stock transfers and stock counts as data: their paths,
 * labels, form fields and the conditions on their actions. The static functions of
 * InventoryCatalog build the descriptions, and each public accessor keeps one result in a local
 * static and hands out a reference to it. inventoryCatalog() collects the addresses of those same
 * objects, so a description reached through the list and one reached through its accessor are
 * identical. Labels are only marked for translation here and stay in the source language until
 * they are translated where they are shown.
 */
#include "inventory_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

namespace {

// Shared by the transfer and count forms so both offer the same warehouses. `local` is set because
// these records are kept on the device, unlike the item categories below.
RefSpec warehouseRef()
{
    return {.resource = QStringLiteral("warehouses"), .local = true};
}

struct InventoryCatalog {
    // Gives the static functions a tr() in the "Records" context, under which the marked labels
    // are also collected. The macro ends with a private section, hence the `public:` that follows
    // it.
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    static QString name(const AppState &state, const Json &row) { return state.t(json::member(row, "name")); }

    // "2026-03-01 · 3 items": when the document was made and how many lines it has.
    static QString dateAndLines(const AppState &, const Json &row)
    {
        // A row whose lines are missing or not an array counts as 0 items instead of failing.
        const Json &lines = json::member(row, "lines");
        const int count = lines.is_array() ? int(lines.size()) : 0;
        // The count goes in as tr()'s number argument, which fills %n and selects the language's
        // plural form.
        return joined({ltr(_d(json::member(row, "date"))), tr("%n items", nullptr, count)});
    }

    static ResourceSpec itemCategories()
    {
        // Designated initializers must follow the order in which ResourceSpec declares its
        // members, so a new entry goes in its declared place. Members left out keep their
        // defaults.
        return {
            .path = QStringLiteral("item-categories"),
            .label = QT_TR_NOOP("Item categories"),
            .one = QT_TR_NOOP("item category"),
            .icon = QStringLiteral("category"),
            .title = name,
            .amount = [](const AppState &, const Json &row) -> QString { return _text(row, "items_count"); },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true},
                // Categories are not kept on this device: the choices come from the server.
                {.key = QStringLiteral("parent_id"), .label = QT_TR_NOOP("Parent category"), .kind = F::ref,
                 .ref = RefSpec{.resource = QStringLiteral("item-categories")}},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .area = QStringLiteral("inventory"),
        };
    }

    // Only creation is switched on; editing and deleting are not set and keep ResourceSpec's
    // defaults.
    static ResourceSpec warehouses()
    {
        return {
            .path = QStringLiteral("warehouses"),
            .label = QT_TR_NOOP("Warehouses"),
            .icon = QStringLiteral("warehouse"),
            .title = name,
            .subtitle = [](const AppState &, const Json &row) -> QString { return ltr(_text(row, "code")); },
            .fields = {
                {.key = QStringLiteral("code"), .label = QT_TR_NOOP("Code"), .required = true, .ltr = true},
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true},
                {.key = QStringLiteral("branch_id"), .label = _branchLabel, .kind = F::ref,
                 .ref = RefSpec{.resource = QStringLiteral("branches"), .local = true}},
            },
            .canCreate = true,
            .area = QStringLiteral("inventory"),
        };
    }

    // The subtitle counts the same "lines" member that the form's quantity lines fill.
    static ResourceSpec stockTransfers()
    {
        return {
            .path = QStringLiteral("stock-transfers"),
            .label = QT_TR_NOOP("Stock transfers"),
            .icon = QStringLiteral("swap_horiz"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "number"); },
            .subtitle = dateAndLines,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("from_warehouse_id"), .label = QT_TR_NOOP("From warehouse"), .kind = F::ref,
                 .required = true, .ref = warehouseRef()},
                {.key = QStringLiteral("to_warehouse_id"), .label = QT_TR_NOOP("To warehouse"), .kind = F::ref,
                 .required = true, .ref = warehouseRef()},
                _notes(),
                {.key = QStringLiteral("lines"), .label = QT_TR_NOOP("Items"), .kind = F::qtyLines, .required = true},
            },
            .canCreate = true,
            .printable = true,
            .area = QStringLiteral("inventory"),
        };
    }

    // Deleting and posting both depend on the status "draft", so a count with another status
    // offers neither. The field list holds only the header data: the counted lines belong to the
    // separate create screen and the detail section, for which the full record is fetched.
    static ResourceSpec stockCounts()
    {
        return {
            .path = QStringLiteral("stock-counts"),
            .label = QT_TR_NOOP("Stock counts"),
            .one = QT_TR_NOOP("stock count"),
            .icon = QStringLiteral("fact_check"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "number"); },
            .subtitle = dateAndLines,
            .status = _rowStatus,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("warehouse_id"), .label = QT_TR_NOOP("Warehouse"), .kind = F::ref,
                 .required = true, .ref = warehouseRef()},
                _notes(),
            },
            .canCreate = true,
            .canDelete = statusIn({QStringLiteral("draft")}),
            .actions = {
                {.path = QStringLiteral("post"), .label = QT_TR_NOOP("Post count"), .icon = QStringLiteral("task_alt"),
                 .visible = statusIn({QStringLiteral("draft")}), .confirm = true},
            },
            .fetchDetail = true,
            .detail = DetailSection::stockCountLines,
            .printable = true,
            .createScreen = CreateScreen::stockCount,
            .area = QStringLiteral("inventory"),
        };
    }
};

} // namespace

// The pointers lead to the accessors' static objects, so callers must not delete them.
QList<const ResourceSpec *> inventoryCatalog()
{
    return {&itemCategoriesSpec(), &warehousesSpec(), &stockTransfersSpec(), &stockCountsSpec()};
}

const ResourceSpec &itemCategoriesSpec()
{
    // Built on the first call, and initialised only once even if several threads arrive together.
    static const ResourceSpec spec = InventoryCatalog::itemCategories();
    return spec;
}

const ResourceSpec &warehousesSpec()
{
    static const ResourceSpec spec = InventoryCatalog::warehouses();
    return spec;
}

const ResourceSpec &stockTransfersSpec()
{
    static const ResourceSpec spec = InventoryCatalog::stockTransfers();
    return spec;
}

const ResourceSpec &stockCountsSpec()
{
    static const ResourceSpec spec = InventoryCatalog::stockCounts();
    return spec;
}
