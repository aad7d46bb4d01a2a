#pragma once

#include "auth/sign_in_throttle.h"

#include <QHostAddress>
#include <QString>

class Accounts;
class Captcha;
class OneTimeCodes;
class Router;
class Sessions;
class SignInHistory;
class TwoFactor;
struct Response;
struct Settings;
struct User;

// Sign-in with and without a second factor, registration and sign-out.
class SignInRoutes {
public:
    SignInRoutes(Accounts &accounts, Sessions &sessions, OneTimeCodes &codes, TwoFactor &twoFactor,
                 SignInHistory &history, Captcha &captcha, const Settings &settings)
        : _accounts(accounts), _sessions(sessions), _codes(codes), _twoFactor(twoFactor), _history(history),
          _captcha(captcha), _settings(settings)
    {
    }

    void addRoutes(Router &router);

private:
    // After the right password: a session, or the second step's challenge.
    Response _signedInOrChallenged(const User &user, const QString &device, const QHostAddress &peer);

    Accounts &_accounts;
    Sessions &_sessions;
    OneTimeCodes &_codes;
    TwoFactor &_twoFactor;
    SignInHistory &_history;
    Captcha &_captcha;
    const Settings &_settings;
    SignInThrottle _throttle;
};
