#pragma once

#include "http/router.h"

class Accounts;
class SignInHistory;
class TwoFactor;

// The account's own security page: two-step sign-in on and off, its recovery
// codes and the history of sign-in attempts.
class TwoFactorRoutes {
public:
    TwoFactorRoutes(Accounts &accounts, TwoFactor &twoFactor, SignInHistory &history)
        : _accounts(accounts), _twoFactor(twoFactor), _history(history)
    {
    }

    void addRoutes(Router &router);

private:
    // Checks the body's "password" off the event loop, then answers with `then`.
    Answer _afterPassword(Call &call, std::function<Response(const User &user)> then);

    Accounts &_accounts;
    TwoFactor &_twoFactor;
    SignInHistory &_history;
};
