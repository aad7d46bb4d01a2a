/*
 * Shows the state of two-step verification and the history of sign-ins, each in a Loader that
 * fetches and builds its own panel. What the status reply is not asked for is kept in _progress: a
 * setup awaiting its code, the code typed so far and recovery codes just received. Turning on,
 * turning off and renewing codes go through _withPassword(), while confirming a setup sends the
 * typed code. Each success changes _progress first and then reloads, because the panel is built
 * from both. A shared BusyGroup guards the requests that change something, and renewed() hands
 * _progress to the new screen.
 */
#include "security_screen.h"

#include "components/badge.h"
#include "components/busy.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/panel.h"
#include "components/prompt_dialog.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "qr_code_view.h"
#include "screens/resources/resource_page.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A result key of a sign-in attempt, with its untranslated label.
struct ResultLabel {
    const char *result;
    const char *label;
};

// The labels are only marked for extraction here; signInResultLabel() translates them when a row
// is built.
constexpr ResultLabel resultLabels[] = {
    {"success", QT_TRANSLATE_NOOP("SecurityScreen", "Signed in")},
    {"bad_password", QT_TRANSLATE_NOOP("SecurityScreen", "Wrong password")},
    {"bad_code", QT_TRANSLATE_NOOP("SecurityScreen", "Wrong code")},
    {"two_factor", QT_TRANSLATE_NOOP("SecurityScreen", "Code requested")},
    {"disabled", QT_TRANSLATE_NOOP("SecurityScreen", "Account disabled")},
};

// Stacks the widgets in the order given. Adding them to the layout makes them children of the box,
// which then owns them.
QWidget *column(QList<QWidget *> children, int spacing = 12)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

// Equal stretches on both sides keep the child at its own width in the middle.
QWidget *centred(QWidget *child)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(child);
    row->addStretch();
    return box;
}

// The stretch after the last button packs the row at its leading edge, so the buttons are not
// spread over the width.
QWidget *buttonRow(QList<QWidget *> buttons)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget *button : buttons)
        row->addWidget(button);
    row->addStretch();
    return box;
}

// Selectable text that stays left to right in every language: keys and codes.
ThemedLabel *selectableCode(const QString &text)
{
    auto *label = new ThemedLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

} // namespace

// Gives what the dialog answers; the caller has to deal with both no answer and an empty password.
// The dialog is a child of the given widget, so the caller should check that widget again after
// the wait.
QCoro::Task<std::optional<QString>> askPassword(QWidget *parent)
{
    auto *dialog = new PromptDialog(QStringLiteral("passwordDialog"), SecurityScreen::tr("Enter your password to continue"),
                                    {}, parent);
    auto *password = new TextField(QStringLiteral("password"), SecurityScreen::tr("Password"), dialog);
    password->makePassword(SecurityScreen::tr("Password"));
    dialog->body()->addWidget(password);
    dialog->addCancel();
    dialog->addButton(QStringLiteral("verify"), SecurityScreen::tr("Verify"), QDialogButtonBox::AcceptRole, true);
    password->edit()->setFocus();
    // As typed: spaces are part of a password.
    co_return co_await PromptDialog::answer(dialog, password, PromptDialog::Text::AsTyped);
}

// A result missing from the table is returned as it came, so a new kind of result is still listed.
QString signInResultLabel(const QString &result)
{
    for (const ResultLabel &entry : resultLabels)
        if (result == QLatin1String(entry.result))
            return SecurityScreen::tr(entry.label);
    return result;
}

// Joins time, address and device into one line: "2024-03-05T09:30:12.123Z" from device "Phone"
// gives "2024-03-05 09:30:12 · Phone". The time is shown as sent, with no change of time zone.
QString signInAttemptDetails(const Json &attempt)
{
    QString time = json::text(json::member(attempt, "created_at"));
    if (const qsizetype t = time.indexOf(u'T'); t >= 0)
        time[t] = u' ';
    // Cuts the fraction of a second and whatever follows it, such as a zone mark. A time without a
    // fraction is not cut.
    if (const qsizetype point = time.indexOf(u'.'); point >= 0)
        time.truncate(point);
    QStringList parts{time};
    // The address and device are left out when empty, so no separator stands without a value after
    // it.
    for (const char *key : {"ip", "device"})
        if (const QString value = json::text(json::member(attempt, key)); !value.isEmpty())
            parts << value;
    return parts.join(QStringLiteral(" · "));
}

// Opened in the usual way, the screen starts with no setup under way and no codes to show.
SecurityScreen::SecurityScreen(AppState &state, QWidget *parent) : SecurityScreen(state, Progress{}, parent) {}

// Also used by renewed(), which passes on the progress of the screen being replaced.
SecurityScreen::SecurityScreen(AppState &state, Progress progress, QWidget *parent)
    : QWidget(parent), _state(state), _progress(std::move(progress)), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("securityScreen"));
    // The builder reads _progress when the reply is turned into a panel, so reloading this Loader
    // is enough to move the panel to the next step.
    _status = new Loader([&api = _state.api()] { return api.get(QStringLiteral("auth/two-factor")); },
                         [this](const Json &status, Loader &) { return _statusPanel(status); });
    _status->setObjectName(QStringLiteral("twoFactor"));
    _history = new Loader([&api = _state.api()] { return api.get(QStringLiteral("auth/logins")); },
                          [this](const Json &attempts, Loader &) { return _historyPanel(attempts); });
    _history->setObjectName(QStringLiteral("signInHistory"));
    auto *page = new AppPage({.title = tr("Security"),
                              .subtitle = tr("Two-step verification and sign-in history"),
                              .children = {_status, _history}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

bool SecurityScreen::busy() const
{
    return _busy->busy();
}

void SecurityScreen::reload()
{
    _status->reload();
    _history->reload();
}

// Copies the progress: a setup not yet confirmed, its typed code and recovery codes on display
// would otherwise be lost with the old widget.
QWidget *SecurityScreen::renewed()
{
    return new SecurityScreen(_state, _progress, nullptr);
}

// Chooses what the panel holds. New recovery codes come first and stand above whichever part
// follows; then a pending setup goes before the fetched state, which is consulted for the buttons
// only when no setup is pending.
QWidget *SecurityScreen::_statusPanel(const Json &status)
{
    // Only a JSON true counts as on; a missing member or any other value reads as off.
    const bool enabled = json::member(status, "enabled") == true;
    auto *badge = enabled ? new SoftBadge(tr("On"), Tone::Emerald) : new SoftBadge(tr("Off"), &ThemeColors::muted);
    badge->setObjectName(QStringLiteral("twoFactorState"));

    QList<QWidget *> parts;
    if (!_progress.recoveryCodes.isEmpty())
        parts << _recoveryCard();
    if (_progress.pendingSetup) {
        parts << _setupSteps();
    } else if (enabled) {
        const int left = int(toNum(json::member(status, "recovery_left")));
        // The count goes in as the %n argument, so the translation can pick the right plural form.
        auto *count = new ThemedLabel(tr("%n recovery codes left", nullptr, left));
        count->setObjectName(QStringLiteral("recoveryLeft"));
        auto *renew = pageButton(QStringLiteral("newRecoveryCodes"), tr("New recovery codes"), QStringLiteral("autorenew"));
        connect(renew, &QPushButton::clicked, this, [this] { QCoro::connect(_renewCodes(), this, [] {}); });
        auto *off = pageButton(QStringLiteral("turnOff"), tr("Turn off"), QStringLiteral("lock_open"), ButtonLook::Danger);
        connect(off, &QPushButton::clicked, this, [this] { QCoro::connect(_turnOff(), this, [] {}); });
        // Every reload builds new buttons, so they are added to the busy group each time the panel
        // is made.
        _busy->add(renew);
        _busy->add(off);
        parts << count << buttonRow({renew, off});
    } else {
        auto *on = pageButton(QStringLiteral("turnOn"), tr("Turn on"), QStringLiteral("lock"), ButtonLook::Filled);
        connect(on, &QPushButton::clicked, this, [this] { QCoro::connect(_turnOn(), this, [] {}); });
        _busy->add(on);
        parts << buttonRow({on});
    }
    auto *panel = new Panel({.icon = QStringLiteral("phonelink_lock"),
                             .title = tr("Two-step verification"),
                             .subtitle = tr("After your password, sign-in asks for a 6-digit code from an authenticator "
                                            "app (Google Authenticator, Microsoft Authenticator, Authy…)."),
                             .trailing = badge,
                             .child = column(parts, 16)});
    panel->setObjectName(QStringLiteral("twoFactorPanel"));
    return panel;
}

// The card for codes just received. It is built from _progress alone, so it is on the panel for as
// long as the codes are kept there.
QWidget *SecurityScreen::_recoveryCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("recoveryCodes"));
    card->setProperty("card", true);
    auto *title = new SectionTitle(tr("Recovery codes"));
    auto *note = new Sub(tr("Keep these somewhere safe. Each one signs you in once if you lose your phone. "
                            "They are shown only now."));
    note->setWordWrap(true);
    // A plain label: the themed one sets the body font, and codes read best with equal widths.
    auto *codes = new QLabel(_progress.recoveryCodes.join(u'\n'));
    codes->setObjectName(QStringLiteral("codes"));
    codes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Codes keep their reading order in a right-to-left interface too, and the alignment below is
    // set along with it.
    codes->setLayoutDirection(Qt::LeftToRight);
    codes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The family name is quoted because it can contain spaces. The size is one pixel above the
    // theme's body size.
    codes->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: %2px;")
                             .arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family())
                             .arg(ThemeFonts::bodySize + 1));
    auto *copy = pageButton(QStringLiteral("copyCodes"), tr("Copy"), QStringLiteral("content_copy"));
    connect(copy, &QPushButton::clicked, this, [this] {
        // Joined just as in the label, one code per line, so the clipboard holds the text that is
        // shown.
        QGuiApplication::clipboard()->setText(_progress.recoveryCodes.join(u'\n'));
        showDone(this, tr("Copied"));
    });
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    for (QWidget *part : QList<QWidget *>{title, note, codes, buttonRow({copy})})
        layout->addWidget(part);
    return card;
}

// Must be called only with a pending setup, as the optional is read without a test; _statusPanel()
// makes that test.
QWidget *SecurityScreen::_setupSteps()
{
    const Json &setup = *_progress.pendingSetup;
    auto *text = new ThemedLabel(
        tr("Scan this code with your authenticator app, or type the key, then enter the 6-digit code it shows."));
    text->setWordWrap(true);
    QStringList rows;
    // Each entry of "qr" is one row of modules in the form QrCodeView draws.
    for (const Json &row : json::member(setup, "qr"))
        rows << json::text(row);
    auto *key = selectableCode(tr("Key") + QStringLiteral(": ") + json::text(json::member(setup, "secret")));
    key->setObjectName(QStringLiteral("key"));
    key->setAlignment(Qt::AlignCenter);

    auto *code = new TextField(QStringLiteral("code"), tr("Code"));
    code->setLeftToRight();
    code->edit()->setAlignment(Qt::AlignCenter);
    // These hints steer an on-screen keyboard towards digits. They do not filter what is typed,
    // and _confirm() trims the spaces around it.
    code->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    // Puts back a code typed before the panel was rebuilt or the screen renewed. It is set before
    // the handler is connected, so restoring it does not write it back.
    code->setText(_progress.code);
    code->setFixedWidth(220);
    // _confirm() reads the code from _progress and not from this field, so every change has to be
    // stored.
    connect(code->edit(), &QLineEdit::textChanged, this, [this](const QString &typed) { _progress.code = typed; });
    connect(code->edit(), &QLineEdit::returnPressed, this, [this] { QCoro::connect(_confirm(), this, [] {}); });
    auto *verify = pageButton(QStringLiteral("verify"), tr("Verify"), QStringLiteral("verified_user"), ButtonLook::Filled);
    connect(verify, &QPushButton::clicked, this, [this] { QCoro::connect(_confirm(), this, [] {}); });
    _busy->add(verify);
    return column({text, centred(new QrCodeView(rows)), key, centred(code), centred(verify)});
}

// A reply that is not an array is treated like an empty one, and both show the empty state in
// place of rows.
QWidget *SecurityScreen::_historyPanel(const Json &attempts)
{
    QList<QWidget *> rows;
    if (attempts.is_array())
        for (const Json &attempt : attempts)
            rows << _attemptRow(attempt);
    if (rows.isEmpty())
        rows << new EmptyState(QStringLiteral("history"), tr("No sign-ins yet"));
    auto *panel = new Panel({.icon = QStringLiteral("history"), .title = tr("Sign-in history"), .child = column(rows, 6)});
    panel->setObjectName(QStringLiteral("historyPanel"));
    return panel;
}

// One attempt: an icon for the outcome, the result with its channel, and the details below.
QWidget *SecurityScreen::_attemptRow(const Json &attempt)
{
    const QString result = json::text(json::member(attempt, "result"));
    const bool success = result == u"success";
    const bool pending = result == u"two_factor";
    // Three outcomes: success is green, "two_factor" amber because the sign-in still waits for its
    // code, and everything else, unknown results included, takes the error colour. The icon
    // follows the same order.
    const ColorRef color = success ? ColorRef(Tone::Emerald) : pending ? ColorRef(Tone::Amber) : ColorRef(&ThemeColors::error);
    const QString icon = success ? QStringLiteral("check_circle") : pending ? QStringLiteral("pending") : QStringLiteral("error");
    // Only "admin" is named as the admin panel; a missing or different channel reads as the app.
    const QString channel = json::member(attempt, "channel") == "admin" ? tr("Admin panel") : tr("App");

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("attempt"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(new IconView(icon, 22, color), 0, Qt::AlignTop);
    auto *title = new ThemedLabel(signInResultLabel(result) + QStringLiteral(" · ") + channel, {.weight = 600});
    title->setObjectName(QStringLiteral("title"));
    auto *details = new Sub(ltr(signInAttemptDetails(attempt)));
    details->setObjectName(QStringLiteral("details"));
    // The stretch gives the texts all the width the icon leaves.
    line->addWidget(column({title, details}, 2), 1);
    return row;
}

// Asks for the password and posts it to the path. Nothing comes back when the dialog is cancelled,
// the password is empty, another request is running or this one fails. Callers simply stop then,
// since a failure has already been shown here. The path is taken by value because the coroutine
// outlasts the call that starts it.
QCoro::Task<std::optional<Json>> SecurityScreen::_withPassword(QString path)
{
    const QPointer<SecurityScreen> self(this);
    const std::optional<QString> password = co_await askPassword(this);
    if (!self || !password || password->isEmpty())
        co_return std::nullopt;
    // Taken after the dialog, so the group is not held while the person types. It is released when
    // this coroutine returns, before the caller goes on to reload.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return std::nullopt;
    Json body = Json::object();
    body["password"] = *password;
    try {
        const Json reply = co_await _state.api().post(path, body);
        co_return reply;
    } catch (...) {
        // The error needs a living screen to show it on; without one the failure passes silently.
        if (self)
            showError(this, std::current_exception());
    }
    co_return std::nullopt;
}

// Starts a setup. The reply, with its key and QR rows, is kept as pending, and _confirm()
// completes it with a code from the authenticator app.
QCoro::Task<> SecurityScreen::_turnOn()
{
    const QPointer<SecurityScreen> self(this);
    const std::optional<Json> setup = co_await _withPassword(QStringLiteral("auth/two-factor/setup"));
    if (!self || !setup)
        co_return;
    // Stored before the reload, as the rebuilt panel shows the setup steps because of it. Codes
    // and input from earlier are cleared so that they do not appear beside the new setup.
    _progress.pendingSetup = *setup;
    _progress.recoveryCodes.clear();
    _progress.code.clear();
    _status->reload();
}

// Sends the typed code without asking for the password again. On failure the pending setup and the
// code stay, so the person can correct it and try again.
QCoro::Task<> SecurityScreen::_confirm()
{
    // Enter in the field starts this without passing through the button, so the hold is what stops
    // a second request while one is running.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<SecurityScreen> self(this);
    Json body = Json::object();
    // Spaces around a pasted code are dropped: " 123456 " is sent as "123456".
    body["code"] = _progress.code.trimmed();
    try {
        const Json reply = co_await _state.api().post(QStringLiteral("auth/two-factor/confirm"), body);
        if (!self)
            co_return;
        // The setup has to be reset before the panel is rebuilt, or the setup steps would be shown
        // again in place of the count and the buttons.
        _progress.pendingSetup.reset();
        _progress.code.clear();
        _showCodes(reply);
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
    }
}

QCoro::Task<> SecurityScreen::_turnOff()
{
    const QPointer<SecurityScreen> self(this);
    const std::optional<Json> reply = co_await _withPassword(QStringLiteral("auth/two-factor/disable"));
    if (!self || !reply)
        co_return;
    // Codes still on display belong to the verification just turned off, so their card goes with
    // it.
    _progress.recoveryCodes.clear();
    reload();
}

// The codes on display are replaced only after a successful reply; a cancelled or failed renewal
// leaves them as they were.
QCoro::Task<> SecurityScreen::_renewCodes()
{
    const QPointer<SecurityScreen> self(this);
    const std::optional<Json> reply = co_await _withPassword(QStringLiteral("auth/two-factor/recovery-codes"));
    if (self && reply)
        _showCodes(*reply);
}

// Shared end of confirming a setup and renewing codes: both replies carry "recovery_codes".
void SecurityScreen::_showCodes(const Json &reply)
{
    // Cleared first so that earlier codes do not mix with the new set.
    _progress.recoveryCodes.clear();
    for (const Json &code : json::member(reply, "recovery_codes"))
        _progress.recoveryCodes << json::text(code);
    // Fetches the status again, so the number of codes left belongs to the new set, and the
    // sign-in history along with it.
    reload();
}
