/*
 * Turns the service's reply for the price lists into a column of cards and runs the round trip
 * through the edit form. A Loader fetches the reply and hands it to _build, which makes one card
 * per list. A card and the button for a new list both lead to _open, a coroutine that pushes a
 * PriceListForm on the page stack and waits for its result. When that is true, the loader fetches
 * again. Write permission is looked up both when the controls are built and when a form is about
 * to open.
 */
#include "price_lists_screen.h"

#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/print_menu.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "price_list_form.h"
#include "screens/home_shell/sync_status.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PriceListsScreen::PriceListsScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("priceListsScreen"));
    QList<QWidget *> actions;
    if (_state.canWrite()) {
        auto *create = pageButton(QStringLiteral("newPriceList"), tr("New price list"), QStringLiteral("add"),
                                  ButtonLook::Filled);
        // nullopt asks _open for an empty form. The callback is empty because _open itself acts on
        // the form's result.
        connect(create, &QPushButton::clicked, this, [this] { QCoro::connect(_open(std::nullopt), this, [] {}); });
        actions << create;
    }
    _loader = new Loader([&api = _state.api()] { return api.get(QStringLiteral("price-lists")); },
                         [this](const Json &reply, Loader &) { return _build(reply); });
    _loader->setObjectName(QStringLiteral("priceLists"));
    auto *page = new AppPage({.title = tr("Price lists"),
                              .subtitle = tr("Special prices (wholesale, distributors…) applied automatically to "
                                             "invoices of customers on the list."),
                              .actions = actions,
                              .children = {_loader}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QWidget *PriceListsScreen::renewed()
{
    // Translated texts are set while a screen is being built, so a change of language takes a new
    // screen. It has no parent yet; the caller places it.
    return new PriceListsScreen(_state);
}

QString PriceListsScreen::subtitleOf(const Json &list) const
{
    const Json &prices = json::member(list, "prices");
    // A reply whose "prices" is not an array counts as 0 items.
    QStringList parts{tr("%n items", nullptr, prices.is_array() ? int(prices.size()) : 0)};
    // An adjustment of 0 changes nothing and is left out. The plus is added by hand for a positive
    // figure, so 5 reads "+5%", and ltr keeps sign and digits in order within right-to-left text.
    if (const double percent = toNum(json::member(list, "adjust_percent")); percent != 0) {
        const QString figure = (percent > 0 ? QStringLiteral("+") : QString()) + qty(percent) + u'%';
        parts << tr("Other items") + QStringLiteral(": ") + ltr(figure);
    }
    // The test is for an explicit false, so a list with null here is not marked inactive.
    if (json::member(list, "is_active") == false)
        parts << tr("Inactive");
    return parts.join(QStringLiteral(" · "));
}

QWidget *PriceListsScreen::_build(const Json &reply)
{
    const QList<Json> lists = unwrap(reply);
    if (lists.isEmpty())
        return new EmptyState(QStringLiteral("sell"), tr("No price lists yet"));
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const Json &list : lists)
        layout->addWidget(_card(list));
    // The loader gives the column the page's height: the cards keep to the top.
    layout->addStretch();
    return column;
}

QWidget *PriceListsScreen::_card(const Json &list)
{
    const QString id = json::text(json::member(list, "id"));
    const QString name = _state.t(json::member(list, "name"));
    const QString subtitle = subtitleOf(list);

    auto *card = new TappableCard;
    card->setObjectName(u"priceList_" + id);
    card->setText(name);
    card->setAccessibleName(name);
    card->setAccessibleDescription(subtitle);
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(14);
    line->addWidget(new IconTile(QStringLiteral("sell"), 38));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(name, {.weight = 700});
    title->setObjectName(QStringLiteral("name"));
    title->setElided(true);
    texts->addWidget(title);
    auto *sub = new Sub(subtitle);
    sub->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(sub);
    // The stretch gives the texts the spare width, which keeps the print menu and the chevron at
    // the end of the card.
    line->addLayout(texts, 1);
    Json parameters = Json::object();
    parameters["price_list_id"] = id;
    line->addWidget(new PrintMenu(_state.api(), QStringLiteral("items"), std::move(parameters)));
    line->addWidget(new IconView(QStringLiteral("chevron_right"), 22));

    card->setInteractive(_state.canWrite());
    // The card keeps its own copy of the list, since a click comes long after the reply passed to
    // _build may be gone.
    connect(card, &Tappable::clicked, this, [this, list] { QCoro::connect(_open(list), this, [] {}); });
    return card;
}

QCoro::Task<> PriceListsScreen::_open(std::optional<Json> list)
{
    // Asked again here because the controls reflect the permission as it was when they were built.
    if (!_state.canWrite())
        co_return;
    PageStack *stack = PageStack::of(this);
    // A second press while a form covers this page opens nothing.
    if (!stack || !stack->currentPage() || !(stack->currentPage() == this || stack->currentPage()->isAncestorOf(this)))
        co_return;
    // The screen can be destroyed while the form is open, so after the wait its members may be
    // touched only once this pointer proves it is still there.
    const QPointer<PriceListsScreen> self(this);
    const bool changed = (co_await stack->push(new PriceListForm(_state, std::move(list)))).toBool();
    if (self && changed) {
        _loader->reload();
        startSync(_state.sync());
    }
}
