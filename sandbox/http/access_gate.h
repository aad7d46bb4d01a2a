#pragma once

#include "http/router.h"

class Accounts;
class Companies;
class Sessions;

// Resolves the bearer token and the "X-Company" header of a request.
class AccessGate : public Gate {
public:
    AccessGate(Sessions &sessions, Accounts &accounts, Companies &companies)
        : _sessions(sessions), _accounts(accounts), _companies(companies)
    {
    }

    User authenticate(const Request &request) override;
    Membership admit(const User &user, const Request &request) override;

    // The token of the request's "Authorization: Bearer …" header.
    static QString bearerToken(const Request &request);

private:
    Sessions &_sessions;
    Accounts &_accounts;
    Companies &_companies;
};
