#include "http/access_gate.h"

#include "auth/accounts.h"
#include "auth/companies.h"
#include "auth/sessions.h"

#include <QRegularExpression>

QString AccessGate::bearerToken(const Request &request)
{
    const QByteArray header = request.header("Authorization").trimmed();
    if (!header.startsWith("Bearer ") && !header.startsWith("bearer "))
        return {};
    return QString::fromLatin1(header.mid(7).trimmed());
}

User AccessGate::authenticate(const Request &request)
{
    const QString token = bearerToken(request);
    const std::optional<qint64> userId = token.isEmpty() ? std::nullopt : _sessions.userOf(token);
    const std::optional<User> user = userId ? _accounts.byId(*userId) : std::nullopt;
    if (!user)
        throw HttpError::unauthenticated();
    return *user;
}

Membership AccessGate::admit(const User &user, const Request &request)
{
    const QByteArray header = request.header("X-Company").trimmed();
    if (header.isEmpty())
        throw HttpError(422, "company_required", {Msg::CompanyRequired});
    // Only the plain spelling of an id: "+1", "01" or "1\0" read as 1 by a
    // lenient parser would name a company the sender did not write.
    static const QRegularExpression plainId(QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]{0,17}")));
    if (!plainId.match(QString::fromLatin1(header)).hasMatch())
        throw HttpError(422, "invalid_company", {Msg::CompanyInvalid});
    const qint64 companyId = header.toLongLong();
    // An unknown company and someone else's look the same from outside.
    const std::optional<Membership> membership = _companies.membership(companyId, user);
    if (!membership)
        throw HttpError(403, "not_a_member", {Msg::NotAMember});
    return *membership;
}
