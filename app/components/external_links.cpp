/*
 * Decides whether an address may leave the program for the system's default application, and
 * either hands it over or tells the person why not; openExternal asks externalLinkRefusal first,
 * and both parse the same trimmed text strictly, so what was checked is what is opened.
 */
#include "external_links.h"

#include "message_bar.h"
#include "ui.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <optional>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ExternalLinks)
};

} // namespace

std::optional<QString> externalLinkRefusal(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return Tr::tr("There is no address to open.");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return Tr::tr("This is not a valid address: %1").arg(ltr(text));
    const QString scheme = url.scheme();
    const bool web = scheme == u"http" || scheme == u"https";
    // A web address needs a host, a mailto or tel address a path: "https:" and "mailto:" alone are
    // both refused. QUrl gives the scheme in lower case, so "HTTPS" passes too.
    if (web ? url.host().isEmpty() : (scheme != u"mailto" && scheme != u"tel") || url.path().isEmpty())
        return Tr::tr("Only web, e-mail and telephone addresses can be opened. This address was refused: %1")
            .arg(ltr(text));
    return std::nullopt;
}

bool openExternal(const QWidget *context, const QString &address)
{
    if (const std::optional<QString> refusal = externalLinkRefusal(address)) {
        showError(context, *refusal);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode))) {
        showError(context, Tr::tr("No application on this computer could open %1.").arg(ltr(address.trimmed())));
        return false;
    }
    return true;
}
