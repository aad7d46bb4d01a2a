/*
 * Gathers opening balances of contacts or opening quantities of stock items, posts them to the
 * service and syncs before it closes. Both lists are read from the local tables when the form is
 * built; setMode picks one, and _showRows filters it and rebuilds the cards. The inputs write into
 * _typed as they change, which lets cards be deleted and made again on a search or a switch of
 * mode. The body is made from _typed and the whole list of the current mode, not from the cards on
 * show.
 */
#include "opening_balance_form.h"

#include "components/busy.h"
#include "components/choice_box.h"
#include "components/column_grid.h"
#include "components/date_field.h"
#include "components/form_send.h"
#include "components/keyboard.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/search_box.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "records/resource_spec.h"
#include "screens/invoices/segmented_choice.h"
#include "sheet_layout.h"
#include "typed_figures.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// These values are more than keys of the choice: they end the request path, as in
// "opening-balances/stock", and start the cards' object names, as in "stock_12".
const QString contactsMode = QStringLiteral("contacts");
const QString stockMode = QStringLiteral("stock");

// With no company chosen the list is empty and the database is not asked.
QList<Json> localRows(AppState &state, const QString &table, const Repo::Where &where = {})
{
    if (!state.companyId())
        return {};
    const Repo repo(state.db(), [&state] { return state.companyId(); });
    return repo.all(table, where);
}

// The code a row is known by: a contact's code, else an item's sku.
QString codeOf(const Json &row)
{
    const QString code = json::text(json::member(row, "code"));
    return code.isEmpty() ? json::text(json::member(row, "sku")) : code;
}

// Compares with lower-case text, so the search has to come in lower case too. Code and name are
// joined by a space: sku "T-10" and name "Green tea" give "t-10 green tea", which the search "10
// gr" finds.
bool matches(const AppState &state, const Json &row, const QString &search)
{
    if (search.isEmpty())
        return true;
    return (codeOf(row) + u' ' + state.t(json::member(row, "name"))).toLower().contains(search);
}

// The name, with the code under it when there is one.
QLayout *nameColumn(const AppState &state, const Json &row)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(state.t(json::member(row, "name")), {.weight = 600});
    title->setElided(true);
    texts->addWidget(title);
    if (const QString code = codeOf(row); !code.isEmpty())
        texts->addWidget(new Sub(ltr(code)));
    return texts;
}

} // namespace

OpeningBalanceForm::OpeningBalanceForm(AppState &state, QWidget *parent)
    : OpeningBalanceForm(state, std::nullopt, parent)
{
}

// carried holds the typed state of a form being renewed; without it the date is today and the
// warehouse is the first local one, if there is one. The items are cut down to those of kind
// "stock", so others never get a card.
OpeningBalanceForm::OpeningBalanceForm(AppState &state, std::optional<Typed> carried, QWidget *parent)
    : QWidget(parent), _state(state), _contacts(localRows(state, QStringLiteral("contacts"))),
      _items(localRows(state, QStringLiteral("items"),
                       [](const Json &item) { return json::member(item, "kind") == "stock"; })),
      _warehouses(localRows(state, QStringLiteral("warehouses"))), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("openingBalanceForm"));
    if (carried) {
        _typed = std::move(*carried);
    } else {
        _typed.date = today();
        if (!_warehouses.isEmpty())
            _typed.warehouseId = json::member(_warehouses.first(), "id");
    }

    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("openingRows"));
    _cards = new QVBoxLayout(cards);
    _cards->setContentsMargins(0, 0, 0, 0);
    _cards->setSpacing(8);

    auto *page = new AppPage({.title = tr("New opening balance"), .children = {_fields(), cards}});
    _bar = _bottomBar();
    placeAboveBar(this, page, _bar);

    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { QCoro::connect(save(), this, [] {}); });
    // Has to come last: it uses the choice, the hint, the warehouse field, the search box, the
    // card column and the bar made above. It also shows the first rows, in the mode a renewed form
    // had.
    setMode(_typed.mode);
}

// Looks at the entries of both modes, so lines typed under the mode not on show are asked about
// too. The date, the warehouse and the search do not count as something entered.
QCoro::Task<bool> OpeningBalanceForm::confirmLeave()
{
    const bool entered = !_typed.note.trimmed().isEmpty() || !_typed.entries.contactLines(_contacts).empty() ||
                         !_typed.entries.stockLines(_items).empty();
    if (!entered)
        co_return true;
    co_return co_await askDiscard(this);
}

// Only _typed goes across; the rows are read from the local tables again.
QWidget *OpeningBalanceForm::renewed()
{
    return new OpeningBalanceForm(_state, _typed, nullptr);
}

QWidget *OpeningBalanceForm::_fields()
{
    const auto [panel, column] = fieldsCard();

    // A button reads "&" as the mark of its shortcut letter; "&&" shows it.
    const QString contactsLabel = tr("Customers & suppliers").replace(u'&', QStringLiteral("&&"));
    _modeChoice = new SegmentedChoice(QStringLiteral("mode"), {{contactsMode, contactsLabel}, {stockMode, tr("Opening stock")}},
                                      _typed.mode);
    connect(_modeChoice, &SegmentedChoice::chosen, this, &OpeningBalanceForm::setMode);
    column->addWidget(_modeChoice, 0, Qt::AlignLeading);

    _hint = new ThemedLabel({}, {.color = &ThemeColors::muted});
    _hint->setWordWrap(true);
    column->addWidget(_hint);

    auto *date = new DateField(tr("Date"), _typed.date, [this](const QString &picked) { _typed.date = picked; });
    date->setObjectName(QStringLiteral("date"));
    auto *warehouse = new ChoiceBox(QStringLiteral("warehouse"), tr("Warehouse"));
    QStringList names;
    for (const Json &row : std::as_const(_warehouses))
        names << _state.t(json::member(row, "name"));
    // -1 stands for no choice and stays when the warehouse id is not in the list. With warehouses
    // 4 and 9 and 9 as the kept id, index 1 is chosen.
    int chosen = -1;
    for (int index = 0; index < _warehouses.size(); ++index)
        if (json::member(_warehouses[index], "id") == _typed.warehouseId)
            chosen = index;
    warehouse->setChoices(names, chosen);
    connect(warehouse, &ChoiceBox::chosen, this,
            [this](int index) { _typed.warehouseId = json::member(_warehouses.value(index), "id"); });
    // Holds the caption and the box together, so setMode hides both at once.
    _warehouse = captioned(tr("Warehouse"), warehouse);
    column->addWidget(new FormGrid({captioned(tr("Date"), date), _warehouse}, 300));

    auto *note = new TextField(QStringLiteral("note"), tr("Note"));
    note->setText(_typed.note);
    connect(note->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _typed.note = text; });
    column->addWidget(note);

    // Trimmed and lowered here because matches() expects it: " TEA " becomes "tea". A renewed form
    // therefore shows the search in lower case.
    _searchBox = new SearchBox(tr("Search"), [this](const QString &text) {
        _typed.search = text.trimmed().toLower();
        _showRows();
    });
    {
        // Put back as it was; the rows are shown once the page is whole.
        const QSignalBlocker quiet(_searchBox->findChild<QLineEdit *>());
        _searchBox->findChild<QLineEdit *>()->setText(_typed.search);
    }
    column->addWidget(_searchBox);
    return panel;
}

QWidget *OpeningBalanceForm::_bottomBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("openingActions"));
    bar->setProperty("card", true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addStretch();
    auto *save = new BusyButton(_busy);
    save->setObjectName(QStringLiteral("saveAndPost"));
    save->setText(tr("Save and post"));
    save->setAccessibleName(save->text());
    save->setProperty("kind", "primary");
    save->setMinimumWidth(150);
    connect(save, &QPushButton::clicked, this, [this] { QCoro::connect(this->save(), this, [] {}); });
    row->addWidget(save);
    return bar;
}

// Any value but "stock" counts as contacts. The segmented choice is set here as well, so a call
// from code leaves it in step with the rows. Entries typed under the other mode stay in _typed.
void OpeningBalanceForm::setMode(const QString &mode)
{
    _typed.mode = mode == stockMode ? stockMode : contactsMode;
    _modeChoice->setCurrent(_typed.mode);
    const bool stock = _typed.mode == stockMode;
    _hint->setText(stock ? tr("Enter the quantity on hand and unit cost of each item; stock is added to the "
                              "warehouse and booked against opening balances.")
                         : tr("Enter what each customer owes and what you owe each supplier on your start date; "
                              "each balance becomes an opening document you can collect or pay later."));
    _warehouse->setVisible(stock);
    _showRows();
}

const QList<Json> &OpeningBalanceForm::_rows() const
{
    return _typed.mode == stockMode ? _items : _contacts;
}

// Clears the column, collects the matching rows, makes their cards and puts their inputs into the
// tab order. What was typed comes back because each card is filled from _typed.
void OpeningBalanceForm::_showRows()
{
    while (QLayoutItem *item = _cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _shown.clear();
    for (const Json &row : _rows()) {
        // The limit counts matches, not rows looked at, so a row past it comes up once the search
        // is narrow enough.
        if (_shown.size() >= maxRows)
            break;
        if (matches(_state, row, _typed.search))
            _shown << row;
    }
    QList<QWidget *> cards;
    for (const Json &row : std::as_const(_shown)) {
        cards << _card(row);
        _cards->addWidget(cards.last());
    }
    if (cards.isEmpty())
        _cards->addWidget(new EmptyState(_typed.mode == stockMode ? QStringLiteral("inventory_2") : QStringLiteral("people"),
                                         _typed.mode == stockMode ? tr("No stock items") : tr("No contacts")));
    // Qt puts new widgets at the end of the tab order, which would place the cards after the save
    // button. Their inputs are moved between the search box and the bar on each rebuild.
    QList<QWidget *> inputs;
    for (QWidget *card : std::as_const(cards))
        inputs << tabStopsIn(card);
    tabOrderBetween(_searchBox, inputs, _bar);
}

QWidget *OpeningBalanceForm::_card(const Json &row)
{
    auto *card = new QFrame;
    card->setProperty("card", true);
    card->setObjectName(_typed.mode + u'_' + OpeningEntries::idOf(row));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(8);
    if (_typed.mode == stockMode)
        _addStockInputs(column, row);
    else
        _addContactInputs(column, row);
    return card;
}

// The handlers keep a copy of the contact and look its entry up on each change, so they depend
// neither on the row passed in nor on a reference into the entries.
void OpeningBalanceForm::_addContactInputs(QVBoxLayout *column, const Json &contact)
{
    const QString id = OpeningEntries::idOf(contact);
    const QString name = _state.t(json::member(contact, "name"));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addLayout(nameColumn(_state, contact), 1);

    auto *side = new QComboBox;
    side->setObjectName(u"side_" + id);
    side->setAccessibleName(tr("Side") + QStringLiteral(" · ") + name);
    // The item data holds the value that is stored, apart from the translated label, so a change
    // of language does not touch it.
    side->addItem(tr("Debit (owed to us)"), QStringLiteral("receivable"));
    side->addItem(tr("Credit (we owe)"), QStringLiteral("payable"));
    side->setCurrentIndex(side->findData(_typed.entries.sideOf(contact)));
    // activated comes from the person's choice and not from setCurrentIndex, so showing a side
    // does not write it back as if it had been picked.
    connect(side, &QComboBox::activated, this, [this, contact, side](int index) {
        _typed.entries.contact(contact).side = side->itemData(index).toString();
    });
    row->addWidget(side);

    auto *amount = figureBox(u"amount_" + id, tr("Amount") + QStringLiteral(" · ") + name,
                              _typed.entries.contact(contact).amount, 110);
    amount->setPlaceholderText(tr("Amount"));
    connect(amount, &QLineEdit::textChanged, this,
            [this, contact](const QString &text) { _typed.entries.contact(contact).amount = text; });
    row->addWidget(amount);
    column->addLayout(row);
}

void OpeningBalanceForm::_addStockInputs(QVBoxLayout *column, const Json &item)
{
    const QString id = OpeningEntries::idOf(item);
    const QString name = _state.t(json::member(item, "name"));
    StockEntry &entry = _typed.entries.item(item);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addLayout(nameColumn(_state, item), 1);
    auto *quantity = figureBox(u"qty_" + id, tr("Qty") + QStringLiteral(" · ") + name, entry.qty, 90);
    connect(quantity, &QLineEdit::textChanged, this, [this, item](const QString &text) { _typed.entries.item(item).qty = text; });
    auto *cost = figureBox(u"cost_" + id, tr("Cost") + QStringLiteral(" · ") + name, entry.cost, 100);
    connect(cost, &QLineEdit::textChanged, this, [this, item](const QString &text) { _typed.entries.item(item).cost = text; });
    row->addWidget(captioned(tr("Qty"), quantity));
    row->addWidget(captioned(tr("Cost"), cost));
    column->addLayout(row);

    // Serials and batches are separate checks, so an item tracked by both gets both sets of
    // inputs.
    if (isTrue(json::member(item, "track_serials"))) {
        auto *serials = new QPlainTextEdit(entry.serials);
        serials->setObjectName(u"serials_" + id);
        serials->setAccessibleName(tr("Serial numbers") + QStringLiteral(" · ") + name);
        serials->setLayoutDirection(Qt::LeftToRight);
        // Without this, Tab would type a tab character and the keyboard could not move on to the
        // next input.
        serials->setTabChangesFocus(true);
        // With a line spacing of 16 the box is at least 30 and at most 94 high; longer lists
        // scroll inside it.
        const int lineHeight = serials->fontMetrics().lineSpacing();
        serials->setMinimumHeight(lineHeight + 14);
        serials->setMaximumHeight(5 * lineHeight + 14);
        connect(serials, &QPlainTextEdit::textChanged, this, [this, item, serials, quantity] {
            // Setting the quantity runs its own handler, which stores the count as the entry's
            // qty. The comparison leaves an equal text alone, so the cursor in that box does not
            // jump.
            const QString count = _typed.entries.setSerials(item, serials->toPlainText());
            if (quantity->text() != count)
                quantity->setText(count);
        });
        column->addWidget(captioned(tr("Serial numbers"), serials));
        auto *explanation = new ThemedLabel(tr("One per line or comma separated; the quantity equals their count"),
                                            {.color = &ThemeColors::muted});
        explanation->setWordWrap(true);
        column->addWidget(explanation);
    }
    if (isTrue(json::member(item, "track_batches"))) {
        auto *batchRow = new QHBoxLayout;
        batchRow->setSpacing(12);
        auto *batch = new QLineEdit(entry.batchNo);
        batch->setObjectName(u"batchNo_" + id);
        batch->setAccessibleName(tr("Batch no.") + QStringLiteral(" · ") + name);
        batch->setLayoutDirection(Qt::LeftToRight);
        connect(batch, &QLineEdit::textChanged, this, [this, item](const QString &text) { _typed.entries.item(item).batchNo = text; });
        auto *expiry = new DateField(tr("Expiry date"), entry.expiry,
                                     [this, item](const QString &date) { _typed.entries.item(item).expiry = date; });
        expiry->setObjectName(u"expiry_" + id);
        batchRow->addWidget(captioned(tr("Batch no."), batch), 1);
        batchRow->addWidget(captioned(tr("Expiry date"), expiry), 1);
        column->addLayout(batchRow);
    }
}

QString OpeningBalanceForm::path() const
{
    return u"opening-balances/" + _typed.mode;
}

// Only the current mode's lines go out; what was typed under the other mode stays in the form. The
// warehouse is sent with stock alone, and a blank note goes as null rather than as an empty
// string.
Json OpeningBalanceForm::body()
{
    Json body = Json::object();
    body["date"] = _typed.date.toStdString();
    if (_typed.mode == stockMode)
        body["warehouse_id"] = _typed.warehouseId;
    const QString note = _typed.note.trimmed();
    body["notes"] = note.isEmpty() ? Json() : Json(note.toStdString());
    body["lines"] = _typed.mode == stockMode ? _typed.entries.stockLines(_items) : _typed.entries.contactLines(_contacts);
    return body;
}

QCoro::Task<> OpeningBalanceForm::save()
{
    const Json sent = body();
    // With no lines there is nothing to post, and the call ends without a message.
    if (sent["lines"].empty())
        co_return;
    const FormRequest request = [this, sent] { return _state.api().post(path(), sent); };
    if (!co_await sendFromForm(this, *_busy, request))
        co_return;
    // Made before the wait, since the form may be gone when the sync ends; a null pointer then
    // skips the close.
    const QPointer<OpeningBalanceForm> self(this);
    // The opening documents the service made come down with this pass, so
    // the lists the person returns to already hold them.
    co_await _state.sync().sync();
    if (self)
        closeFormPage(this);
}
