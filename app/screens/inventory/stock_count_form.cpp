/*
 * Lets a person count the stock of one warehouse and send the result as a draft or posted at once.
 * The form starts with its fields alone; loadSheet fetches the lines of the chosen warehouse, and
 * _showSheet then locks that choice and brings up the search, the cards and the bar. Whatever is
 * typed goes straight into _typed, so cards can be thrown away and rebuilt at any time, and body()
 * reads from there and not from the widgets. The language change works the same way, by handing
 * _typed to a new form.
 */
#include "stock_count_form.h"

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
#include "difference_cell.h"
#include "sheet_layout.h"
#include "typed_figures.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QList<Json> localRows(AppState &state, const QString &table)
{
    // Without a company the list is empty, which leaves the form with no warehouse to choose and
    // its load button disabled.
    if (!state.companyId())
        return {};
    const Repo repo(state.db(), [&state] { return state.companyId(); });
    return repo.all(table);
}

// A line passes when "sku name" in lower case holds the search.
bool passes(const AppState &state, const Json &line, const QString &search)
{
    // The search must already be in lower case, as the search box stores it. With sku "AB-1" and
    // name "Blue Cup" the text is "ab-1 blue cup", so "1 blue" matches across the space while "AB"
    // would not.
    if (search.isEmpty())
        return true;
    const QString text = json::text(json::member(line, "sku")) + u' ' + state.t(json::member(line, "name"));
    return text.toLower().contains(search);
}

// Empty parts leave no stray separator: "A1", "" and "Book qty: 5" give "A1 · Book qty: 5".
QString joinedDot(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts)
        if (!part.isEmpty())
            present << part;
    return present.join(QStringLiteral(" · "));
}

// The batch boxes stand under the item's "Counted" box, past which the
// difference cell (64) and the row's spacing (12) take this much room.
constexpr int differenceRoom = 64 + 12;

// The buttons made here share the form's BusyGroup with the load button, the same group that
// loading holds and saving passes on.
QPushButton *barButton(BusyGroup *busy, const QString &name, const QString &text, bool primary)
{
    auto *button = new BusyButton(busy);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(text);
    button->setProperty("kind", primary ? "primary" : "outlined");
    button->setMinimumWidth(150);
    return button;
}

} // namespace

StockCountForm::StockCountForm(AppState &state, QWidget *parent) : StockCountForm(state, std::nullopt, parent) {}

StockCountForm::StockCountForm(AppState &state, std::optional<Typed> carried, QWidget *parent)
    : QWidget(parent), _state(state), _warehouses(localRows(state, QStringLiteral("warehouses"))), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("stockCountForm"));
    // _typed has to be filled before _fields() runs, because the fields take their first values
    // from it. Only a fresh form picks today and the first warehouse; a carried one keeps what was
    // chosen, even if that was nothing.
    if (carried) {
        _typed = std::move(*carried);
    } else {
        _typed.date = today();
        if (!_warehouses.isEmpty())
            _typed.warehouseId = json::member(_warehouses.first(), "id");
    }

    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("countLines"));
    _cards = new QVBoxLayout(cards);
    _cards->setContentsMargins(0, 0, 0, 0);
    _cards->setSpacing(8);

    auto *page = new AppPage({.title = tr("New stock count"), .children = {_fields(), cards}});
    _bar = _bottomBar();
    // The bar stays hidden until there is a sheet, since before that there are no lines to save.
    _bar->hide();
    placeAboveBar(this, page, _bar);

    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // The key works only while the focus is inside this form, so another page in the same window
    // does not trigger it.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] {
        // The standard save key stores a draft and never posts; posting takes the button.
        if (_typed.loaded)
            QCoro::connect(save(false), this, [] {});
    });
    // A carried form with a sheet shows it from its own entries, without asking the service again,
    // so counted figures survive.
    if (_typed.loaded)
        _showSheet();
}

QCoro::Task<bool> StockCountForm::confirmLeave()
{
    // A loaded sheet asks for confirmation even if no figure was typed yet. Before loading only a
    // note that is more than spaces does; a changed date or warehouse alone lets the form close
    // without a question.
    if (!_typed.loaded && _typed.note.trimmed().isEmpty())
        co_return true;
    co_return co_await askDiscard(this);
}

QWidget *StockCountForm::renewed()
{
    // The new form gets a copy of _typed, so this one stays usable until it is replaced. It has no
    // parent, and the caller has to place it.
    return new StockCountForm(_state, _typed, nullptr);
}

QWidget *StockCountForm::_fields()
{
    const auto [panel, column] = fieldsCard();

    auto *hint = new ThemedLabel(
        tr("Enter what you physically counted; differences are booked to inventory adjustment when posted."),
        {.color = &ThemeColors::muted});
    hint->setWordWrap(true);
    column->addWidget(hint);

    _warehouse = new ChoiceBox(QStringLiteral("warehouse"), tr("Warehouse"));
    QStringList names;
    for (const Json &warehouse : std::as_const(_warehouses))
        names << _state.t(json::member(warehouse, "name"));
    // It stays -1, meaning no choice, when the stored warehouse is not among the local rows.
    int chosen = -1;
    for (int index = 0; index < _warehouses.size(); ++index)
        if (json::member(_warehouses[index], "id") == _typed.warehouseId)
            chosen = index;
    _warehouse->setChoices(names, chosen);
    connect(_warehouse, &ChoiceBox::chosen, this, [this](int index) {
        // value() returns an empty Json for an index outside the list, where operator[] must not
        // be used.
        _typed.warehouseId = json::member(_warehouses.value(index), "id");
    });
    auto *date = new DateField(tr("Date"), _typed.date, [this](const QString &picked) { _typed.date = picked; });
    date->setObjectName(QStringLiteral("date"));
    column->addWidget(new FormGrid({captioned(tr("Warehouse"), _warehouse), captioned(tr("Date"), date)}, 300));

    auto *note = new TextField(QStringLiteral("note"), tr("Note"));
    note->setText(_typed.note);
    connect(note->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _typed.note = text; });
    column->addWidget(note);

    auto *loadRow = new QHBoxLayout;
    _load = new BusyButton(_busy);
    _load->setObjectName(QStringLiteral("loadItems"));
    _load->setText(tr("Load items"));
    _load->setAccessibleName(_load->text());
    _load->setProperty("kind", "primary");
    _load->setMinimumWidth(140);
    // Without a warehouse there is no sheet to ask for.
    _load->setEnabled(!_warehouses.isEmpty());
    // loadSheet is a coroutine, so the click returns at once and the sheet appears when the reply
    // is in.
    connect(_load, &QPushButton::clicked, this, [this] { QCoro::connect(loadSheet(), this, [] {}); });
    loadRow->addWidget(_load);
    loadRow->addStretch();
    column->addLayout(loadRow);

    _searchBox = new SearchBox(tr("Search"), [this](const QString &text) {
        // The text is stored in the form that passes() compares with, and it stays in _typed so
        // that _showSheet and a renewed form apply the same filter.
        _typed.search = text.trimmed().toLower();
        _showLines(_typed.search);
    });
    {
        // Put back as it was; the lines are shown once the page is whole.
        const QSignalBlocker quiet(_searchBox->findChild<QLineEdit *>());
        _searchBox->findChild<QLineEdit *>()->setText(_typed.search);
    }
    // There is nothing to search before the sheet is loaded; _showSheet brings the box up.
    _searchBox->hide();
    column->addWidget(_searchBox);
    return panel;
}

QWidget *StockCountForm::_bottomBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("countActions"));
    bar->setProperty("card", true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addStretch();
    auto *draft = barButton(_busy, QStringLiteral("saveDraft"), tr("Save as draft"), false);
    connect(draft, &QPushButton::clicked, this, [this] { QCoro::connect(save(false), this, [] {}); });
    auto *post = barButton(_busy, QStringLiteral("saveAndPost"), tr("Save and post"), true);
    connect(post, &QPushButton::clicked, this, [this] { QCoro::connect(save(true), this, [] {}); });
    row->addWidget(draft);
    row->addWidget(post);
    return bar;
}

// Runs at most once with success, because a loaded sheet is never replaced. After a failure the
// error is shown, "loaded" stays false and the load button remains, so the person can try again
// with the same or another warehouse.
QCoro::Task<> StockCountForm::loadSheet()
{
    if (_typed.loaded || _typed.warehouseId.is_null())
        co_return;
    const BusyGroup::Hold hold = _busy->hold();
    // An empty hold means that other work of this form is under way, so this call gives up instead
    // of running beside it.
    if (!hold)
        co_return;
    // The form may be closed while the request is on its way. The pointer turns null then, and it
    // has to be checked after the wait, on success and on failure alike, before any member is
    // touched.
    const QPointer<StockCountForm> self(this);
    Json sheet;
    try {
        Json query = Json::object();
        query["warehouse_id"] = json::text(_typed.warehouseId).toStdString();
        sheet = co_await _state.api().get(QStringLiteral("stock-counts/sheet"), query);
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // The entries are filled first, since _showSheet builds its cards from them.
    _typed.entries.load(sheet);
    _typed.loaded = true;
    _showSheet();
}

// Called after a load and from the constructor of a carried form, in both cases with the entries
// already in _typed. The filter in force is applied to the lines at once.
void StockCountForm::_showSheet()
{
    // The sheet belongs to the warehouse it was asked for.
    _warehouse->setEnabled(false);
    _load->hide();
    _searchBox->show();
    _bar->show();
    _showLines(_typed.search);
}

void StockCountForm::_showLines(const QString &search)
{
    // takeAt only takes the item out of the layout. The widget and the layout item are separate
    // objects, so both are deleted here or the old card would stay on the screen.
    while (QLayoutItem *item = _cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<QWidget *> cards;
    // The filter decides only what is shown. A line that does not pass keeps its figures in the
    // entries, and body() still takes its lines from all of them.
    for (const Json &line : _typed.entries.lines())
        if (passes(_state, line, search)) {
            cards << _lineCard(line);
            _cards->addWidget(cards.last());
        }
    if (cards.isEmpty() && _typed.loaded)
        _cards->addWidget(new EmptyState(QStringLiteral("inventory_2"), tr("No items")));
    // Cards rebuilt by a search come after the bar in creation order; Tab
    // must still run from the search through the lines to the bar.
    QList<QWidget *> inputs;
    for (QWidget *card : std::as_const(cards))
        inputs << tabStopsIn(card);
    tabOrderBetween(_searchBox, inputs, _bar);
}

// The "Counted" box is the one place that feeds the line's total and its difference. Batch and
// serial inputs below do not touch the difference cell themselves: they write into this box, and
// its textChanged handler does the rest.
QWidget *StockCountForm::_lineCard(const Json &line)
{
    const QString id = CountEntries::idOf(line);
    const QString name = _state.t(json::member(line, "name"));
    // Copied, because the handler below keeps using it after this method has returned.
    const Json book = json::member(line, "system_qty");

    auto *card = new QFrame;
    card->setProperty("card", true);
    card->setObjectName(u"line_" + id);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(8);

    auto *main = new QHBoxLayout;
    main->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(name, {.weight = 600});
    title->setElided(true);
    texts->addWidget(title);
    texts->addWidget(new Sub(joinedDot({ltr(json::text(json::member(line, "sku"))),
                                        tr("Book qty") + QStringLiteral(": ") + ltr(qty(book))})));
    main->addLayout(texts, 1);
    auto *counted = figureBox(u"counted_" + id, tr("Counted") + QStringLiteral(" · ") + name, _typed.entries.counted(id), 110);
    auto *difference = new DifferenceCell;
    difference->setObjectName(u"difference_" + id);
    // The signal is not connected yet and reports only later changes, so the difference for the
    // figure already there is set by hand.
    difference->setCount(book, counted->text());
    connect(counted, &QLineEdit::textChanged, this, [this, id, book, difference](const QString &text) {
        _typed.entries.setCounted(id, text);
        difference->setCount(book, text);
    });
    main->addWidget(captioned(tr("Counted"), counted));
    // As tall as the box, so the figure stands level with what was typed.
    difference->setFixedHeight(counted->sizeHint().height());
    main->addWidget(difference, 0, Qt::AlignBottom);
    column->addLayout(main);

    // Both parts are tested separately and receive the box, so that they can write their sum or
    // count into it.
    if (CountEntries::tracksBatches(line))
        column->addWidget(_batchRows(line, counted));
    if (CountEntries::tracksSerials(line))
        column->addWidget(_serialBox(line, counted));
    return card;
}

// Gives one box to each batch on the books and a last row for a batch that was found but is not
// listed. Each quantity typed goes into the entries, which return the text for the whole line. If
// the batch boxes make the line "8", follow writes "8" into the "Counted" box, and that updates
// the difference.
QWidget *StockCountForm::_batchRows(const Json &line, QLineEdit *counted)
{
    const QString id = CountEntries::idOf(line);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Equal text is not written again. The handlers hold a copy of this lambda, as the local one
    // is gone once the method returns; the box it points to sits on the same card as theirs.
    const auto follow = [counted](const QString &sum) {
        if (counted->text() != sum)
            counted->setText(sum);
    };
    const Json &batches = json::member(line, "batches");
    // A line whose "batches" is not a list is treated as having none, and still gets the row for a
    // new batch.
    for (const Json &batch : batches.is_array() ? batches : Json::array()) {
        const QString number = json::text(json::member(batch, "batch_no"));
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        const QString expiry = json::text(json::member(batch, "expiry_date"));
        // A batch without a number shows "—" in its place. The expiry is cut to ten characters, so
        // "2025-03-31T00:00:00" reads "2025-03-31".
        row->addWidget(new Sub(joinedDot({tr("Batch no.") + QStringLiteral(": ") + (number.isEmpty() ? QStringLiteral("—") : ltr(number)),
                                          ltr(expiry.left(10)),
                                          tr("Book qty") + QStringLiteral(": ") + ltr(qty(json::member(batch, "qty")))})),
                       1);
        auto *box = figureBox(u"batchCounted_" + id + u'_' + number, tr("Counted") + QStringLiteral(" · ") + number,
                               _typed.entries.batchCounted(id, number), 110);
        box->setPlaceholderText(tr("Counted"));
        connect(box, &QLineEdit::textChanged, this, [this, id, number, follow](const QString &text) {
            follow(_typed.entries.setBatchCounted(id, number, text));
        });
        row->addWidget(box);
        // Without this gap the batch boxes would run to the card's edge instead of lining up under
        // the "Counted" box.
        row->addSpacing(differenceRoom);
        column->addLayout(row);
    }
    auto *found = new QHBoxLayout;
    found->setSpacing(12);
    auto *newNumber = new QLineEdit(_typed.entries.newBatchNo(id));
    newNumber->setObjectName(u"newBatchNo_" + id);
    newNumber->setAccessibleName(tr("New batch found (number)"));
    newNumber->setPlaceholderText(newNumber->accessibleName());
    newNumber->setLayoutDirection(Qt::LeftToRight);
    // The number alone does not change the line's total, so unlike the quantity beside it nothing
    // is passed on to the "Counted" box.
    connect(newNumber, &QLineEdit::textChanged, this, [this, id](const QString &text) { _typed.entries.setNewBatchNo(id, text); });
    auto *newQty = figureBox(u"newBatchQty_" + id, tr("Qty"), _typed.entries.newBatchQty(id), 110);
    newQty->setPlaceholderText(tr("Qty"));
    connect(newQty, &QLineEdit::textChanged, this, [this, id, follow](const QString &text) {
        follow(_typed.entries.setNewBatchQty(id, text));
    });
    found->addWidget(newNumber, 1);
    found->addWidget(newQty);
    found->addSpacing(differenceRoom);
    column->addLayout(found);
    return rows;
}

// The text is stored as a whole at each change, and the entries answer with the quantity text for
// the line, which goes into the "Counted" box. The serials on the books are listed below for
// comparison only; they are not put into the input.
QWidget *StockCountForm::_serialBox(const Json &line, QLineEdit *counted)
{
    const QString id = CountEntries::idOf(line);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *serials = new QPlainTextEdit(_typed.entries.serials(id));
    serials->setObjectName(u"serials_" + id);
    serials->setAccessibleName(tr("Serial numbers found"));
    serials->setLayoutDirection(Qt::LeftToRight);
    // Tab would otherwise be typed into the text and trap the keyboard here, breaking the order
    // that _showLines sets up.
    serials->setTabChangesFocus(true);
    // The height follows the font: with a line spacing of 16 the box is between 30 and 110 tall,
    // one to six lines plus 14, and longer input scrolls inside it.
    const int lineHeight = serials->fontMetrics().lineSpacing();
    serials->setMinimumHeight(lineHeight + 14);
    serials->setMaximumHeight(6 * lineHeight + 14);
    connect(serials, &QPlainTextEdit::textChanged, this, [this, id, serials, counted] {
        const QString number = _typed.entries.setSerials(id, serials->toPlainText());
        if (counted->text() != number)
            counted->setText(number);
    });
    column->addWidget(captioned(tr("Serial numbers found"), serials));
    QStringList onBooks;
    const Json &known = json::member(line, "serials");
    for (const Json &serial : known.is_array() ? known : Json::array())
        onBooks << json::text(serial);
    auto *books = new ThemedLabel(tr("On the books") + QStringLiteral(": ") + ltr(onBooks.join(QStringLiteral(", "))),
                                  {.color = &ThemeColors::muted});
    books->setWordWrap(true);
    // A long list is cut off after three lines of text, so an item with many serials does not push
    // the other cards away.
    books->setMaximumHeight(3 * books->fontMetrics().lineSpacing());
    column->addWidget(books);
    return box;
}

// Built from _typed alone, so it is the same whichever lines the search shows at the moment.
// "post" is the only difference between a draft and a posted count.
Json StockCountForm::body(bool post) const
{
    Json body = Json::object();
    body["warehouse_id"] = _typed.warehouseId;
    body["date"] = _typed.date.toStdString();
    const QString note = _typed.note.trimmed();
    // A note of nothing but spaces is sent as null, not as empty text.
    body["notes"] = note.isEmpty() ? Json() : Json(note.toStdString());
    body["lines"] = _typed.entries.countLines();
    body["post"] = post;
    return body;
}

QCoro::Task<> StockCountForm::save(bool post)
{
    // The body is fixed before anything is sent, and the request keeps its own copy, so typing
    // while it is under way does not change what goes out.
    const Json sent = body(post);
    // With no line to send the call ends quietly, without a request or a message.
    if (sent["lines"].empty())
        co_return;
    const FormRequest request = [this, sent] { return _state.api().post(QStringLiteral("stock-counts"), sent); };
    // The page closes only when sendFromForm reports success; otherwise the form stays open with
    // its entries.
    if (co_await sendFromForm(this, *_busy, request))
        closeFormPage(this);
}
