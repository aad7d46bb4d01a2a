/*
 * Lets the user pick items and a number of labels for each, then asks the service for a printable
 * document. What the user chose sits in _chosen, while cards, button text and request parameters
 * are derived from it, so a change goes there first and the widgets are refreshed after. A search
 * rebuilds the cards from _items, which is read once at construction, and a step on a card touches
 * that card and the print button. Counts belong to item ids, not to cards, so they survive a
 * search that hides the item.
 */
#include "labels_screen.h"

#include "components/busy.h"
#include "components/column_grid.h"
#include "components/page.h"
#include "components/print_menu.h"
#include "components/search_box.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/catalog_index.h"
#include "core/format.h"
#include "core/repo.h"
#include "sheet_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QList<LabelItem> printableItems(AppState &state)
{
    // Without a company there is no catalogue to read, and the screen shows its empty state.
    if (!state.companyId())
        return {};
    QList<LabelItem> items;
    for (const auto &[key, entry] : state.repo().catalogIndex(Catalog::Items).entries()) {
        const QString barcode = json::text(json::member(entry.members, "barcode")).trimmed();
        const QString sku = json::text(json::member(entry.members, "sku")).trimmed();
        // The service draws labels of the items it has: one made on this
        // device waits for the next synchronisation.
        if (!entry.serverId || (barcode.isEmpty() && sku.isEmpty()))
            continue;
        const QString name = state.t(json::member(entry.members, "name"));
        // The barcode is the code shown, with the sku standing in when it is blank. The search
        // text holds both, so an item can be found by its sku even while its card shows the
        // barcode. It is lowercased here once, to match the lowercased search.
        items.append({.id = *entry.serverId,
                      .name = name,
                      .code = barcode.isEmpty() ? sku : barcode,
                      .search = (sku + u' ' + barcode + u' ' + name).toLower()});
    }
    // Sorting by id gives the cards a fixed order, whatever order the index yields its entries in.
    std::ranges::sort(items, {}, &LabelItem::id);
    return items;
}

QString sizeLabel(const QString &size)
{
    if (size == u"a4")
        return LabelsScreen::tr("A4 sheet (70×37 mm)");
    return LabelsScreen::tr("%1 mm").arg(ltr(size));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// An item enters _order on its first label and stays there when its count drops to zero, so
// raising it again neither lists it twice nor moves it.
void LabelCounts::raise(qint64 itemId)
{
    if (!_counts.contains(itemId))
        _order << itemId;
    ++_counts[itemId];
}

void LabelCounts::lower(qint64 itemId)
{
    // Counts stop at zero, and an item that was never raised gets no entry.
    if (count(itemId) > 0)
        --_counts[itemId];
}

int LabelCounts::total() const
{
    int total = 0;
    for (const int count : _counts)
        total += count;
    return total;
}

// Writes the counts as id:count pairs in the order items were first picked. Raising 7 twice and 3
// once gives "7:2,3:1"; lowering 3 again gives "7:2". With nothing counted the result is empty,
// which print() relies on.
QString LabelCounts::parameter() const
{
    QStringList entries;
    for (const qint64 itemId : _order)
        if (const int labels = count(itemId); labels > 0)
            entries << QStringLiteral("%1:%2").arg(itemId).arg(labels);
    return entries.join(u',');
}

// The order here is the order in the size box, whose index is used to look the size up again.
const QStringList LabelsScreen::sizes = {QStringLiteral("50x30"), QStringLiteral("40x25"), QStringLiteral("38x25"),
                                         QStringLiteral("60x40"), QStringLiteral("a4")};

LabelsScreen::LabelsScreen(AppState &state, QWidget *parent) : LabelsScreen(state, Chosen{}, parent)
{
}

LabelsScreen::LabelsScreen(AppState &state, Chosen chosen, QWidget *parent)
    : QWidget(parent), _state(state), _chosen(std::move(chosen)), _items(printableItems(state)),
      _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("labelsScreen"));

    _cards = new QWidget;
    _cardsLayout = new QVBoxLayout(_cards);
    _cardsLayout->setContentsMargins(0, 0, 0, 0);
    _cardsLayout->setSpacing(8);

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    _print = new BusyButton(_busy);
    _print->setObjectName(QStringLiteral("printLabels"));
    _print->setProperty("kind", "primary");
    _print->setMinimumWidth(220);
    connect(_print, &QPushButton::clicked, this, [this] { QCoro::connect(print(), this, [] {}); });
    // The group enables its buttons when a request ends; this one also needs a label counted.
    connect(_busy, &BusyGroup::busyChanged, this, &LabelsScreen::_updatePrintButton);
    footerRow->addWidget(_print);
    auto *printKey = new QShortcut(QKeySequence::Print, this);
    // The print key works while the focus is on this screen or inside it, not elsewhere in the
    // window.
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printKey, &QShortcut::activated, this, [this] {
        // The key does not pass through the button, so it has to respect the button's state
        // itself: no labels or a running request means no print.
        if (_print->isEnabled())
            QCoro::connect(print(), this, [] {});
    });

    // _options() creates _search, so the page must be built before the search text is set.
    // _showItems() also needs _print, because it ends the tab order there.
    auto *page = new AppPage({.title = tr("Print barcode labels"), .children = {_options(), _cards, footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    {
        // The cards are made once, below, in a page that holds them all.
        const QSignalBlocker quiet(_search);
        _search->setText(_chosen.search);
    }
    _showItems();
    _updatePrintButton();
}

QWidget *LabelsScreen::_options()
{
    const auto [panel, column] = fieldsCard();

    auto *hint = new ThemedLabel(tr("Choose items and how many labels of each; the barcode comes from the item's "
                                    "barcode or code."),
                                 {.color = &ThemeColors::muted});
    hint->setWordWrap(true);
    column->addWidget(hint);

    _size = new QComboBox;
    _size->setObjectName(QStringLiteral("labelSize"));
    _size->setAccessibleName(tr("Label size"));
    for (const QString &size : sizes)
        _size->addItem(sizeLabel(size), size);
    // indexOf gives -1 for a size that is not in the list, and the first entry is then selected.
    _size->setCurrentIndex(std::max(0, int(sizes.indexOf(_chosen.size))));
    connect(_size, &QComboBox::currentIndexChanged, this,
            [this](int index) { _chosen.size = sizes.value(index, sizes.first()); });

    // The switch writes through a reference into _chosen, which lives as long as the screen. A
    // local variable passed as value would be gone by the first click.
    const auto addSwitch = [this](const QString &name, const QString &label, bool &value) {
        auto *box = new QCheckBox(label);
        box->setObjectName(name);
        box->setAccessibleName(label);
        box->setChecked(value);
        connect(box, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
        return box;
    };
    _showPrice = addSwitch(QStringLiteral("showPrice"), tr("Show price"), _chosen.showPrice);
    _showCompanyName = addSwitch(QStringLiteral("showCompanyName"), tr("Show company name"), _chosen.showCompanyName);
    column->addWidget(new FormGrid({captioned(tr("Label size"), _size), _showPrice, _showCompanyName}, 300));

    auto *search = new SearchBox(tr("Search"), [this](const QString &text) {
        _chosen.search = text;
        _showItems();
    });
    _search = search->field();
    _search->setObjectName(QStringLiteral("search"));
    _search->setAccessibleName(tr("Search"));
    column->addWidget(search);
    return panel;
}

void LabelsScreen::_showItems()
{
    // An empty search is contained in any text, so it matches all items up to the card limit.
    const QString wanted = _chosen.search.trimmed().toLower();
    // The old cards go at once, so no search can leave two sets on screen.
    while (QLayoutItem *item = _cardsLayout->takeAt(0)) {
        // takeAt() only detaches the layout item. The card is still a child of _cards, so it is
        // deleted separately.
        delete item->widget();
        delete item;
    }
    _shown.clear();
    // The limit counts matches, not items looked at, so a narrower search reaches items that had
    // no card before.
    for (const LabelItem &item : std::as_const(_items)) {
        if (_shown.size() >= maxItemCards)
            break;
        if (item.search.contains(wanted))
            _shown << item;
    }
    if (_shown.isEmpty())
        _cardsLayout->addWidget(new EmptyState(QStringLiteral("label"), tr("No items with a barcode or code")));
    QList<QWidget *> stops;
    for (const LabelItem &item : std::as_const(_shown)) {
        // Adding the card makes it a child of _cards, which is what lets findChild reach its
        // buttons on the next lines.
        _cardsLayout->addWidget(_card(item));
        stops << _cards->findChild<QAbstractButton *>(QStringLiteral("fewer_%1").arg(item.id))
              << _cards->findChild<QAbstractButton *>(QStringLiteral("more_%1").arg(item.id));
    }
    // Cards made after a search would otherwise come after the print button.
    QWidget *previous = _search;
    // Each step links the previous stop to this one and moves on. For items 3 and 7 the order is
    // search, fewer_3, more_3, fewer_7, more_7, print; with no items it goes from search straight
    // to print.
    for (QWidget *stop : std::as_const(stops))
        QWidget::setTabOrder(std::exchange(previous, stop), stop);
    QWidget::setTabOrder(previous, _print);
}

QWidget *LabelsScreen::_card(const LabelItem &item)
{
    auto *card = new QFrame;
    card->setProperty("card", true);
    // The object names carry the item id because _change(), _updateCard() and the tab order find
    // the widgets by them.
    card->setObjectName(QStringLiteral("item_%1").arg(item.id));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ThemedLabel(item.name, {.weight = 600});
    name->setObjectName(QStringLiteral("name"));
    name->setElided(true);
    texts->addWidget(name);
    auto *code = new Sub(ltr(item.code));
    code->setObjectName(QStringLiteral("code"));
    texts->addWidget(code);
    line->addLayout(texts, 1);

    const auto stepButton = [&](const QString &objectName, const QString &icon, const QString &tooltip, int step) {
        QToolButton *button = iconButton(icon, tooltip);
        button->setObjectName(objectName);
        button->setFixedSize(36, 36);
        // The id is copied into the handler, because item refers to an entry of a list that the
        // next search clears.
        connect(button, &QToolButton::clicked, this, [this, id = item.id, step] { _change(id, step); });
        return button;
    };
    line->addWidget(stepButton(QStringLiteral("fewer_%1").arg(item.id), QStringLiteral("remove"),
                               tr("One label fewer: %1").arg(item.name), -1));
    auto *count = new ThemedLabel({}, {.weight = 700});
    count->setObjectName(QStringLiteral("count_%1").arg(item.id));
    count->setAlignment(Qt::AlignCenter);
    count->setMinimumWidth(36);
    line->addWidget(count);
    line->addWidget(stepButton(QStringLiteral("more_%1").arg(item.id), QStringLiteral("add"),
                               tr("One label more: %1").arg(item.name), +1));
    // The card has no parent yet, so it is handed over directly instead of being looked up in
    // _cards.
    _updateCard(card, item.id);
    return card;
}

void LabelsScreen::_change(qint64 itemId, int step)
{
    // Only the sign of step counts: one call changes the count by one.
    if (step > 0)
        _chosen.counts.raise(itemId);
    else
        _chosen.counts.lower(itemId);
    // Only this card changes: the others, and the focus on its button, stay as they are.
    if (QWidget *card = _cards->findChild<QWidget *>(QStringLiteral("item_%1").arg(itemId)))
        _updateCard(card, itemId);
    _updatePrintButton();
}

void LabelsScreen::_updateCard(QWidget *card, qint64 itemId)
{
    const int labels = _chosen.counts.count(itemId);
    if (auto *count = card->findChild<QLabel *>(QStringLiteral("count_%1").arg(itemId)))
        count->setText(ltr(QString::number(labels)));
    // At zero there is nothing to take away, so the button is off until a label is added.
    if (auto *fewer = card->findChild<QAbstractButton *>(QStringLiteral("fewer_%1").arg(itemId)))
        fewer->setEnabled(labels > 0);
}

void LabelsScreen::_updatePrintButton()
{
    // The total includes items the search hides, just as the request does, so the number on the
    // button is what gets printed.
    const int total = _chosen.counts.total();
    _print->setText(tr("Print barcode labels") + QStringLiteral(" (") + ltr(QString::number(total)) + u')');
    _print->setAccessibleName(_print->text());
    _print->setEnabled(total > 0 && !_busy->busy());
}

// The values go out as text, the two switches as "1" or "0".
Json LabelsScreen::parameters() const
{
    Json parameters = Json::object();
    parameters["labels"] = _chosen.counts.parameter();
    parameters["size"] = _chosen.size;
    parameters["price"] = flag(_chosen.showPrice);
    parameters["company_name"] = flag(_chosen.showCompanyName);
    return parameters;
}

QCoro::Task<> LabelsScreen::print()
{
    // Checked here too, because print() is public to callers that do not look at the button's
    // state.
    if (_chosen.counts.parameter().isEmpty())
        co_return;
    // The hold lives in the coroutine's frame, so the group stays busy across the await and is
    // released when the coroutine ends. An empty hold means printing cannot start now, and the
    // call ends without a request.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    // openDocument shows a failure itself; the counts stay for another try.
    co_await openDocument(this, _state.api(), QStringLiteral("items/labels"), parameters());
}

// Builds a second screen from a copy of the choices. Its constructor reads the items and texts
// afresh, while search, size, switches and counts carry over. This screen is left as it is, and
// the caller must place the new one, which has no parent.
QWidget *LabelsScreen::renewed()
{
    auto *fresh = new LabelsScreen(_state, _chosen, nullptr);
    carryInput(this, fresh);  // the focus
    return fresh;
}
