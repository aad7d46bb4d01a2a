/*
 * Collects the company's SMTP settings in a collapsible form and shows in the panel's title row
 * whether they are set up and enabled. load() looks for the SMTP entry among the integrations and
 * takes only its active flag from it; save() posts the whole form. Both end in _showConfigured(),
 * which sets the password note and rebuilds the badge from the switch, so the switch must be right
 * before it is called.
 */
#include "email_settings_card.h"

#include "components/badge.h"
#include "components/column_grid.h"
#include "components/form_send.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "components/text_field.h"
#include "core/app_state.h"
#include "screens/invoices/segmented_choice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

EmailSettingsCard::EmailSettingsCard(AppState &state, QWidget *parent) : CompanyCard(state, false, parent)
{
    setObjectName(QStringLiteral("emailSettingsCard"));
    // Port, encryption and the switch start from the defaults of SmtpSettings, so those are kept
    // in one place.
    const SmtpSettings initial;

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    _host = _field(QStringLiteral("host"), tr("SMTP host"));
    column->addWidget(_host);

    auto *portRow = new QHBoxLayout;
    portRow->setSpacing(16);
    _port = _field(QStringLiteral("port"), tr("Port"));
    _port->setText(initial.port);
    // Holds typing to 0 to 65535, the span of a 16-bit port number. The field is the validator's
    // parent and deletes it.
    _port->edit()->setValidator(new QIntValidator(0, 65535, _port));
    portRow->addWidget(_port, 1);
    _encryption = new SegmentedChoice(QStringLiteral("encryption"),
                                      {{QStringLiteral("tls"), tr("STARTTLS")}, {QStringLiteral("ssl"), tr("SSL")}},
                                      initial.encryption);
    portRow->addWidget(_encryption, 0, Qt::AlignBottom);
    column->addLayout(portRow);

    _username = _field(QStringLiteral("username"), tr("Username"));
    _password = _field(QStringLiteral("password"), tr("Password"));
    _password->makePassword(tr("Show"));
    // Side by side from the top: the password's note must not push the
    // user name down.
    auto *account = new QHBoxLayout;
    account->setSpacing(16);
    account->addWidget(_username, 1, Qt::AlignTop);
    account->addWidget(_password, 1, Qt::AlignTop);
    column->addLayout(account);
    _fromAddress = _field(QStringLiteral("from_address"), tr("From address"));
    _fromName = _field(QStringLiteral("from_name"), tr("Name"));
    _replyTo = _field(QStringLiteral("reply_to"), tr("Reply-to"));
    column->addWidget(new FormGrid({_fromAddress, _fromName, _replyTo}, 240));

    _enabled = switchBox(QStringLiteral("enabled"), tr("Enabled"));
    _enabled->setChecked(initial.enabled);
    column->addWidget(_enabled);
    QPushButton *saveButton = nullptr;
    // The button exists only after saveRow() has set the pointer, so the connection has to follow
    // it.
    column->addWidget(saveRow(saveButton));
    connect(saveButton, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });

    QWidget *body = collapsible(tr("Without setup, emails go from the platform address with your reply-to. "
                                   "Add your own SMTP server to send from your domain."),
                                tr("SMTP host"), form);

    // The badge area starts empty and is filled by _showConfigured(); _badge is its layout, not
    // the badge itself.
    auto *badge = new QWidget;
    _badge = new QHBoxLayout(badge);
    _badge->setContentsMargins(0, 0, 0, 0);
    setPanel(new Panel({.icon = QStringLiteral("alternate_email"),
                        .title = tr("Email settings (SMTP)"),
                        .trailing = badge,
                        .child = body}));
}

TextField *EmailSettingsCard::_field(const QString &name, const QString &label)
{
    auto *field = new TextField(name, label);
    // Hosts, user names and addresses are Latin text in every language.
    field->setLeftToRight();
    return field;
}

SmtpSettings EmailSettingsCard::settings() const
{
    // Designated initializers must follow the order in which SmtpSettings declares its fields. The
    // texts are passed on as typed, the port among them.
    return {.host = _host->text(),
            .port = _port->text(),
            .username = _username->text(),
            .password = _password->text(),
            .fromAddress = _fromAddress->text(),
            .fromName = _fromName->text(),
            .replyTo = _replyTo->text(),
            .encryption = _encryption->current(),
            .enabled = _enabled->isChecked()};
}

QCoro::Task<> EmailSettingsCard::load()
{
    const QPointer<EmailSettingsCard> self(this);
    Json integrations;
    try {
        integrations = co_await _state.api().get(QStringLiteral("integrations"));
    } catch (...) {
        co_return;  // no badge: the card reads as not set up
    }
    // A reply that is not a list is treated like a failed read: the card stays as not set up.
    if (!self || !integrations.is_array())
        co_return;
    // The first matching entry decides and ends the search. With no match the switch keeps its
    // default and no badge appears.
    for (const Json &integration : integrations) {
        if (!isIntegration(integration, "email", "smtp"))
            continue;
        // Set before the call below, which reads the switch to choose the badge.
        _enabled->setChecked(json::member(integration, "is_active") == true);
        _showConfigured();
        break;
    }
}

void EmailSettingsCard::_showConfigured()
{
    _configured = true;
    _password->setNote(tr("Leave empty to keep the saved value"));
    // takeAt() hands the item over without deleting it or its widget, so both are deleted here,
    // the widget first because it is reached through the item. Without this, each save would add
    // another badge beside the old one.
    while (QLayoutItem *item = _badge->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool enabled = _enabled->isChecked();
    auto *badge = enabled ? new SoftBadge(tr("Enabled"), Tone::Emerald)
                         : new SoftBadge(QStringLiteral("⏸"), &ThemeColors::muted);
    badge->setObjectName(QStringLiteral("badge"));
    // The pause sign alone says nothing to a screen reader, so the state is also given in words.
    badge->setAccessibleName(enabled ? tr("Enabled") : tr("Disabled"));
    _badge->addWidget(badge);
}

QCoro::Task<> EmailSettingsCard::save()
{
    const QPointer<EmailSettingsCard> self(this);
    // The form is read when the request is made, so later typing does not change what is sent, and
    // the request holds no pointer to the card.
    const FormRequest request = [&api = _state.api(), sent = settings().body()] {
        return api.post(QStringLiteral("integrations"), sent);
    };
    // After a failed send the badge and the configured flag stay as they were; a card deleted
    // during the wait is left alone.
    if (!co_await sendFromForm(this, *_busy, request) || !self)
        co_return;
    _showConfigured();
    showDone(this, tr("Saved"));
}
