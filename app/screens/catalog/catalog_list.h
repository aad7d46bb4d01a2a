#pragma once

// The rules of the catalogue lists apart from their widgets: the records in
// name order with their names in the interface language, which of them a type
// filter and a search keep, the page shown, and the file they export to.

#include "core/catalog_index.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

// One record as the list shows it, with what depends neither on the filter
// nor on the search worked out once per store change or language.
struct CatalogListRow {
    const CatalogEntry *entry;
    QString name;        // in the interface language
    QString lowerName;
    QString searchText;  // "phone sku email" in lower case
};

// The catalogue's records by name (plain text order; equal names by key),
// names through `shownText`.
std::vector<CatalogListRow> catalogListRows(const CatalogIndex &index,
                                            const std::function<QString(const Json &)> &shownText);

// The type filters of a catalogue, "all" first.
QStringList catalogFilters(Catalog catalog);
// Whether a record passes a type filter: "stock" keeps every kind but
// services (bundles are stocked goods too).
bool passesFilter(const CatalogEntry &entry, const QString &filter);
// A flag as stored: true or 1.
bool storedFlag(const Json &value);

struct CatalogListView {
    static constexpr int pageSize = 25;

    std::vector<const CatalogListRow *> matching;  // filtered and searched, in order
    int page = 0;   // clamped to the pages there are
    int pages = 0;

    std::span<const CatalogListRow *const> pageRows() const;
};

// `search` is compared trimmed and in lower case, against the name and
// against "phone sku email"; a page beyond the last one shows the last one.
CatalogListView catalogListView(const std::vector<CatalogListRow> &rows, const QString &filter,
                                const QString &search, int page);

// The columns the spreadsheet import reads, as its header row names them.
QStringList catalogCsvColumns(Catalog catalog);

// The rows as the import reads them back: UTF-8 with a byte order mark, the
// import's header row, comma separated, fields quoted where they need it,
// CRLF line ends; names in the interface language, kinds and types as the
// import's words. A text a spreadsheet would run as a formula (starting with
// = + - @, and not a number) is written with a leading apostrophe.
QByteArray catalogCsv(Catalog catalog, std::span<const CatalogListRow *const> rows,
                      const std::function<QString(const Json &)> &shownText);
