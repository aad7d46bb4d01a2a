/*
 * Shows a box picker and an amount for one invoice and turns them into a queued payment. save()
 * checks the input, builds the payment, puts it in the outbox and then waits for a sync. The
 * outbox step decides the outcome: a failure up to there leaves the sheet open for another try,
 * while after it the sheet closes whether or not the sync worked.
 */
#include "collect_sheet.h"

#include "cash_box_picker.h"
#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/sync_engine.h"
#include "records/invoice_actions.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(CollectSheet)
};

} // namespace

CollectSheet::CollectSheet(AppState &state, Json invoice, QWidget *parent)
    : QWidget(parent), _state(state), _invoice(std::move(invoice)), _date(today())
{
    setObjectName(QStringLiteral("collectSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(new SectionTitle(Tr::tr("Receipt")));
    _cashBox = new CashBoxPicker(_state, json::text(json::member(_invoice, "currency")));
    _cashBox->setAccessibleName(Tr::tr("Cash box"));
    layout->addWidget(captioned(Tr::tr("Cash box"), _cashBox));
    _amount = new TextField(QStringLiteral("amount"), Tr::tr("Amount"));
    _amount->setLeftToRight();
    _amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Starts at the full balance, as plain decimal text that save() parses back.
    _amount->setText(QString::fromStdString(toDecimal(json::member(_invoice, "balance")).plain()));
    layout->addWidget(_amount);
    _save = new QPushButton(Tr::tr("Save"));
    _save->setObjectName(QStringLiteral("save"));
    _save->setProperty("kind", "primary");
    _save->setEnabled(_cashBox->chosen().has_value());
    connect(_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    layout->addWidget(_save, 0, Qt::AlignTrailing);
}

// The first constructor sets its defaults, then the refused payment overrides them; an empty date
// keeps today, and an unknown box id keeps the default box.
CollectSheet::CollectSheet(AppState &state, Json invoice, const RefusedPayment &refused, QWidget *parent)
    : CollectSheet(state, std::move(invoice), parent)
{
    _replaces = refused.replaces;
    if (const QString date = json::text(json::member(refused.data, "date")); !date.isEmpty())
        _date = date;
    _cashBox->choose(json::member(refused.data, "cash_box_id"));
    _amount->setText(json::text(json::member(refused.data, "amount")));
}

QCoro::Task<> CollectSheet::save()
{
    const std::optional<Json> box = _cashBox->chosen();
    // _saving stops a second call during the sync from queuing the payment twice.
    if (!box || _saving)
        co_return;
    const std::optional<Decimal> amount = Decimal::parse(_amount->trimmed().toStdString());
    // Text that does not parse is refused together with 0 and -5.
    if (!amount || *amount <= Decimal()) {
        _amount->setError(Tr::tr("Enter an amount greater than zero."));
        co_return;
    }
    const Json payment = settlementFor(_invoice, *box, *amount, _date);
    // The service refuses more than the balance against an invoice; saying so
    // now spares a refusal that would only show after the next sync.
    const Decimal balance = toDecimal(json::member(_invoice, "balance"));
    // Only a payment with allocations is held to the balance: with 100 due, 120 is refused, but it
    // passes when settlementFor() allocated nothing.
    if (!json::member(payment, "allocations").empty() && *amount > balance) {
        _amount->setError(Tr::tr("The amount is more than the balance (%1).").arg(ltr(money(balance))));
        co_return;
    }
    SyncEngine &sync = _state.sync();
    try {
        sync.enqueue(QStringLiteral("payment.create"), payment,
                     Json{{"contact_id", json::member(_invoice, "contact_id")},
                          {"amount", _amount->trimmed()},
                          {"currency", json::member(*box, "currency")},
                          {"date", _date}},
                     QStringLiteral("payments"), _replaces);
    } catch (const std::exception &error) {
        showError(this, error);  // the local store could not take it: the sheet stays as typed
        co_return;
    }
    // Set only once the payment is queued, so a failed enqueue can be tried again; it is not
    // reset, since the sheet is about to close.
    _saving = true;
    _save->setEnabled(false);
    const QPointer<CollectSheet> self(this);
    try {
        co_await sync.sync();
    } catch (...) {
        // The payment is kept on this device and goes with a later sync.
    }
    // The sheet may have been destroyed during the sync, so no member is touched before this
    // check.
    if (!self)
        co_return;
    showDone(this, sync.online() ? Tr::tr("Saved") : Tr::tr("Saved on this device; it will be sent on sync"));
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->finish(true);
}
