/*
 * Edits the reminder policy: a switch, a channel and a set of days, all held in `_policy` and sent
 * with one save. User actions write straight to the policy, and _show goes the other way, setting
 * every control from it. The constructor shows the default policy; load() then replaces it with
 * the company's own and shows that. Limits on the days are the policy's business, and the chips
 * follow its answer.
 */
#include "reminders_card.h"

#include "components/chip.h"
#include "components/flow_layout.h"
#include "components/form_send.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/invoices/segmented_choice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

RemindersCard::RemindersCard(AppState &state, QWidget *parent) : CompanyCard(state, true, parent)
{
    setObjectName(QStringLiteral("remindersCard"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    _enabled = switchBox(QStringLiteral("enabled"), tr("Remind customers about unpaid invoices"));
    // Turning reminders off hides the channel and days but leaves them in the policy, so turning
    // them on again brings back the same choices.
    connect(_enabled, &QCheckBox::toggled, this, [this](bool on) {
        _policy.enabled = on;
        _choices->setVisible(on);
    });
    column->addWidget(_enabled);
    column->addWidget(cardLine(tr("The customer gets the balance and a payment link on the days you choose. "
                                  "Needs WhatsApp or SMS set up.")));

    _choices = new QWidget;
    auto *choices = new QVBoxLayout(_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(12);
    _channel = new SegmentedChoice(QStringLiteral("channel"),
                                   {{QStringLiteral("whatsapp"), tr("WhatsApp")},
                                    {QStringLiteral("sms"), tr("SMS")},
                                    {QStringLiteral("email"), tr("Email")}},
                                   _policy.channel);
    connect(_channel, &SegmentedChoice::chosen, this, [this](const QString &channel) { _policy.channel = channel; });
    auto *channelRow = new QHBoxLayout;
    channelRow->addWidget(_channel);
    channelRow->addStretch();
    choices->addLayout(channelRow);

    auto *days = new QWidget;
    days->setAccessibleName(tr("Reminder days"));
    auto *flow = new FlowLayout(days);
    for (const int day : ReminderPolicy::dayChoices) {
        auto *chip = new Chip(QStringLiteral("day_%1").arg(day), dayLabel(day), days);
        // Uses clicked, which setChecked does not emit, so _show and _tap can set a chip from code
        // without running _tap again.
        connect(chip, &QPushButton::clicked, this, [this, day](bool chosen) { _tap(day, chosen); });
        flow->addWidget(chip);
        _chips[day] = chip;
    }
    choices->addWidget(days);
    column->addWidget(_choices);

    QPushButton *saveButton = nullptr;
    column->addWidget(saveRow(saveButton));
    // The empty callback is there because nothing follows the save; the coroutine reports its own
    // outcome.
    connect(saveButton, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });

    setPanel(new Panel({.icon = QStringLiteral("notifications_active"),
                        .title = tr("Automatic payment reminders"),
                        .child = body}));
    // Needs every control and chip in place, as it sets them all from the default policy. This is
    // also what the card keeps showing if the load fails.
    _show();
}

// Days are counted from the due date: negative before it, 0 on it, positive after it, so -3 is "3
// days before". A day added to the policy's choices needs an entry here for its chip to have a
// label.
QString RemindersCard::dayLabel(int day)
{
    // One text per offered day, so that each language can say its count as
    // its grammar wants ("1 day", "3 أيام", "14 يومًا").
    static const QMap<int, const char *> labels{
        {-7, QT_TR_NOOP("7 days before")}, {-3, QT_TR_NOOP("3 days before")}, {0, QT_TR_NOOP("On the due date")},
        {1, QT_TR_NOOP("1 day after")},    {3, QT_TR_NOOP("3 days after")},   {7, QT_TR_NOOP("7 days after")},
        {14, QT_TR_NOOP("14 days after")}, {30, QT_TR_NOOP("30 days after")},
    };
    return tr(labels.value(day, ""));
}

QCoro::Task<> RemindersCard::load()
{
    // Guards against the card being deleted during the request; `_policy` is a member and must not
    // be written once the card is gone.
    const QPointer<RemindersCard> self(this);
    Json company;
    try {
        company = co_await _state.api().get(QStringLiteral("company"));
    } catch (...) {
        co_return;  // the defaults stay
    }
    if (!self)
        co_return;
    // Replaces the whole policy, so anything changed on the card before the reply arrives gives
    // way to the company's settings.
    _policy = ReminderPolicy::from(companySettings(company));
    _show();
}

void RemindersCard::_show()
{
    // With the switch's signals blocked, setChecked does not reach the toggled handler, so the
    // visibility of the choices has to be set here as well.
    const QSignalBlocker quiet(_enabled);
    _enabled->setChecked(_policy.enabled);
    _choices->setVisible(_policy.enabled);
    _channel->setCurrent(_policy.channel);
    for (auto chip = _chips.begin(); chip != _chips.end(); ++chip)
        chip.value()->setChecked(_policy.days.contains(chip.key()));
}

// The chip has already changed its own look when this runs, so `chosen` is its new state and the
// policy has to catch up with it. If the policy refuses another day, the chip is set back to
// match.
void RemindersCard::_tap(int day, bool chosen)
{
    if (!chosen)
        _policy.drop(day);
    else if (!_policy.choose(day))
        _chips[day]->setChecked(false);  // already as many days as reminders go out on
}

QCoro::Task<> RemindersCard::save()
{
    const QPointer<RemindersCard> self(this);
    // The patch is taken from the policy once, before sending, so later taps wait for the next
    // save.
    const FormRequest request = [&api = _state.api(), sent = _policy.patch()] {
        return api.patch(QStringLiteral("company"), sent);
    };
    // The card is left as it stands after a save: its controls already show the policy that was
    // sent.
    if (co_await sendFromForm(this, *_busy, request) && self)
        showDone(this, tr("Saved"));
}
