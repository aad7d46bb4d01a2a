/*
 * Serves a company's settings over HTTP and keeps its logo and stamp images. A change is merged
 * into a copy of the member's company record, saved, written to the audit log and answered in the
 * same shape as a read. Members receive image addresses as signed links; the page route takes such
 * a link, checks its signature against the path rebuilt from the URL and answers with the stored
 * bytes. Changes need write access to the admin area, while the page route relies on the
 * signature.
 */
#include "company/company_settings_routes.h"

#include "auth/companies.h"
#include "auth/url_signer.h"
#include "company/company_assets.h"
#include "company/company_settings.h"
#include "http/multipart.h"
#include "http/router.h"
#include "http/server_address.h"
#include "storage/audit_log.h"

#include <QDateTime>
#include <QUrl>

namespace {

// Long enough for a settings page left open all day; the address is signed
// afresh whenever the settings are read.
constexpr qint64 assetLinkSeconds = 24 * 3600;

// Builds both the text that is signed and the path that is served, so it must keep the shape of
// the page route below. Company 7 and kind "logo" give "company-assets/7/logo".
QString assetPath(qint64 company, const QString &kind)
{
    return QStringLiteral("company-assets/%1/%2").arg(company).arg(kind);
}

// Turns an unknown kind into a 404. Both callers run it before requireWrite, so a wrong kind is
// reported as not found even to a member who may not write.
QString assetKind(const Call &call)
{
    const QString kind = call.captures.value(0);
    if (!CompanyAssets::kinds.contains(kind))
        throw HttpError::notFound();
    return kind;
}

} // namespace

void CompanySettingsRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("company"), Access::Member,
               [this](Call &call) { return Response::json(_company(call, call.member().company)); });

    router.api("PATCH", QStringLiteral("company"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        const Json body = call.request.json();
        if (!body.contains("settings"))
            throw HttpError::invalid(QStringLiteral("settings"), {Msg::FieldRequired, {QStringLiteral("settings")}});
        const Json before = call.member().company;
        // merged() throws before anything is saved, so a rejected change leaves the record and the
        // audit log as they were. The audit entry needs the old and the new record, hence the
        // second copy.
        Json company = before;
        company["settings"] = companySettings::merged(before, body["settings"]);
        _companies.save(company);
        _audit.changed(call.member(), QStringLiteral("company"), before, company, QStringLiteral("updated"));
        return Response::json(_company(call, company));
    });

    router.api("GET", QStringLiteral("company/document"), Access::Member,
               [this](Call &call) { return Response::json(_document(call, call.member().company)); });

    router.api("POST", QStringLiteral("company/assets/{kind}"), Access::Member, [this](Call &call) {
        const QString kind = assetKind(call);
        call.requireWrite(adminArea);
        const std::optional<QList<FormPart>> parts = parseMultipart(call.request.header("Content-Type"), call.request.body);
        const FormPart *file = nullptr;
        for (const FormPart &part : parts.value_or(QList<FormPart>()))
            if (part.name == u"file" && part.fileName)
                file = &part;
        if (!file || file->data.isEmpty())
            throw HttpError::invalid(QStringLiteral("file"), {Msg::FileMissing});
        if (file->data.size() > CompanyAssets::maxBytes)
            throw HttpError::invalid(QStringLiteral("file"), {Msg::FileTooLarge, {QString::number(CompanyAssets::maxBytes / 1024 / 1024)}});
        const QByteArray mime = CompanyAssets::imageType(file->data);
        if (mime.isEmpty())
            throw HttpError::invalid(QStringLiteral("file"), {Msg::ImageNotAccepted});
        _assets.put(call.company(), kind, {mime, file->data});
        return Response::json({{"url", _assetLink(call.company(), kind)}});
    });

    router.api("DELETE", QStringLiteral("company/assets/{kind}"), Access::Member, [this](Call &call) {
        const QString kind = assetKind(call);
        call.requireWrite(adminArea);
        _assets.remove(call.company(), kind);
        return Response{.status = 204, .contentType = {}, .body = {}};
    });

    router.page("GET", QStringLiteral("company-assets/{company}/{kind}"), [this](Call &call) {
        const QString kind = call.captures[1];
        const qint64 company = call.id();
        // An unknown kind gets the same answer as a signature that fails. A valid link can still
        // outlive its image, which is the case answered after the lookup.
        if (!CompanyAssets::kinds.contains(kind)
            || !_signer.verify(assetPath(company, kind), call.request.query, QDateTime::currentSecsSinceEpoch()))
            throw HttpError(403, "link_expired", {Msg::LinkExpired});
        const std::optional<CompanyAsset> asset = _assets.find(company, kind);
        if (!asset)
            throw HttpError::recordNotFound();
        // "nosniff" holds browsers to the stored type, and the "sandbox" policy keeps scripts from
        // running when the address is opened as a page of its own.
        return Response{.status = 200,
                        .contentType = asset->mime,
                        .body = asset->content,
                        .headers = {{"X-Content-Type-Options", "nosniff"}, {"Content-Security-Policy", "sandbox"}}};
    });
}

// Takes the record separately from the call because, after a PATCH, the call's member still holds
// the old one. Name, locale and settings are therefore overwritten from the record given.
Json CompanySettingsRoutes::_company(const Call &call, const Json &company) const
{
    Json shown = Companies::listed(call.member());
    shown["name"] = company.value("name", Json(""));
    shown["default_locale"] = company.value("default_locale", Json("ar"));
    shown["settings"] = companySettings::shown(company);
    return shown;
}

Json CompanySettingsRoutes::_document(const Call &call, const Json &company) const
{
    const companySettings::DocumentDesign design = companySettings::designOf(company);
    return {{"template", design.templateName},
            {"color", design.color},
            {"show_signature", design.showSignature},
            {"logo_url", _assetLink(call.company(), QStringLiteral("logo"))},
            {"stamp_url", _assetLink(call.company(), QStringLiteral("stamp"))},
            {"header_text", design.headerText},
            {"footer_text", design.footerText},
            {"terms", design.terms}};
}

Json CompanySettingsRoutes::_assetLink(qint64 company, const QString &kind) const
{
    if (!_assets.find(company, kind))
        return Json();
    // The path is signed without the server's address, because the page route verifies the path
    // alone. The expiry is 86,400 seconds from now.
    const QString path = assetPath(company, kind);
    QUrl url(_address.link(path));
    url.setQuery(_signer.sign(path, QDateTime::currentSecsSinceEpoch() + assetLinkSeconds));
    return url.toString(QUrl::FullyEncoded);
}
