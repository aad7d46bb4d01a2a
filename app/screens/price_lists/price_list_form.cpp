/*
 * Creates or edits a price list: its name, a percentage for unlisted items, and special prices per
 * item and unit. Each edit goes straight from its widget into _typed, and body() builds the
 * request from _typed rather than from the widgets. That is why a search can throw the price boxes
 * away and renewed() can replace the whole form without losing text. The body made on opening is
 * kept as startBody, and leaving compares the current body with it to decide whether to ask.
 * Saving posts a new list or patches the given one, and the page closes when the request succeeds.
 */
#include "price_list_form.h"

#include "components/busy.h"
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
#include "screens/resources/form_values.h"
#include "screens/resources/resource_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// An id as the service spells it: a whole number when the text is one.
Json idValue(const QString &text)
{
    // Up to 15 digits always fit a 64-bit integer. "42" becomes the number 42, while "local:7" or
    // a longer run of digits stays text.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    if (digits.match(text).hasMatch())
        return Json(text.toLongLong());
    return Json(text);
}

// The typed text as a number, or nothing when it is empty or not a number.
std::optional<double> typedNumber(const QString &text)
{
    try {
        return readNumber(Json(text), {});
    } catch (const NumberFormatError &) {
        return std::nullopt;
    }
}

QList<Json> priceableItems(AppState &state)
{
    // Without a company there are no items to price, and the form shows just its own fields.
    if (!state.companyId())
        return {};
    const Repo repo(state.db(), [&state] { return state.companyId(); });
    return repo.all(QStringLiteral("items"), [](const Json &item) {
        // An explicit false is needed to hide an item; one without the flag counts as active.
        // Expense items are left out.
        return json::member(item, "is_active") != false && json::member(item, "kind") != "expense";
    });
}

// An item matches when "sku name" in lower case holds the search.
bool matches(const AppState &state, const Json &item, const QString &search)
{
    // The search must arrive trimmed and in lower case, as _showItems() passes it, because only
    // the item's text is lowered here. One search may span both parts: "1 ch" finds "A1 Chair".
    if (search.isEmpty())
        return true;
    const QString text = json::text(json::member(item, "sku")) + u' ' + state.t(json::member(item, "name"));
    return text.toLower().contains(search);
}

} // namespace

// Makes one key out of the several spellings of the base unit: null, empty text, "0" and 0. Item
// 12 gives "12:0" for the base unit and "12:5" for unit 5, so a stored price and its box meet
// under the same key.
QString PriceTexts::key(const Json &itemId, const Json &unitId)
{
    const QString unit = json::text(unitId);
    const bool baseUnit = unitId.is_null() || unit.isEmpty() || unit == u"0" || (unitId.is_number() && unitId == 0);
    return json::text(itemId) + u':' + (baseUnit ? QStringLiteral("0") : unit);
}

QString &PriceTexts::at(const QString &key)
{
    // A key keeps its first place for good, even when its text is emptied. Clearing a price and
    // typing it again therefore gives the same array, which matters because confirmLeave()
    // compares arrays in order. Merely asking for a key adds it with an empty text.
    if (!_texts.contains(key))
        _order << key;
    return _texts[key];
}

Json PriceTexts::entries() const
{
    Json entries = Json::array();
    for (const QString &key : _order) {
        const std::optional<double> price = typedNumber(_texts.value(key));
        // Tests for a missing number, not for zero: a typed 0 is sent as a price, an empty box is
        // left out.
        if (!price)
            continue;
        // The unit is what follows the last colon, so an item id with a colon
        // of its own (a temporary "local:" one) stays whole.
        const qsizetype colon = key.lastIndexOf(u':');
        const QString unit = key.mid(colon + 1);
        Json entry = Json::object();
        entry["item_id"] = idValue(key.left(colon));
        // The base unit is sent by leaving unit_id out: "12:0" gives just item 12, "12:5" gives
        // item 12 with unit 5.
        if (unit != u"0")
            entry["unit_id"] = idValue(unit);
        entry["price"] = bodyNumber(*price);
        entries.push_back(std::move(entry));
    }
    return entries;
}

PriceListForm::PriceListForm(AppState &state, std::optional<Json> list, QWidget *parent)
    : PriceListForm(state, std::move(list), std::nullopt, parent)
{
}

PriceListForm::PriceListForm(AppState &state, std::optional<Json> list, std::optional<Typed> carried, QWidget *parent)
    : QWidget(parent), _state(state), _list(std::move(list)), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("priceListForm"));
    // Carried values come from renewed() and bring their startBody along, so edits made before the
    // rebuild still count as unsaved.
    if (carried) {
        _typed = std::move(*carried);
    } else {
        _typed = _fromList(state, _list);
    }
    _items = priceableItems(state);
    // Taken from body() rather than from the list itself, so both sides of the later comparison
    // went through the same conversion. It needs _typed filled first.
    if (!carried)
        _typed.startBody = body();

    QList<QWidget *> actions;
    if (!creating()) {
        auto *remove = pageButton(QStringLiteral("delete"), tr("Delete"), QStringLiteral("delete"), ButtonLook::Danger);
        _busy->add(remove);
        connect(remove, &QPushButton::clicked, this, [this] { QCoro::connect(this->remove(), this, [] {}); });
        actions << remove;
    }

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    _save = new BusyButton(_busy);
    _save->setObjectName(QStringLiteral("save"));
    _save->setText(tr("Save"));
    _save->setAccessibleName(_save->text());
    _save->setProperty("kind", "primary");
    _save->setMinimumWidth(140);
    connect(_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    footerRow->addWidget(_save);

    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // The shortcut works while the focus is inside this form, so it does not compete with the same
    // keys elsewhere in the window.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { QCoro::connect(save(), this, [] {}); });
    auto *leaveKey = new QShortcut(QKeySequence::Cancel, this);
    leaveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leaveKey, &QShortcut::activated, this, &PriceListForm::_leave);

    _cards = new QWidget;
    _cardsLayout = new QVBoxLayout(_cards);
    _cardsLayout->setContentsMargins(0, 0, 0, 0);
    _cardsLayout->setSpacing(8);

    const QString title = creating() ? tr("New price list") : _state.t(json::member(*_list, "name"));
    auto *page = new AppPage({.title = title, .actions = actions, .children = {_fields(), _cards, footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Comes last because it needs the search field, the cards layout and the save button, all made
    // above.
    _showItems(_typed.search);
}

// Turns a stored list into the texts the boxes show. A new list starts with an adjustment of 0 and
// no prices.
PriceListForm::Typed PriceListForm::_fromList(const AppState &state, const std::optional<Json> &list)
{
    Typed typed{.percent = QStringLiteral("0")};
    if (!list)
        return typed;
    typed.name = state.t(json::member(*list, "name"));
    typed.percent = qty(json::member(*list, "adjust_percent"));
    typed.enabled = json::member(*list, "is_active") != false;
    const Json &prices = json::member(*list, "prices");
    // Entries that are not objects are skipped, and if two entries share an item and unit the
    // later one wins.
    if (prices.is_array())
        for (const Json &entry : prices)
            if (entry.is_object())
                typed.prices.at(PriceTexts::key(json::member(entry, "item_id"), json::member(entry, "unit_id"))) =
                    qty(json::member(entry, "price"));
    return typed;
}

QWidget *PriceListForm::_fields()
{
    auto *panel = new QFrame;
    panel->setProperty("card", true);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    _name = new TextField(QStringLiteral("name"), tr("Name"));
    _name->setText(_typed.name);
    // Connected after the text is set, so filling the field does not count as typing.
    connect(_name->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _typed.name = text; });
    column->addWidget(_name);

    _percent = new TextField(QStringLiteral("adjustPercent"), tr("Other items adjustment %"));
    _percent->setText(_typed.percent);
    _percent->setNote(tr("Items without a price here: -10 means 10% off the regular price"));
    _percent->setLeftToRight();
    _percent->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_percent->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _typed.percent = text; });
    column->addWidget(_percent);

    _enabled = new QCheckBox(tr("Enabled"));
    _enabled->setObjectName(QStringLiteral("enabled"));
    _enabled->setAccessibleName(_enabled->text());
    _enabled->setChecked(_typed.enabled);
    connect(_enabled, &QCheckBox::toggled, this, [this](bool on) { _typed.enabled = on; });
    column->addWidget(_enabled);

    auto *explanation = new ThemedLabel(tr("Type a special price for the items (or units) you want; empty fields use "
                                           "the regular price adjusted by the percentage above."),
                                        {.color = &ThemeColors::muted});
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    // The search text is kept with the typed values, so a renewed form shows the same items again.
    auto *search = new SearchBox(tr("Search"), [this](const QString &text) {
        _typed.search = text;
        _showItems(text);
    });
    _search = search->field();
    _search->setText(_typed.search);
    column->addWidget(search);
    return panel;
}

void PriceListForm::_showItems(const QString &search)
{
    const QString wanted = search.trimmed().toLower();
    // The old cards go at once, so no search can leave two sets on screen.
    while (QLayoutItem *item = _cardsLayout->takeAt(0)) {
        // Deleting the boxes loses no prices, since their text is already in _typed.prices and the
        // new boxes start from it.
        delete item->widget();
        delete item;
    }
    _shown.clear();
    for (const Json &item : std::as_const(_items)) {
        // Limits the widgets made, not the prices sent: an item beyond the limit or outside the
        // search keeps its price in the body.
        if (_shown.size() >= maxItemCards)
            break;
        if (matches(_state, item, wanted))
            _shown << item;
    }
    for (const Json &item : std::as_const(_shown))
        _cardsLayout->addWidget(_itemCard(item));
    // Cards made after a search come last in the focus chain, after "Save":
    // Tab must go from the search through the prices to "Save", as they show.
    QWidget *previous = _search;
    // exchange() hands over the previous box and stores this one, so boxes A and B give search to
    // A and A to B, and the line below adds B to "Save". With no boxes the search leads straight
    // to "Save".
    for (QLineEdit *box : _cards->findChildren<QLineEdit *>())
        QWidget::setTabOrder(std::exchange(previous, box), box);
    QWidget::setTabOrder(previous, _save);
}

QWidget *PriceListForm::_itemCard(const Json &item)
{
    const Json &itemId = json::member(item, "id");
    const QString name = _state.t(json::member(item, "name"));
    const double salePrice = toNum(json::member(item, "sale_price"));

    auto *card = new QFrame;
    card->setProperty("card", true);
    card->setObjectName(u"item_" + json::text(itemId));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);

    const auto addLine = [&](QWidget *label, QLineEdit *box) {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(label, 1);
        line->addWidget(box);
        column->addLayout(line);
    };
    auto *title = new ThemedLabel(name, {.weight = 600});
    title->setElided(true);
    addLine(title, _priceBox(PriceTexts::key(itemId), money(salePrice), name));

    const Json &units = json::member(item, "units");
    if (units.is_array())
        for (const Json &unit : units) {
            if (!unit.is_object())
                continue;
            const Json &factor = json::member(unit, "factor");
            const Json &unitPrice = json::member(unit, "sale_price");
            // A unit's own price goes before the computed one: an item at 2.50 with factor 12
            // gives 30.00 unless the unit has a sale_price. It serves as the placeholder and is
            // not sent.
            const double regular = unitPrice.is_null() ? salePrice * toNum(factor) : toNum(unitPrice);
            const QString label = _state.t(json::member(unit, "name")) + QStringLiteral(" ×") + ltr(qty(factor));
            auto *unitLabel = new ThemedLabel(label, {.color = &ThemeColors::muted});
            unitLabel->setElided(true);
            addLine(unitLabel, _priceBox(PriceTexts::key(itemId, json::member(unit, "id")), money(regular),
                                         name + QStringLiteral(" · ") + label));
        }
    return card;
}

QLineEdit *PriceListForm::_priceBox(const QString &key, const QString &hint, const QString &label)
{
    // Starts from the typed text, or from an empty one for a key not seen before, which entries()
    // leaves out.
    auto *box = new QLineEdit(_typed.prices.at(key));
    box->setObjectName(u"price_" + key);
    box->setAccessibleName(label);
    box->setPlaceholderText(hint);
    box->setFixedWidth(110);
    box->setAlignment(Qt::AlignCenter);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Looks the text up by key on each change, so no reference into the price store has to survive
    // later insertions.
    connect(box, &QLineEdit::textChanged, this, [this, key](const QString &text) { _typed.prices.at(key) = text; });
    return box;
}

Json PriceListForm::body() const
{
    Json name = Json::object();
    // Starts from the stored names so the other languages survive a patch. With "Retail" in en and
    // "Détail" in fr, typing "Shop" in English changes en and sends fr as it was.
    if (_list && json::member(*_list, "name").is_object())
        name = json::member(*_list, "name");
    name[_state.lang().toStdString()] = _typed.name.trimmed();
    Json body = Json::object();
    body["name"] = std::move(name);
    body["adjust_percent"] = bodyNumber(previewNumber(Json(_typed.percent)));
    body["is_active"] = _typed.enabled;
    body["prices"] = _typed.prices.entries();
    return body;
}

bool PriceListForm::saving() const
{
    return _busy->busy();
}

QCoro::Task<> PriceListForm::save()
{
    // A name of nothing but spaces counts as empty, and neither the button nor the shortcut sends
    // anything.
    if (_typed.name.trimmed().isEmpty())
        co_return;
    // Named, not a temporary inside co_await: GCC 12 destroys such a
    // temporary twice.
    const FormRequest request = [this, sent = body()] {
        return creating() ? _state.api().post(QStringLiteral("price-lists"), sent)
                          : _state.api().patch(u"price-lists/" + json::text(json::member(*_list, "id")), sent);
    };
    // After a failed request the form stays open with everything typed.
    if (co_await sendFromForm(this, *_busy, request))
        closeFormPage(this);
}

QCoro::Task<> PriceListForm::remove()
{
    // A list that has not been created has no id to delete.
    if (creating())
        co_return;
    const FormRequest request = [this] {
        return _state.api().del(u"price-lists/" + json::text(json::member(*_list, "id")));
    };
    if (co_await sendFromForm(this, *_busy, request))
        closeFormPage(this);
}

void PriceListForm::_leave()
{
    // Going back asks this form (confirmLeave) before it closes.
    if (PageStack *stack = PageStack::of(this))
        stack->goBack();
}

QCoro::Task<bool> PriceListForm::confirmLeave()
{
    // Compares what would be sent, not the raw texts, so a space added after the name or a changed
    // search does not ask.
    if (body() == _typed.startBody)
        co_return true;
    co_return co_await askDiscard(this);
}

QWidget *PriceListForm::renewed()
{
    // Passes a copy of everything typed, including the search and startBody. The new form has no
    // parent, so the caller must place it.
    return new PriceListForm(_state, _list, _typed, nullptr);
}
