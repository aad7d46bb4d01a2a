/*
 * Stores each company as one JSON text in its row, with members and invitations in tables of their
 * own. A membership is put together from the member row's role, the company's JSON and, for a
 * custom role, the permissions in the record store. Invitations belong to an e-mail address, not
 * to a user. Closing one only changes its status, so a caller that accepts an invitation has to
 * add the member itself.
 */
#include "auth/companies.h"

#include "auth/accounts.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <QSqlRecord>

namespace {

Json decode(const QVariant &text)
{
    // Parsing throws on text that isn't JSON, so the column has to hold what dump() wrote.
    return Json::parse(text.toString().toStdString());
}

Invitation toInvitation(const QSqlRecord &row)
{
    return {row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toString(), row.value(3).toString()};
}

const QString invitationColumns = QStringLiteral("SELECT id, company_id, email, role FROM invitations");

} // namespace

Json Companies::create(Json company)
{
    // The database gives the id. One sent along in `company` would otherwise replace it in the
    // update() below.
    company.erase("id");
    // The body contains the id, which is known only after the insert, so the row starts as '{}'
    // and is filled by a second statement. With id 7, {"name": "X"} is stored with "id": 7 beside
    // the name.
    const qint64 id = _database.scalar(QStringLiteral("INSERT INTO companies (body) VALUES ('{}') RETURNING id")).toLongLong();
    Json stored = {{"id", id}};
    stored.update(company);
    _database.exec(QStringLiteral("UPDATE companies SET body = ? WHERE id = ?"),
                   {QString::fromStdString(stored.dump()), id});
    return stored;
}

std::optional<Json> Companies::find(qint64 companyId)
{
    const QVariant body = _database.scalar(QStringLiteral("SELECT body FROM companies WHERE id = ?"), {companyId});
    return body.isValid() ? std::optional(decode(body)) : std::nullopt;
}

void Companies::save(const Json &company)
{
    // Replaces the whole text, so `company` has to be complete, as find() or create() returned it,
    // and not just the changed keys. Without an "id", at() throws; an id with no row changes
    // nothing.
    _database.exec(QStringLiteral("UPDATE companies SET body = ? WHERE id = ?"),
                   {QString::fromStdString(company.dump()), company.at("id").get<qint64>()});
}

void Companies::addMember(qint64 companyId, qint64 userId, const QString &role)
{
    _database.exec(QStringLiteral("INSERT INTO members (company_id, user_id, role) VALUES (?, ?, ?)"),
                   {companyId, userId, role});
}

void Companies::setRole(qint64 companyId, qint64 userId, const QString &role)
{
    _database.exec(QStringLiteral("UPDATE members SET role = ? WHERE company_id = ? AND user_id = ?"),
                   {role, companyId, userId});
}

void Companies::removeMember(qint64 companyId, qint64 userId)
{
    _database.exec(QStringLiteral("DELETE FROM members WHERE company_id = ? AND user_id = ?"), {companyId, userId});
}

std::optional<Json> Companies::_customRole(qint64 companyId, const QString &role)
{
    // A custom role is stored as "role:" and the id of its record: "role:12" looks up record 12
    // among this company's roles. Other names, and a rest that isn't a number such as "role:x",
    // give nothing.
    if (!role.startsWith(u"role:"))
        return std::nullopt;
    bool ok = false;
    const qint64 roleId = role.mid(5).toLongLong(&ok);
    return ok ? _records.find(companyId, QStringLiteral("roles"), roleId) : std::nullopt;
}

std::optional<QString> Companies::customRoleName(qint64 companyId, const QString &role)
{
    const std::optional<Json> custom = _customRole(companyId, role);
    if (!custom)
        return std::nullopt;
    // A custom role without a name gives an empty string; nothing means there is no such custom
    // role.
    return custom->value("name", Json("")).get<QString>();
}

std::optional<Membership> Companies::membership(qint64 companyId, const User &user)
{
    const QVariant role = _database.scalar(QStringLiteral("SELECT role FROM members WHERE company_id = ? AND user_id = ?"),
                                           {companyId, user.id});
    const std::optional<Json> company = find(companyId);
    // A missing member row and a missing company give the same result, which lets the access gate
    // answer both alike.
    if (!role.isValid() || !company)
        return std::nullopt;
    Membership membership{.companyId = companyId, .userId = user.id, .userName = user.name,
                          .role = role.toString(), .permissions = Json::object(), .company = *company};
    // For a role that isn't custom, or whose record can't be found, the permissions stay an empty
    // object. Only the role text tells these cases apart.
    if (const std::optional<Json> custom = _customRole(companyId, membership.role))
        membership.permissions = custom->value("permissions", Json::object());
    return membership;
}

QList<Membership> Companies::membershipsOf(const User &user)
{
    QList<Membership> memberships;
    // The query supplies just the ids; membership() then loads each one with several lookups of
    // its own. A member row whose company is gone is left out.
    for (const QSqlRecord &row :
         _database.all(QStringLiteral("SELECT company_id FROM members WHERE user_id = ? ORDER BY company_id"), {user.id}))
        if (std::optional<Membership> found = membership(row.value(0).toLongLong(), user))
            memberships.append(*found);
    return memberships;
}

QList<TeamMember> Companies::members(qint64 companyId)
{
    QList<TeamMember> team;
    // Only the id, address and name are filled in. The other fields of these users keep their
    // defaults, so they say nothing about verification or two-factor.
    for (const QSqlRecord &row :
         _database.all(QStringLiteral("SELECT users.id, users.email, users.name, members.role FROM members"
                                      " JOIN users ON users.id = members.user_id WHERE members.company_id = ?"
                                      " ORDER BY users.id"),
                       {companyId}))
        team.append({User{.id = row.value(0).toLongLong(), .email = row.value(1).toString(), .name = row.value(2).toString()},
                     row.value(3).toString()});
    return team;
}

qint64 Companies::invite(qint64 companyId, const QString &email, const QString &role)
{
    return _database
        .scalar(QStringLiteral("INSERT INTO invitations (company_id, email, role, status, created_at)"
                               " VALUES (?, ?, ?, 'pending', ?) RETURNING id"),
                {companyId, Accounts::normalEmail(email), role, _clock.next()})
        .toLongLong();
}

QList<Invitation> Companies::pendingInvitationsFor(const QString &email)
{
    QList<Invitation> invitations;
    for (const QSqlRecord &row : _database.all(invitationColumns + QStringLiteral(" WHERE email = ? AND status = 'pending' ORDER BY id"),
                                               {Accounts::normalEmail(email)}))
        invitations.append(toInvitation(row));
    return invitations;
}

std::optional<Invitation> Companies::pendingInvitation(qint64 invitationId, const QString &email)
{
    // The address has to match as well as the id, so the id of someone else's invitation finds
    // nothing.
    const std::optional<QSqlRecord> row = _database.one(
        invitationColumns + QStringLiteral(" WHERE id = ? AND email = ? AND status = 'pending'"),
        {invitationId, Accounts::normalEmail(email)});
    return row ? std::optional(toInvitation(*row)) : std::nullopt;
}

void Companies::closeInvitation(qint64 invitationId, const QString &status)
{
    // Both lookups above ask for 'pending', so any other status takes the invitation out of them
    // while its row stays.
    _database.exec(QStringLiteral("UPDATE invitations SET status = ? WHERE id = ?"), {status, invitationId});
}

Json Companies::listed(const Membership &membership)
{
    Json company = {{"id", membership.companyId},
                    {"name", membership.company.value("name", Json(""))},
                    {"base_currency", membership.company.value("base_currency", Json(""))},
                    {"role", membership.role}};
    // Permissions are sent for custom roles alone, even when empty; for other roles the key is
    // absent.
    if (membership.role.startsWith(u"role:"))
        company["permissions"] = membership.permissions;
    return company;
}
