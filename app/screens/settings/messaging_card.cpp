/*
 * Lets the user choose a message kind and a provider, fill in that provider's fields and save
 * them, with a badge for each integration already saved. Choosing a kind settles the provider, and
 * choosing a provider rebuilds the field widgets; what was typed lives in `_texts`, so it outlasts
 * the widgets. Saving sends the body built from that state, empties the secrets and reads the list
 * again. The list read from the service feeds both the badges and the note under the secret
 * fields.
 */
#include "messaging_card.h"

#include "components/badge.h"
#include "components/choice_box.h"
#include "components/form_send.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "components/text_field.h"
#include "components/three_line_box.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/invoices/segmented_choice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The provider table holds untranslated source texts, so the lookup must name the same context
// they were marked with.
QString providerLabel(const MessagingProvider &provider)
{
    return QCoreApplication::translate("MessagingCard", provider.label);
}

// The service lists integrations of other kinds too, such as the email one, and those must not
// show up as badges here.
bool isMessaging(const Json &integration)
{
    const QString kind = json::text(json::member(integration, "kind"));
    return Messaging::kinds().contains(kind);
}

QWidget *sideBySide(QWidget *first, QWidget *second)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    line->addWidget(first, 1);
    line->addWidget(second, 1);
    return row;
}

} // namespace

MessagingCard::MessagingCard(AppState &state, QWidget *parent) : CompanyCard(state, false, parent)
{
    setObjectName(QStringLiteral("messagingCard"));

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    _kindChoice = new SegmentedChoice(QStringLiteral("kind"),
                                      {{QStringLiteral("sms"), tr("SMS")}, {QStringLiteral("whatsapp"), tr("WhatsApp")}},
                                      _kind);
    connect(_kindChoice, &SegmentedChoice::chosen, this, &MessagingCard::_chooseKind);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(_kindChoice);
    kindRow->addStretch();
    column->addLayout(kindRow);

    _providerChoice = new ChoiceBox(QStringLiteral("provider"), tr("Provider"));
    // The index counts within the list of the current kind, so the list is fetched again here:
    // index 1 is Vonage for SMS and WhatsApp Cloud for WhatsApp. An index outside the list, such
    // as -1 for no choice, changes nothing.
    connect(_providerChoice, &ChoiceBox::chosen, this, [this](int index) {
        const QList<MessagingProvider> offered = Messaging::providers(_kind);
        if (index < 0 || index >= offered.size())
            return;
        _provider = QString::fromLatin1(offered[index].code);
        _showProvider();
    });
    column->addWidget(captioned(tr("Provider"), _providerChoice));

    _twilioNote = new ThemedLabel(tr("For WhatsApp via Twilio, use a WhatsApp-enabled number in your account "
                                     "(or the Sandbox number for testing)."),
                                  {.color = &ThemeColors::muted, .size = 12});
    _twilioNote->setObjectName(QStringLiteral("twilioWhatsAppNote"));
    _twilioNote->setWordWrap(true);
    column->addWidget(_twilioNote);

    _method = new ChoiceBox(QStringLiteral("method"), tr("Method"));
    // Choice 0 must stay the default held by `_gateway` ("POST", and "json" below), as the boxes
    // report only what is chosen later. The handlers treat any index but 1 as the default.
    _method->setChoices({QStringLiteral("POST"), QStringLiteral("GET")}, 0);
    connect(_method, &ChoiceBox::chosen, this,
            [this](int index) { _gateway.method = index == 1 ? QStringLiteral("GET") : QStringLiteral("POST"); });
    _as = new ChoiceBox(QStringLiteral("as"), tr("Body"));
    _as->setChoices({tr("JSON"), tr("Form")}, 0);
    connect(_as, &ChoiceBox::chosen, this,
            [this](int index) { _gateway.as = index == 1 ? QStringLiteral("form") : QStringLiteral("json"); });
    _gatewayChoices = sideBySide(captioned(tr("Method"), _method), captioned(tr("Body"), _as));
    column->addWidget(_gatewayChoices);

    // Holds one widget with all the fields of the shown provider, which _showProvider replaces as
    // a whole.
    _fields = new QVBoxLayout;
    _fields->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_fields);

    _enabled = switchBox(QStringLiteral("enabled"), tr("Enabled"));
    _enabled->setChecked(true);
    column->addWidget(_enabled);
    column->addWidget(saveRow(_saveButton));
    connect(_saveButton, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });

    auto *badges = new QWidget;
    _badges = new QHBoxLayout(badges);
    _badges->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item of the row. _showBadges counts on it when it clears and
    // refills the row.
    _badges->addStretch();
    QWidget *body = collapsible(tr("To send invoices and reminders by SMS or WhatsApp. Choose Twilio, Vonage, "
                                   "Meta WhatsApp, or any local SMS company with an HTTP API."),
                                tr("Set up a provider"), form, badges);

    setPanel(new Panel({.icon = QStringLiteral("sms"), .title = tr("SMS and WhatsApp providers"), .child = body}));
    // Must come last: it fills the provider choice and, through _showProvider and _chainTabs,
    // touches the note, the gateway choices, the field layout, the switch and the save button,
    // which all have to exist by then.
    _chooseKind(_kind);
}

QCoro::Task<> MessagingCard::load()
{
    co_await _read();
}

// Refreshes the saved list for both the first load and the end of a save. A failed request or a
// reply that is not an array leaves the earlier list and badges as they were.
QCoro::Task<> MessagingCard::_read()
{
    // The card can be deleted while the request is under way, so no member may be touched after
    // the co_await until `self` has been checked.
    const QPointer<MessagingCard> self(this);
    Json listed;
    try {
        listed = co_await _state.api().get(QStringLiteral("integrations"));
    } catch (...) {
        co_return;  // the card simply shows no badges
    }
    if (!self || !listed.is_array())
        co_return;
    _integrations.clear();
    for (const Json &integration : listed)
        if (isMessaging(integration))
            _integrations << integration;
    _showBadges();
    // A secret's note says whether a saved value is kept.
    _showProvider();
}

void MessagingCard::_showBadges()
{
    // Stops at one item because the trailing stretch must survive. takeAt only unhooks an item
    // from the layout, so both the widget and the item have to be deleted here.
    while (_badges->count() > 1) {
        QLayoutItem *item = _badges->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const Json &integration : std::as_const(_integrations)) {
        // An active Twilio integration for SMS reads "SMS · Twilio ✓"; an inactive one loses the
        // tick and is muted. A driver missing from the provider table takes the test provider's
        // label, as that is the lookup's fallback.
        const bool whatsapp = json::text(json::member(integration, "kind")) == u"whatsapp";
        const bool active = json::member(integration, "is_active") == true;
        const QString text = (whatsapp ? tr("WhatsApp") : tr("SMS")) + QStringLiteral(" · ") +
                             providerLabel(Messaging::provider(json::text(json::member(integration, "driver")))) +
                             (active ? QStringLiteral(" ✓") : QString());
        auto *badge = new SoftBadge(text, active ? ColorRef(Tone::Emerald) : ColorRef(&ThemeColors::muted));
        badge->setObjectName(QStringLiteral("badge"));
        badge->setAccessibleName(text);
        _badges->insertWidget(at++, badge);
    }
}

// Brings provider, choice box and fields in line with `kind`. `_kind` and `_provider` are both
// settled before anything is shown, because _showProvider reads the pair.
void MessagingCard::_chooseKind(const QString &kind)
{
    _kind = kind;
    _provider = Messaging::providerAfterSwitch(kind, _provider);
    QStringList labels;
    int current = 0;
    const QList<MessagingProvider> offered = Messaging::providers(kind);
    for (const MessagingProvider &each : offered) {
        // Taken before the label is appended, when the list's size is the index this label is
        // about to get.
        if (_provider == QLatin1String(each.code))
            current = int(labels.size());
        labels << providerLabel(each);
    }
    _providerChoice->setChoices(labels, current);
    _showProvider();
}

bool MessagingCard::_saved() const
{
    return std::any_of(_integrations.begin(), _integrations.end(), [this](const Json &integration) {
        // The Latin-1 copies last until the call returns, so the pointers into them are good for
        // its whole run.
        return isIntegration(integration, _kind.toLatin1().constData(), _provider.toLatin1().constData());
    });
}

// Builds the fields anew for the current provider. It runs after a change of kind or provider,
// after a read and after a save, and can be repeated freely since the inputs are refilled from
// `_texts`.
void MessagingCard::_showProvider()
{
    _twilioNote->setVisible(_kind == u"whatsapp" && _provider == u"twilio");
    _gatewayChoices->setVisible(_provider == u"http");

    // The old fields are hidden at once so both sets are never seen together, but deleted only
    // when control is back in the event loop, as this may run while a signal is still being
    // handled.
    if (_shownFields) {
        _shownFields->hide();
        _shownFields->deleteLater();
    }
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool saved = _saved();
    for (const ProviderField &field : Messaging::provider(_provider).fields)
        column->addWidget(_providerField(field, saved));
    _fields->addWidget(fields);
    // Shown now rather than when the layout gets to it, so that Tab reaches
    // the new fields at once.
    if (_providerChoice->isVisible())
        fields->show();
    // Has to be set before _chainTabs, which looks for the inputs inside `_shownFields`.
    _shownFields = fields;
    _chainTabs();
}

QWidget *MessagingCard::_providerField(const ProviderField &field, bool saved)
{
    const QString key = QString::fromLatin1(field.key);
    // The starting text is stored the first time a key is met and never over something typed. Keys
    // are shared between providers: a "from" number typed for Twilio is there again under Vonage.
    if (!_texts.contains(key))
        _texts[key] = Messaging::initialText(key);
    const QString label = QCoreApplication::translate("MessagingCard", field.label);
    if (key == u"extra") {
        auto *lines = new LinesField(key, label, true);
        // The text is set before the signal is connected, so filling the field does not write back
        // to `_texts`. QPlainTextEdit's textChanged carries no text, which is why the handler asks
        // the field for it.
        lines->setText(_texts[key]);
        lines->setNote(tr("api_key=XXXX"));
        connect(lines->edit(), &QPlainTextEdit::textChanged, this,
                [this, key, lines] { _texts[key] = lines->text(); });
        return lines;
    }
    auto *input = new TextField(key, label);
    input->setLeftToRight();
    input->setText(_texts[key]);
    if (field.secret) {
        input->makePassword(tr("Show"));
        // The note needs a saved integration of this very kind and provider, since that is where
        // an omitted secret has a stored value to fall back on.
        if (saved)
            input->setNote(tr("Leave empty to keep the saved value"));
    }
    connect(input->edit(), &QLineEdit::textChanged, this, [this, key](const QString &text) { _texts[key] = text; });
    return input;
}

void MessagingCard::_chainTabs()
{
    // Fields made for another provider join the Tab order where they show,
    // not after everything made before them.
    QList<QWidget *> stops;
    for (const QString &kind : Messaging::kinds())
        stops << _kindChoice->button(kind);
    // The two gateway boxes are chained even when hidden, as Qt passes over hidden widgets when
    // Tab is pressed.
    stops << _providerChoice << _method << _as;
    for (QWidget *input : _shownFields->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(input) || qobject_cast<QPlainTextEdit *>(input))
            stops << input;
    stops << _enabled << _saveButton;
    // setTabOrder links one pair at a time, so the chain has to be laid from first to last, each
    // stop following the one before.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

Json MessagingCard::body() const
{
    return Messaging::body(_kind, _provider, _texts, _gateway, _enabled->isChecked());
}

QCoro::Task<> MessagingCard::save()
{
    const QPointer<MessagingCard> self(this);
    // The body is built once, before sending starts, and copied into the request, so typing during
    // the wait cannot change what is sent.
    const FormRequest request = [&api = _state.api(), sent = body()] {
        return api.post(QStringLiteral("integrations"), sent);
    };
    // A failed send leaves everything typed in place, secrets included, so the user can try again.
    if (!co_await sendFromForm(this, *_busy, request) || !self)
        co_return;
    // Dropping the key, not just clearing the input, makes _providerField start the secret from
    // its empty initial text when the fields are rebuilt next.
    for (const ProviderField &field : Messaging::provider(_provider).fields)
        if (field.secret)
            _texts.remove(QString::fromLatin1(field.key));
    _showProvider();
    co_await _read();
    // Checked again because reading the list was another wait in which the card may have gone.
    if (self)
        showDone(this, tr("Saved"));
}
