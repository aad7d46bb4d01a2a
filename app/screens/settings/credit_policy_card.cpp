/*
 * Shows the company's credit-limit mode as a row of choices and sends a new one as soon as it is
 * picked. load() and _choose() share _saved, the last mode known to be stored, and the control
 * returns to it whenever a choice cannot be sent or is refused.
 */
#include "credit_policy_card.h"

#include "company_policies.h"
#include "components/busy.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "core/app_state.h"
#include "screens/invoices/segmented_choice.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CreditPolicyCard::CreditPolicyCard(AppState &state, QWidget *parent) : CompanyCard(state, true, parent)
{
    setObjectName(QStringLiteral("creditPolicyCard"));
    const QStringList modes{QStringLiteral("off"), QStringLiteral("warn"), QStringLiteral("block")};
    _mode = new SegmentedChoice(QStringLiteral("creditMode"),
                                {{modes[0], tr("Ignore")}, {modes[1], tr("Warn")}, {modes[2], tr("Block")}}, _saved);
    // The buttons join the same busy group that _choose() holds while its change is on the way.
    for (const QString &mode : modes)
        _busy->add(_mode->button(mode));
    connect(_mode, &SegmentedChoice::chosen, this,
            [this](const QString &mode) { QCoro::connect(_choose(mode), this, [] {}); });

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(cardLine(tr("What happens when a posted sales invoice takes a customer over the credit "
                                  "limit on their card.")));
    auto *row = new QHBoxLayout;
    row->addWidget(_mode);
    row->addStretch();
    column->addLayout(row);

    setPanel(new Panel({.icon = QStringLiteral("credit_score"), .title = tr("Customer credit limit"), .child = body}));
}

QString CreditPolicyCard::mode() const
{
    return _mode->current();
}

QCoro::Task<> CreditPolicyCard::load()
{
    // The card can be deleted while the read is waiting; the guarded pointer then turns null, and
    // members must not be touched.
    const QPointer<CreditPolicyCard> self(this);
    Json company;
    try {
        company = co_await _state.api().get(QStringLiteral("company"));
    } catch (...) {
        // Showing a mode that may not be the company's would mislead.
        if (self)
            stayHidden();
        co_return;
    }
    if (!self)
        co_return;
    _saved = creditLimitMode(companySettings(company));
    _mode->setCurrent(_saved);
}

QCoro::Task<> CreditPolicyCard::_choose(QString mode)
{
    const QPointer<CreditPolicyCard> self(this);
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold) {
        // The group is already held, so nothing is sent and the control goes back to the stored
        // mode.
        _mode->setCurrent(_saved);
        co_return;
    }
    const Json change{{"settings", Json{{"credit_limit_mode", mode}}}};
    try {
        co_await _state.api().patch(QStringLiteral("company"), change);
    } catch (...) {
        if (self) {
            _mode->setCurrent(_saved);
            showError(this, std::current_exception());
        }
        co_return;
    }
    if (!self)
        co_return;
    // Moves only after the service has accepted the change. With "warn" stored, a refused "block"
    // puts "warn" back; an accepted one makes "block" the mode a later failure returns to.
    _saved = mode;
    showDone(this, tr("Saved"));
}
