#include "catalog_screen.h"

#include "catalog_cards.h"
#include "catalog_table.h"
#include "contact_form.h"
#include "import_sheet.h"
#include "item_form.h"

#include "components/file_choice.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/pager.h"
#include "components/print_menu.h"
#include "components/search_box.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/repo.h"
#include "screens/inventory/labels_screen.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/resources/resource_page.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Catalog)
};

QString filterLabel(const QString &filter)
{
    if (filter == u"stock")
        return Tr::tr("Stock item");
    if (filter == u"service")
        return Tr::tr("Service");
    if (filter == u"bundle")
        return Tr::tr("Bundle");
    if (filter == u"customer")
        return Tr::tr("Customer");
    if (filter == u"supplier")
        return Tr::tr("Supplier");
    return Tr::tr("All");
}

// The print parameters of the contacts' list follow its type filter.
Json contactPrintParameters(const QString &filter)
{
    Json parameters = Json::object();
    if (filter == u"customer")
        parameters["kind"] = "customers";
    else if (filter == u"supplier")
        parameters["kind"] = "suppliers";
    return parameters;
}

} // namespace

CatalogScreen::CatalogScreen(AppState &state, int tab, QWidget *parent)
    : QWidget(parent), _state(state), _catalog(tab == 1 ? Catalog::Contacts : Catalog::Items)
{
    setObjectName(_catalog == Catalog::Items ? QStringLiteral("itemsScreen") : QStringLiteral("contactsScreen"));

    QList<SegmentedChoice::Choice> filters;
    for (const QString &filter : catalogFilters(_catalog))
        filters.append({filter, filterLabel(filter)});
    _filterChoice = new SegmentedChoice(QStringLiteral("typeFilter"), filters, _filter);
    connect(_filterChoice, &SegmentedChoice::chosen, this, &CatalogScreen::_setFilter);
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
    auto *empty = new EmptyState(QStringLiteral("inbox"), _catalog == Catalog::Items ? Tr::tr("No items yet")
                                                                                      : Tr::tr("No contacts yet"));
    _card = new CatalogTable(_catalog, search, empty, _pager);
    // A cashier sells and adds contacts at the counter; cards are not for the role.
    _card->setTappable(state.role() != u"cashier");
    connect(_card, &CatalogTable::chosen, this, [this](const QString &key, qint64) { _open(key); });

    auto *frame = new AppPage({.title = _catalog == Catalog::Items ? Tr::tr("Items") : Tr::tr("Customers & suppliers"),
                               .subtitle = Tr::tr("Manage items, services, customers and suppliers."),
                               .actions = _headerActions(),
                               .children = {_card}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    auto *newKey = new QShortcut(QKeySequence::New, this);
    newKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(newKey, &QShortcut::activated, this, [this] {
        if (_mayCreate())
            _newRecord();
    });
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    findKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findKey, &QShortcut::activated, this, [this] {
        _searchField->setFocus(Qt::ShortcutFocusReason);
        _searchField->selectAll();
    });

    connect(&state, &AppState::changed, this, [this] { _show(); });
    connect(&state.sync(), &SyncEngine::changed, this, [this] { _show(); });
    connect(&state.sync(), &SyncEngine::pulled, this, [this] { _show(); });
    _show();
}

bool CatalogScreen::_mayCreate() const
{
    return _state.canWrite() || (_catalog == Catalog::Contacts && _state.role() == u"cashier");
}

QList<QWidget *> CatalogScreen::_headerActions()
{
    const bool cashier = _state.role() == u"cashier";
    QList<QWidget *> actions;
    if (_state.canWrite() && !cashier) {
        auto *import = pageButton(QStringLiteral("import"), Tr::tr("Import from Excel/CSV"), QStringLiteral("upload_file"));
        connect(import, &QPushButton::clicked, this, &CatalogScreen::_import);
        actions << import;
    }
    if (!cashier) {
        const QString path = catalogTable(_catalog);
        const QStringList keyed = _catalog == Catalog::Items ? QStringList{QString()} : catalogFilters(_catalog);
        for (const QString &filter : keyed) {
            auto *menu = new PrintMenu(_state.api(), path, contactPrintParameters(filter));
            menu->setObjectName(QStringLiteral("print"));
            menu->setVisible(filter.isEmpty() || filter == _filter);
            _printMenus.append({filter, menu});
            actions << menu;
        }
    }
    if (_catalog == Catalog::Items && !cashier) {
        auto *labels =
            pageButton(QStringLiteral("printLabels"), LabelsScreen::tr("Print barcode labels"), QStringLiteral("label"));
        connect(labels, &QPushButton::clicked, this, [this] {
            if (PageStack *stack = PageStack::of(this))
                QCoro::connect(stack->push(new LabelsScreen(_state)), this, [](const QVariant &) {});
        });
        actions << labels;
    }
    auto *exportButton = pageButton(QStringLiteral("exportCsv"), Tr::tr("Export CSV"), QStringLiteral("download"));
    connect(exportButton, &QPushButton::clicked, this, &CatalogScreen::_exportCsv);
    actions << exportButton;
    if (_mayCreate()) {
        auto *create = pageButton(QStringLiteral("new"),
                                  _catalog == Catalog::Items ? Tr::tr("New item") : Tr::tr("New contact"),
                                  QStringLiteral("add"), ButtonLook::Filled);
        connect(create, &QPushButton::clicked, this, &CatalogScreen::_newRecord);
        actions << create;
    }
    return actions;
}

PrintMenu *CatalogScreen::printMenu() const
{
    for (const auto &[filter, menu] : _printMenus)
        if (filter.isEmpty() || filter == _filter)
            return menu;
    return nullptr;
}

void CatalogScreen::reload()
{
    _show(true);
}

QWidget *CatalogScreen::renewed()
{
    auto *fresh = new CatalogScreen(_state, _catalog == Catalog::Contacts ? 1 : 0);
    carryInput(this, fresh);   // the search text and the focus
    fresh->_filterChoice->setCurrent(_filter);
    fresh->_setFilter(_filter);
    fresh->_page = _page;
    fresh->_show();
    return fresh;
}

void CatalogScreen::_setFilter(const QString &filter)
{
    _filter = filter;
    _page = 0;
    PrintMenu *shown = printMenu();
    for (const auto &[each, menu] : std::as_const(_printMenus))
        menu->setVisible(menu == shown);
    _show();
}

void CatalogScreen::_show(bool again)
{
    // Nothing to read while no company is open (the shell is about to go).
    if (!_state.companyId())
        return;
    const CatalogIndex &index = _state.repo().catalogIndex(_catalog);
    const Source source{index.revision(), _state.lang()};
    _rows = _rowsOf(_catalog, source, [&] {
        return catalogListRows(index, [this](const Json &text) { return _state.t(text); });
    });
    const Shown shown{source, _filter, _search, _page};
    if (shown == _shown && !again)
        return;
    _shown = shown;
    _view = catalogListView(*_rows, _filter, _search, _page);
    _page = _view.page;
    _card->setRows(_view.pageRows());
    _pager->setState(Tr::tr("%n records", nullptr, int(_view.matching.size())), _view.page, _view.pages);
}

CatalogScreen::Rows CatalogScreen::_rowsOf(Catalog catalog, const Source &source,
                                           const std::function<std::vector<CatalogListRow>()> &make)
{
    // The latest rows of each catalogue: the list opened again is shown
    // without going through tens of thousands of records.
    static std::map<Catalog, std::pair<Source, Rows>> latest;
    auto &[kept, rows] = latest[catalog];
    if (!rows || kept != source) {
        kept = source;
        rows = std::make_shared<const std::vector<CatalogListRow>>(make());
    }
    return rows;
}

void CatalogScreen::_open(const QString &key)
{
    if (_state.role() == u"cashier")
        return;
    std::optional<Json> record = _state.repo().catalogIndex(_catalog).record(key);
    if (!record)
        return;
    QCoro::connect(openCatalogCard(this, _state, _catalog, std::move(*record)), this, [this](bool changed) {
        if (changed)
            reload();
    });
}

void CatalogScreen::_newRecord()
{
    auto form = _catalog == Catalog::Items ? openItemForm(this, _state, std::nullopt)
                                            : openContactForm(this, _state, std::nullopt);
    QCoro::connect(std::move(form), this, [this](bool) { reload(); });
}

void CatalogScreen::_import()
{
    QCoro::connect(openImportSheet(this, _state, catalogTable(_catalog)), this, [this](bool) { reload(); });
}

void CatalogScreen::_exportCsv()
{
    const QString suggested = catalogTable(_catalog) + u'-' + today() + QStringLiteral(".csv");
    FileFilter csv{Tr::tr("CSV files"), {QStringLiteral("csv")}};
    // The rows are read once the file is chosen: the store may have changed meanwhile.
    QCoro::connect(FileChoice::saveAs(this, suggested, std::move(csv), [this] {
                       _show();
                       return catalogCsv(_catalog, _view.matching, [this](const Json &text) { return _state.t(text); });
                   }),
                   this, [](bool) {});
}
