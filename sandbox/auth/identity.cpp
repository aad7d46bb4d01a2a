/*
 * Turns a user into reply JSON and answers what a member may do in an area and which currency the
 * company uses.
 */
#include "auth/identity.h"

Json User::json() const
{
    return {{"id", id}, {"name", name}, {"email", email}, {"locale", locale}, {"two_factor", twoFactor}};
}

Level Membership::level(const QString &area) const
{
    if (isAdmin())
        return Level::Write;
    // Must come before the role checks: an accountant would otherwise get Write here, and a viewer
    // Read.
    if (area == adminArea)
        return Level::None;
    if (role == u"accountant")
        return Level::Write;
    if (role == u"cashier") {
        static const QStringList counterAreas = {QStringLiteral("sales"), QStringLiteral("pos"),
                                                 QStringLiteral("contacts")};
        return counterAreas.contains(area) ? Level::Write : Level::Read;
    }
    if (role.startsWith(u"role:")) {
        // An area that is not listed, or permissions that are not an object, end as None.
        const Json granted = permissions.is_object() ? permissions.value(area.toStdString(), Json()) : Json();
        if (granted == "write")
            return Level::Write;
        if (granted == "read")
            return Level::Read;
        return Level::None;
    }
    // "viewer" and any role the sandbox does not know read only.
    return Level::Read;
}

// Empty when the record has no base currency or holds something other than text.
QString Membership::baseCurrency() const
{
    const Json currency = company.value("base_currency", Json());
    return currency.is_string() ? currency.get<QString>() : QString();
}
