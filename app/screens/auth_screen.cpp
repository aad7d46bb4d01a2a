/*
 * Lets a user sign in, register or reset a password, beside a decorative panel. One form serves
 * both modes: the constructor builds all its fields, and _showMode then sets the texts and
 * visibility that differ. Submitting checks the fields, applies the server address and awaits the
 * requests, with a robot check or a second-step code in between where the service asks for one.
 * The coroutines can outlive the widgets that started them, so they hold a QPointer and test it
 * after waiting. _busy keeps a second submit or a password reset from starting during a request.
 */
#include "auth_screen.h"

#include "components/badge.h"
#include "components/busy.h"
#include "components/dialogs.h"
#include "components/external_links.h"
#include "components/link_button.h"
#include "components/message_bar.h"
#include "components/prompt_dialog.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/json.h"
#include "l10n/language.h"
#include "theme/icons.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One of the product's images, drawn to fit its box and chosen again at
// every paint, so the logo follows a theme change in place.
class ProductImage : public QWidget {
public:
    enum class Kind { Logo, Icon };

    ProductImage(Kind kind, QSize size, QWidget *parent) : QWidget(parent), _kind(kind)
    {
        setObjectName(kind == Kind::Logo ? QStringLiteral("logo") : QStringLiteral("productIcon"));
        setAccessibleName(QStringLiteral("Quibelar"));
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Only the logo has a dark variant; the icon file is the same in both themes.
        const QString file = _kind == Kind::Icon      ? QStringLiteral(":/images/quibelar-icon.png")
                             : QuibelTheme::isDark() ? QStringLiteral(":/images/quibelar-logo-reversed.png")
                                                     : QStringLiteral(":/images/quibelar-logo.png");
        const QPixmap image(file);
        // An image that can't be loaded leaves the box empty, and avoids scaling from an empty
        // size below.
        if (image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The smaller ratio wins. An image of 600 by 120 in a box of 156 by 36 scales by 0.26 to
        // 156 by 31.2, and is then moved 2.4 down to sit in the middle.
        QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // The logo starts where the reading does.
        QRectF box(QPointF(), fitted);
        box.moveTop((height() - fitted.height()) / 2);
        if (layoutDirection() == Qt::RightToLeft)
            box.moveRight(width());
        painter.drawPixmap(box, image, QRectF(image.rect()));
    }

private:
    Kind _kind;
};

// Asks for a reset code by e-mail, then sets a new password with it. It
// accepts once the password is changed; every failure keeps it open at its
// stage with the service's message.
class ForgotPasswordDialog : public PromptDialog {
public:
    // The fields of both stages are created at once and the later two hidden, so moving on only
    // shows them and nothing typed is lost. The server address is only stored here; it takes
    // effect when the code is requested.
    ForgotPasswordDialog(AppState &state, QString serverAddress, const QString &email, QWidget *parent)
        : PromptDialog(QStringLiteral("forgotPasswordDialog"), AuthScreen::tr("Forgot password?"),
                       AuthScreen::tr("Enter your email and we will send a 6-digit code to set a new password."),
                       parent),
          _state(state), _serverAddress(std::move(serverAddress)),
          _email(new TextField(QStringLiteral("resetEmail"), AuthScreen::tr("Email"), this)),
          _code(new TextField(QStringLiteral("resetCode"), AuthScreen::tr("Reset code"), this)),
          _newPassword(new TextField(QStringLiteral("newPassword"), AuthScreen::tr("New password"), this))
    {
        setFixedWidth(380);
        _email->setText(email);
        _email->setLeftToRight();
        _email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        _code->setLeftToRight();
        _code->edit()->setMaxLength(6);
        _code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
        _newPassword->makePassword(AuthScreen::tr("Password"));
        _newPassword->setNote(AuthScreen::tr("At least 10 characters"));
        _code->hide();
        _newPassword->hide();
        for (TextField *field : {_email, _code, _newPassword})
            body()->addWidget(field);

        addCancel();
        // ActionRole keeps the button box from treating a click as acceptance. One button serves
        // both stages, and the dialog is accepted only from _save.
        _action = addButton(QStringLiteral("resetAction"), AuthScreen::tr("Send code"), QDialogButtonBox::ActionRole,
                            true);
        connect(_action, &QPushButton::clicked, this, [this] {
            if (_codeSent)
                _save();
            else
                _sendCode();
        });
        _email->edit()->setFocus();
    }

    // Read by the opener after the dialog closes, because the address may have been changed from
    // the one it was given.
    QString email() const { return _email->trimmed(); }

private:
    // First stage: asks the service to send the code. On success the dialog moves to the second
    // stage; on failure it stays as it was, ready for another try.
    QCoro::Task<> _sendCode()
    {
        if (!checkRequired({_email}))
            co_return;
        // The dialog can be destroyed while the reply is awaited. After that the members are gone
        // too, so this guard is tested before any of them is used.
        const QPointer<ForgotPasswordDialog> self(this);
        AppState &state = _state;
        // Stays off for the whole request, so a second click can't ask for another code. The end
        // of the coroutine turns it on again after success and failure alike.
        _action->setEnabled(false);
        try {
            // Inside the try, so an error from setting the address is reported like one from the
            // request.
            state.setServer(_serverAddress);
            Json body = {{"email", email()}};
            const Json reply = co_await state.api().post(QStringLiteral("auth/forgot"), std::move(body));
            if (!self)
                co_return;
            _showStageTwo(json::text(json::member(reply, "message")));
        } catch (const std::exception &error) {
            showError(self, error);
        } catch (...) {
            showError(self, errorText(std::current_exception()));
        }
        if (self)
            _action->setEnabled(true);
    }

    // Second stage: sends the code with the new password and closes the dialog once the service
    // has agreed. After a failure the fields keep their text, so a mistyped code can be corrected.
    QCoro::Task<> _save()
    {
        if (!checkRequired({_code, _newPassword}))
            co_return;
        const QPointer<ForgotPasswordDialog> self(this);
        AppState &state = _state;
        _action->setEnabled(false);
        try {
            // The email field is locked by now, so this is the address the code was requested for.
            // The password goes as typed, since spaces may belong to it, while the email and code
            // are trimmed.
            Json body = {{"email", email()}, {"code", _code->trimmed()}, {"password", _newPassword->text()}};
            co_await state.api().post(QStringLiteral("auth/reset"), std::move(body));
            if (self)
                accept();
        } catch (const std::exception &error) {
            showError(self, error);
        } catch (...) {
            showError(self, errorText(std::current_exception()));
        }
        if (self)
            _action->setEnabled(true);
    }

    // Moves to the second stage, with no way back inside the same dialog. Setting _codeSent is
    // what makes the button's next click save instead of send.
    void _showStageTwo(const QString &message)
    {
        _codeSent = true;
        setText(message.isEmpty() ? AuthScreen::tr("We sent the code to your email. Enter it with your new password.")
                                  : message);
        // The code belongs to this address, so it must not change between the two requests.
        _email->edit()->setEnabled(false);
        _code->show();
        _newPassword->show();
        _action->setText(AuthScreen::tr("Save"));
        _action->setAccessibleName(_action->text());
        _code->edit()->setFocus();
    }

    // A reference, so the application state must outlive the dialog.
    AppState &_state;
    QString _serverAddress;
    // Which stage the dialog is in: false sends a code, true saves the password.
    bool _codeSent = false;
    TextField *_email;
    TextField *_code;
    TextField *_newPassword;
    QPushButton *_action = nullptr;
};

// The illustrative side of the sign-in screen: what the product is for, and
// a sample invoice. It has no controls.
class BrandPanel : public QWidget {
public:
    // Builds the whole column once. The colours of the panel's own texts are fixed values and
    // don't follow a theme change; paintEvent looks its background up each time.
    explicit BrandPanel(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("brandPanel"));
        // The panel is the brand's deep blue in both themes, so its text takes
        // the light theme's colour on primary, and its accent the dark
        // theme's lighter blue.
        const QColor onBrand = QuibelTheme::light().colors.onPrimary;
        const QColor accent = QuibelTheme::dark().colors.primary;
        // Decoration must not make the window taller than the screen it
        // opens on: below its height the panel's foot is cut off instead.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(56, 32, 56, 32);
        outer->addStretch();
        auto *column = new QVBoxLayout;
        column->setSpacing(14);
        column->addWidget(new ProductImage(ProductImage::Kind::Icon, QSize(56, 56), this));
        column->addSpacing(6);
        auto *line = new ThemedLabel(AuthScreen::tr("Accounting · Inventory · Point of sale"),
                                     {.color = tint(onBrand, 0.78), .weight = 500}, this);
        column->addWidget(line);
        const TextStyle headline{.color = onBrand, .size = ThemeFonts::headlineSizes[0], .weight = 700, .headline = true};
        auto *heading = new ThemedLabel(AuthScreen::tr("Your sales, stock and books"), headline, this);
        heading->setWordWrap(true);
        column->addWidget(heading);
        auto *second = new ThemedLabel(AuthScreen::tr("in one place"),
                                       {.color = accent, .size = ThemeFonts::headlineSizes[0],
                                        .weight = 700, .headline = true},
                                       this);
        column->addWidget(second);
        column->addSpacing(8);
        for (const QString &feature : {AuthScreen::tr("Invoices with double-entry posting done for you"),
                                       AuthScreen::tr("Works offline on web, mobile and desktop"),
                                       AuthScreen::tr("In Arabic, English and Turkish, in any currency")}) {
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            row->addWidget(new IconView(QStringLiteral("check_circle"), 20, accent, this));
            auto *text = new ThemedLabel(feature, {.color = onBrand}, this);
            text->setWordWrap(true);
            row->addWidget(text, 1);
            column->addLayout(row);
        }
        column->addSpacing(18);
        column->addWidget(_sampleInvoice());
        // Setting the layout on the holder also makes it the parent of the column's widgets, so
        // the limit of 480 applies to the column as a whole.
        auto *centred = new QHBoxLayout;
        auto *holder = new QWidget(this);
        holder->setLayout(column);
        holder->setMaximumWidth(480);
        centred->addWidget(holder);
        outer->addLayout(centred);
        outer->addStretch();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors &colors = QuibelTheme::current().colors;
        const bool dark = QuibelTheme::isDark();
        // The brand's blue in both themes, deeper in the dark one.
        const QColor brand = QuibelTheme::light().colors.primary;
        // darker() divides the brightness by the factor over 100: a value of 200 falls to about
        // 121 at 165 and to about 77 at 260.
        const QColor from = dark ? brand.darker(260) : brand.darker(165);
        // In the dark theme the gradient runs out into the page's own background colour.
        const QColor to = dark ? colors.pageBackground : brand;
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, from);
        fill.setColorAt(1, to);
        painter.fillRect(rect(), fill);
        // Two soft rings for depth.
        painter.setPen(QPen(tint(QuibelTheme::light().colors.onPrimary, 0.07), 40));
        painter.setBrush(Qt::NoBrush);
        // Both radii come from the width, so the rings stay round at any height. In a panel of 800
        // by 900 the first has its centre at (736, 90) and a radius of 256, so it runs past the
        // top and right edges and is cut off there.
        painter.drawEllipse(QPointF(width() * 0.92, height() * 0.1), width() * 0.32, width() * 0.32);
        painter.drawEllipse(QPointF(width() * 0.05, height() * 0.95), width() * 0.22, width() * 0.22);
    }

private:
    // Puts the example together from the components of real records, with fixed contents and no
    // request.
    QWidget *_sampleInvoice()
    {
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("sampleInvoice"));
        card->setProperty("card", true);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(20, 18, 20, 18);
        column->setSpacing(10);

        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(new IconTile(QStringLiteral("receipt_long"), 38, &ThemeColors::primary, card));
        auto *titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(new ThemedLabel(AuthScreen::tr("Sales invoice"), {.weight = 700}, card));
        titles->addWidget(new NumberTag(QStringLiteral("INV-1042"), card), 0, Qt::AlignLeading);
        top->addLayout(titles, 1);
        top->addWidget(new SoftBadge(AuthScreen::tr("Paid"), Tone::Emerald, QStringLiteral("check"), card));
        column->addLayout(top);

        auto *customer = new QHBoxLayout;
        customer->addWidget(new InfoItem(AuthScreen::tr("Customer"), AuthScreen::tr("Nour Café"), card), 1);
        customer->addWidget(new InfoItem(AuthScreen::tr("Date"), new DateCell(QStringLiteral("2025-03-14"), {}, card), card));
        column->addLayout(customer);
        column->addWidget(_divider(card));

        // The VAT line is 16% of the goods: 248 + 24 = 272, and 272 × 0.16 = 43.52.
        const std::pair<QString, double> lines[] = {
            {AuthScreen::tr("Espresso beans, 1 kg × 4"), 248.0},
            {AuthScreen::tr("Paper cups, pack of 50 × 2"), 24.0},
            {AuthScreen::tr("VAT"), 43.52},
        };
        for (const auto &[label, amount] : lines) {
            auto *row = new QHBoxLayout;
            row->addWidget(new ThemedLabel(label, {.color = &ThemeColors::muted}, card), 1);
            row->addWidget(new Amount(money(amount), &ThemeColors::text, ThemeFonts::bodySize, card));
            column->addLayout(row);
        }
        column->addWidget(_divider(card));
        auto *total = new QHBoxLayout;
        total->addWidget(new ThemedLabel(AuthScreen::tr("Total"), {.weight = 700}, card), 1);
        // The total is written out, not summed: 248 + 24 + 43.52 = 315.52. Change it together with
        // the lines above.
        total->addWidget(new Amount(money(315.52, {.currency = QStringLiteral("USD")}), &ThemeColors::primary, 18, card));
        column->addLayout(total);
        return card;
    }

    static QFrame *_divider(QWidget *parent)
    {
        auto *divider = new QFrame(parent);
        divider->setProperty("role", "divider");
        return divider;
    }
};

struct LanguageChoice {
    QString code;
    QString name;  // in its own words, so anyone finds theirs
};

// The order is that of the menu, and the first entry is also the name languageName falls back to.
const LanguageChoice languageChoices[] = {
    {QStringLiteral("ar"), QStringLiteral("العربية")},
    {QStringLiteral("en"), QStringLiteral("English")},
    {QStringLiteral("tr"), QStringLiteral("Türkçe")},
};

// Gives the name for the menu button. A code outside the list gets the first entry's name, so the
// button is never without text.
QString languageName(const QString &code)
{
    for (const LanguageChoice &choice : languageChoices)
        if (choice.code == code)
            return choice.name;
    return languageChoices[0].name;
}

} // namespace

// Asks for the second step's code. The answer can be missing or empty, and _submit takes both as
// giving up.
QCoro::Task<std::optional<QString>> askTwoFactorCode(QWidget *parent)
{
    auto *dialog = new PromptDialog(
        QStringLiteral("twoFactorDialog"), AuthScreen::tr("Two-step verification"),
        AuthScreen::tr("Enter the 6-digit code from your authenticator app, or a recovery code."), parent);
    auto *code = new TextField(QStringLiteral("code"), AuthScreen::tr("Code"), dialog);
    code->setLeftToRight();
    code->edit()->setAlignment(Qt::AlignCenter);
    // Prefers digits without insisting on them, and no length limit is set, because the field
    // takes recovery codes as well as the 6-digit ones.
    code->edit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    dialog->body()->addWidget(code);
    dialog->addCancel();
    dialog->addButton(QStringLiteral("verify"), AuthScreen::tr("Verify"), QDialogButtonBox::AcceptRole, true);
    code->edit()->setFocus();
    co_return co_await PromptDialog::answer(dialog, code, PromptDialog::Text::Trimmed);
}

// Sends the user through a check in the browser and returns its nonce once the service calls it
// verified. An empty result means it was given up, it expired, its page couldn't be opened or the
// screen is gone. Request errors aren't caught here; they pass to the awaiting caller, where
// _submit shows them. The Api must live until the coroutine ends.
QCoro::Task<std::optional<QString>> runRobotCheck(QWidget *context, Api &api)
{
    // The context can be deleted during each wait below, so it is tested again after every one
    // before it is used.
    const QPointer<QWidget> screen(context);
    const Json started = co_await api.post(QStringLiteral("auth/captcha"));
    const QString nonce = json::text(json::member(started, "nonce"));
    const QString url = json::text(json::member(started, "url"));
    if (!screen || !openExternal(screen, url))
        co_return std::nullopt;
    // The nonce comes from the server: it is one path segment, whatever it holds.
    const QString statePath = QStringLiteral("auth/captcha/") + QString::fromLatin1(QUrl::toPercentEncoding(nonce));
    // Asks the service once for each "Continue", not on a timer. Any state other than verified or
    // expired, such as a check not yet completed, brings the dialog up again.
    for (;;) {
        auto *dialog = new PromptDialog(QStringLiteral("robotCheck"), AuthScreen::tr("Quick check"),
                                        AuthScreen::tr("We opened a page in your browser to confirm you are not a "
                                                       "robot. Complete it, then come back and tap “Continue”."),
                                        screen);
        dialog->addCancel();
        QPushButton *again = dialog->addButton(QStringLiteral("openAgain"), AuthScreen::tr("Open again"),
                                               QDialogButtonBox::ActionRole);
        // The address is copied into the lambda. With ActionRole the dialog stays open, so the
        // page can be opened as often as needed.
        QObject::connect(again, &QPushButton::clicked, dialog, [dialog, url] { openExternal(dialog, url); });
        dialog->addButton(QStringLiteral("continue"), AuthScreen::tr("Continue"), QDialogButtonBox::AcceptRole, true);

        // The dialog is a child of the screen and dies with it. The guard prevents a second
        // deletion in that case; otherwise it is deleted here, and the next round makes a new one.
        const QPointer<PromptDialog> guard(dialog);
        const int result = co_await openDialog(dialog);
        if (guard)
            guard->deleteLater();
        if (!screen || result != QDialog::Accepted)
            co_return std::nullopt;
        const Json check = co_await api.get(statePath);
        if (!screen)
            co_return std::nullopt;
        // Refers into check, which therefore has to stay alive while the state is compared.
        const Json &state = json::member(check, "state");
        if (state == "verified")
            co_return nonce;
        // An expired nonce ends the attempt, and the next submit starts a new check with a new
        // one.
        if (state == "expired") {
            showError(screen, AuthScreen::tr("The check expired, please try again."));
            co_return std::nullopt;
        }
    }
}

// The form must exist before _showMode, which writes to its labels, fields and buttons. _brand
// must be set before the watcher gets a callback that uses it.
AuthScreen::AuthScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("authScreen"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_formPane(), 10);
    _brand = new BrandPanel(this);
    row->addWidget(_brand, 11);

    auto *width = new WindowWidthWatcher(this, [this](int windowWidth) {
        _brand->setVisible(windowWidth >= brandPanelFrom);
    });
    // Applies the callback's rule to the width known now, so the first display doesn't depend on a
    // change of width.
    _brand->setVisible(width->width() >= brandPanelFrom);
    _showMode();
}

// Creates the widgets of both modes. Headings and buttons that depend on the mode are left without
// text here and filled by _showMode.
QWidget *AuthScreen::_formPane()
{
    QScrollArea *scroll = columnScroll(this);
    scroll->setObjectName(QStringLiteral("formPane"));
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);

    auto *form = new QWidget(content);
    form->setMaximumWidth(formWidth);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(_topRow());
    column->addStretch(1);

    _heading = new ThemedLabel({}, {.size = ThemeFonts::headlineSizes[1], .weight = 700, .headline = true}, form);
    _heading->setObjectName(QStringLiteral("authHeading"));
    _heading->setWordWrap(true);
    _subheading = new ThemedLabel({}, {.color = &ThemeColors::muted}, form);
    _subheading->setObjectName(QStringLiteral("authSubheading"));
    _subheading->setWordWrap(true);
    column->addWidget(_heading);
    column->addWidget(_subheading);
    column->addSpacing(8);

    _name = new TextField(QStringLiteral("name"), tr("Name"), form);
    _email = new TextField(QStringLiteral("email"), tr("Email"), form);
    _email->setLeftToRight();
    _email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    _email->edit()->setPlaceholderText(QStringLiteral("name@company.com"));
    _password = new TextField(QStringLiteral("password"), tr("Password"), form);
    _password->makePassword(tr("Password"));
    _forgot = new LinkButton(tr("Forgot password?"), form);
    _forgot->setObjectName(QStringLiteral("forgotPassword"));
    // Puts the link with the password's label; _showMode hides it while registering.
    _password->addLabelWidget(_forgot);
    connect(_forgot, &LinkButton::clicked, this, [this] { _forgotPassword(); });
    connect(_password->edit(), &QLineEdit::returnPressed, this, &AuthScreen::_startSubmit);
    // Enter in an earlier field moves on to the next one.
    connect(_name->edit(), &QLineEdit::returnPressed, _email->edit(), [this] { _email->edit()->setFocus(); });
    connect(_email->edit(), &QLineEdit::returnPressed, _password->edit(), [this] { _password->edit()->setFocus(); });
    column->addWidget(_name);
    column->addWidget(_email);
    column->addWidget(_password);
    column->addWidget(_serverSection());

    // The button is tied to _submitting, the same group _setBusy takes its hold on, so it follows
    // the request without being switched by hand.
    _submitButton = new BusyButton(_submitting, form);
    _submitButton->setObjectName(QStringLiteral("submit"));
    _submitButton->setProperty("kind", "primary");
    _submitButton->setCursor(Qt::PointingHandCursor);
    connect(_submitButton, &QPushButton::clicked, this, &AuthScreen::_startSubmit);
    column->addSpacing(4);
    column->addWidget(_submitButton);
    column->addWidget(_switchPrompt());
    _switchButton = new QPushButton(form);
    _switchButton->setObjectName(QStringLiteral("switchMode"));
    _switchButton->setCursor(Qt::PointingHandCursor);
    connect(_switchButton, &QPushButton::clicked, this,
            [this] { setMode(_mode == Mode::SignIn ? Mode::Register : Mode::SignIn); });
    column->addWidget(_switchButton);
    // Together with the single stretch under the top row this puts a third of the spare height
    // above the form and two thirds below: of 90 pixels, 30 and 60.
    column->addStretch(2);

    centre->addStretch();
    // The form takes the width first, up to formWidth; the spacers on both sides share what is
    // left and keep it centred.
    centre->addWidget(form, 1);
    centre->addStretch();
    scroll->setWidget(content);
    return scroll;
}

QWidget *AuthScreen::_topRow()
{
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ProductImage(ProductImage::Kind::Logo, QSize(156, 36), top));
    row->addStretch();
    row->addWidget(_languageMenu());
    return top;
}

// Builds the language choice. Its tick and text are set from the language in use at this moment.
QWidget *AuthScreen::_languageMenu()
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("languageMenu"));
    button->setProperty("button", true);
    const QString current = _state.lang();
    button->setText(languageName(current));
    button->setIcon(Icons::icon(QStringLiteral("language"), &ThemeColors::muted));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolTip(tr("Language"));
    button->setAccessibleName(tr("Language"));
    button->setCursor(Qt::PointingHandCursor);
    // The globe already says it opens a choice; Qt's small corner arrow only adds noise.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto *menu = new QMenu(button);
    // An action group is exclusive by default, so ticking one language clears the other.
    auto *group = new QActionGroup(menu);
    for (const LanguageChoice &choice : languageChoices) {
        QAction *action = menu->addAction(choice.name);
        action->setObjectName(QStringLiteral("language_") + choice.code);
        action->setCheckable(true);
        // The current code goes through L first, so the tick depends on the language it resolves
        // to and not on the exact spelling of the code.
        action->setChecked(L::fromCode(current).code() == choice.code);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, code = choice.code] {
            // Choosing the language already in use does nothing, so the locale isn't set again for
            // no change.
            if (_state.lang() != code)
                _state.setLocale(code);
        });
    }
    button->setMenu(menu);
    return button;
}

// Keeps the server address folded away, since it starts with the address the Api already uses. The
// field counts as required even while hidden, which is why _submit may have to unfold it.
QWidget *AuthScreen::_serverSection()
{
    auto *section = new QWidget(this);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _serverToggle = new QToolButton(section);
    _serverToggle->setObjectName(QStringLiteral("serverSection"));
    _serverToggle->setText(tr("Server address"));
    _serverToggle->setAccessibleName(tr("Server address"));
    _serverToggle->setCheckable(true);
    _serverToggle->setAutoRaise(true);
    _serverToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _serverToggle->setIcon(Icons::icon(QStringLiteral("expand_more"), &ThemeColors::muted));
    _serverToggle->setCursor(Qt::PointingHandCursor);
    column->addWidget(_serverToggle, 0, Qt::AlignLeading);

    _server = new TextField(QStringLiteral("server"), tr("Server address"), section);
    // The toggle above already shows the same words.
    _server->setLabelShown(false);
    _server->setLeftToRight();
    _server->setText(_state.api().baseUrl());
    _server->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    _server->hide();
    column->addWidget(_server);
    // Field and arrow both follow the toggle's state, so setting it from code, as _submit does,
    // unfolds the section just as a click would.
    connect(_serverToggle, &QToolButton::toggled, this, [this](bool open) {
        _server->setVisible(open);
        _serverToggle->setIcon(
            Icons::icon(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), &ThemeColors::muted));
    });
    connect(_server->edit(), &QLineEdit::returnPressed, this, &AuthScreen::_startSubmit);
    return section;
}

QWidget *AuthScreen::_switchPrompt()
{
    auto *prompt = new QWidget(this);
    auto *row = new QHBoxLayout(prompt);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    // Makes a new line at each call, because a widget can stand in only one place in a layout. The
    // two lines have equal stretch and so keep the label in the middle.
    const auto rule = [prompt] {
        auto *line = new QFrame(prompt);
        line->setProperty("role", "divider");
        return line;
    };
    _switchLabel = new ThemedLabel({}, {.color = &ThemeColors::muted, .size = 13}, prompt);
    _switchLabel->setObjectName(QStringLiteral("switchPrompt"));
    row->addWidget(rule(), 1, Qt::AlignVCenter);
    row->addWidget(_switchLabel);
    row->addWidget(rule(), 1, Qt::AlignVCenter);
    return prompt;
}

// Makes a second screen in the same mode, with the input carried over from this one. It is created
// without a parent, so the caller has to place or delete it. The mode is set first, so the new
// form already shows the matching fields when the input arrives.
QWidget *AuthScreen::renewed()
{
    auto *fresh = new AuthScreen(_state);
    fresh->setMode(_mode);
    carryInput(this, fresh);
    return fresh;
}

void AuthScreen::setMode(Mode mode)
{
    // Setting the mode already shown changes nothing, so error marks on the fields stay.
    if (_mode == mode)
        return;
    _mode = mode;
    _showMode();
}

// Brings every widget that depends on the mode in line with _mode. It only changes texts,
// visibility and error marks, so what was typed survives a switch, including a name that is hidden
// while signing in.
void AuthScreen::_showMode()
{
    const bool signIn = _mode == Mode::SignIn;
    _heading->setText(signIn ? tr("Welcome back 👋") : tr("Start free with Quibelar"));
    _subheading->setText(signIn ? tr("Sign in to pick up your invoices, stock and accounts.")
                                : tr("Create your account in a minute, then add your company and issue your first invoice."));
    _name->setVisible(!signIn);
    _forgot->setVisible(signIn);
    // The length rule is shown only where a password is being chosen, not where an existing one is
    // entered.
    _password->setNote(signIn ? QString() : tr("At least 10 characters"));
    _submitButton->setText(signIn ? tr("Sign in") : tr("Create account"));
    _submitButton->setAccessibleName(_submitButton->text());
    _switchLabel->setText(signIn ? tr("New to Quibelar?") : tr("Already have an account?"));
    _switchButton->setText(signIn ? tr("Create a free account") : tr("Sign in"));
    _switchButton->setAccessibleName(_switchButton->text());
    // Marks left by the other mode would be misleading, for instance on a name that is no longer
    // asked for.
    for (TextField *field : {_name, _email, _password, _server})
        field->setError({});
    // The first field of the mode takes the keyboard when the screen does.
    setFocusProxy(signIn ? _email->edit() : _name->edit());
}

// Has to be called in pairs: each way out of _submit after the request has begun must clear it
// while the screen still exists, or the form stays locked.
void AuthScreen::_setBusy(bool busy)
{
    _busy = busy;
    // The hold lasts as long as _submitHold keeps it; putting an empty one in its place lets it
    // go.
    _submitHold = busy ? _submitting->hold() : BusyGroup::Hold();
    _forgot->setEnabled(!busy);
    _switchButton->setEnabled(!busy);
}

// A plain slot for the button and the Enter key. The returned task isn't awaited: a QCoro task
// starts at once and runs on after the task object is dropped, and _submit handles its own request
// errors.
void AuthScreen::_startSubmit()
{
    _submit();
}

// Runs one sign-in or registration from the check of the fields to the last reply. Giving up a
// dialog on the way ends it quietly, with the form as it was.
QCoro::Task<> AuthScreen::_submit()
{
    // Enter in a field can get here during a request, when the button is already held, so the flag
    // is tested as well.
    if (_busy)
        co_return;
    QList<TextField *> required{_email, _password, _server};
    // Put in front so that the list keeps the order of the fields on the form.
    if (_mode == Mode::Register)
        required.prepend(_name);
    // Checked ahead of the others because its field may be folded away. Unfolding the section
    // first makes its error visible when the whole list is checked next.
    const bool serverFilled = _server->checkRequired();
    if (!serverFilled)
        _serverToggle->setChecked(true);
    if (!checkRequired(required))
        co_return;

    // A successful sign-in replaces this screen while the request is still
    // finishing, so nothing of it is touched once it is gone.
    const QPointer<AuthScreen> self(this);
    // Everything needed after a wait is copied to locals, since the members go with the screen. It
    // also fixes the values: changes typed during the request have no effect on it. The password
    // alone isn't trimmed.
    AppState &state = _state;
    const Mode mode = _mode;
    const QString name = _name->trimmed();
    const QString email = _email->trimmed();
    const QString password = _password->text();
    _setBusy(true);
    try {
        // Must come before the first request, which would otherwise go to the previous address.
        state.setServer(_server->text());
        if (mode == Mode::Register) {
            std::optional<QString> nonce;
            // The service decides whether registering needs the robot check, so it is asked at
            // each attempt.
            const Json platform = co_await state.api().get(QStringLiteral("platform"));
            if (self && json::member(platform, "captcha_register") == true) {
                nonce = co_await runRobotCheck(self, state.api());
                // No nonce means the check wasn't passed. Nothing is registered, and the form is
                // released for another try.
                if (!nonce) {
                    if (self)
                        self->_setBusy(false);
                    co_return;
                }
            }
            // If the screen has gone in the meantime, no account is created behind the user's
            // back.
            if (!self)
                co_return;
            co_await state.registerAccount(name, email, password, nonce);
        } else {
            // C++ doesn't allow co_await inside a catch handler, so the handler only stores the
            // challenge and the second step follows after it.
            std::optional<QString> challenge;
            try {
                co_await state.login(email, password);
            } catch (const TwoFactorRequired &required) {
                challenge = required.challenge;
            }
            if (challenge && self) {
                const std::optional<QString> code = co_await askTwoFactorCode(self);
                // An empty code is taken like a cancelled dialog: nothing is sent and no error is
                // shown.
                if (!code || code->isEmpty()) {
                    if (self)
                        self->_setBusy(false);
                    co_return;
                }
                // The challenge ties the code to the login just made. A refused code ends in the
                // handlers below, and the next submit starts again with email and password.
                co_await state.loginTwoFactor(*challenge, *code);
            }
        }
    } catch (const std::exception &error) {
        showError(self, error);
    } catch (...) {
        // Covers anything thrown that isn't derived from std::exception.
        showError(self, errorText(std::current_exception()));
    }
    // Reached after success as well as failure; after a success the screen may already be gone.
    if (self)
        self->_setBusy(false);
}

// Opens the reset dialog with the server and email as typed so far, and carries its result back to
// the form. Cancelling leaves both fields untouched.
QCoro::Task<> AuthScreen::_forgotPassword()
{
    if (_busy)
        co_return;
    const QPointer<AuthScreen> self(this);
    auto *dialog = new ForgotPasswordDialog(_state, _server->text(), _email->trimmed(), this);
    // The dialog is this screen's child, so losing the screen loses the dialog too; both are
    // tested after the wait.
    const QPointer<ForgotPasswordDialog> guard(dialog);
    const int result = co_await openDialog(dialog);
    if (!self || !guard)
        co_return;
    // Read before the dialog is handed over for deletion.
    const QString email = guard->email();
    guard->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    _email->setText(email);
    // Whatever stood here was the password before the change, so the new one has to be entered to
    // sign in.
    _password->setText({});
    showDone(this, tr("Password changed. Sign in now."));
}
