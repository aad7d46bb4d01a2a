/*
 * Lists the payment methods of the catalogue in two groups and opens a form for the one tapped.
 * The loader's reply goes to _build, which splits it, and on to _section and _line, which make the
 * widgets; each line keeps its own copy of its method and hands it to _open. _open waits for the
 * pushed form to close and reloads the list when the form reports a save, so the enabled marks
 * come from the service and are not updated by hand.
 */
#include "payment_methods_screen.h"

#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "method_form.h"
#include "method_values.h"
#include "screens/resources/ref_source.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The check of a method that is on, in the green of things done.
const QColor activeGreen("#059669");

} // namespace

PaymentMethodsScreen::PaymentMethodsScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("paymentMethodsScreen"));
    // The fetch captures the Api and not the screen; the builder does need the screen, for _state
    // and the tap handlers.
    _loader = new Loader([&api = _state.api()] { return api.get(QStringLiteral("payment-methods/catalog")); },
                         [this](const Json &reply, Loader &) { return _build(reply); });
    _loader->setObjectName(QStringLiteral("paymentMethods"));
    auto *page = new AppPage(
        {.title = tr("Ways to get paid"),
         .subtitle = tr("How your customers pay your invoices through payment links. You can enable several at once."),
         .children = {_loader}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QWidget *PaymentMethodsScreen::renewed()
{
    // Texts are translated while the widgets are built, so a change of language needs a new
    // screen. It has no parent until the caller places it.
    return new PaymentMethodsScreen(_state);
}

QWidget *PaymentMethodsScreen::_build(const Json &reply)
{
    const QList<Json> methods = unwrap(reply);
    if (methods.isEmpty())
        return new EmptyState(QStringLiteral("payments"), tr("No ways to get paid are offered yet"));
    QList<Json> hosted;
    QList<Json> others;
    // Each method lands in exactly one list and keeps its order there: hosted a, transfer b,
    // hosted c gives a and c under online and b under transfers. An empty group gets no section,
    // so no lone title shows.
    for (const Json &method : methods)
        (isHostedMethod(method) ? hosted : others) << method;

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    if (!hosted.isEmpty())
        layout->addWidget(_section(QStringLiteral("online"), tr("Online payments"), hosted));
    if (!others.isEmpty())
        layout->addWidget(_section(QStringLiteral("transfers"), tr("Transfers and wallets"), others));
    // The loader gives the column the page's height: the sections keep to the top.
    layout->addStretch();
    return column;
}

QWidget *PaymentMethodsScreen::_section(const QString &name, const QString &title, const QList<Json> &methods)
{
    auto *section = new QWidget;
    section->setObjectName(name);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionTitle(title));
    for (const Json &method : methods)
        layout->addWidget(_line(method));
    return section;
}

QWidget *PaymentMethodsScreen::_line(const Json &method)
{
    const bool hosted = isHostedMethod(method);
    // Only a literal true means enabled; a missing flag shows as not enabled.
    const bool active = json::member(method, "is_active") == true;
    const QString name = _state.t(json::member(method, "name"));
    const QString subtitle = hosted ? tr("Card payment, confirmed automatically")
                                    : tr("The customer transfers and sends the reference; you confirm receipt");

    auto *line = new TappableCard;
    line->setObjectName(u"method_" + json::text(json::member(method, "code")));
    line->setText(name);
    line->setAccessibleName(name);
    // On screen the state is told by an icon alone, so it is added here in words for screen
    // readers.
    line->setAccessibleDescription(subtitle + QStringLiteral(" · ") + (active ? tr("Enabled") : tr("Not enabled")));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    row->addWidget(new IconTile(hosted ? QStringLiteral("credit_card") : QStringLiteral("account_balance_wallet"), 38));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(name, {.weight = 700});
    title->setObjectName(QStringLiteral("name"));
    title->setElided(true);
    texts->addWidget(title);
    auto *sub = new Sub(subtitle);
    sub->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto *state = active ? new IconView(QStringLiteral("check_circle"), 24, activeGreen)
                         : new IconView(QStringLiteral("add_circle_outline"), 24);
    state->setObjectName(QStringLiteral("state"));
    row->addWidget(state);

    // The method is copied into the handler, since the parameter refers into a list local to
    // _build that is gone by the time of a tap.
    connect(line, &Tappable::clicked, this, [this, method] { QCoro::connect(_open(method), this, [] {}); });
    return line;
}

QCoro::Task<> PaymentMethodsScreen::_open(Json method)
{
    PageStack *stack = PageStack::of(this);
    // A second press while a form covers this page opens nothing.
    if (!stack || !stack->currentPage() || !(stack->currentPage() == this || stack->currentPage()->isAncestorOf(this)))
        co_return;
    // The wait lasts as long as the form is open, and the screen may be destroyed meanwhile, so
    // _loader is reached only after checking this pointer.
    const QPointer<PaymentMethodsScreen> self(this);
    // Resumes with the form's result once it closes; a result that does not read as true skips the
    // reload, as nothing in the list has changed through it.
    const bool saved = (co_await stack->push(new MethodForm(_state, std::move(method)))).toBool();
    if (self && saved)
        _loader->reload();
}
