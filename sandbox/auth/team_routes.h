#pragma once

#include "auth/identity.h"
#include "http/json.h"

#include <QString>

#include <utility>

class Accounts;
class Call;
class Companies;
class RecordStore;
class Router;

// The administration of a company's people: members with their roles, and
// custom roles that grant no, read or full access per area.
class TeamRoutes {
public:
    TeamRoutes(Accounts &accounts, Companies &companies, RecordStore &records)
        : _accounts(accounts), _companies(companies), _records(records)
    {
    }

    void addRoutes(Router &router);

    // The areas a custom role sets, in the order the role editor shows them.
    static const QStringList &areas();

private:
    Json _member(qint64 companyId, qint64 userId, const QString &role, const QString &name, const QString &email);
    // The role chosen by "role" and "custom_role"; problems go to the 422.
    QString _chosenRole(const Membership &member, const Json &body, bool creating);
    // The member of the call's company whose account id the path names; 404 when none.
    std::pair<User, Membership> _memberOf(const Call &call);
    qint64 _holders(qint64 companyId, const QString &role);

    Accounts &_accounts;
    Companies &_companies;
    RecordStore &_records;
};
