/*
 * Builds the page on which an invoice, bill or return is written, and queues the result for the
 * service. The constructors load the reference lists, settle the draft, then build panels whose
 * inputs write straight into that draft. Line boxes are made from the draft's lines and signal
 * back when figures change or a rebuild is needed, and the totals are then read from the draft
 * again. Saving hands the draft to the sync engine and pops the page with true, which the two
 * functions at the end return to whoever opened it.
 */
#include "invoice_editor.h"

#include "components/badge.h"
#include "components/busy.h"
#include "components/chip.h"
#include "components/choice_box.h"
#include "components/column_grid.h"
#include "components/date_field.h"
#include "components/dialogs.h"
#include "components/flow_layout.h"
#include "components/keyboard.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/panel.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "invoice_line_box.h"
#include "records/invoice_kinds.h"
#include "records/resource_spec.h"
#include "screens/resources/resource_page.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Gives the free functions and the editor one shared translation context, "Invoices", so texts
// stay together whichever function asks for them.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

constexpr int summaryWidth = 330;

// A row of the summary: the caption at the start, the amount at the end.
ThemedLabel *summaryRow(QVBoxLayout *column, const QString &caption, TextStyle amountStyle)
{
    // The caption takes the stretch, which pushes the amount to the trailing edge. It copies the
    // size and weight of amountStyle but not its colour, so in the total row just the figure is
    // coloured.
    auto *row = new QHBoxLayout;
    row->addWidget(new ThemedLabel(caption, {.size = amountStyle.size, .weight = amountStyle.weight}), 1);
    auto *amount = new ThemedLabel(QString(), amountStyle);
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(amount);
    column->addLayout(row);
    return amount;
}

// A drop-down with a first entry for "none" and then `rows` by name; the
// entry of `chosen` is selected.
ChoiceBox *noneOrRows(AppState &state, const QString &objectName, const QString &label, const QString &none,
                      const QList<Json> &rows, const Json &chosen, const char *labelKey = "name")
{
    // Entry 0 is "none", so entry n stands for rows[n - 1], and handlers must subtract one. When
    // the third row matches, labels already holds four texts and current becomes 3. With a null or
    // unmatched `chosen`, current stays 0.
    auto *box = new ChoiceBox(objectName, label);
    QStringList labels{none};
    int current = 0;
    for (const Json &row : rows) {
        labels << state.t(json::member(row, labelKey));
        // Ids are compared as text, so an id held as a number still matches the same id held as a
        // string.
        if (!chosen.is_null() && json::text(json::member(row, "id")) == json::text(chosen))
            current = int(labels.size()) - 1;
    }
    box->setChoices(labels, current);
    return box;
}

// Rejects a row just when its flag is false or 0. Both are tested because the flag may be a
// boolean or a number; a null flag passes as active.
bool active(const Json &row)
{
    const Json &flag = json::member(row, "is_active");
    return flag != false && flag != 0;
}

} // namespace

// The draft made in the initialiser list stands when there is no original. With one, it is
// replaced by a draft against that document, which needs _refs, so the lists must be loaded first;
// _build then reads the finished draft.
InvoiceEditor::InvoiceEditor(AppState &state, const QString &kind, std::optional<Json> original, QWidget *parent)
    : QWidget(parent), _state(state), _draft(kind, today()), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("invoiceEditor"));
    _loadReferences();
    if (original)
        _draft = InvoiceDraft::against(kind, *original, _refs, today());
    _build();
}

// Reopens a refused document for correction. The draft starts with an empty kind as a placeholder
// and is replaced by fromDocument once the lists are loaded. What the document replaces is kept in
// _replaces until save passes it to the queue.
InvoiceEditor::InvoiceEditor(AppState &state, RefusedDocument refused, QWidget *parent)
    : QWidget(parent), _state(state), _draft(QString(), today()), _replaces(std::move(refused.replaces)),
      _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("invoiceEditor"));
    _loadReferences();
    std::optional<Json> original;
    if (const Json &originalId = json::member(refused.document, "original_invoice_id"); !originalId.is_null())
        original = state.db()
                       .get(LocalDb::tableStore(*state.companyId(), QStringLiteral("invoices")), json::text(originalId))
                       .value_or(Json{{"id", originalId}});
    _draft = InvoiceDraft::fromDocument(refused.document, _refs, std::move(original), today());
    _build();
}

// Runs once, at the end of each constructor, when the draft is settled. The order matters: the
// panels create the labels, layouts and inputs that _arrange and _showTotals use.
void InvoiceEditor::_build()
{
    // The baseline for confirmLeave, taken before an input can alter the draft. It uses the
    // document(false) form, and later comparisons must use the same form or unchanged work would
    // look edited.
    _startDocument = _draft.document(false);

    _main = new QWidget;
    auto *mainColumn = new QVBoxLayout(_main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(16);
    mainColumn->addWidget(_basicPanel());
    mainColumn->addWidget(_itemsPanel());
    mainColumn->addStretch();
    _summary = _summaryPanel();

    auto *columns = new QWidget;
    _columns = new QGridLayout(columns);
    _columns->setContentsMargins(0, 0, 0, 0);
    _columns->setSpacing(16);
    auto *page = new AppPage({.title = kindLabel(_draft.kind),
                              .subtitle = Tr::tr("Manage invoices, payments and balances."),
                              .children = {columns}});
    _header = page->header();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    auto *watcher = new WindowWidthWatcher(this, [this](int width) { _arrange(width); });
    // Until this first call neither _main nor _summary is in the grid; later calls come from the
    // watcher as the window is resized.
    _arrange(watcher->width());

    auto *post = new QShortcut(QKeySequence::Save, this);
    // Limits the shortcut to when the focus is in this editor or one of its children, so another
    // page in the same window does not react to it.
    post->setContext(Qt::WidgetWithChildrenShortcut);
    // The result is dropped because save shows its own messages and closes the page itself.
    connect(post, &QShortcut::activated, this, [this] { QCoro::connect(save(true), this, [](bool) {}); });
    auto *draft = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    draft->setContext(Qt::WidgetWithChildrenShortcut);
    connect(draft, &QShortcut::activated, this, [this] { QCoro::connect(save(false), this, [](bool) {}); });
    auto *leave = new QShortcut(QKeySequence::Cancel, this);
    leave->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leave, &QShortcut::activated, this, &InvoiceEditor::_leave);

    // Building the line boxes does not refresh the figures, and the summary labels are made after
    // them, so the first totals are drawn here.
    _showTotals();
}

// Fills _refs in one go before the draft or the panels use it. Salespeople are filtered by active;
// the other lists are taken whole. Choice handlers index into these lists later, so their order
// must stay as it was when the boxes were filled.
void InvoiceEditor::_loadReferences()
{
    const Repo &repo = _state.repo();
    _refs.contacts = repo.all(QStringLiteral("contacts"));
    _refs.items = repo.all(QStringLiteral("items"));
    _refs.taxes = repo.all(QStringLiteral("taxes"));
    _refs.currencies = repo.all(QStringLiteral("currencies"));
    _refs.branches = repo.all(QStringLiteral("branches"));
    _refs.salespeople = repo.all(QStringLiteral("salespeople"), active);
    _refs.priceLists = repo.all(QStringLiteral("price_lists"));
}

QWidget *InvoiceEditor::_basicPanel()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // A draft with an original shows that document's number and a reason in place of the kind
    // chips, so its kind cannot be switched here. The reason is stored as the draft's notes.
    if (_draft.original) {
        auto *row = new QHBoxLayout;
        row->addWidget(new ThemedLabel(Tr::tr("Original invoice") + QStringLiteral(": ")));
        row->addWidget(new NumberTag(json::text(json::member(*_draft.original, "number"))));
        row->addStretch();
        column->addLayout(row);
        auto *reason = new TextField(QStringLiteral("reason"), Tr::tr("Reason for return"));
        reason->setText(_draft.notes);
        connect(reason->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _draft.notes = text; });
        column->addWidget(reason);
        _headInputs << reason->edit();
    } else {
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(chips);
        // A button group is exclusive by default, so checking one chip unchecks the one before.
        // The group belongs to the chips' widget and goes with it.
        auto *group = new QButtonGroup(chips);
        for (const QString &kind : InvoiceKinds::family(_draft.sales())) {
            auto *chip = new Chip(QStringLiteral("kind_") + kind, kindLabel(kind));
            chip->setChecked(kind == _draft.kind);
            group->addButton(chip);
            flow->addWidget(chip);
            _headInputs << chip;
            connect(chip, &Chip::clicked, this, [this, kind] { _setKind(kind); });
        }
        column->addWidget(chips);
    }

    // The grid must exist before _fillBasicFields runs, since that method adds its fields to it.
    _fields = new FormGrid({}, 220);
    column->addWidget(_fields);
    _fillBasicFields();

    _basic = new Panel({.icon = QStringLiteral("receipt_long"), .title = Tr::tr("Basic information"),
                        .subtitle = kindLabel(_draft.kind), .child = content});
    return _basic;
}

// Adds the party, branch, salesperson, date and currency inputs. The order in which they join
// _fieldInputs is the order Tab visits them, so keep it in step with the order on the page.
// Changing the party or the currency redraws the totals; the other fields leave them alone.
void InvoiceEditor::_fillBasicFields()
{
    const QString partyLabel = _draft.sales() ? Tr::tr("Customer") : Tr::tr("Supplier");
    const QList<Json> parties = _draft.parties(_refs);
    const Json chosenContact = _draft.contact ? json::member(*_draft.contact, "id") : Json();
    auto *contact = noneOrRows(_state, QStringLiteral("contact"), partyLabel, QStringLiteral("—"), parties, chosenContact);
    // The handler keeps its own copy of parties because the local list is gone when it runs. Entry
    // 0 clears the contact, and entry 1 takes parties[0].
    connect(contact, &ChoiceBox::chosen, this, [this, parties](int index) {
        _draft.contact = index <= 0 ? std::nullopt : std::optional<Json>(parties[index - 1]);
        _showTotals();
    });
    _fields->addField(captioned(partyLabel, contact));
    _fieldInputs << contact;

    // With no branches on record the box is left out and the draft's branchId stays as it was.
    if (!_refs.branches.isEmpty()) {
        auto *branch = noneOrRows(_state, QStringLiteral("branch"), Tr::tr("Branch"), Tr::tr("No branch"), _refs.branches,
                                  _draft.branchId);
        connect(branch, &ChoiceBox::chosen, this, [this](int index) {
            _draft.branchId = index <= 0 ? Json() : json::member(_refs.branches[index - 1], "id");
        });
        _fields->addField(captioned(Tr::tr("Branch"), branch));
        _fieldInputs << branch;
    }
    if (_draft.sales() && !_refs.salespeople.isEmpty()) {
        auto *salesperson = noneOrRows(_state, QStringLiteral("salesperson"), Tr::tr("Salesperson"),
                                       Tr::tr("No salesperson"), _refs.salespeople, _draft.salespersonId);
        connect(salesperson, &ChoiceBox::chosen, this, [this](int index) {
            _draft.salespersonId = index <= 0 ? Json() : json::member(_refs.salespeople[index - 1], "id");
        });
        _fields->addField(captioned(Tr::tr("Salesperson"), salesperson));
        _fieldInputs << salesperson;
    }

    auto *date = new DateField(Tr::tr("Date"), _draft.date, [this](const QString &picked) {
        // An empty pick is ignored, so the draft keeps its last date.
        if (!picked.isEmpty())
            _draft.date = picked;
    });
    date->setObjectName(QStringLiteral("date"));
    _fields->addField(captioned(Tr::tr("Date"), date));
    _fieldInputs << date;

    QList<Json> currencies;
    // noneOrRows matches on "id", while the draft stores a currency by its code. The code is
    // therefore put in both places, so a draft in "EUR" selects the row whose code is "EUR".
    for (const Json &currency : _refs.currencies)
        currencies << Json{{"id", json::member(currency, "code")}, {"code", json::member(currency, "code")}};
    auto *currency = noneOrRows(_state, QStringLiteral("currency"), Tr::tr("Currency"), QStringLiteral("—"), currencies,
                                _draft.currency.isEmpty() ? Json() : Json(_draft.currency), "code");
    connect(currency, &ChoiceBox::chosen, this, [this, currencies](int index) {
        _draft.currency = index <= 0 ? QString() : json::text(json::member(currencies[index - 1], "code"));
        _showTotals();
    });
    _fields->addField(captioned(Tr::tr("Currency"), currency));
    _fieldInputs << currency;
}

QWidget *InvoiceEditor::_itemsPanel()
{
    _addLineButton = pageButton(QStringLiteral("addLine"), Tr::tr("Add line"), QStringLiteral("add"));
    connect(_addLineButton, &QPushButton::clicked, this, &InvoiceEditor::_addLine);
    auto *lines = new QWidget;
    _lineColumn = new QVBoxLayout(lines);
    _lineColumn->setContentsMargins(0, 0, 0, 0);
    _lineColumn->setSpacing(12);
    // Needs _lineColumn, which was made just above, and creates a box for each line the draft
    // already has.
    _rebuildLines();
    return new Panel({.icon = QStringLiteral("list_alt"), .title = Tr::tr("Items"), .trailing = _addLineButton,
                      .child = lines});
}

// Makes the three amount labels empty; _showTotals fills them. The save buttons are gathered in
// _saveButtons so that _tabOrder can put them last.
QWidget *InvoiceEditor::_summaryPanel()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _subtotal = summaryRow(column, Tr::tr("Subtotal"), {});
    _tax = summaryRow(column, Tr::tr("Tax"), {});
    auto *divider = new QFrame;
    divider->setProperty("role", "divider");
    column->addWidget(divider);
    _total = summaryRow(column, Tr::tr("Total"), {.color = &ThemeColors::primary, .size = 18, .weight = 700});
    _subtotal->setObjectName(QStringLiteral("subtotal"));
    _tax->setObjectName(QStringLiteral("tax"));
    _total->setObjectName(QStringLiteral("total"));

    const std::pair<bool, QString> saves[] = {{true, Tr::tr("Save and post")}, {false, Tr::tr("Save as draft")}};
    for (const auto &[post, label] : saves) {
        // Both buttons share the busy group that save holds while it runs, which ties them to
        // saves started from the keyboard too.
        auto *button = new BusyButton(_busy);
        button->setText(label);
        button->setAccessibleName(label);
        button->setObjectName(post ? QStringLiteral("saveAndPost") : QStringLiteral("saveAsDraft"));
        button->setToolTip(post ? Tr::tr("%1 (Ctrl+S)").arg(label) : Tr::tr("%1 (Ctrl+Shift+S)").arg(label));
        if (post)
            button->setProperty("kind", "primary");
        connect(button, &QPushButton::clicked, this, [this, post] { QCoro::connect(save(post), this, [](bool) {}); });
        column->addWidget(button);
        _saveButtons << button;
    }
    return new Panel({.icon = QStringLiteral("calculate"), .title = Tr::tr("Summary"), .child = content});
}

void InvoiceEditor::_arrange(int windowWidth)
{
    // Acts just when the width crosses the breakpoint, so ordinary resizing does not rebuild the
    // grid.
    const bool wide = windowWidth >= Breakpoints::wide;
    if (_wide == wide)
        return;
    _wide = wide;
    _columns->removeWidget(_main);
    _columns->removeWidget(_summary);
    _columns->addWidget(_main, 0, 0);
    // When wide, the summary sits in row 0, column 1, beside the main column; when narrow, in row
    // 1, column 0, beneath it.
    _columns->addWidget(_summary, wide ? 0 : 1, wide ? 1 : 0, Qt::AlignTop);
    // Equal minimum and maximum fix the summary at 330 when wide. Both must be reset when narrow,
    // or it would keep that width instead of filling the column.
    _summary->setMinimumWidth(wide ? summaryWidth : 0);
    _summary->setMaximumWidth(wide ? summaryWidth : QWIDGETSIZE_MAX);
    _columns->setColumnStretch(0, 1);
    _columns->setColumnStretch(1, 0);
}

// Changes the kind and the two headings that name it. Fields, lines and totals are left as they
// stand.
void InvoiceEditor::_setKind(const QString &kind)
{
    _draft.kind = kind;
    _header->setTitle(kindLabel(kind));
    _basic->setSubtitle(kindLabel(kind));
}

// Makes the box for one line and connects its signals; the caller places it in the column and in
// _lineBoxes. The box is given its index when made, so boxes after a removed line must be made
// again.
InvoiceLineBox *InvoiceEditor::_lineBox(int index)
{
    auto *box = new InvoiceLineBox(_state, _draft, _refs, index);
    connect(box, &InvoiceLineBox::figuresChanged, this, &InvoiceEditor::_showTotals);
    connect(box, &InvoiceLineBox::rebuildNeeded, this, &InvoiceEditor::_rebuildLine);
    connect(box, &InvoiceLineBox::removeRequested, this, [this](int line) {
        _draft.lines.removeAt(line);
        _rebuildLines(std::min(line, int(_draft.lines.size()) - 1));
        _showTotals();
    });
    // Enter in a line's last box moves on to the next line, or starts one.
    connect(box, &InvoiceLineBox::enterAtEnd, this, [this](int line) {
        if (line == _draft.lines.size() - 1)
            _addLine();
        else
            _lineBoxes.value(line + 1)->firstInput()->setFocus(Qt::TabFocusReason);
    });
    return box;
}

// Replaces the whole set of boxes with new ones from the draft, so change _draft.lines first. It
// does not touch the totals; callers refresh them.
void InvoiceEditor::_rebuildLines(int focusLine)
{
    for (InvoiceLineBox *box : std::as_const(_lineBoxes))
        _discard(box);
    _lineBoxes.clear();
    for (int index = 0; index < _draft.lines.size(); ++index) {
        _lineBoxes << _lineBox(index);
        _lineColumn->addWidget(_lineBoxes.last());
        _lineBoxes.last()->show();  // now, so Tab and focus find it at once
    }
    // value() yields a null pointer for an index outside the list, so -1 or an empty draft leaves
    // the focus alone.
    if (InvoiceLineBox *box = _lineBoxes.value(focusLine))
        box->firstInput()->setFocus(Qt::TabFocusReason);
}

void InvoiceEditor::_rebuildLine(int index)
{
    // The box that asked is still inside its own handler: it goes later.
    InvoiceLineBox *old = _lineBoxes.value(index);
    InvoiceLineBox *box = _lineBox(index);
    // The new box takes the old one's place in the column, and _lineBoxes must follow so that Tab
    // order and Enter find the new one.
    _lineColumn->replaceWidget(old, box);
    _lineBoxes[index] = box;
    box->show();
    _discard(old);
    box->firstInput()->setFocus(Qt::TabFocusReason);
    _showTotals();
}

void InvoiceEditor::_discard(InvoiceLineBox *box)
{
    // Out of the editor at once, so nothing finds its inputs any more; deleted
    // once the handler that may be running inside it has returned.
    box->hide();
    // Without a parent nothing else would delete the box, so the deleteLater that follows is
    // required.
    box->setParent(nullptr);
    box->deleteLater();
}

void InvoiceEditor::_addLine()
{
    _draft.lines << InvoiceLine();
    _rebuildLines(int(_draft.lines.size()) - 1);
    _showTotals();
}

// Works the figures out from the draft afresh, so call it after the draft has changed, not before.
void InvoiceEditor::_showTotals()
{
    const InvoiceTotals totals = _draft.totals(_refs);
    const MoneyFormat format{.currency = _draft.displayCurrency(_state.baseCurrency())};
    _subtotal->setText(ltr(money(totals.subtotal, format)));
    _tax->setText(ltr(money(totals.tax, format)));
    _total->setText(ltr(money(totals.total, format)));
}

// Lists the inputs as the page shows them: head, basic fields, "Add line", the lines, then the
// save buttons. It is built on each call because line boxes come and go, and hidden or disabled
// widgets are dropped so Tab cannot stop on them.
QList<QWidget *> InvoiceEditor::_tabOrder() const
{
    QList<QWidget *> order = _headInputs + _fieldInputs;
    order << _addLineButton;
    for (InvoiceLineBox *box : _lineBoxes)
        order << box->inputs();
    for (QPushButton *button : _saveButtons)
        order << button;
    order.removeIf([](QWidget *widget) { return !widget->isVisible() || !widget->isEnabled(); });
    return order;
}

// Tab follows the page as drawn, whichever lines were built again since it
// opened; Qt's own chain would follow the order widgets were made in.
bool InvoiceEditor::focusNextPrevChild(bool next)
{
    const QList<QWidget *> order = _tabOrder();
    const QWidget *current = focusWidget();
    const auto at = std::find_if(order.begin(), order.end(), [current](const QWidget *input) {
        // The focus may be on a child inside a listed input, so an ancestor of the focused widget
        // counts as a match.
        return input == current || input->isAncestorOf(current);
    });
    const qsizetype index = at - order.begin();
    const qsizetype target = index + (next ? 1 : -1);
    // At either end Qt's default takes over, so focus can leave the editor. A focus widget outside
    // the list needs its own test: with five inputs its index is 5, and going back gives 4, which
    // would pass the range check.
    if (at == order.end() || target < 0 || target >= order.size())
        return QWidget::focusNextPrevChild(next);
    order[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void InvoiceEditor::_leave()
{
    if (PageStack *stack = PageStack::of(this))
        stack->goBack();
}

QCoro::Task<bool> InvoiceEditor::confirmLeave()
{
    // Compares the content with the baseline, so a change that was undone by hand does not prompt.
    if (_draft.document(false) == _startDocument)
        co_return true;
    co_return co_await askDiscard(this);
}

// Returns true once the document is queued, not when the service has accepted it. It gives false
// without a busy hold, on an incomplete draft, when the credit check stops it, or when the queue
// throws; the page is not popped in those cases.
QCoro::Task<bool> InvoiceEditor::save(bool post)
{
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return false;
    if (!_draft.complete()) {
        showError(this, Tr::tr("Required"));
        co_return false;
    }
    const QPointer<InvoiceEditor> self(this);
    // Just a sales invoice being posted while online is checked against the credit limit; drafts,
    // other kinds and offline work go straight to the queue.
    if (post && _draft.kind == InvoiceKinds::salesInvoice && _state.sync().online()) {
        const bool go = co_await _creditOk(_draft.totals(_refs).total);
        // The editor may be destroyed while the check waits. self is tested first, because past
        // this point the members are used again.
        if (!self || !go)
            co_return false;
    }
    SyncEngine &sync = _state.sync();
    try {
        // The document goes in together with a provisional row for the local "invoices" table.
        // _replaces tells the queue which refused entry this one stands in for, when there is one.
        sync.enqueue(QStringLiteral("invoice.create"), _draft.document(post),
                     _draft.provisionalRow(post, _refs, _state.baseCurrency()), QStringLiteral("invoices"), _replaces);
    } catch (const std::exception &error) {
        showError(this, error);  // the local store could not take it: what was typed stays
        co_return false;
    }
    _startDocument = _draft.document(false);  // queued: nothing is left to lose
    showDone(this, sync.online() ? Tr::tr("Saved") : Tr::tr("Saved on this device; it will be sent on sync"));
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
    co_return true;
}

// Answers whether posting may go on. The draft must have a contact, as its id forms the request.
// With a limit of 1000 and 800 outstanding, a total of 200 reaches exactly 1000 and passes, while
// 201 is refused in "block" mode and asked about in other modes except "off".
QCoro::Task<bool> InvoiceEditor::_creditOk(Decimal total)
{
    const QString address = QStringLiteral("contacts/%1/credit").arg(json::text(json::member(*_draft.contact, "id")));
    Json credit;
    try {
        credit = co_await _state.api().get(address);
    } catch (...) {
        co_return true;  // a check that cannot be made never blocks a sale
    }
    const Json &limit = json::member(credit, "limit");
    const QString mode = json::text(json::member(credit, "mode"));
    const Decimal exposure = toDecimal(json::member(credit, "exposure"));
    const Decimal after = exposure + total;
    // Amounts in different currencies cannot be compared, so a mismatch lets the sale through. The
    // null test comes first so that toDecimal(limit) is reached just with a limit present.
    if (limit.is_null() || mode == u"off"
        || json::text(json::member(credit, "currency")) != _draft.displayCurrency(_state.baseCurrency())
        || after <= toDecimal(limit))
        co_return true;

    const QString message = Tr::tr("This invoice takes the customer over their credit limit (%1). Outstanding now %2; "
                                   "after this invoice %3.")
                                .arg(ltr(money(toDecimal(limit))), ltr(money(exposure)), ltr(money(after)));
    if (mode == u"block") {
        showError(this, message);
        co_return false;
    }
    // Named, not a temporary inside co_await: GCC 12 destroys such a
    // temporary twice.
    const Confirmation question{.title = Tr::tr("Customer credit limit"), .question = message,
                                .proceed = Tr::tr("Post anyway")};
    const bool go = co_await confirm(this, question);
    co_return go;
}

// Opens the editor above the page that holds `from` and waits until it closes. False means no
// stack was found or nothing was saved, since an empty QVariant reads as false. `state` is held by
// reference across the wait and must outlive it.
QCoro::Task<bool> writeInvoice(QWidget *from, AppState &state, QString kind, std::optional<Json> original)
{
    PageStack *stack = PageStack::of(from);
    if (!stack)
        co_return false;
    const QVariant saved = co_await stack->push(new InvoiceEditor(state, kind, std::move(original)));
    co_return saved.toBool();
}

// Works as writeInvoice does, but the kind, the lines and any original come from the refused
// document itself.
QCoro::Task<bool> rewriteInvoice(QWidget *from, AppState &state, RefusedDocument refused)
{
    PageStack *stack = PageStack::of(from);
    if (!stack)
        co_return false;
    const QVariant saved = co_await stack->push(new InvoiceEditor(state, std::move(refused)));
    co_return saved.toBool();
}
