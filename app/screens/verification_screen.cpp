/*
 * Builds a panel each for e-mail and phone and keeps them in step with the verification record in
 * AppState. The constructor creates the widgets first; _follow() then decides what is shown, and
 * runs again on AppState::changed and when a code-sent flag changes. User requests are coroutines
 * that return at once if _busy is set; sending and confirming codes post through _request(), which
 * holds the busy state during the call. A confirmed code puts the service's reply into AppState,
 * after which a suggested page may pop itself. The screen can be destroyed during an await, so a
 * QPointer is checked before members are used again.
 */
#include "verification_screen.h"

#include "components/badge.h"
#include "components/link_button.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 560;

// A channel's card: its icon, title and detail, the green "Verified" badge,
// and below them whatever the channel still needs.
struct Section {
    QFrame *card;
    // Empty when section() returns; the caller adds the channel's own rows here, below the header.
    QVBoxLayout *body;
    // Created for both channels, with _follow() showing it only once the channel is verified.
    Badge *verified;
};

Section section(const QString &objectName, const QString &icon, const QString &title, const QString &detail)
{
    auto *card = new QFrame;
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconTile(icon, 40, &ThemeColors::primary, card));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ThemedLabel(title, {.size = 16, .weight = 700, .headline = true}, card));
    auto *sub = new Sub(detail, card);
    sub->setObjectName(QStringLiteral("detail"));
    titles->addWidget(sub);
    header->addLayout(titles, 1);
    auto *verified = new SoftBadge(VerificationScreen::tr("Verified"), Tone::Emerald, QStringLiteral("verified"), card);
    verified->setObjectName(QStringLiteral("verified"));
    header->addWidget(verified, 0, Qt::AlignTop);
    column->addLayout(header);
    auto *body = new QVBoxLayout;
    body->setSpacing(12);
    column->addLayout(body);
    return {card, body, verified};
}

// Leaves the text empty: the caller sets it with setLabel(), or _follow() does for the two send
// buttons, whose wording depends on the state.
QPushButton *actionButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Sets both together because some labels change at run time, for example from "Send code" to
// "Resend code", and a screen reader would otherwise announce the old one.
void setLabel(QAbstractButton *button, const QString &label)
{
    button->setText(label);
    button->setAccessibleName(label);
}

// A channel's record when its panel is shown: an object with a "mode" that
// is not "off".
std::optional<Json> shownChannel(const std::optional<Json> &verification, const char *channel)
{
    // Without a verification record this is a null Json, which the is_object() test below turns
    // into "not shown". The reference keeps the temporary alive until the function returns.
    const Json &record = verification ? json::member(*verification, channel) : Json();
    const Json &mode = json::member(record, "mode");
    if (!record.is_object() || mode.is_null() || mode == "off")
        return std::nullopt;
    // Returns a copy, so callers can keep reading it even if the state's record is replaced.
    return record;
}

} // namespace

// The order matters: _header() and the two sections create the widgets that _follow() and
// _setBusy() dereference, so _follow() is called last. _mode is set in the initialiser list
// because _header() already reads it.
VerificationScreen::VerificationScreen(AppState &state, Mode mode, QWidget *parent)
    : QWidget(parent), _state(state), _mode(mode)
{
    setObjectName(QStringLiteral("verificationScreen"));
    auto *content = new QWidget;
    content->setMaximumWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(_header());
    auto *intro = new ThemedLabel(
        mode == Mode::Blocking
            ? tr("Your account needs to be verified before you can open your companies.")
            : tr("Confirm your details to keep your account secure and to receive important notices."),
        {.color = &ThemeColors::muted}, content);
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(_emailSection());
    column->addWidget(_phoneSection());
    _progress = new QProgressBar(content);
    _progress->setObjectName(QStringLiteral("progress"));
    // An equal minimum and maximum makes Qt draw a moving "busy" bar without a percentage, as the
    // length of a request is unknown.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(3);
    _progress->hide();
    column->addWidget(_progress);

    auto *centred = new QWidget;
    auto *row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretches on both sides have factor 0 and the content has 1, so the content grows first,
    // up to its maximum width, and the rest is split. A row 1000 pixels wide gives 560 to the
    // content and 220 to each side.
    row->addStretch();
    row->addWidget(content, 1);
    row->addStretch();
    auto *page = new AppPage({.showHeader = false, .children = {centred}}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);

    // Having this screen as the receiver ends the connection when the screen is destroyed.
    connect(&_state, &AppState::changed, this, &VerificationScreen::_follow);
    _follow();
}

QWidget *VerificationScreen::_header()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    // The mode decides the way out: suggested gets a back button, blocking gets sign-out. In
    // suggested mode _signOut therefore stays null, and code using it has to check.
    if (_mode == Mode::Suggested)
        row->addWidget(new BackButton(header));
    auto *title = new ThemedLabel(tr("Verify your account"),
                                  {.size = ThemeFonts::headlineSizes[2], .weight = 700, .headline = true}, header);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setWordWrap(true);
    row->addWidget(title, 1);
    if (_mode == Mode::Blocking) {
        _signOut = actionButton(QStringLiteral("signOut"), header);
        setLabel(_signOut, tr("Sign out"));
        connect(_signOut, &QPushButton::clicked, this, [this] { _signOutNow(); });
        row->addWidget(_signOut);
    }
    return header;
}

// The channel name does two jobs: it prefixes the object names, as in "emailCode" and
// "emailConfirm", and it is handed to _confirm(), which puts it into the request path. It must
// match the service's name for the channel.
VerificationScreen::CodeRow VerificationScreen::_codeRow(const QString &channel, QWidget *parent)
{
    CodeRow code;
    code.row = new QWidget(parent);
    auto *row = new QHBoxLayout(code.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    code.code = new TextField(channel + QStringLiteral("Code"), tr("6-digit code"), code.row);
    code.code->setLeftToRight();
    code.code->edit()->setMaxLength(6);
    // Only a hint for on-screen keyboards. It doesn't reject letters typed on a hardware keyboard,
    // so the service decides whether a code is valid.
    code.code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    code.confirm = actionButton(channel + QStringLiteral("Confirm"), code.row);
    code.confirm->setProperty("kind", "primary");
    setLabel(code.confirm, tr("Confirm"));
    row->addWidget(code.code, 1);
    row->addWidget(code.confirm, 0, Qt::AlignBottom);
    // The task returned by _confirm() is dropped here; QCoro coroutines start at once and run to
    // their end without it. The lambda keeps its own copy of the channel, since the parameter is
    // gone by the time of the click.
    connect(code.confirm, &QPushButton::clicked, this, [this, channel] { _confirm(channel); });
    connect(code.code->edit(), &QLineEdit::returnPressed, this, [this, channel] { _confirm(channel); });
    return code;
}

QWidget *VerificationScreen::_emailSection()
{
    const QString email = json::text(json::member(_state.user().value_or(Json()), "email"));
    const Section card = section(QStringLiteral("emailPanel"), QStringLiteral("mail"), tr("Email address"), ltr(email));
    _email = card.card;
    _emailVerified = card.verified;
    // Groups everything that is needed only before verification, so _follow() can hide it with one
    // call.
    _emailActions = new QWidget(_email);
    auto *actions = new QVBoxLayout(_emailActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    _emailCode = _codeRow(QStringLiteral("email"), _emailActions);
    actions->addWidget(_emailCode.row);
    _sendEmail = actionButton(QStringLiteral("sendEmailCode"), _emailActions);
    connect(_sendEmail, &QPushButton::clicked, this, [this] { _sendEmailCode(); });
    actions->addWidget(_sendEmail, 0, Qt::AlignLeading);
    card.body->addWidget(_emailActions);
    return _email;
}

QWidget *VerificationScreen::_phoneSection()
{
    const std::optional<Json> phone = shownChannel(_state.verification(), "phone");
    const bool sms = phone && json::member(*phone, "channel") == "sms";
    const Section card = section(QStringLiteral("phonePanel"), QStringLiteral("smartphone"), tr("Mobile number"),
                                   sms ? tr("The code is sent by SMS.") : tr("The code is sent by WhatsApp."));
    _phone = card.card;
    _phoneVerified = card.verified;
    _phoneOnFile = new ThemedLabel({}, {.weight = 600}, _phone);
    _phoneOnFile->setObjectName(QStringLiteral("phoneOnFile"));
    card.body->addWidget(_phoneOnFile);

    _phoneActions = new QWidget(_phone);
    auto *actions = new QVBoxLayout(_phoneActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(10);
    _phoneNumber = new TextField(QStringLiteral("phoneNumber"), tr("Mobile number with country code"), _phoneActions);
    _phoneNumber->setLeftToRight();
    _phoneNumber->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phoneNumber->edit()->setPlaceholderText(QStringLiteral("+90 555 123 45 67"));
    // Filled in once, when the panel is built. _follow() leaves the field's text alone, so a state
    // change can't overwrite a number being typed.
    _phoneNumber->setText(phone ? json::text(json::member(*phone, "number")) : QString());
    _sendPhone = actionButton(QStringLiteral("sendPhoneCode"), _phoneActions);
    // One button with two jobs, chosen by the flag that also chooses its label in _follow():
    // before a code is sent it sends one, afterwards it unlocks the number.
    connect(_sendPhone, &QPushButton::clicked, this, [this] {
        if (_phoneCodeSent)
            _changeNumber();
        else
            _sendPhoneCode();
    });
    connect(_phoneNumber->edit(), &QLineEdit::returnPressed, this, [this] {
        if (!_phoneCodeSent)
            _sendPhoneCode();
    });
    numberRow->addWidget(_phoneNumber, 1);
    numberRow->addWidget(_sendPhone, 0, Qt::AlignBottom);
    actions->addLayout(numberRow);
    _phoneCode = _codeRow(QStringLiteral("phone"), _phoneActions);
    actions->addWidget(_phoneCode.row);
    _resendPhone = new LinkButton(tr("Resend code"), _phoneActions);
    _resendPhone->setObjectName(QStringLiteral("resendPhoneCode"));
    // Goes straight to _sendPhoneCode(), past the flag test of the main button. The number field
    // is disabled while this link is visible, so the code goes to the same number again.
    connect(_resendPhone, &LinkButton::clicked, this, [this] { _sendPhoneCode(); });
    actions->addWidget(_resendPhone, 0, Qt::AlignLeading);
    card.body->addWidget(_phoneActions);
    return _phone;
}

// Derives visibility, labels and the number field's enabled state from the stored record, the mode
// and the two code-sent flags. It sends nothing and can be called repeatedly; whoever changes a
// flag must call it afterwards.
void VerificationScreen::_follow()
{
    const std::optional<Json> &verification = _state.verification();
    const std::optional<Json> email = shownChannel(verification, "email");
    const bool emailVerified = email && json::member(*email, "verified") == true;
    _email->setVisible(email.has_value());
    _emailVerified->setVisible(emailVerified);
    // Also true when there is no e-mail record, which has no effect because the whole panel is
    // hidden then.
    _emailActions->setVisible(!emailVerified);
    // Blocking mode shows the code row at once: the service may have sent a
    // code already when it blocked the account.
    const bool emailCodeExpected = _emailCodeSent || _mode == Mode::Blocking;
    _emailCode.row->setVisible(emailCodeExpected);
    setLabel(_sendEmail, emailCodeExpected ? tr("Resend code") : tr("Send code"));

    const std::optional<Json> phone = shownChannel(verification, "phone");
    const bool phoneVerified = phone && json::member(*phone, "verified") == true;
    _phone->setVisible(phone.has_value());
    _phoneVerified->setVisible(phoneVerified);
    _phoneOnFile->setVisible(phoneVerified);
    _phoneOnFile->setText(phone ? ltr(json::text(json::member(*phone, "number"))) : QString());
    _phoneActions->setVisible(!phoneVerified);
    // Locked once a code is out, so the number on screen stays the one the code was sent to until
    // "Change number" is pressed.
    _phoneNumber->edit()->setEnabled(!_phoneCodeSent);
    setLabel(_sendPhone, _phoneCodeSent ? tr("Change number") : tr("Send code"));
    _phoneCode.row->setVisible(_phoneCodeSent);
    _resendPhone->setVisible(_phoneCodeSent);
}

void VerificationScreen::_setBusy(bool busy)
{
    _busy = busy;
    // Text fields stay enabled, so Return can still arrive during a request; the _busy test at the
    // start of each coroutine stops that path. The null test is for _signOut, which exists only in
    // blocking mode.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             _sendEmail, _emailCode.confirm, _sendPhone, _phoneCode.confirm, _resendPhone, _signOut})
        if (button)
            button->setEnabled(!busy);
    _progress->setVisible(busy);
}

// Both parameters are taken by value so that they live in the coroutine frame; references to a
// caller's temporaries could dangle after the suspension. An empty result means failure, and
// callers must test it as well as whether the screen still exists.
QCoro::Task<std::optional<Json>> VerificationScreen::_request(QString path, Json body)
{
    const QPointer<VerificationScreen> self(this);
    Api &api = _state.api();
    _setBusy(true);
    std::optional<Json> reply;
    try {
        reply = co_await api.post(path, std::move(body));
    } catch (const std::exception &error) {
        showError(self, error);
    } catch (...) {
        showError(self, errorText(std::current_exception()));
    }
    if (self)
        _setBusy(false);
    co_return reply;
}

QCoro::Task<> VerificationScreen::_sendEmailCode()
{
    if (_busy)
        co_return;
    const QPointer<VerificationScreen> self(this);
    const std::optional<Json> reply = co_await _request(QStringLiteral("auth/verification/email"), Json::object());
    if (!self || !reply)
        co_return;
    // Set only after a successful reply, so a failed first send in suggested mode leaves the code
    // row hidden and the label at "Send code".
    _emailCodeSent = true;
    _follow();
    if (const QString message = json::text(json::member(*reply, "message")); !message.isEmpty())
        showDone(this, message);
    _emailCode.code->edit()->setFocus();
}

QCoro::Task<> VerificationScreen::_sendPhoneCode()
{
    if (_busy)
        co_return;
    const QPointer<VerificationScreen> self(this);
    Json body = Json::object();
    body["phone"] = _phoneNumber->trimmed();
    const std::optional<Json> reply = co_await _request(QStringLiteral("auth/verification/phone"), std::move(body));
    if (!self || !reply)
        co_return;
    _phoneCodeSent = true;
    _follow();
    if (const QString message = json::text(json::member(*reply, "message")); !message.isEmpty())
        showDone(this, message);
    // Comes after _follow(), which has just made the code row visible.
    _phoneCode.code->edit()->setFocus();
}

void VerificationScreen::_changeNumber()
{
    _phoneCodeSent = false;
    _follow();
    // Must follow _follow(): the field was disabled while a code was out, and a disabled widget
    // can't take the focus.
    _phoneNumber->edit()->setFocus();
}

// The channel is a copy because it is compared and used in this coroutine independently of the
// lambda that started it. "phone" selects the phone row; any other value selects the e-mail row.
QCoro::Task<> VerificationScreen::_confirm(QString channel)
{
    if (_busy)
        co_return;
    const QPointer<VerificationScreen> self(this);
    // State and mode are copied out of the screen because they are used after awaits. The company
    // refresh below has to run even if storing the verification has led to this screen being
    // destroyed.
    AppState &state = _state;
    const Mode mode = _mode;
    const bool phone = channel == u"phone";
    Json body = Json::object();
    body["code"] = (phone ? _phoneCode : _emailCode).code->trimmed();
    const std::optional<Json> reply =
        co_await _request(QStringLiteral("auth/verification/%1/confirm").arg(channel), std::move(body));
    if (!self || !reply)
        co_return;
    // In blocking mode this may end the block, and the root moves on.
    state.setVerification(*reply);
    if (phone) {
        // A confirmed number may open companies to the person; a failed
        // refresh keeps the stored lists, as everywhere.
        if (self)
            _setBusy(true);
        // _request() has already cleared the busy state, so it is set again around this second
        // call to keep the buttons disabled until the companies are loaded.
        try {
            co_await state.refreshCompanies();
        } catch (...) {
        }
        if (self)
            _setBusy(false);
    }
    // Confirming one channel while the state still suggests verification keeps the page open for
    // the other.
    if (!self || mode != Mode::Suggested || state.verificationSuggested())
        co_return;
    // Pops only while this page is on top; otherwise pop() would remove a page that was opened
    // above it.
    if (PageStack *stack = PageStack::of(self); stack && stack->currentPage() == self)
        stack->pop();
}

QCoro::Task<> VerificationScreen::_signOutNow()
{
    if (_busy)
        co_return;
    const QPointer<VerificationScreen> self(this);
    AppState &state = _state;
    _setBusy(true);
    try {
        co_await state.logout();
    } catch (...) {
        // Signing out clears the local state whatever the service says.
    }
    // A successful logout may already have replaced this screen, so the buttons are enabled again
    // only if it still exists.
    if (self)
        _setBusy(false);
}
