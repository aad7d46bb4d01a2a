#pragma once

#include "http/json.h"

class Accounts;
class Companies;
class OneTimeCodes;
class Router;
class Sessions;
struct User;

// The signed-in user's own account: who they are and where they belong,
// password reset, and the verification of e-mail and phone. Codes are printed
// on standard output where the service would send an e-mail or a text.
class AccountRoutes {
public:
    AccountRoutes(Accounts &accounts, Sessions &sessions, Companies &companies, OneTimeCodes &codes)
        : _accounts(accounts), _sessions(sessions), _companies(companies), _codes(codes)
    {
    }

    void addRoutes(Router &router);

    static Json verification(const User &user);

private:
    Accounts &_accounts;
    Sessions &_sessions;
    Companies &_companies;
    OneTimeCodes &_codes;
};
