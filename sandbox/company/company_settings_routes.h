#pragma once

#include "http/json.h"

class AuditLog;
class Call;
class Companies;
class CompanyAssets;
class Router;
class UrlSigner;
struct ServerAddress;

// The company's own settings: its details, the design of its printed
// documents with their logo and stamp, reminders and credit policy. Every
// member reads them; owners and admins change them.
class CompanySettingsRoutes {
public:
    CompanySettingsRoutes(Companies &companies, CompanyAssets &assets, AuditLog &audit, const UrlSigner &signer,
                          const ServerAddress &address)
        : _companies(companies), _assets(assets), _audit(audit), _signer(signer), _address(address)
    {
    }

    void addRoutes(Router &router);

private:
    Json _company(const Call &call, const Json &company) const;
    Json _document(const Call &call, const Json &company) const;
    // A signed address of the image that the client shows without its token; null when there is none.
    Json _assetLink(qint64 company, const QString &kind) const;

    Companies &_companies;
    CompanyAssets &_assets;
    AuditLog &_audit;
    const UrlSigner &_signer;
    const ServerAddress &_address;
};
