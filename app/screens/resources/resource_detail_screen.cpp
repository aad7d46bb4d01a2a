/*
 * Shows one record and runs the requests that change it. A Loader supplies the record and hands it
 * to _build, which refills the page header and makes a new scroll area with details, summary,
 * lines, extra section and attachments. Actions, editing and deleting are coroutines that first
 * take the shared BusyGroup, so one of them runs at a time. After a successful action or edit,
 * _refresh notes the change and reloads, which leads back to _build; a deletion closes the screen
 * instead. Because the screen may vanish during a wait, the coroutines check a QPointer before
 * touching it again.
 */
#include "resource_detail_screen.h"

#include "action_runner.h"
#include "components/attachments_panel.h"
#include "components/busy.h"
#include "components/dialogs.h"
#include "components/column_grid.h"
#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "components/print_menu.h"
#include "components/status.h"
#include "components/window_width.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/repo.h"
#include "record_hooks.h"
#include "field_kinds.h"
#include "lines_kinds.h"
#include "ref_source.h"
#include "resource_form_screen.h"
#include "resource_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Null and empty text both count as empty; _details leaves such fields out of its grid.
bool isEmptyValue(const Json &value)
{
    return value.is_null() || json::text(value).isEmpty();
}

} // namespace

QString displayText(const AppState &state, const FieldSpec &field, const Json &value)
{
    return fieldKind(field.kind).show(state, field, value);
}

// A reference is labelled from the record itself if it embeds the referenced row, and otherwise
// through _resolve. For the key "customer_id" the last three characters are cut and the row's
// "customer" object is looked up. A key without that ending is looked up as it stands.
DisplayValue::DisplayValue(AppState &state, const FieldSpec &field, const Json &value, const Json &row,
                           QWidget *parent)
    : ThemedLabel({}, {.weight = 600}, parent)
{
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (field.kind != F::ref || !field.ref) {
        setText(displayText(state, field, value));
        return;
    }
    QString embeddedKey = field.key;
    if (embeddedKey.endsWith(u"_id"))
        embeddedKey.chop(3);
    const Json &embedded = json::member(row, embeddedKey.toStdString());
    if (embedded.is_object()) {
        setText(field.ref->labelOf(state, embedded));
        return;
    }
    // The raw value stands in until the label is known. It must be set before _resolve starts,
    // because with a cached list _resolve can set the label before the constructor returns, and a
    // later setText would overwrite it.
    setText(json::text(value));
    QCoro::connect(_resolve(state, *field.ref, value), this, [] {});
}

// The reference and the value are copied into the coroutine, since the constructor's arguments may
// be gone when the rows arrive.
QCoro::Task<> DisplayValue::_resolve(AppState &state, RefSpec ref, Json value)
{
    const QPointer<DisplayValue> self(this);
    QList<Json> rows;
    try {
        rows = co_await loadRef(state, ref);
    } catch (...) {
        co_return;  // the raw value stays
    }
    // A reload can replace this label while the rows are loading, so nothing of it may be used
    // before this check.
    if (!self)
        co_return;
    // Both sides are compared as text, so an id held as a number can match the same id held as a
    // string. Without a match the raw value stays.
    for (const Json &row : rows)
        if (json::text(json::member(row, ref.valueKey.toStdString())) == json::text(value)) {
            setText(ref.labelOf(state, row));
            break;
        }
}

// Builds its rows once from `lines`; other lines need a new table. What a row says comes from the
// summary function of the lines kind, and this class does the layout.
LinesTable::LinesTable(AppState &state, F kind, const Json &lines, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("linesTable"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const Repo repo(state.db(), [&state] { return state.companyId(); });
    // Finds a label by going through the local table, so no wait is needed. An id 12 that is not
    // found, or asked for without a company, becomes "#12". The lambda refers to the local `repo`,
    // so a summary function must not keep it beyond the constructor.
    const auto labelFrom = [&state, &repo](const QString &table, const Json &id) -> QString {
        const RefSpec ref{.resource = table, .local = true};
        if (state.companyId())
            for (const Json &row : repo.all(table))
                if (json::text(json::member(row, "id")) == json::text(id))
                    return ref.labelOf(state, row);
        return QStringLiteral("#") + json::text(id);
    };
    const LinesKind &described = linesKind(kind);
    bool first = true;
    for (const Json &line : lines) {
        const LineSummary summary = described.summary(state, line, labelFrom);
        // Dividers go between rows, not around them: three lines get two.
        if (!first) {
            auto *divider = new QFrame;
            divider->setProperty("role", "divider");
            divider->setFixedHeight(1);
            layout->addWidget(divider);
        }
        first = false;
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 8, 0, 8);
        auto *texts = new QVBoxLayout;
        auto *titleLabel = new ThemedLabel(summary.title, {.weight = 600});
        titleLabel->setElided(true);
        texts->addWidget(titleLabel);
        if (!summary.second.isEmpty())
            texts->addWidget(new Sub(summary.second));
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(new Amount(summary.amount));
        layout->addWidget(row);
    }
}

// Held by shared_ptr by both the screen and the load function, so a load that finishes after the
// screen is gone still has a place to write.
struct ResourceDetailScreen::Shared {
    Json row;
    bool loaded = false;
};

// `spec` is kept as a reference and must outlive the screen. The row needs an "id", since the
// addresses for loading, changing and deleting the record are made from it.
ResourceDetailScreen::ResourceDetailScreen(AppState &state, const ResourceSpec &spec, Json row, QWidget *parent)
    : QWidget(parent), _state(state), _spec(spec), _shared(std::make_shared<Shared>(Shared{std::move(row)})),
      _busy(new BusyGroup(this)), _actions(new QWidget), _actionsRow(new QHBoxLayout(_actions))
{
    setObjectName(QStringLiteral("resourceDetail"));
    _actionsRow->setContentsMargins(0, 0, 0, 0);
    // The page exists before the loader: a record given by the list is built at once.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    _page = new AppPage({.title = spec.title(state, _shared->row),
                         .subtitle = shown(spec.label),
                         .actions = {_actions},
                         .body = paddedBody(body)});
    const bool fetch = spec.fetchDetail;
    _loader = new Loader(
        [&api = state.api(), shared = _shared, fetch, path = spec.path]() -> QCoro::Task<Json> {
            // The inner lambda captures nothing and gets all it needs as parameters. Coroutine
            // parameters are copied into the coroutine's frame, while captures stay in the lambda
            // object, which may be gone when the request returns.
            return [](Api &api, std::shared_ptr<Shared> shared, bool fetch, QString path) -> QCoro::Task<Json> {
                // The row given by the list serves the first load of a kind
                // that needs no fetch; every later load asks for the record.
                if (fetch || shared->loaded) {
                    // The id is read from the old row before the reply replaces it. If the request
                    // throws, the assignment does not happen, so the old row and its id remain for
                    // another try.
                    const QString id = json::text(json::member(shared->row, "id"));
                    shared->row = co_await api.get(QStringLiteral("%1/%2").arg(path, id));
                }
                // For a kind without a fetch, the first load returns the given row, and this flag
                // sends the next one, such as the reload after an action, to the server.
                shared->loaded = true;
                co_return Json(shared->row);  // a copy: the shared row must stay
            }(api, shared, fetch, path);
        },
        [this](const Json &loaded, Loader &) { return _build(loaded); });
    bodyLayout->addWidget(_loader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
}

// The row given by the list until a fetched one takes its place; the reference follows that
// change.
const Json &ResourceDetailScreen::row() const
{
    return _shared->row;
}

// With the path "invoices" and the id 42 this gives "invoices/42".
QString ResourceDetailScreen::_base() const
{
    return QStringLiteral("%1/%2").arg(_spec.path, json::text(json::member(_shared->row, "id")));
}

// Runs on every build, because the title and the buttons on offer depend on the row's current
// values.
void ResourceDetailScreen::_fillHeader(const Json &row)
{
    _page->header()->setTitle(_spec.title(_state, row));
    // takeAt hands over the layout item but not its widget, so both are disposed of here.
    // deleteLater waits for the event loop, and without hide() the old buttons could show beside
    // the new ones until then.
    while (QLayoutItem *item = _actionsRow->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    // Printing changes nothing, so it comes before the check of the right to write and is there
    // for readers too.
    if (_spec.printable) {
        QList<PrintVariant> variants = _spec.printOptions ? _spec.printOptions(_state, row) : QList<PrintVariant>{};
        _actionsRow->addWidget(new PrintMenu(_state.api(), _base(), Json::object(), variants));
    }
    if (!_state.mayWrite(_spec.area))
        return;
    if (_spec.editable(row)) {
        auto *edit = pageButton(QStringLiteral("edit"), RecordsText::tr("Edit"), QStringLiteral("edit"), ButtonLook::Filled);
        // `this->` is needed: the local button `edit` hides the method of the same name. The same
        // holds for `remove` below.
        connect(edit, &QPushButton::clicked, this, [this] { QCoro::connect(this->edit(), this, [] {}); });
        // Joining the group ties the button to the requests of the others.
        _busy->add(edit);
        _actionsRow->addWidget(edit);
    }
    if (_spec.deletable(row)) {
        auto *remove = pageButton(QStringLiteral("delete"), RecordsText::tr("Delete"), QStringLiteral("delete"), ButtonLook::Danger);
        connect(remove, &QPushButton::clicked, this, [this] { QCoro::connect(this->remove(), this, [] {}); });
        _busy->add(remove);
        _actionsRow->addWidget(remove);
    }
}

// May return null, which _build takes as no panel. Line lists are skipped because they get panels
// of their own further down.
QWidget *ResourceDetailScreen::_details(const Json &row)
{
    // A kind that describes no values of its own (the audit log, fiscal
    // periods) has no details panel; a record whose values are all empty keeps
    // its empty one.
    const bool describesValues = std::any_of(_spec.fields.begin(), _spec.fields.end(), [](const FieldSpec &field) {
        return !isLinesKind(field.kind) && !field.masked;
    });
    if (!describesValues)
        return nullptr;
    auto *grid = new QWidget;
    // n columns of at least 240 need n * 240 + (n - 1) * 16 pixels, hence the added 16. A width of
    // 600 gives 616 / 256 = 2 columns, 1200 gives the limit of 4, and 100 gives 0, raised to 1.
    auto *layout = new ColumnGridLayout(
        [](int width, int) { return std::max(1, std::min(4, (width + 16) / (240 + 16))); }, 16, 12, grid);
    for (const FieldSpec &field : _spec.fields) {
        if (isLinesKind(field.kind) || field.masked)
            continue;
        const Json &value = json::member(row, field.key.toStdString());
        if (isEmptyValue(value))
            continue;
        auto *item = new InfoItem(shown(field.label), new DisplayValue(_state, field, value, row));
        item->setObjectName(u"detail." + field.key);
        layout->addWidget(item);
    }
    return new Panel({.icon = _spec.icon, .title = RecordsText::tr("Details"), .subtitle = shown(_spec.label), .child = grid});
}

// Returns null when the record has no status, no total and no action to offer, so _build can leave
// the panel out.
QWidget *ResourceDetailScreen::_summary(const Json &row)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    bool any = false;
    // Both a kind without a status function and a row for which it returns nothing skip the line.
    if (const std::optional<QString> status = _spec.status ? _spec.status(row) : std::nullopt) {
        auto *line = new QHBoxLayout;
        line->addWidget(new ThemedLabel(RecordsText::tr("Status"), {.color = &ThemeColors::muted}));
        line->addStretch();
        line->addWidget(new Pill(*status));
        layout->addLayout(line);
        any = true;
    }
    // The test is for the key and not the value, so a total of 0 still gets its line.
    if (row.contains("total")) {
        auto *line = new QHBoxLayout;
        line->addWidget(new ThemedLabel(RecordsText::tr("Total"), {.weight = 700}));
        line->addStretch();
        auto *total = new Amount(money(row.at("total"), {.currency = json::text(json::member(row, "currency"))}));
        total->setObjectName(QStringLiteral("total"));
        line->addWidget(total);
        layout->addLayout(line);
        any = true;
    }
    if (_state.mayWrite(_spec.area))
        for (const ActionSpec &action : _spec.actions) {
            if (!action.offeredFor(row))
                continue;
            auto *button = pageButton(u"action." + QString::fromUtf8(action.label), shown(action.label), action.icon,
                                      action.danger ? ButtonLook::Danger : ButtonLook::Outlined);
            // The lambda keeps its own copy of the action, because the click comes long after the
            // loop. Each click hands runRowAction a fresh copy, which that may move from.
            connect(button, &QPushButton::clicked, this,
                    [this, action] { QCoro::connect(runRowAction(action), this, [](bool) {}); });
            _busy->add(button);
            // At their own width: a style-sheet button wider than its label
            // draws a right-to-left label apart from its icon.
            layout->addWidget(button, 0, Qt::AlignLeading);
            any = true;
        }
    // `content` has no parent yet, so nothing else would delete it.
    if (!any) {
        delete content;
        return nullptr;
    }
    return new Panel({.icon = QStringLiteral("summarize"), .title = RecordsText::tr("Summary"), .child = content,
                      .color = QColor("#059669")});
}

// Called by the loader for each record it gets. The shape check comes first, so a wrong reply
// leaves the header as it was.
QWidget *ResourceDetailScreen::_build(const Json &row)
{
    if (!row.is_object())
        throw std::runtime_error(RecordsText::tr("The server sent a record of the wrong shape.").toStdString());
    _fillHeader(row);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(16);
    QWidget *details = _details(row);
    QWidget *summary = _summary(row);
    // Starts as a column, the layout for narrow windows, and stays one when either panel is
    // missing.
    auto *side = new QBoxLayout(QBoxLayout::TopToBottom);
    side->setSpacing(16);
    if (details)
        side->addWidget(details, 0, Qt::AlignTop);
    if (summary)
        side->addWidget(summary, 0, Qt::AlignTop);
    if (details && summary) {
        // The summary sits beside the details on wide windows and below them
        // on narrow ones, checked again whenever the window changes (a record
        // given without a fetch is built before the screen has a window).
        new WindowWidthWatcher(content, [side](int width) {
            // Index 0 is the details and 1 the summary, which holds because both were added. Side
            // by side they share the width 2 to 1, so 900 pixels become about 600 and 300 before
            // spacing. Stacked, the stretches go back to 0, or they would divide spare height
            // instead.
            const bool wide = width >= Breakpoints::wide;
            side->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            side->setStretch(0, wide ? 2 : 0);
            side->setStretch(1, wide ? 1 : 0);
        });
    }
    // `side` has no parent until this line makes it part of `column`. From then on it lives as
    // long as `content`, as does the watcher above that refers to it.
    column->addLayout(side);
    for (const FieldSpec &field : _spec.fields) {
        // The value may be missing or of another type, so it is checked to be a list with entries
        // before a panel is made.
        const Json &lines = json::member(row, field.key.toStdString());
        if (isLinesKind(field.kind) && lines.is_array() && !lines.empty())
            column->addWidget(new Panel({.icon = QStringLiteral("list"), .title = shown(field.label),
                                         .child = new LinesTable(_state, field.kind, lines)}));
    }
    if (const SectionBuilder section = sectionBuilder(_spec.detail))
        if (QWidget *extra = section(_state, row))  // a section with nothing to show is left out
            column->addWidget(extra);
    const Json &id = json::member(row, "id");
    // The panel takes the id as a qint64, so a record whose id is not an integer gets none.
    if (!_spec.attachments.isEmpty() && id.is_number_integer())
        column->addWidget(new AttachmentsPanel(_state, _spec.attachments, id.get<qint64>()));
    // Takes up the spare height, which would otherwise spread the panels of a short record apart.
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// Setting the back result makes a plain "back" report the change too, so the list behind knows to
// reload. The record was loaded before, so this reload asks the server.
void ResourceDetailScreen::_refresh()
{
    _changed = true;
    if (PageStack *stack = PageStack::of(this))
        stack->setBackResult(this, true);
    _loader->reload();
}

// The action is taken by value because the caller's copy may be gone before the request ends.
// Returns false without a request if another one holds the group.
QCoro::Task<bool> ResourceDetailScreen::runRowAction(ActionSpec action)
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return false;
    const QPointer<ResourceDetailScreen> self(this);
    QString path = action.path;
    // With the base "invoices/42", the path "approve" gives "invoices/42/approve" and an empty
    // path gives the base itself. An absolute action uses its path unchanged. This must be settled
    // before the action is moved from below.
    if (!action.absolute)
        path = action.path.isEmpty() ? _base() : QStringLiteral("%1/%2").arg(_base(), action.path);
    const bool done = co_await runAction(this, _state, std::move(action), path);
    if (self && done)
        _refresh();
    // The result is that of the request, even if the screen closed meanwhile.
    co_return done;
}

QCoro::Task<> ResourceDetailScreen::edit()
{
    // The record's other buttons wait while its form is open.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<ResourceDetailScreen> self(this);
    PageStack *stack = PageStack::of(this);
    if (!stack)
        co_return;
    // The wait lasts until the form closes. The form gets a copy of the row, so unsaved input does
    // not reach this screen. It reports true after a save; an empty result reads as false.
    const bool saved = (co_await stack->push(new ResourceFormScreen(_state, _spec, _shared->row))).toBool();
    if (self && saved)
        _refresh();
}

// Asks for confirmation, sends the deletion and then closes the screen. The group is held from the
// question on, so no other request can start while the dialog is open.
QCoro::Task<> ResourceDetailScreen::remove()
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<ResourceDetailScreen> self(this);
    // Built before the await: GCC 12 destroys temporaries of a co_await expression twice.
    Confirmation question{.title = RecordsText::tr("Delete"), .question = deletionQuestion(_state, _spec, _shared->row),
                          .proceed = RecordsText::tr("Delete"), .danger = true};
    const bool agreed = co_await confirm(this, std::move(question));
    // The screen may have closed while the question was open, so it is checked again before its
    // members are used, and once more after the request.
    if (!self || !agreed)
        co_return;
    const ActionSpec removal{.label = QT_TRANSLATE_NOOP("Records", "Delete"), .method = QStringLiteral("delete")};
    const bool done = co_await runAction(this, _state, removal, _base());
    if (!self || !done)
        co_return;
    // _refresh is not used here: a reload would ask for a record that has just been deleted. The
    // screen closes with true, which tells the list about the change.
    _changed = true;
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
}

bool ResourceDetailScreen::busy() const
{
    return _busy->busy();
}
