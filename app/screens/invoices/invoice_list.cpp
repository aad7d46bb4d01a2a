/*
 * Turns index entries into display rows, narrows those to a filtered and searched view, and writes
 * rows as CSV. invoiceListRows does the work that depends on contacts, language and date;
 * invoiceListView can then run again on the same rows for each filter, search or page. Rows point
 * to the entries and views point to the rows, so the entries and the row vector must outlive a
 * view and stay where they are.
 */
#include "invoice_list.h"

#include "components/status.h"
#include "records/invoice_kinds.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

// Overdue reads the flag set when the rows were built, so it reflects the `today` passed then. A
// value outside the enum keeps the row.
bool kept(const InvoiceListRow &row, InvoiceFilter filter)
{
    switch (filter) {
    case InvoiceFilter::All:
        return true;
    case InvoiceFilter::Draft:
        return row.entry->effectiveStatus == u"draft";
    case InvoiceFilter::Posted:
        return row.entry->effectiveStatus == u"posted";
    case InvoiceFilter::Overdue:
        return row.overdue;
    }
    return true;
}

// Quotes inside a field are doubled before it is wrapped: 5" pipe, steel becomes "5"" pipe,
// steel". Text without a quote, comma or line break passes unchanged.
QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (field.contains('"') || field.contains(',') || field.contains('\n') || field.contains('\r'))
        field = '"' + field.replace("\"", "\"\"") + '"';
    return field;
}

} // namespace

std::vector<InvoiceListRow> invoiceListRows(const std::vector<const InvoiceEntry *> &entries,
                                            const ContactNames &contacts,
                                            const std::function<QString(const Json &)> &shownText,
                                            const QString &today)
{
    // A contact has many invoices: its name is worked out once.
    struct Shown {
        QString name;
        QString lowered;
    };
    // Keyed by the address of the name. Invoices that find the same stored name share one entry,
    // while a name carried by the invoice itself has its own address and is worked out separately.
    QHash<const Json *, Shown> contactNames;
    std::vector<InvoiceListRow> rows;
    rows.reserve(entries.size());
    for (const InvoiceEntry *entry : entries) {
        const Json *stored = contacts.nameOf(entry->contactId);
        const Json *name = stored ? stored : &entry->contactName;
        auto shown = contactNames.find(name);
        if (shown == contactNames.end()) {
            const QString text = shownText(*name);
            shown = contactNames.insert(name, {text, text.toLower()});
        }
        // An invoice INV-7 for Corner Shop is searched as "inv-7 corner shop", so "7 corner" finds
        // it too.
        rows.push_back({.entry = entry,
                        .contact = shown->name,
                        .searchText = entry->number.toLower() + u' ' + shown->lowered,
                        .overdue = entry->overdueOn(today)});
    }
    return rows;
}

// With 60 matches, page 2 starts at 50 and holds min(25, 10) = 10 rows; without matches the span
// is empty. It borrows from `matching`, so the view must outlive it.
std::span<const InvoiceListRow *const> InvoiceListView::pageRows() const
{
    const std::size_t first = std::min(matching.size(), std::size_t(page) * pageSize);
    return std::span(matching).subspan(first, std::min<std::size_t>(pageSize, matching.size() - first));
}

InvoiceListView invoiceListView(const std::vector<InvoiceListRow> &rows, InvoiceFilter filter, const QString &search,
                                int page)
{
    const QString needle = search.trimmed().toLower();
    InvoiceListView view;
    for (const InvoiceListRow &row : rows) {
        // Counted before the filter can skip the row. The sums below cover the matches of all
        // pages, not just the one shown.
        view.overdue += row.overdue ? 1 : 0;
        if (!kept(row, filter) || (!needle.isEmpty() && !row.searchText.contains(needle)))
            continue;
        view.matching.push_back(&row);
        view.total += row.entry->total;
        view.balanceDue += row.entry->balance();
    }
    const int count = int(view.matching.size());
    // Rounds up: 60 matches give 84 / 25 = 3 pages, and none give 24 / 25 = 0.
    view.pages = (count + InvoiceListView::pageSize - 1) / InvoiceListView::pageSize;
    // Pages count from 0. Zero pages are handled apart because clamp must not get an upper bound
    // of -1.
    view.page = view.pages == 0 ? 0 : std::clamp(page, 0, view.pages - 1);
    return view;
}

QByteArray invoicesCsv(std::span<const InvoiceListRow *const> rows)
{
    const auto line = [](const QStringList &fields) -> QByteArray {
        QByteArrayList quoted;
        for (const QString &field : fields)
            quoted.append(csvField(field));
        return quoted.join(',') + "\r\n";
    };
    QByteArray csv("\xEF\xBB\xBF");
    csv += line({Tr::tr("Number"), Tr::tr("Kind"), Tr::tr("Contact"), Tr::tr("Date"), Tr::tr("Due date"),
                 Tr::tr("Total"), Tr::tr("Paid"), Tr::tr("Currency"), Tr::tr("Status")});
    for (const InvoiceListRow *row : rows) {
        const InvoiceEntry &entry = *row->entry;
        // The first ten characters of an ISO timestamp are its date: 2024-05-01T10:00 becomes
        // 2024-05-01. The currency has its own column, so the amounts stay plain numbers.
        csv += line({entry.number, kindLabel(entry.kind), row->contact, entry.date.left(10), entry.dueDate.left(10),
                     QString::fromStdString(entry.total.fixed(2)), QString::fromStdString(entry.paid.fixed(2)),
                     entry.currency, documentStatusLabel(entry.effectiveStatus)});
    }
    return csv;
}
