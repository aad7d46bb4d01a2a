#include "invoices_screen.h"

#include "components/badge.h"
#include "components/column_grid.h"
#include "components/data_card.h"
#include "components/initials.h"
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
#include "screens/resources/resource_page.h"
#include "segmented_choice.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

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

QString systemSaveDialog(QWidget *parent, const QString &suggestedName)
{
    return QFileDialog::getSaveFileName(parent, Tr::tr("Export CSV"), suggestedName, Tr::tr("CSV files (*.csv)"));
}

QWidget *numberCell(const QString &number)
{
    if (number.isEmpty())
        return new ThemedLabel(QStringLiteral("—"), {.color = &ThemeColors::muted});
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new NumberTag(number));
    line->addStretch();
    return holder;
}

} // namespace

InvoicesScreen::InvoicesScreen(AppState &state, bool sales, QWidget *parent)
    : QWidget(parent), _state(state), _sales(sales), _saveDialog(systemSaveDialog)
{
    setObjectName(QStringLiteral("invoicesScreen"));

    QList<QWidget *> actions;
    auto *exportButton = pageButton(QStringLiteral("exportCsv"), Tr::tr("Export CSV"), QStringLiteral("download"));
    connect(exportButton, &QPushButton::clicked, this, &InvoicesScreen::_exportCsv);
    actions << exportButton;
    if (state.canWrite()) {
        auto *create = pageButton(QStringLiteral("newInvoice"), Tr::tr("New invoice"), QStringLiteral("add"),
                                  ButtonLook::Filled);
        connect(create, &QPushButton::clicked, this,
                [this] { Q_EMIT newInvoice(InvoiceKinds::family(_sales).constFirst()); });
        actions << create;
    }

    auto *figuresBox = new QWidget;
    _figuresHolder = new QVBoxLayout(figuresBox);
    _figuresHolder->setContentsMargins(0, 0, 0, 0);

    _filterChoice = new SegmentedChoice(QStringLiteral("statusFilter"),
                                        {{QStringLiteral("all"), Tr::tr("All")},
                                         {QStringLiteral("draft"), statusLabel(QStringLiteral("draft"))},
                                         {QStringLiteral("posted"), statusLabel(QStringLiteral("posted"))},
                                         {QStringLiteral("overdue"), Tr::tr("Overdue")}},
                                        filterValue(_filter));
    connect(_filterChoice, &SegmentedChoice::chosen, this, [this](const QString &value) {
        _filter = filterOf(value);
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
    _card = new DataCard({.columns = _columns(),
                          .header = search,
                          .onRowTap = [this](const Json &row) { _open(row); },
                          .compactRow = [this](const Json &row) { return _compactRow(_rowOf(row)); },
                          .empty = new EmptyState(QStringLiteral("receipt"), Tr::tr("No invoices yet")),
                          .footer = _pager});

    _frame = new AppPage({.title = familyTitle(sales),
                          .subtitle = Tr::tr("Manage invoices, payments and balances."),
                          .actions = actions,
                          .children = {figuresBox, _card}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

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

QWidget *InvoicesScreen::renewed()
{
    auto *fresh = new InvoicesScreen(_state, _sales);
    carryInput(this, fresh);   // the search text and the focus
    fresh->_filter = _filter;
    fresh->_filterChoice->setCurrent(filterValue(_filter));
    fresh->_page = _page;
    fresh->_saveDialog = _saveDialog;
    fresh->_show();
    return fresh;
}

void InvoicesScreen::_show(bool again)
{
    // Nothing to read while no company is open (the shell is about to go).
    if (!_state.companyId())
        return;
    // The index is brought up to date first: rows worked out from an older
    // state would point at entries it has since let go.
    const InvoiceIndex &invoices = _state.repo().invoiceIndex();
    const ContactNames &contacts = _state.repo().contactNames();
    const Source source{invoices.revision(), contacts.revision(), _state.lang(), today(), _sales};
    if (source != _source) {
        _rows = invoiceListRows(invoices.newestFirst(InvoiceKinds::family(_sales)), contacts,
                                [this](const Json &text) { return _state.t(text); }, source.today);
        _source = source;
    }
    const Shown shown{source, _filter, _search, _page, _state.baseCurrency()};
    if (shown == _shown && !again)
        return;
    _shown = shown;
    _view = invoiceListView(_rows, _filter, _search, _page);
    _page = _view.page;

    _showFigures();
    QList<Json> rows;
    for (std::size_t i = 0; i < _view.pageRows().size(); ++i)
        rows.append(Json{{"row", i}});
    _card->setRows(std::move(rows));
    _pager->setState(Tr::tr("%n records", nullptr, int(_view.matching.size())), _view.page, _view.pages);
}

void InvoicesScreen::_showFigures()
{
    const MoneyFormat base{.currency = _state.baseCurrency()};
    auto *figures = new StatGrid({new StatCard({.tone = Tone::Blue,
                                                .icon = QStringLiteral("receipt"),
                                                .label = Tr::tr("Invoices"),
                                                .value = QString::number(_view.matching.size())}),
                                  new StatCard({.tone = Tone::Emerald,
                                                .icon = QStringLiteral("payments"),
                                                .label = Tr::tr("Total"),
                                                .value = money(_view.total, base)}),
                                  new StatCard({.tone = Tone::Amber,
                                                .icon = QStringLiteral("account_balance_wallet"),
                                                .label = Tr::tr("Balance due"),
                                                .value = money(_view.balanceDue, base)}),
                                  new StatCard({.tone = Tone::Rose,
                                                .icon = QStringLiteral("event_busy"),
                                                .label = Tr::tr("Overdue"),
                                                .value = QString::number(_view.overdue)})},
                                 180);
    figures->setObjectName(QStringLiteral("figures"));
    delete _figures;
    _figures = figures;
    _figuresHolder->addWidget(figures);
}

const InvoiceListRow &InvoicesScreen::_rowOf(const Json &row) const
{
    return *_view.pageRows()[row.at("row").get<std::size_t>()];
}

void InvoicesScreen::_open(const Json &row)
{
    const InvoiceEntry &entry = *_rowOf(row).entry;
    // A document written on this device opens once it is back from the
    // server with its id.
    if (entry.local)
        return;
    Q_EMIT openInvoice(entry.serverId);
}

QList<Col> InvoicesScreen::_columns() const
{
    return {
        {.label = Tr::tr("Number"),
         .cell = [this](const Json &row) { return numberCell(_rowOf(row).entry->number); },
         .flex = 2},
        {.label = Tr::tr("Contact"),
         .cell = [this](const Json &row) { return _contactBlock(_rowOf(row)); },
         .flex = 4},
        {.label = Tr::tr("Date"),
         .cell = [this](const Json &row) -> QWidget * { return new DateCell(_rowOf(row).entry->date); },
         .flex = 2},
        {.label = Tr::tr("Due date"),
         .cell = [this](const Json &row) -> QWidget * {
             const InvoiceListRow &shown = _rowOf(row);
             return new DateCell(shown.entry->dueDate, shown.overdue ? Tr::tr("Overdue") : QString());
         },
         .flex = 2},
        {.label = Tr::tr("Total"),
         .cell = [this](const Json &row) -> QWidget * {
             const InvoiceEntry &entry = *_rowOf(row).entry;
             return new Amount(money(entry.total, {.currency = entry.currency}));
         },
         .flex = 3},
        {.label = Tr::tr("Status"),
         .cell = [this](const Json &row) -> QWidget * { return new StatusChip(_rowOf(row).entry->effectiveStatus); },
         .flex = 2,
         .end = true},
    };
}

QWidget *InvoicesScreen::_contactBlock(const InvoiceListRow &row) const
{
    auto *block = new QWidget;
    auto *line = new QHBoxLayout(block);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new Initials(row.contact, 32));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ThemedLabel(row.contact, {.weight = 700});
    name->setElided(true);
    texts->addWidget(name);
    texts->addWidget(new Sub(kindLabel(row.entry->kind)));
    line->addLayout(texts, 1);
    return block;
}

QWidget *InvoicesScreen::_compactRow(const InvoiceListRow &row) const
{
    auto *card = new QWidget;
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto *start = new QVBoxLayout;
    start->setSpacing(6);
    start->addWidget(_contactBlock(row));
    auto *reference = new QHBoxLayout;
    reference->setSpacing(10);
    reference->addWidget(numberCell(row.entry->number));
    reference->addWidget(new DateCell(row.entry->date));
    reference->addStretch();
    start->addLayout(reference);
    layout->addLayout(start, 1);
    auto *end = new QVBoxLayout;
    end->setSpacing(6);
    end->addWidget(new Amount(money(row.entry->total, {.currency = row.entry->currency})), 0, Qt::AlignTrailing);
    end->addWidget(new StatusChip(row.entry->effectiveStatus), 0, Qt::AlignTrailing);
    layout->addLayout(end);
    return card;
}

void InvoicesScreen::_exportCsv()
{
    const QPointer<InvoicesScreen> self(this);
    const QString suggested = (_sales ? QStringLiteral("sales-invoices-") : QStringLiteral("purchase-bills-"))
                              + today() + QStringLiteral(".csv");
    const QString path = _saveDialog(this, suggested);
    if (!self || path.isEmpty())
        return;
    _show();   // the store may have changed while the dialog was open: the rows must be current
    const QByteArray csv = invoicesCsv(_view.matching);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        showError(this, Tr::tr("The list could not be saved to %1: %2").arg(ltr(path), file.errorString()));
        return;
    }
    showDone(this, Tr::tr("Saved"));
}
