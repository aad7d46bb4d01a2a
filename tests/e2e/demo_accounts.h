#pragma once

// The sandbox's demo accounts, and clients of the interface signed in as
// them: each account signs in once per suite, its token kept for the rest.

#include "core/api.h"
#include "sandbox_process.h"
#include "support/await.h"

#include <QMap>
#include <QString>

#include <memory>

namespace demo {

inline const QString password = QStringLiteral("demo-password-1");
inline const QString owner = QStringLiteral("demo@quibelar.test");
inline const QString cashier = QStringLiteral("cashier@quibelar.test");
inline const QString viewer = QStringLiteral("viewer@quibelar.test");
inline const QString partner = QStringLiteral("partner@quibelar.test");  // owner of the second company only
// The service's support staff: a member of no company, answers every company's tickets.
inline const QString support = QStringLiteral("support@quibelar.test");

class Sessions {
public:
    explicit Sessions(const SandboxProcess &sandbox) : _sandbox(sandbox) {}

    void setCompany(qint64 company) { _company = company; }
    // Signs `email` in and sets its first company, whose id it answers.
    qint64 openFirstCompany(const QString &email)
    {
        _company = 0;
        _company = await(as(email)->get(QStringLiteral("auth/me")))["companies"][0]["id"].get<qint64>();
        return _company;
    }

    // A client signed in as `email`, speaking `lang`, on the company set.
    std::unique_ptr<Api> as(const QString &email, const QString &lang = QStringLiteral("en"))
    {
        auto api = std::make_unique<Api>();
        api->setBaseUrl(_sandbox.baseUrl());
        api->setLang(lang);
        if (!_tokens.contains(email)) {
            const Json body{{"email", email}, {"password", password}};
            const Json reply = await(api->post(QStringLiteral("auth/login"), body));
            _tokens.insert(email, reply.at("token").get<QString>());
        }
        api->setToken(_tokens.value(email));
        api->setCompanyId(_company);
        return api;
    }

private:
    const SandboxProcess &_sandbox;
    QMap<QString, QString> _tokens;
    qint64 _company = 0;
};

} // namespace demo
