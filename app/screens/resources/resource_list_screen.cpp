/*
 * Shows the records of one kind as a searchable list, one page at a time. The loader makes the
 * first request and hands its reply to _build, which creates the card, the search box and the
 * pager. From then on searches, page turns and reloads go through _fetch, and both ways end in
 * _apply, which fills the card. _search and _page hold what the next request asks for, and _apply
 * writes back the page that is really shown. Creating, opening a record and running an action are
 * coroutines that reload the list once they report a change.
 */
#include "resource_list_screen.h"

#include "action_runner.h"
#include "components/busy.h"
#include "components/message_bar.h"
#include "components/data_card.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/pager.h"
#include "components/print_menu.h"
#include "components/search_box.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "ref_source.h"
#include "resource_detail_screen.h"
#include "record_hooks.h"
#include "resource_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Searches and pages a plain list on this side. `query` must already be trimmed and in lower case,
// as the search box stores it: only the row's text is lowered here, so a capital in the query
// would match nothing.
ListPage listPage(const AppState &state, const ResourceSpec &spec, const QList<Json> &rows, const QString &query,
                  int page)
{
    QList<Json> matching;
    for (const Json &row : rows) {
        const QString subtitle = spec.subtitle ? spec.subtitle(state, row) : QString();
        // Both texts go into one arg() call, which fills the places in a single pass: a title that
        // itself contains "%2" is left as it is.
        QString searched = QStringLiteral("%1 %2").arg(spec.title(state, row), subtitle).toLower();
        searched.remove(QChar(0x2066)).remove(QChar(0x2069));  // the isolate marks around figures are not typed
        if (query.isEmpty() || searched.contains(query))
            matching << row;
    }
    // Rounds up: 51 matches give (51 + 24) / 25 = 3 pages, 50 give 2 and none give 0.
    const int pages = int((matching.size() + ResourceListScreen::pageSize - 1) / ResourceListScreen::pageSize);
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; hence the separate case for 0.
    const int shownPage = pages == 0 ? 0 : std::clamp(page, 0, pages - 1);
    // mid() stops at the end of the list, so the last page may be short: page 2 of 51 matches
    // starts at row 50 and holds one row.
    return {.rows = matching.mid(shownPage * ResourceListScreen::pageSize, ResourceListScreen::pageSize),
            .matching = int(matching.size()),
            .page = shownPage,
            .pages = pages};
}

ResourceListScreen::ResourceListScreen(AppState &state, const ResourceSpec &spec, QWidget *parent)
    : QWidget(parent), _state(state), _spec(spec), _busy(new BusyGroup(this)), _searchPause(new QTimer(this))
{
    setObjectName(QStringLiteral("resourceList"));
    // Each change of the search text starts this timer again, so a run of quick typing sends one
    // request, after the last key.
    _searchPause->setSingleShot(true);
    connect(_searchPause, &QTimer::timeout, this, [this] { QCoro::connect(_fetch(), this, [] {}); });
    // The request is put together when the loader calls the first function, so it carries the
    // search and page of that moment, not those of construction.
    _loader = new Loader([this] { return _state.api().get(_spec.path, _query()); },
                         [this](const Json &reply, Loader &) { return _build(reply); });
    auto *page = new AppPage({.title = shown(spec.label),
                              .subtitle = resourceSubtitle(spec),
                              .actions = _headerButtons(),
                              .body = paddedBody(_loader)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

// Serves the refresh button and the coroutines below. _card is a QPointer and so is null before
// the first reply and again if the card was destroyed; in both cases the loader has to build the
// list.
void ResourceListScreen::reload()
{
    // Once the list is up, a reload keeps the search box and the page.
    if (_card)
        QCoro::connect(_fetch(), this, [] {});
    else
        _loader->reload();
}

Json ResourceListScreen::_query() const
{
    // Pages count from 0 in this class and from 1 in the request, so _page 0 asks for page 1.
    // _apply takes the 1 off again.
    Json query{{"page", _page + 1}, {"per_page", pageSize}};
    if (!_search.isEmpty())
        query["q"] = _search.toStdString();
    return query;
}

QCoro::Task<> ResourceListScreen::_fetch()
{
    // Numbers this request. If fetch 5 starts while fetch 4 is under way, _fetches is 5 when the
    // reply to 4 arrives, and that reply is dropped, so slow results cannot replace newer ones.
    const quint64 fetch = ++_fetches;
    const QPointer<ResourceListScreen> self(this);
    Json reply;
    try {
        reply = co_await _state.api().get(_spec.path, _query());
    } catch (...) {
        // `self` has to be tested first: the screen may have been destroyed during the wait, and
        // _fetches is one of its members. The error of an outdated fetch is dropped like its
        // reply.
        if (self && fetch == _fetches)
            showError(this, std::current_exception());  // the rows shown stay
        co_return;
    }
    if (self && fetch == _fetches)
        _apply(reply);
}

QList<QWidget *> ResourceListScreen::_headerButtons()
{
    QList<QWidget *> buttons;
    // Added before the permission check, so a user who may not write still gets the print menu.
    if (_spec.listPrintable)
        buttons << new PrintMenu(_state.api(), _spec.path);
    if (!_state.mayWrite(_spec.area))
        return buttons;
    for (const ActionSpec &action : _spec.listActions) {
        auto *button = pageButton(u"listAction." + action.path, shown(action.label), action.icon);
        // The lambda holds its own copy of the action, and each press hands a further copy to the
        // coroutine, which moves from it.
        connect(button, &QPushButton::clicked, this,
                [this, action] { QCoro::connect(_runListAction(action), this, [] {}); });
        _busy->add(button);
        buttons << button;
    }
    // _create calls the builder without testing it again, so the button may exist only when there
    // is one for this createScreen.
    if (_spec.canCreate && creationBuilder(_spec.createScreen)) {
        auto *create = pageButton(QStringLiteral("create"), RecordsText::tr("Create"), QStringLiteral("add"), ButtonLook::Filled);
        connect(create, &QPushButton::clicked, this, [this] { QCoro::connect(_create(), this, [] {}); });
        _busy->add(create);
        buttons << create;
    }
    return buttons;
}

QWidget *ResourceListScreen::_build(const Json &reply)
{
    auto *refresh = iconButton(QStringLiteral("refresh"), RecordsText::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("refresh"));
    connect(refresh, &QToolButton::clicked, this, &ResourceListScreen::reload);
    // Stores the text in the form listPage needs and goes back to the first page, since the old
    // page number belonged to the former results. The request itself waits for the timer.
    auto *search = new SearchBox(RecordsText::tr("Search..."), [this](const QString &text) {
        _search = text.trimmed().toLower();
        _page = 0;
        _searchPause->start(searchDelay);
    }, {refresh});
    search->field()->setObjectName(QStringLiteral("search"));
    // _search outlives the card, so a list that is built again shows the text its rows were
    // searched by.
    search->field()->setText(_search);
    _pager = new Pager({}, 0, 0, [this](int page) {
        _page = page;
        QCoro::connect(_fetch(), this, [] {});
    });
    _card = new DataCard({.columns = _columns(),
                          .header = search,
                          .onRowTap = [this](const Json &row) { QCoro::connect(_open(row), this, [] {}); },
                          .compactRow = [this](const Json &row) { return _compactRow(row); },
                          .empty = new EmptyState(_spec.icon, RecordsText::tr("Nothing here yet")),
                          .footer = _pager});
    // Comes last because _apply gives up without a card and uses the pager as well; both must
    // exist by now.
    _apply(reply);
    return _card;
}

void ResourceListScreen::_apply(const Json &reply)
{
    if (!_card)
        return;
    // An object under "meta" marks a reply the server has paged. Anything else is taken as the
    // whole list.
    const Json &meta = reply.is_object() ? json::member(reply, "meta") : Json();
    ListPage shownPage;
    if (meta.is_object()) {
        // The server's figures are brought to this class's counting: current_page 3 becomes 2, and
        // the lower bounds keep the page from going below 0 and give a list with records at least
        // one page.
        const int total = int(toNum(json::member(meta, "total")));
        shownPage = {.rows = unwrap(reply),
                     .matching = total,
                     .page = std::max(0, int(toNum(json::member(meta, "current_page"))) - 1),
                     .pages = total == 0 ? 0 : std::max(1, int(toNum(json::member(meta, "last_page"))))};
    } else {
        shownPage = listPage(_state, _spec, unwrap(reply), _search, _page);
    }
    // With 26 records the second page holds one. Once that is deleted the reply has no rows, page
    // 1 and pages 1, so _page becomes 0 and is fetched. Rows from listPage do not get here, as
    // their page is already clamped.
    if (shownPage.rows.empty() && shownPage.pages > 0 && shownPage.page >= shownPage.pages) {
        // The page is gone (its last records were deleted): show the last one.
        _page = shownPage.pages - 1;
        QCoro::connect(_fetch(), this, [] {});
        return;
    }
    // Keeps the page really shown, which may be lower than the one asked for, so that the next
    // reload asks for it.
    _page = shownPage.page;
    _card->setRows(shownPage.rows);
    _pager->setState(RecordsText::tr("%n records", nullptr, shownPage.matching), shownPage.page, shownPage.pages);
}

// Builds the icon, title and optional subtitle for both layouts: the first column of the table and
// the start of the compact row.
QWidget *ResourceListScreen::_titleCell(const Json &row) const
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconTile(_spec.icon, 32));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(_spec.title(_state, row), {.weight = 700});
    title->setElided(true);
    texts->addWidget(title);
    const QString subtitle = _spec.subtitle ? _spec.subtitle(_state, row) : QString();
    if (!subtitle.isEmpty())
        texts->addWidget(new Sub(subtitle));
    line->addLayout(texts, 1);
    return cell;
}

// Amount and status are optional functions of the spec; a kind without one gets no column for it
// rather than an empty one.
QList<Col> ResourceListScreen::_columns() const
{
    QList<Col> columns{{.label = shown(_spec.label), .cell = [this](const Json &row) { return _titleCell(row); },
                        .flex = 6}};
    if (_spec.amount)
        columns << Col{.label = RecordsText::tr("Total"),
                       .cell = [this](const Json &row) -> QWidget * { return new Amount(_spec.amount(_state, row)); },
                       .flex = 3};
    if (_spec.status)
        columns << Col{.label = RecordsText::tr("Status"),
                       .cell = [this](const Json &row) -> QWidget * {
                           const std::optional<QString> status = _spec.status(row);
                           // A kind may have a status while this row has none; an empty widget
                           // then fills the cell, since the function has to return one.
                           return status ? static_cast<QWidget *>(new Pill(*status)) : new QWidget;
                       },
                       .flex = 2,
                       .end = true};
    columns << Col{.cell = [](const Json &) -> QWidget * { return new IconView(QStringLiteral("chevron_right"), 20); },
                   .flex = 2,
                   .end = true,
                   .width = 28};
    return columns;
}

QWidget *ResourceListScreen::_compactRow(const Json &row) const
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 8, 12, 8);
    // The stretch gives the title all spare width and so keeps amount and status at the trailing
    // edge.
    layout->addWidget(_titleCell(row), 1);
    auto *end = new QVBoxLayout;
    if (_spec.amount)
        end->addWidget(new Amount(_spec.amount(_state, row)), 0, Qt::AlignTrailing);
    if (_spec.status)
        if (const std::optional<QString> status = _spec.status(row))
            end->addWidget(new Pill(*status), 0, Qt::AlignTrailing);
    layout->addLayout(end);
    return line;
}

QCoro::Task<> ResourceListScreen::_create()
{
    // The list's other buttons wait while the form is open, so a second press
    // cannot open a second form.
    const BusyGroup::Hold hold = _busy->hold();
    // An empty hold means the group is already taken, so this press does nothing. A hold that was
    // gained lives as long as the coroutine, through the whole wait for the form.
    if (!hold)
        co_return;
    const QPointer<ResourceListScreen> self(this);
    PageStack *stack = PageStack::of(this);
    if (!stack)
        co_return;
    QWidget *screen = creationBuilder(_spec.createScreen)(_state, _spec);
    const bool saved = (co_await stack->push(screen)).toBool();
    if (self && saved)
        reload();
}

// Takes the row by value: the coroutine goes on after its caller has returned, when a reference
// might no longer be valid.
QCoro::Task<> ResourceListScreen::_open(Json row)
{
    const QPointer<ResourceListScreen> self(this);
    PageStack *stack = PageStack::of(this);
    if (!stack)
        co_return;
    const bool changed = (co_await stack->push(new ResourceDetailScreen(_state, _spec, row))).toBool();
    if (self && changed)
        reload();
}

QCoro::Task<> ResourceListScreen::_runListAction(ActionSpec action)
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<ResourceListScreen> self(this);
    // Copied before the move below, because the order in which arguments are evaluated is not
    // fixed and action.path might already be empty.
    const QString path = action.path;
    const bool done = co_await runAction(this, _state, std::move(action), path);
    if (self && done)
        reload();
}
