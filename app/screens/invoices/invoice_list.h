#pragma once

// The rules of the invoice list, apart from its widgets: which invoices a
// filter and a search keep, the figures above the table, the page shown, and
// the rows exported as CSV.

#include "core/invoice_index.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>
#include <vector>

enum class InvoiceFilter { All, Draft, Posted, Overdue };

// One invoice as the list shows it, with what depends neither on the filter
// nor on the search worked out once per rebuild.
struct InvoiceListRow {
    const InvoiceEntry *entry;
    QString contact;     // the name shown
    QString searchText;  // "number contact" in lower case
    bool overdue;
};

// The family's invoices (newest first) with their contact names: the name of
// the contact the invoice names by id, else the name the invoice carries,
// either one in the interface language through `shownText`.
std::vector<InvoiceListRow> invoiceListRows(const std::vector<const InvoiceEntry *> &entries,
                                            const ContactNames &contacts,
                                            const std::function<QString(const Json &)> &shownText,
                                            const QString &today);

struct InvoiceListView {
    static constexpr int pageSize = 25;

    std::vector<const InvoiceListRow *> matching;  // filtered and searched, in order
    int page = 0;    // clamped to the pages there are
    int pages = 0;
    Decimal total;
    Decimal balanceDue;
    int overdue = 0;  // of all the rows, whatever the filter and the search

    std::span<const InvoiceListRow *const> pageRows() const;
};

// `search` is compared trimmed and in lower case; a page beyond the last one
// shows the last one.
InvoiceListView invoiceListView(const std::vector<InvoiceListRow> &rows, InvoiceFilter filter, const QString &search,
                                int page);

// The rows as a spreadsheet reads them: UTF-8 with a byte order mark, a header
// row, figures without grouping, fields quoted where they need it, CRLF line ends.
QByteArray invoicesCsv(std::span<const InvoiceListRow *const> rows);
