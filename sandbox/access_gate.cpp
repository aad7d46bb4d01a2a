/*
 * Works out who sends a request and which company it acts for. The bearer token leads through a
 * session to an account, and that user is then checked against the company in X-Company. A failure
 * at either step throws, so a returned user or membership can be used as it is.
 */
#include "access_gate.h"

#include "accounts.h"
#include "companies.h"
#include "sessions.h"

QString AccessGate::bearerToken(const Request &request)
{
    const QByteArray header = request.header("Authorization").trimmed();
    if (!header.startsWith("Bearer ") && !header.startsWith("bearer "))
        return {};
    // Seven is the length of "Bearer " in either accepted spelling, so "Bearer abc" gives "abc".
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
    bool ok = false;
    const qint64 companyId = header.toLongLong(&ok);
    // An unknown company and someone else's look the same from outside.
    const std::optional<Membership> membership = ok ? _companies.membership(companyId, user) : std::nullopt;
    if (!membership)
        throw HttpError(403, "not_a_member", {Msg::NotAMember});
    return *membership;
}
