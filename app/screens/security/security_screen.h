#pragma once
// The signed-in user's own security: two-step sign-in with an authenticator
// app (turning it on with a QR code and key, confirming it with a first code,
// turning it off, new recovery codes) and the recent sign-in attempts. The
// service owns the secret and checks every code; this screen shows what it
// sends and relays the password and codes typed. Recovery codes are shown
// only until the screen is left.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class AppState;
class BusyGroup;
class Loader;

// Asks for the account's password before a sensitive change: the text as
// typed, or nothing when cancelled.
QCoro::Task<std::optional<QString>> askPassword(QWidget *parent);

// The label of a sign-in attempt's result; an unknown result is shown as it is.
QString signInResultLabel(const QString &result);
// "2025-01-05 14:03:22 · 10.0.0.7 · Firefox": the attempt's time without its
// fraction, then its address and device when known.
QString signInAttemptDetails(const Json &attempt);

class SecurityScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit SecurityScreen(AppState &state, QWidget *parent = nullptr);

    Loader *statusLoader() const { return _status; }
    Loader *historyLoader() const { return _history; }
    bool busy() const;

    // Both panels ask the service again.
    void reload();
    QWidget *renewed() override;

private:
    // What the person is in the middle of; it outlives reloads and a change of language.
    struct Progress {
        std::optional<Json> pendingSetup;
        QStringList recoveryCodes;
        QString code;
    };
    SecurityScreen(AppState &state, Progress progress, QWidget *parent);

    QWidget *_statusPanel(const Json &status);
    QWidget *_recoveryCard();
    QWidget *_setupSteps();
    QWidget *_historyPanel(const Json &attempts);
    QWidget *_attemptRow(const Json &attempt);

    // Asks for the password, then sends `path`; nothing when cancelled.
    QCoro::Task<std::optional<Json>> _withPassword(QString path);
    QCoro::Task<> _turnOn();
    QCoro::Task<> _confirm();
    QCoro::Task<> _turnOff();
    QCoro::Task<> _renewCodes();
    void _showCodes(const Json &reply);

    AppState &_state;
    Progress _progress;
    BusyGroup *_busy;
    Loader *_status;
    Loader *_history;
};
