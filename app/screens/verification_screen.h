#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppState;
class Badge;
class LinkButton;
class QProgressBar;
class QPushButton;
class TextField;
class ThemedLabel;

// Confirms the account's e-mail address and mobile number with six-digit
// codes. Blocking: the root screen while verification blocks the account,
// with sign-out as the only way out. Suggested: a page opened from the home
// shell's reminder, which closes itself once nothing more is suggested.
// One request runs at a time; every failure shows the service's message and
// leaves what was typed.
class VerificationScreen : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Blocking, Suggested };

    VerificationScreen(AppState &state, Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return _mode; }
    bool busy() const { return _busy; }

private:
    // One channel's code row: the code field and its Confirm button.
    struct CodeRow {
        QWidget *row = nullptr;
        TextField *code = nullptr;
        QPushButton *confirm = nullptr;
    };

    QWidget *_header();
    QWidget *_emailSection();
    QWidget *_phoneSection();
    CodeRow _codeRow(const QString &channel, QWidget *parent);
    void _follow();
    void _setBusy(bool busy);
    // One request with the screen busy: its reply, or nothing after showing
    // the failure.
    QCoro::Task<std::optional<Json>> _request(QString path, Json body);
    QCoro::Task<> _sendEmailCode();
    QCoro::Task<> _sendPhoneCode();
    void _changeNumber();
    QCoro::Task<> _confirm(QString channel);
    QCoro::Task<> _signOutNow();

    AppState &_state;
    Mode _mode;
    bool _busy = false;
    bool _emailCodeSent = false;
    bool _phoneCodeSent = false;

    QWidget *_email = nullptr;
    Badge *_emailVerified = nullptr;
    QWidget *_emailActions = nullptr;
    CodeRow _emailCode;
    QPushButton *_sendEmail = nullptr;

    QWidget *_phone = nullptr;
    Badge *_phoneVerified = nullptr;
    ThemedLabel *_phoneOnFile = nullptr;
    QWidget *_phoneActions = nullptr;
    TextField *_phoneNumber = nullptr;
    QPushButton *_sendPhone = nullptr;
    CodeRow _phoneCode;
    LinkButton *_resendPhone = nullptr;

    QPushButton *_signOut = nullptr;
    QProgressBar *_progress = nullptr;
};
