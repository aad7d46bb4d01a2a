/*
 * Builds the sheet in which an item is created, edited or corrected after a refusal, and queues
 * the result for the service. Stored or refused data is first turned into plain typed values that
 * fill the boxes; saving gathers the boxes back into the same shape, lets itemBody check and
 * convert it, and enqueues an item.upsert. Unit and component rows sit in growable lists and read
 * themselves out, and the component rows share one list of names loaded on demand. The source
 * record is settled before any box is built, because it decides whether the kind can be chosen,
 * what the component list is made from and how the save is queued.
 */
#include "item_form.h"

#include "components/choice_box.h"
#include "components/message_bar.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "form_rows.h"
#include "form_sheet.h"
#include "records/catalog_records.h"
#include "screens/invoices/segmented_choice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Gives the free functions and the classes without Q_OBJECT one translation context, "Catalog"; a
// bare tr() in those classes would look its text up under a base class instead.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Catalog)
};

// A box of a row, with its caption above it.
QLineEdit *rowInput(QBoxLayout *line, const QString &caption, const QString &text, int stretch, Typed typed)
{
    auto *edit = new QLineEdit(text);
    edit->setAccessibleName(caption);
    setTyping(edit, typed);
    line->addWidget(captioned(caption, edit), stretch);
    return edit;
}

// One extra unit of a stock item. The id and stored name have no box: they pass from the
// constructor to typed() unchanged, so an edited row still says which stored unit it came from. A
// row made without an argument is blank, which is what the add button uses.
class UnitRow : public FormRow {
public:
    explicit UnitRow(const TypedUnit &unit = {}) : _id(unit.id), _storedName(unit.storedName)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        _name = rowInput(line, Tr::tr("Unit name"), unit.name, 3, Typed::Words);
        _factor = rowInput(line, Tr::tr("Contains"), unit.factor, 2, Typed::Figure);
        _barcode = rowInput(line, Tr::tr("Barcode"), unit.barcode, 3, Typed::Code);
        _price = rowInput(line, Tr::tr("Sale price"), unit.salePrice, 2, Typed::Figure);
    }

    TypedUnit typed() const
    {
        return {.id = _id, .storedName = _storedName, .name = _name->text(), .factor = _factor->text(),
                .barcode = _barcode->text(), .salePrice = _price->text()};
    }

    QList<QWidget *> inputs() const override { return {_name, _factor, _barcode, _price}; }

    // Ends each box's object name in the row's index, so index 2 gives unitName.2, unitFactor.2
    // and so on.
    void numberAs(int index) override
    {
        const QString at = QString::number(index);
        _name->setObjectName(QStringLiteral("unitName.") + at);
        _factor->setObjectName(QStringLiteral("unitFactor.") + at);
        _barcode->setObjectName(QStringLiteral("unitBarcode.") + at);
        _price->setObjectName(QStringLiteral("unitPrice.") + at);
    }

private:
    Json _id;
    Json _storedName;
    QLineEdit *_name;
    QLineEdit *_factor;
    QLineEdit *_barcode;
    QLineEdit *_price;
};

// The stock items a component row offers: one list of names shared by every
// row, so thirty rows over tens of thousands of items hold it once, read from
// the store only when the first row needs it (most items are not bundles).
// Entry 0 is "no item"; entry i + 1 is items[i].
class ComponentChoices {
public:
    // Reads nothing yet and keeps `bundle` by reference, so the optional passed in must outlive
    // this object. `owner` becomes the parent of the names model.
    ComponentChoices(const AppState &state, const std::optional<Json> &bundle, QObject *owner)
        : _state(state), _bundle(bundle), _owner(owner)
    {
    }

    QStringListModel *names()
    {
        _load();
        return _names;
    }

    // Undoes entryOf: entry 1 is _items[0], while entry 0 and the -1 of a box with no selection
    // give a null id. It doesn't load the list itself; a ComponentRow has already done so by
    // taking names() in its constructor.
    Json idAt(int entry) const { return entry > 0 ? json::member(_items.value(entry - 1), "id") : Json(); }

    // Gives the box entry for an item id; a null id, or one the list doesn't hold, gives 0, the
    // "no item" entry.
    int entryOf(const Json &id)
    {
        _load();
        if (id.is_null())
            return 0;
        // Ids are keyed by their text and stored one higher than their place in _items, because
        // the dash takes entry 0: the item at index 4 is entry 5.
        if (_entries.isEmpty())
            for (qsizetype i = 0; i < _items.size(); ++i)
                _entries.insert(json::text(json::member(_items[i], "id")), int(i) + 1);
        return _entries.value(json::text(id), 0);
    }

private:
    // Fills _items and the model in one go and in the same order, which is what keeps entry i + 1
    // matched to items[i]. The model pointer doubles as the "already loaded" mark.
    void _load()
    {
        if (_names)
            return;
        _items = componentChoices(_state, _state.repo().all(QStringLiteral("items")), _bundle);
        QStringList names{QStringLiteral("—")};
        names.reserve(_items.size() + 1);
        for (const Json &item : std::as_const(_items))
            names << _state.t(json::member(item, "name"));
        // The form owns the model, not the row that happened to ask first, so removing that row
        // leaves the others their list.
        _names = new QStringListModel(names, _owner);
    }

    const AppState &_state;
    const std::optional<Json> &_bundle;
    QObject *_owner;
    QList<Json> _items;
    QStringListModel *_names = nullptr;
    QHash<QString, int> _entries;  // made on the first look-up: a new bundle needs none
};

// One component of a bundle: an item picked from the shared list and its quantity. It holds a
// reference to the choices, which belong to the form, and so must not be used after them.
class ComponentRow : public FormRow {
public:
    // The default argument serves the add button: a new row starts with no item picked and a
    // quantity of 1.
    ComponentRow(ComponentChoices &choices, const TypedComponent &component = {.qty = QStringLiteral("1")})
        : _choices(choices)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        _item = new ChoiceBox(QString(), Tr::tr("Item"));
        // The model has to be in place before the index is set, since an index means nothing to an
        // empty box.
        _item->setModel(choices.names());
        _item->setCurrentIndex(choices.entryOf(component.itemId));
        // A long list draws only the rows in view when they are all one height.
        if (auto *view = qobject_cast<QListView *>(_item->view()))
            view->setUniformItemSizes(true);
        line->addWidget(captioned(Tr::tr("Item"), _item), 4);
        _qty = rowInput(line, Tr::tr("Qty"), component.qty, 1, Typed::Figure);
    }

    TypedComponent typed() const { return {.itemId = _choices.idAt(_item->currentIndex()), .qty = _qty->text()}; }

    QList<QWidget *> inputs() const override { return {_item, _qty}; }

    void numberAs(int index) override
    {
        _item->setObjectName(QStringLiteral("component.%1").arg(index));
        _qty->setObjectName(QStringLiteral("componentQty.%1").arg(index));
    }

private:
    const ComponentChoices &_choices;
    ChoiceBox *_item;
    QLineEdit *_qty;
};

// A switch with its explanation under it.
QWidget *switchWithNote(QCheckBox *toggle, const QString &note)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(toggle);
    auto *text = new ThemedLabel(note, {.color = &ThemeColors::muted, .size = 12});
    text->setWordWrap(true);
    column->addWidget(text);
    return block;
}

// The body of the sheet for all three uses. Which one it is follows from two members: _item is set
// when an existing record is being changed, and _replaces is set when a refused entry is being
// sent again.
class ItemForm : public FormBody {
public:
    // A non-empty refused.replaces makes the form a resend, and `item` is then ignored. `item` may
    // be moved from in the initializers, so the body must read _item instead.
    ItemForm(AppState &state, std::optional<Json> item, const RefusedRecord &refused = {})
        : _state(state), _item(refused.replaces.isEmpty() ? std::move(item) : editedRecordOf(refused.data)),
          _replaces(refused.replaces.isEmpty() ? std::nullopt : std::optional(refused.replaces)),
          _choices(state, _item, this)
    {
        setObjectName(QStringLiteral("itemForm"));
        // On a resend the boxes show the refused data itself, so the user corrects what was sent,
        // not the record it was meant to change.
        const TypedItem typed = _replaces ? typedItem(_state, refused.data) : _item ? typedItem(_state, *_item) : TypedItem{};
        _kindValue = typed.kind;
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);

        // Only a form with no existing record offers the kind. For an edit _kind stays null and
        // _kindValue keeps the kind that was read in.
        if (!_item) {
            _kind = new SegmentedChoice(QStringLiteral("kind"),
                                        {{ItemKinds::stock, Tr::tr("Stock item")},
                                         {ItemKinds::service, Tr::tr("Service")},
                                         {ItemKinds::bundle, Tr::tr("Bundle")}},
                                        _kindValue);
            connect(_kind, &SegmentedChoice::chosen, this, [this](const QString &kind) {
                _kindValue = kind;
                _showKind();
            });
            column->addWidget(_kind, 0, Qt::AlignLeading);
        }
        _name = new TextField(QStringLiteral("name"), Tr::tr("Name"));
        _name->setText(typed.name);
        column->addWidget(_name);
        _sku = formField(QStringLiteral("sku"), Tr::tr("Code"), Typed::Code);
        _sku->setText(typed.sku);
        _barcode = formField(QStringLiteral("barcode"), Tr::tr("Barcode"), Typed::Code);
        _barcode->setText(typed.barcode);
        column->addWidget(sideBySide(_sku, _barcode));
        _salePrice = formField(QStringLiteral("salePrice"), Tr::tr("Sale price"), Typed::Figure);
        _salePrice->setText(typed.salePrice);
        _purchasePrice = formField(QStringLiteral("purchasePrice"), Tr::tr("Purchase price"), Typed::Figure);
        _purchasePrice->setText(typed.purchasePrice);
        column->addWidget(sideBySide(_salePrice, _purchasePrice));

        _components = new FormRows({.name = QStringLiteral("component"),
                                    .title = Tr::tr("Components"),
                                    .addLabel = Tr::tr("Add component"),
                                    .removeLabel = Tr::tr("Remove component"),
                                    .note = Tr::tr("Stock items taken out when one unit of this bundle is sold"),
                                    .limit = maxBundleComponents,
                                    .makeRow = [this] { return new ComponentRow(_choices); }});
        // Saved rows are added here, and makeRow covers those the user adds; both create a
        // ComponentRow, which _typed() relies on when it casts.
        for (const TypedComponent &component : typed.components)
            _components->append(new ComponentRow(_choices, component));
        column->addWidget(_components);

        // Batches, serials and extra units share one container, so _showKind can show or hide them
        // together.
        _stock = new QWidget;
        auto *stock = new QVBoxLayout(_stock);
        stock->setContentsMargins(0, 0, 0, 0);
        stock->setSpacing(12);
        _batches = new QCheckBox(Tr::tr("Track batches and expiry dates"));
        _batches->setObjectName(QStringLiteral("trackBatches"));
        _batches->setChecked(typed.trackBatches);
        stock->addWidget(switchWithNote(
            _batches, Tr::tr("Record the batch and expiry date on purchases; sales take the soonest expiry first")));
        _serials = new QCheckBox(Tr::tr("Track serial numbers"));
        _serials->setObjectName(QStringLiteral("trackSerials"));
        _serials->setChecked(typed.trackSerials);
        stock->addWidget(switchWithNote(
            _serials, Tr::tr("One serial number per unit on purchases and sales, for warranty and returns")));
        _units = new FormRows({.name = QStringLiteral("unit"),
                               .title = Tr::tr("Extra units"),
                               .addLabel = Tr::tr("Add unit"),
                               .removeLabel = Tr::tr("Remove unit"),
                               .note = Tr::tr("E.g. carton = 12 base units. Each unit may have its own barcode and "
                                              "sale price; stock is always counted in the base unit."),
                               .limit = maxItemUnits,
                               .makeRow = [] { return new UnitRow; }});
        for (const TypedUnit &unit : typed.units)
            _units->append(new UnitRow(unit));
        stock->addWidget(_units);
        column->addWidget(_stock);

        // Connected after the saved rows went in, so only later additions and removals are passed
        // on as a change of inputs.
        connect(_components, &FormRows::rowsChanged, this, &FormBody::inputsChanged);
        connect(_units, &FormRows::rowsChanged, this, &FormBody::inputsChanged);
        // Has to come last, as it touches both _components and _stock.
        _showKind();
    }

    // Lists the inputs from top to bottom as they are laid out. Those of a hidden section are
    // included too, whatever the kind.
    QList<QWidget *> inputs() const override
    {
        QList<QWidget *> order;
        if (_kind)
            for (const QString &kind : {ItemKinds::stock, ItemKinds::service, ItemKinds::bundle})
                order << _kind->button(kind);
        order << _name->edit() << _sku->edit() << _barcode->edit() << _salePrice->edit() << _purchasePrice->edit();
        order << _components->inputs();
        order << _batches << _serials << _units->inputs();
        return order;
    }

    // Returns false when the name or the components are refused, with nothing queued; true means
    // the item is in the queue, not that the service has accepted it.
    bool save() override
    {
        const ItemBody body = itemBody(_typed(), _item, _state.lang());
        if (body.refusal == ItemRefusal::NoName) {
            _name->edit()->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (body.refusal == ItemRefusal::NoComponents) {
            showError(this, Tr::tr("Add at least one component"));
            return false;
        }
        // An edit shows in the list once the service has taken it; a new item
        // shows at once, with nothing on hand yet.
        if (_item)
            _state.sync().enqueue(QStringLiteral("item.upsert"), body.item, std::nullopt, std::nullopt, _replaces);
        else
            _state.sync().enqueue(QStringLiteral("item.upsert"), body.item, newItemRow(body.item),
                                  QStringLiteral("items"), _replaces);
        return true;
    }

private:
    // Reads every box, hidden ones included: switching from stock to service leaves the typed
    // units in the result, next to the kind that itemBody gets with them.
    TypedItem _typed() const
    {
        TypedItem typed{.kind = _kindValue,
                        .name = _name->text(),
                        .sku = _sku->text(),
                        .barcode = _barcode->text(),
                        .salePrice = _salePrice->text(),
                        .purchasePrice = _purchasePrice->text(),
                        .trackBatches = _batches->isChecked(),
                        .trackSerials = _serials->isChecked()};
        // The casts are unchecked. They hold because _units is only ever given UnitRow and
        // _components only ComponentRow.
        for (FormRow *row : _units->rows())
            typed.units << static_cast<UnitRow *>(row)->typed();
        for (FormRow *row : _components->rows())
            typed.components << static_cast<ComponentRow *>(row)->typed();
        return typed;
    }

    // Hides sections without clearing them, so switching the kind away and back loses nothing
    // typed. A service shows neither section.
    void _showKind()
    {
        _components->setVisible(_kindValue == ItemKinds::bundle);
        _stock->setVisible(_kindValue == ItemKinds::stock);
    }

    AppState &_state;
    // Declared before _choices, which keeps a reference to it and is initialized after it.
    std::optional<Json> _item;
    // What the queued save takes the place of; empty unless this is a resend.
    std::optional<QString> _replaces;
    ComponentChoices _choices;
    QString _kindValue;
    SegmentedChoice *_kind = nullptr;
    TextField *_name;
    TextField *_sku;
    TextField *_barcode;
    TextField *_salePrice;
    TextField *_purchasePrice;
    FormRows *_components;
    QWidget *_stock;
    QCheckBox *_batches;
    QCheckBox *_serials;
    FormRows *_units;
};

} // namespace

QCoro::Task<bool> openItemForm(QWidget *context, AppState &state, std::optional<Json> item)
{
    // Worked out before `item` is moved into the form, since the test must see it as it was
    // passed.
    const QString title = item ? Tr::tr("Edit") : Tr::tr("New item");
    co_return co_await FormSheet::open(context, state.sync(), title, new ItemForm(state, std::move(item)));
}

QCoro::Task<bool> resendItem(QWidget *context, AppState &state, RefusedRecord refused)
{
    // No item is passed, because the form takes its record from `refused`. With an empty
    // refused.replaces it would open as a blank new item.
    co_return co_await FormSheet::open(context, state.sync(), Tr::tr("Edit and resend"),
                                       new ItemForm(state, std::nullopt, refused));
}
