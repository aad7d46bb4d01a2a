#pragma once

#include "components/busy.h"
#include "components/renewal.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class Api;
class AppState;
class LinkButton;
class QPushButton;
class QToolButton;
class TextField;
class ThemedLabel;

// Asks for the code of a two-step sign-in: six digits from an authenticator
// app or a recovery code. The trimmed text, or nothing when cancelled.
QCoro::Task<std::optional<QString>> askTwoFactorCode(QWidget *parent);

// The robot check that registration may need, done in the system's browser:
// the nonce of a completed check, or nothing when the person cancelled it or
// it expired (an expiry is shown). A failed request raises its ApiException.
QCoro::Task<std::optional<QString>> runRobotCheck(QWidget *context, Api &api);

// The root screen while nobody is signed in: sign-in and registration on one
// form, the server address, the forgotten-password flow and the language.
// A successful sign-in changes the application state, and the root moves on
// by itself; a failure leaves every typed value in place.
class AuthScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    enum class Mode { SignIn, Register };

    // The brand panel shows beside the form from this window width.
    static constexpr int brandPanelFrom = 980;
    static constexpr int formWidth = 400;

    explicit AuthScreen(AppState &state, QWidget *parent = nullptr);

    Mode mode() const { return _mode; }
    void setMode(Mode mode);
    bool busy() const { return _busy; }
    // A copy in the current language, in the same mode, with what was typed.
    QWidget *renewed() override;

private:
    QWidget *_formPane();
    QWidget *_topRow();
    QWidget *_languageMenu();
    QWidget *_serverSection();
    QWidget *_switchPrompt();
    void _showMode();
    void _setBusy(bool busy);
    void _startSubmit();
    QCoro::Task<> _submit();
    QCoro::Task<std::optional<QString>> _robotCheckIfAsked();
    QCoro::Task<> _forgotPassword();

    AppState &_state;
    Mode _mode = Mode::SignIn;
    bool _busy = false;
    ThemedLabel *_heading = nullptr;
    ThemedLabel *_subheading = nullptr;
    TextField *_name = nullptr;
    TextField *_email = nullptr;
    TextField *_password = nullptr;
    TextField *_server = nullptr;
    QToolButton *_serverToggle = nullptr;
    LinkButton *_forgot = nullptr;
    BusyGroup *_submitting = new BusyGroup(this);  // the main button: disabled, with a spinner
    BusyGroup::Hold _submitHold;
    BusyButton *_submitButton = nullptr;
    ThemedLabel *_switchLabel = nullptr;
    QPushButton *_switchButton = nullptr;
    QWidget *_brand = nullptr;
};
