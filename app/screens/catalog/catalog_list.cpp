/*
 * Turns the catalogue index into sorted rows, narrows them to a view by type and search, and
 * writes rows out as CSV. The rows point into the index and the view points into the rows, so
 * nothing is copied when a filter or page changes. In return the index must outlive the rows and
 * the row vector must stay unchanged while a view of it is in use.
 */
#include "catalog_list.h"

#include "core/csv_writer.h"


#include <algorithm>

namespace {

QString textOf(const CatalogEntry &entry, std::string_view name)
{
    return json::text(json::member(entry.members, name));
}

// A contact can hold both flags, so that case is tested first; with neither flag the type is
// empty.
QString contactType(const CatalogEntry &entry)
{
    const bool customer = storedFlag(json::member(entry.members, "is_customer"));
    const bool supplier = storedFlag(json::member(entry.members, "is_supplier"));
    if (customer && supplier)
        return QStringLiteral("both");
    if (customer)
        return QStringLiteral("customer");
    return supplier ? QStringLiteral("supplier") : QString();
}

} // namespace

bool storedFlag(const Json &value)
{
    // Flags may be stored as a boolean or as a number, hence the two comparisons. Another number,
    // such as 2, counts as not set.
    return value == true || value == 1;
}

std::vector<CatalogListRow> catalogListRows(const CatalogIndex &index,
                                            const std::function<QString(const Json &)> &shownText)
{
    std::vector<CatalogListRow> rows;
    rows.reserve(index.entries().size());
    for (const auto &[key, entry] : index.entries()) {
        const QString name = shownText(json::member(entry.members, "name"));
        // The spaces keep neighbouring fields apart: a phone ending in 12 and a sku starting with
        // 34 do not match a search for 1234.
        const QString searchable =
            textOf(entry, "phone") + u' ' + textOf(entry, "sku") + u' ' + textOf(entry, "email");
        // Lower case is worked out here once, so a search compares ready texts instead of
        // converting each row at every keystroke.
        rows.push_back({.entry = &entry, .name = name, .lowerName = name.toLower(), .searchText = searchable.toLower()});
    }
    // The index gives the records in key order: equal names stay in it.
    std::stable_sort(rows.begin(), rows.end(), [](const CatalogListRow &a, const CatalogListRow &b) {
        return a.name < b.name;
    });
    return rows;
}

QStringList catalogFilters(Catalog catalog)
{
    if (catalog == Catalog::Items)
        return {QStringLiteral("all"), QStringLiteral("stock"), QStringLiteral("service"), QStringLiteral("bundle")};
    return {QStringLiteral("all"), QStringLiteral("customer"), QStringLiteral("supplier")};
}

bool passesFilter(const CatalogEntry &entry, const QString &filter)
{
    // The filter words for items and contacts do not overlap, so one function serves both
    // catalogues. A filter it does not know keeps the record.
    const QString kind = textOf(entry, "kind");
    if (filter == u"stock")
        return kind != u"service";
    if (filter == u"service" || filter == u"bundle")
        return kind == filter;
    if (filter == u"customer")
        return storedFlag(json::member(entry.members, "is_customer"));
    if (filter == u"supplier")
        return storedFlag(json::member(entry.members, "is_supplier"));
    return true;
}

std::span<const CatalogListRow *const> CatalogListView::pageRows() const
{
    // Both bounds are cut to the rows there are: with 60 matches, page 2 starts at 50 and holds
    // 10. With no matches the span is empty. It points into this view's own vector, so the view
    // must outlive it.
    const std::size_t first = std::min(matching.size(), std::size_t(page) * pageSize);
    return std::span(matching).subspan(first, std::min<std::size_t>(pageSize, matching.size() - first));
}

CatalogListView catalogListView(const std::vector<CatalogListRow> &rows, const QString &filter,
                                const QString &search, int page)
{
    // The needle is lowered to suit the lowered row texts; a search of blanks only becomes empty
    // and keeps each row that passes the filter.
    const QString needle = search.trimmed().toLower();
    const bool everyType = filter == u"all";
    CatalogListView view;
    for (const CatalogListRow &row : rows) {
        if (!everyType && !passesFilter(*row.entry, filter))
            continue;
        if (!needle.isEmpty() && !row.lowerName.contains(needle) && !row.searchText.contains(needle))
            continue;
        // Appending in row order keeps the name order, so no second sort is needed.
        view.matching.push_back(&row);
    }
    const int count = int(view.matching.size());
    // Rounds up: 60 matches give 84 / 25 = 3 pages, and 25 give exactly one. Page 7 of those 3
    // becomes page 2, counted from zero. Without matches there are no pages, and clamp must not be
    // called with an upper bound of -1.
    view.pages = (count + CatalogListView::pageSize - 1) / CatalogListView::pageSize;
    view.page = view.pages == 0 ? 0 : std::clamp(page, 0, view.pages - 1);
    return view;
}

QStringList catalogCsvColumns(Catalog catalog)
{
    if (catalog == Catalog::Items)
        return {QStringLiteral("name"),  QStringLiteral("sku"),        QStringLiteral("barcode"),
                QStringLiteral("kind"),  QStringLiteral("unit"),       QStringLiteral("sale price"),
                QStringLiteral("purchase price")};
    return {QStringLiteral("name"),    QStringLiteral("code"),    QStringLiteral("phone"),
            QStringLiteral("email"),   QStringLiteral("tax number"), QStringLiteral("address"),
            QStringLiteral("city"),    QStringLiteral("currency"), QStringLiteral("type")};
}

// Writes the rows it is given in their order, be it one page or the whole match list. The fields
// below must keep the order of catalogCsvColumns, since only position ties a value to its heading.
QByteArray catalogCsv(Catalog catalog, std::span<const CatalogListRow *const> rows,
                      const std::function<QString(const Json &)> &shownText)
{
    QByteArray csv(Csv::byteOrderMark);
    csv += Csv::line(catalogCsvColumns(catalog));
    for (const CatalogListRow *row : rows) {
        const CatalogEntry &entry = *row->entry;
        // The unit goes through shownText like the name did when the row was built, while the kind
        // stays as stored because it is a fixed word and not a display text.
        if (catalog == Catalog::Items)
            csv += Csv::line({row->name, textOf(entry, "sku"), textOf(entry, "barcode"), textOf(entry, "kind"),
                            shownText(json::member(entry.members, "unit")), textOf(entry, "sale_price"),
                            textOf(entry, "purchase_price")});
        else
            csv += Csv::line({row->name, textOf(entry, "code"), textOf(entry, "phone"), textOf(entry, "email"),
                            textOf(entry, "tax_number"), textOf(entry, "address"), textOf(entry, "city"),
                            textOf(entry, "currency"), contactType(entry)});
    }
    return csv;
}
