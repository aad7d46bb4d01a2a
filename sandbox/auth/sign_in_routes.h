#pragma once

#include "auth/sign_in_throttle.h"

#include <QString>

class Accounts;
class Captcha;
class OneTimeCodes;
class Router;
class Sessions;
struct Response;
struct Settings;
struct User;

// Sign-in with and without a second factor, registration and sign-out.
class SignInRoutes {
public:
    SignInRoutes(Accounts &accounts, Sessions &sessions, OneTimeCodes &codes, Captcha &captcha, const Settings &settings)
        : _accounts(accounts), _sessions(sessions), _codes(codes), _captcha(captcha), _settings(settings)
    {
    }

    void addRoutes(Router &router);

private:
    // After the right password: a session, or the second step's challenge.
    Response _signedInOrChallenged(const User &user, const QString &device);

    Accounts &_accounts;
    Sessions &_sessions;
    OneTimeCodes &_codes;
    Captcha &_captcha;
    const Settings &_settings;
    SignInThrottle _throttle;
};
