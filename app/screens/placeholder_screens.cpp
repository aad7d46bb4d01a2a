#include "placeholder_screens.h"

#include "core/app_state.h"
#include "core/json.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(AppState &state, const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent), _state(state)
{
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *frame = new QWidget(this);
    frame->setMaximumWidth(460);
    _column = new QVBoxLayout(frame);
    _column->setSpacing(12);
    outer->addWidget(frame);

    auto *heading = new QLabel(title, frame);
    heading->setProperty("role", "headline2");
    heading->setWordWrap(true);
    auto *body = new QLabel(text, frame);
    body->setProperty("role", "muted");
    body->setWordWrap(true);
    _error = new QLabel(frame);
    _error->setProperty("role", "fieldError");
    _error->setWordWrap(true);
    _error->hide();
    _column->addWidget(heading);
    _column->addWidget(body);
    _column->addWidget(_error);

    auto *languages = new QHBoxLayout;
    // Each language is named in its own words, so anyone can find theirs.
    const std::pair<QString, QString> choices[] = {
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
    };
    for (const auto &[code, name] : choices) {
        auto *button = new QPushButton(name, frame);
        button->setObjectName(QStringLiteral("language_") + code);
        button->setAccessibleName(name);
        button->setCheckable(true);
        button->setChecked(_state.lang() == code);
        connect(button, &QPushButton::clicked, this, [this, code] { _state.setLocale(code); });
        languages->addWidget(button);
    }
    outer->addLayout(languages);
}

QPushButton *PlaceholderPage::addButton(const QString &objectName, const QString &label, bool primary)
{
    auto *button = new QPushButton(label, this);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    if (primary)
        button->setProperty("kind", "primary");
    _column->addWidget(button);
    return button;
}

void PlaceholderPage::showError(const QString &message)
{
    _error->setText(message);
    _error->setAccessibleName(message);
    _error->setVisible(!message.isEmpty());
}

void PlaceholderPage::runBusy(QCoro::Task<> task)
{
    // The page may be replaced while the request runs (a successful sign-in
    // swaps the whole screen), so it is only touched while it still exists.
    [](QPointer<PlaceholderPage> page, QCoro::Task<> work) -> QCoro::Task<> {
        const auto buttons = page->findChildren<QPushButton *>();
        for (QPushButton *button : buttons)
            button->setEnabled(false);
        page->showError({});
        QString failure;
        try {
            co_await work;
        } catch (const std::exception &error) {
            const auto *apiError = dynamic_cast<const ApiException *>(&error);
            failure = apiError ? apiError->message : QString::fromUtf8(error.what());
        }
        if (!page)
            co_return;
        for (QPushButton *button : page->findChildren<QPushButton *>())
            button->setEnabled(true);
        page->showError(failure);
    }(this, std::move(task));
}

SignInPlaceholder::SignInPlaceholder(AppState &state, QWidget *parent)
    : PlaceholderPage(state, tr("Sign in"), tr("Sign in with your account to open your companies."), parent)
{
    const auto addField = [this](const QString &objectName, const QString &label, QLineEdit::EchoMode echo) {
        auto *field = new QLineEdit(this);
        field->setObjectName(objectName);
        field->setPlaceholderText(label);
        field->setAccessibleName(label);
        field->setEchoMode(echo);
        column()->addWidget(field);
        return field;
    };
    _server = addField(QStringLiteral("server"), tr("Server address"), QLineEdit::Normal);
    _server->setText(_state.api().baseUrl());
    _server->setLayoutDirection(Qt::LeftToRight);
    _email = addField(QStringLiteral("email"), tr("E-mail"), QLineEdit::Normal);
    _email->setLayoutDirection(Qt::LeftToRight);
    _password = addField(QStringLiteral("password"), tr("Password"), QLineEdit::Password);
    _code = addField(QStringLiteral("code"), tr("Code from your authenticator app"), QLineEdit::Normal);
    _code->hide();
    QPushButton *signIn = addButton(QStringLiteral("signIn"), tr("Sign in"), true);
    connect(signIn, &QPushButton::clicked, this, [this] { runBusy(_signIn()); });
    connect(_password, &QLineEdit::returnPressed, signIn, &QPushButton::click);
    connect(_code, &QLineEdit::returnPressed, signIn, &QPushButton::click);
}

QCoro::Task<> SignInPlaceholder::_signIn()
{
    if (!_challenge.isEmpty()) {
        co_await _state.loginTwoFactor(_challenge, _code->text().trimmed());
        co_return;
    }
    if (_email->text().trimmed().isEmpty() || _password->text().isEmpty())
        throw std::invalid_argument(tr("Enter your e-mail and password.").toStdString());
    _state.setServer(_server->text());
    try {
        co_await _state.login(_email->text().trimmed(), _password->text());
    } catch (const TwoFactorRequired &required) {
        _challenge = required.challenge;
    }
    // A finished sign-in replaces this page; only a second step stays here.
    if (_challenge.isEmpty())
        co_return;
    _code->show();
    _code->setFocus();
}

VerificationPlaceholder::VerificationPlaceholder(AppState &state, QWidget *parent)
    : PlaceholderPage(state, tr("Verify your account"),
                      tr("Your account must be verified before you can go on."), parent)
{
    QPushButton *signOut = addButton(QStringLiteral("signOut"), tr("Sign out"));
    connect(signOut, &QPushButton::clicked, this, [this] { runBusy(_state.logout()); });
}

CompanyPlaceholder::CompanyPlaceholder(AppState &state, QWidget *parent)
    : PlaceholderPage(state, tr("Choose a company"),
                      state.companies().isEmpty() ? tr("You have no companies yet.")
                                                  : tr("Open one of your companies."),
                      parent)
{
    for (const Json &company : _state.companies()) {
        const Json &id = json::member(company, "id");
        if (!id.is_number_integer())
            continue;
        QPushButton *open = addButton(QStringLiteral("company_%1").arg(id.get<qint64>()),
                                      _state.t(json::member(company, "name")));
        connect(open, &QPushButton::clicked, this, [this, companyId = id.get<qint64>()] {
            _state.selectCompany(companyId);
        });
    }
    QPushButton *signOut = addButton(QStringLiteral("signOut"), tr("Sign out"));
    connect(signOut, &QPushButton::clicked, this, [this] { runBusy(_state.logout()); });
}

HomePlaceholder::HomePlaceholder(AppState &state, QWidget *parent)
    : PlaceholderPage(state, state.t(json::member(*state.company(), "name")),
                      tr("The company is open. Its screens arrive in the next versions."), parent)
{
    _syncState = new QLabel(this);
    _syncState->setObjectName(QStringLiteral("syncState"));
    _syncState->setWordWrap(true);
    column()->addWidget(_syncState);
    connect(&_state.sync(), &SyncEngine::changed, this, &HomePlaceholder::_showSyncState);
    _showSyncState();

    QPushButton *syncNow = addButton(QStringLiteral("syncNow"), tr("Sync now"), true);
    connect(syncNow, &QPushButton::clicked, this, [this] { runBusy(_state.sync().sync()); });
    QPushButton *leave = addButton(QStringLiteral("leaveCompany"), tr("Switch company"));
    connect(leave, &QPushButton::clicked, this, [this] { _state.leaveCompany(); });
    QPushButton *signOut = addButton(QStringLiteral("signOut"), tr("Sign out"));
    connect(signOut, &QPushButton::clicked, this, [this] { runBusy(_state.logout()); });
}

void HomePlaceholder::_showSyncState()
{
    const SyncEngine &sync = _state.sync();
    QString text;
    if (sync.busy())
        text = tr("Syncing…");
    else if (!sync.online())
        text = tr("Offline: changes are kept on this device.");
    else if (sync.pending() > 0)
        text = tr("%n changes waiting to be sent", nullptr, sync.pending());
    else
        text = tr("Everything is synced");
    if (sync.lastError() && sync.online())
        text += u'\n' + *sync.lastError();
    _syncState->setText(text);
}
