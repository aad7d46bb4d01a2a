/*
 * Creates a payment link for an invoice in two steps, a form and then a page with the finished
 * link. The constructor builds both pages and starts loading the gateways, while the form can
 * already be used with "manual". create posts the chosen cash box and gateway, stores the returned
 * address in _url and calls _showLink to turn the page. Both requests are coroutines that can
 * outlive the widget, so each checks a QPointer before using members after a successful wait.
 */
#include "payment_link_sheet.h"

#include "cash_box_picker.h"
#include "components/busy.h"
#include "components/external_links.h"
#include "components/message_bar.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "records/payment_gateways.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PaymentLinkSheet)
};

} // namespace

PaymentLinkSheet::PaymentLinkSheet(AppState &state, Json invoice, QWidget *parent)
    : QWidget(parent), _state(state), _invoice(std::move(invoice)), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("paymentLinkSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(new SectionTitle(Tr::tr("Payment link")));

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(12);
    _gateway = new QComboBox;
    _gateway->setObjectName(QStringLiteral("gateway"));
    _gateway->setAccessibleName(Tr::tr("Choose a payment method"));
    _gateway->addItem(methodLabel(_gateways.first()));
    formLayout->addWidget(captioned(Tr::tr("Choose a payment method"), _gateway));
    // The picker is given the invoice's currency along with the application state.
    _cashBox = new CashBoxPicker(_state, json::text(json::member(_invoice, "currency")));
    _cashBox->setAccessibleName(Tr::tr("Deposit into"));
    formLayout->addWidget(captioned(Tr::tr("Deposit into"), _cashBox));
    _create = new QPushButton(Tr::tr("Create link"));
    _create->setObjectName(QStringLiteral("createLink"));
    _create->setProperty("kind", "primary");
    _busy->add(_create);
    // Without a cash box there is nowhere to put the money: the link cannot be made.
    const auto allowCreate = [this] { _create->setEnabled(!_busy->busy() && _cashBox->chosen().has_value()); };
    connect(_busy, &BusyGroup::busyChanged, this, allowCreate);
    allowCreate();
    connect(_create, &QPushButton::clicked, this, [this] { QCoro::connect(create(), this, [] {}); });
    formLayout->addWidget(_create, 0, Qt::AlignTrailing);

    auto *done = new QWidget;
    auto *doneLayout = new QVBoxLayout(done);
    doneLayout->setContentsMargins(0, 0, 0, 0);
    _link = new ThemedLabel({}, {.weight = 600});
    _link->setObjectName(QStringLiteral("link"));
    // An address reads left to right even when the rest of the sheet is laid out right to left.
    _link->setLayoutDirection(Qt::LeftToRight);
    _link->setWordWrap(true);
    _link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _link->setFocusPolicy(Qt::StrongFocus);
    doneLayout->addWidget(_link);
    auto *buttons = new QHBoxLayout;
    auto *copy = new QPushButton(Tr::tr("Copy"));
    copy->setObjectName(QStringLiteral("copy"));
    connect(copy, &QPushButton::clicked, this, [this] {
        // _url is read at the click, because it is still empty when this button is built.
        QGuiApplication::clipboard()->setText(_url);
        showDone(this, Tr::tr("Copied"));
    });
    auto *open = new QPushButton(Tr::tr("Open"));
    open->setObjectName(QStringLiteral("open"));
    open->setProperty("kind", "primary");
    connect(open, &QPushButton::clicked, this, [this] { openExternal(this, _url); });
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(open);
    doneLayout->addLayout(buttons);

    auto *pages = new QWidget;
    _pages = new QStackedLayout(pages);
    // The order matters: index 0 is the form shown first, and _showLink switches to index 1.
    _pages->addWidget(form);
    _pages->addWidget(done);
    layout->addWidget(pages);
    // Started last, because the answer refills the gateway box, which has to exist by then.
    QCoro::connect(_loadGateways(), this, [] {});
}

QCoro::Task<> PaymentLinkSheet::_loadGateways()
{
    const QPointer<PaymentLinkSheet> self(this);
    Json integrations;
    try {
        integrations = co_await _state.api().get(QStringLiteral("integrations"));
    } catch (...) {
        co_return;  // manual instructions remain, and need no integration
    }
    if (!self)
        co_return;
    _gateways = gatewayChoices(integrations);
    // clear() resets the current index to -1, so the position is saved first and restored after
    // refilling. The max turns a saved -1 into 0, the first entry.
    const int chosen = _gateway->currentIndex();
    _gateway->clear();
    for (const QString &code : _gateways)
        _gateway->addItem(methodLabel(code));
    _gateway->setCurrentIndex(std::max(0, chosen));
}

// Returns without a request when no cash box is chosen or another action holds the group. The hold
// lives as long as the coroutine body, so the sheet stays busy across the wait and is released on
// each way out, including a failed request.
QCoro::Task<> PaymentLinkSheet::create()
{
    const std::optional<Json> box = _cashBox->chosen();
    if (!box)
        co_return;
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<PaymentLinkSheet> self(this);
    // The box is filled from _gateways in order, so its index also finds the code. An index
    // outside the list, such as -1 for no selection, falls back to "manual".
    const QString gateway = _gateways.value(_gateway->currentIndex(), QStringLiteral("manual"));
    const QString path = QStringLiteral("invoices/%1/payment-links").arg(json::text(json::member(_invoice, "id")));
    Json answer;
    try {
        const Json body{{"cash_box_id", json::member(*box, "id")}, {"gateway", gateway}};
        answer = co_await _state.api().post(path, body);
    } catch (...) {
        showError(self, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    _url = json::text(json::member(answer, "url"));
    _showLink();
}

void PaymentLinkSheet::_showLink()
{
    _link->setText(_url);
    _pages->setCurrentIndex(1);
    // Moves the keyboard focus to the link, whose text can be selected by keyboard, as the form
    // that held the focus is now hidden.
    _link->setFocus();
}
