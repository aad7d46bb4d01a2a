/*
 * Lists the invoices or bills of one family with figures, a filter, a search and paging, and
 * opens, creates and exports them. User input and store signals change a member or nothing at all
 * and then call _show, the one place that refreshes the page. _show works in two stages: rows are
 * worked out when their Source changes, and the view, figures, table and pager when Shown changes.
 * The rows are shared between screens through a static cache, while filter, search and page belong
 * to each screen.
 */
#include "invoices_screen.h"

#include "invoice_detail.h"
#include "invoice_editor.h"

#include "components/file_choice.h"
#include "components/column_grid.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/pager.h"
#include "components/search_box.h"
#include "components/stat_card.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/repo.h"
#include "records/invoice_kinds.h"
#include "invoice_table.h"
#include "screens/resources/resource_page.h"
#include "segmented_choice.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

// The one table between the enum and the strings the filter buttons carry; filterValue and
// filterOf read it in opposite directions. The values given to the SegmentedChoice below must
// match these, since filterOf turns an unknown string into All.
const QList<std::pair<InvoiceFilter, QString>> &filterValues()
{
    static const QList<std::pair<InvoiceFilter, QString>> values{
        {InvoiceFilter::All, QStringLiteral("all")},
        {InvoiceFilter::Draft, QStringLiteral("draft")},
        {InvoiceFilter::Posted, QStringLiteral("posted")},
        {InvoiceFilter::Overdue, QStringLiteral("overdue")},
    };
    return values;
}

QString filterValue(InvoiceFilter filter)
{
    for (const auto &[each, value] : filterValues())
        if (each == filter)
            return value;
    return QStringLiteral("all");
}

InvoiceFilter filterOf(const QString &value)
{
    for (const auto &[filter, each] : filterValues())
        if (each == value)
            return filter;
    return InvoiceFilter::All;
}

QString familyTitle(bool sales)
{
    return sales ? Tr::tr("Sales invoices") : Tr::tr("Purchase bills");
}

} // namespace

InvoicesScreen::InvoicesScreen(AppState &state, bool sales, QWidget *parent)
    : QWidget(parent), _state(state), _sales(sales)
{
    setObjectName(QStringLiteral("invoicesScreen"));

    QList<QWidget *> actions;
    auto *exportButton = pageButton(QStringLiteral("exportCsv"), Tr::tr("Export CSV"), QStringLiteral("download"));
    connect(exportButton, &QPushButton::clicked, this, &InvoicesScreen::_exportCsv);
    actions << exportButton;
    // Write permission is read once, here, so a screen built without it has no such button until
    // another screen is built.
    if (state.canWrite()) {
        auto *create = pageButton(QStringLiteral("newInvoice"), Tr::tr("New invoice"), QStringLiteral("add"),
                                  ButtonLook::Filled);
        // The family is looked up at the click, so the button follows a later setSales. The first
        // kind of the family is the default, which requires that list not to be empty.
        connect(create, &QPushButton::clicked, this,
                [this] { Q_EMIT newInvoice(InvoiceKinds::family(_sales).constFirst()); });
        actions << create;
    }

    const auto figure = [](Tone tone, const QString &icon, const QString &label) {
        return new StatCard({.tone = tone, .icon = icon, .label = label});
    };
    _countFigure = figure(Tone::Blue, QStringLiteral("receipt"), Tr::tr("Invoices"));
    _totalFigure = figure(Tone::Emerald, QStringLiteral("payments"), Tr::tr("Total"));
    _balanceFigure = figure(Tone::Amber, QStringLiteral("account_balance_wallet"), Tr::tr("Balance due"));
    _overdueFigure = figure(Tone::Rose, QStringLiteral("event_busy"), Tr::tr("Overdue"));
    _figures = new StatGrid({_countFigure, _totalFigure, _balanceFigure, _overdueFigure}, 180);
    _figures->setObjectName(QStringLiteral("figures"));

    _filterChoice = new SegmentedChoice(QStringLiteral("statusFilter"),
                                        {{QStringLiteral("all"), Tr::tr("All")},
                                         {QStringLiteral("draft"), statusLabel(QStringLiteral("draft"))},
                                         {QStringLiteral("posted"), statusLabel(QStringLiteral("posted"))},
                                         {QStringLiteral("overdue"), Tr::tr("Overdue")}},
                                        filterValue(_filter));
    connect(_filterChoice, &SegmentedChoice::chosen, this, [this](const QString &value) {
        _filter = filterOf(value);
        // Another filter or search gives another set of matches, so paging starts again at the
        // first page.
        _page = 0;
        _show();
    });
    auto *search = new SearchBox(Tr::tr("Search..."), [this](const QString &text) {
        _search = text;
        _page = 0;
        _show();
    }, {_filterChoice});
    _searchField = search->field();
    _searchField->setObjectName(QStringLiteral("search"));
    _searchField->setAccessibleName(Tr::tr("Search..."));

    _pager = new Pager({}, 0, 0, [this](int page) {
        _page = page;
        _show();
    });
    _card = new InvoiceTable(search, new EmptyState(QStringLiteral("receipt"), Tr::tr("No invoices yet")), _pager);
    connect(_card, &InvoiceTable::openInvoice, this, &InvoicesScreen::openInvoice);
    // The screen handles its own signal, so a click on a row and an emission from elsewhere take
    // the same path. Without a PageStack around the screen the signal still goes out, but no
    // detail page is pushed. The list is reloaded once the pushed page is done.
    connect(this, &InvoicesScreen::openInvoice, this, [this](qint64 id) {
        if (PageStack *stack = PageStack::of(this))
            QCoro::connect(stack->push(new InvoiceDetail(_state, id)), this, [this](const QVariant &) { reload(); });
    });
    // A new document opens on top of the list, which reads the store again once it closes.
    connect(this, &InvoicesScreen::newInvoice, this, [this](const QString &kind) {
        QCoro::connect(writeInvoice(this, _state, kind), this, [this](bool) { reload(); });
    });

    _frame = new AppPage({.title = familyTitle(sales),
                          .subtitle = Tr::tr("Manage invoices, payments and balances."),
                          .actions = actions,
                          .children = {_figures, _card}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    // These signals may come often and without any change to the invoices. They call _show without
    // forcing it, so its comparisons decide whether anything is redrawn.
    connect(&state, &AppState::changed, this, [this] { _show(); });
    connect(&state.sync(), &SyncEngine::changed, this, [this] { _show(); });
    connect(&state.sync(), &SyncEngine::pulled, this, [this] { _show(); });
    _show();
}

void InvoicesScreen::setSales(bool sales)
{
    if (sales == _sales)
        return;
    _sales = sales;
    _frame->header()->setTitle(familyTitle(sales));
    _show();
}

void InvoicesScreen::reload()
{
    _show(true);
}

// Builds a replacement that carries over the user's state and is returned without a parent, so the
// caller has to place it. The filter needs both its member and its button set, because setCurrent
// does not emit chosen.
QWidget *InvoicesScreen::renewed()
{
    auto *fresh = new InvoicesScreen(_state, _sales);
    carryInput(this, fresh);   // the search text and the focus
    fresh->_filter = _filter;
    fresh->_filterChoice->setCurrent(filterValue(_filter));
    // The page is set after the search text is carried over, because the search callback resets it
    // to zero. The filter is in place by now too, so the _show below works with the complete
    // state.
    fresh->_page = _page;
    fresh->_show();
    return fresh;
}

// Brings the page up to date, doing as little as the change allows. Passing again skips just the
// second comparison: everything is drawn anew, but the rows are still reused while their source is
// equal.
void InvoicesScreen::_show(bool again)
{
    // Nothing to read while no company is open (the shell is about to go).
    if (!_state.companyId())
        return;
    // The index is brought up to date first: rows worked out from an older
    // state would point at entries it has since let go.
    const InvoiceIndex &invoices = _state.repo().invoiceIndex();
    const ContactNames &contacts = _state.repo().contactNames();
    // Holds each input of the rows. The date is among them because it is passed on when rows are
    // made, so the first call after midnight works them out again even if no invoice changed.
    const Source source{invoices.revision(), contacts.revision(), _state.lang(), today(), _sales};
    if (source != _source) {
        _rows = _rowsOf(source, [&] {
            return invoiceListRows(invoices.newestFirst(InvoiceKinds::family(_sales)), contacts,
                                   [this](const Json &text) { return _state.t(text); }, source.today);
        });
        _source = source;
    }
    // Contains the source, so new rows also lead to a new view and the old view is not kept beside
    // them. The currency belongs here and not in the source, since it formats the figures and is
    // not an input of the rows.
    const Shown shown{source, _filter, _search, _page, _state.baseCurrency()};
    if (shown == _shown && !again)
        return;
    _shown = shown;
    _view = invoiceListView(*_rows, _filter, _search, _page);
    // The view may settle on another page than the one asked for. Taking its answer back keeps
    // this member in step with the pager and the rows on screen.
    _page = _view.page;

    _showFigures();
    _card->setRows(_view.pageRows());
    _pager->setState(Tr::tr("%n records", nullptr, int(_view.matching.size())), _view.page, _view.pages);
}

InvoicesScreen::Rows InvoicesScreen::_rowsOf(const Source &source,
                                             const std::function<std::vector<InvoiceListRow>()> &make)
{
    // The latest rows of each family: the list opened again (or the other
    // family's) is shown without going through tens of thousands of invoices.
    static std::map<bool, std::pair<Source, Rows>> latest;
    // The key is a bool, so the cache holds at most two entries. A first lookup creates an entry
    // with null rows, which is why the pointer is tested before the source is compared.
    auto &[kept, rows] = latest[source.sales];
    if (!rows || kept != source) {
        kept = source;
        // Replacing the entry drops just the cache's share. A screen still holding the earlier
        // rows keeps them alive until it takes new ones.
        rows = std::make_shared<const std::vector<InvoiceListRow>>(make());
    }
    return rows;
}

void InvoicesScreen::_showFigures()
{
    const MoneyFormat base{.currency = _state.baseCurrency()};
    // Counts the matches across all pages, the same number the pager shows, and not just the rows
    // on the current page.
    _countFigure->setValue(QString::number(_view.matching.size()));
    _totalFigure->setValue(money(_view.total, base));
    _balanceFigure->setValue(money(_view.balanceDue, base));
    _overdueFigure->setValue(QString::number(_view.overdue));
}

void InvoicesScreen::_exportCsv()
{
    const QString suggested = (_sales ? QStringLiteral("sales-invoices-") : QStringLiteral("purchase-bills-"))
                              + today() + QStringLiteral(".csv");
    FileFilter csv{Tr::tr("CSV files"), {QStringLiteral("csv")}};
    // The rows are read once the file is chosen: the store may have changed meanwhile.
    QCoro::connect(FileChoice::saveAs(this, suggested, std::move(csv), [this] {
                       // _show brings the view up to date first, so the file follows the filter
                       // and search in force at that moment. It receives the matches of every
                       // page.
                       _show();
                       return invoicesCsv(_view.matching);
                   }),
                   this, [](bool) {});
}
