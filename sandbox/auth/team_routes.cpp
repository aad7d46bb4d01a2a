/*
 * Serves a company's team and its custom roles. Members carry their role as text: a built-in name,
 * or "role:" and the id of a role record. The routes share _memberOf to resolve the member in the
 * path, _chosenRole to read and validate the requested role, and _member to shape the answer.
 * Every route checks the caller's right to the admin area before doing anything else.
 */
#include "auth/team_routes.h"

#include "auth/accounts.h"
#include "auth/companies.h"
#include "http/fields.h"
#include "storage/record_store.h"
#include "http/router.h"
#include "auth/secrets.h"

#include <algorithm>

namespace {

// The collection name under which the record store keeps custom roles.
const QString roles = QStringLiteral("roles");
// "owner" is missing on purpose of the checks below: a request cannot give that role to anyone.
const QStringList builtInRoles = {QStringLiteral("admin"), QStringLiteral("accountant"), QStringLiteral("cashier"),
                                  QStringLiteral("viewer")};

Response noContent()
{
    return {.status = 204, .contentType = {}, .body = {}};
}

// A permission record with one level per area: "none" where the body says nothing.
Json permissionsFrom(Fields &fields, const Json &body)
{
    // Errors are only collected in fields, so the caller must run fields.check() before storing
    // the result.
    Json permissions = Json::object();
    // Without the key this is an empty object, and every area ends up as "none". An explicit null
    // is not an object and is refused.
    const Json given = body.value("permissions", Json::object());
    if (!given.is_object()) {
        fields.fail(QStringLiteral("permissions"), {Msg::FieldObject, {QStringLiteral("permissions")}});
        return permissions;
    }
    // Each bad entry is reported under its own key: {"garden": "read"} fails as
    // "permissions.garden".
    for (const auto &[area, level] : given.items())
        if (!TeamRoutes::areas().contains(QString::fromStdString(area)) || (level != "none" && level != "read" && level != "write"))
            fields.fail(QStringLiteral("permissions.") + QString::fromStdString(area),
                        {Msg::FieldChoice, {QStringLiteral("permissions.") + QString::fromStdString(area)}});
    // Built from the known areas, not from the body, so the result has exactly one entry per area.
    // {"sales": "read"} gives read for sales and "none" for the other ten.
    for (const QString &area : TeamRoutes::areas())
        permissions[area.toStdString()] = given.value(area.toStdString(), Json("none"));
    return permissions;
}

// Twelve characters from an alphabet without look-alikes, shown once.
QString temporaryPassword()
{
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise give a
    // negative index.
    for (const char byte : secrets::randomBytes(12))
        password.append(alphabet[static_cast<unsigned char>(byte) % alphabet.size()]);
    return password;
}

} // namespace

// The one list of areas: permissions are validated and filled in against it, and the roles route
// sends it to clients as "modules".
const QStringList &TeamRoutes::areas()
{
    static const QStringList list = {QStringLiteral("sales"),   QStringLiteral("purchases"), QStringLiteral("contacts"),
                                     QStringLiteral("inventory"), QStringLiteral("cash"),    QStringLiteral("expenses"),
                                     QStringLiteral("accounting"), QStringLiteral("reports"), QStringLiteral("pos"),
                                     QStringLiteral("assets"),   QStringLiteral("hr")};
    return list;
}

Json TeamRoutes::_member(qint64 companyId, qint64 userId, const QString &role, const QString &name, const QString &email)
{
    Json row = {{"id", userId}, {"name", name}, {"email", email}, {"role", role}};
    // Only a role with a custom name gets these two keys; other rows carry just "role".
    if (const std::optional<QString> roleName = _companies.customRoleName(companyId, role)) {
        row["role_name"] = *roleName;
        row["custom_role"] = role;  // what an edit sends back to keep it
    }
    return row;
}

// Compares the stored role text exactly, so a custom role has to be passed as its full key, such
// as "role:7".
qint64 TeamRoutes::_holders(qint64 companyId, const QString &role)
{
    qint64 count = 0;
    for (const TeamMember &member : _companies.members(companyId))
        count += member.role == role;
    return count;
}

// Returns the role text to store. An empty result is possible only when creating is false, and
// means the request named no role.
QString TeamRoutes::_chosenRole(const Membership &member, const Json &body, bool creating)
{
    Fields fields(body);
    std::optional<QString> custom = fields.text("custom_role");
    // A custom role's key in "role" (as a member row carries it) names that role too.
    const Json &asked = body.value("role", Json());
    // Reached only without "custom_role", so that field wins when both are sent.
    if (!custom && asked.is_string() && QString::fromStdString(asked.get<std::string>()).startsWith(u"role:"))
        custom = QString::fromStdString(asked.get<std::string>());
    // The custom role wins over the built-in one it refines.
    const std::optional<QString> builtIn = custom ? std::nullopt : fields.choice("role", builtInRoles);
    // "role:12" yields id 12, which must exist in the caller's own company. "role:abc" does not
    // parse, and text without the prefix leaves ok false, so both are refused.
    if (custom) {
        bool ok = false;
        const qint64 roleId = custom->startsWith(u"role:") ? custom->mid(5).toLongLong(&ok) : 0;
        if (!ok || !_records.find(member.companyId, roles, roleId))
            fields.fail(QStringLiteral("custom_role"), {Msg::FieldReference, {QStringLiteral("custom_role")}});
    }
    fields.check();
    if (custom)
        return *custom;
    // A new member without a stated role becomes an accountant; an edit gets an empty string and
    // keeps the old role.
    return builtIn.value_or(creating ? QStringLiteral("accountant") : QString());
}

// An unknown user and a user outside this company get the same not-found answer, so ids of other
// companies' users are not revealed.
std::pair<User, Membership> TeamRoutes::_memberOf(const Call &call)
{
    const std::optional<User> user = _accounts.byId(call.id());
    const std::optional<Membership> membership = user ? _companies.membership(call.company(), *user) : std::nullopt;
    if (!membership)
        throw HttpError::recordNotFound();
    return {*user, *membership};
}

void TeamRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("team"), Access::Member, [this](Call &call) {
        // Even listing the team asks for write access, unlike the list of roles, which asks for
        // read.
        call.requireWrite(adminArea);
        Json team = Json::array();
        for (const TeamMember &member : _companies.members(call.company()))
            team.push_back(_member(call.company(), member.user.id, member.role, member.user.name, member.user.email));
        return Response::json(team);
    });

    router.api("POST", QStringLiteral("team"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> email = fields.text("email", Fields::Required);
        const std::optional<QString> name = fields.text("name");
        const std::optional<QString> password = fields.text("password");
        if (email && !Accounts::looksLikeEmail(*email))
            fields.fail(QStringLiteral("email"), {Msg::EmailInvalid});
        if (password && password->size() < 10)
            fields.fail(QStringLiteral("password"), {Msg::PasswordTooShort});
        fields.check();
        // Validates with its own Fields, so role errors show up only once the email and password
        // have passed.
        const QString role = _chosenRole(call.member(), body, true);

        // Someone who already has an account joins only by accepting.
        if (const std::optional<User> existing = _accounts.byEmail(*email)) {
            if (_companies.membership(call.company(), *existing))
                throw HttpError::invalid(QStringLiteral("email"), {Msg::AlreadyMember});
            // Asking again does not stack invitations: the one still pending stands.
            const QList<Invitation> pending = _companies.pendingInvitationsFor(existing->email);
            // The list is looked up by email and may hold other companies' invitations, so it is
            // narrowed to this one.
            const auto standing = std::find_if(pending.cbegin(), pending.cend(), [&](const Invitation &invitation) {
                return invitation.companyId == call.company();
            });
            if (standing == pending.cend())
                _companies.invite(call.company(), existing->email, role);
            // Reports the role that really applies: with a "viewer" invitation pending, asking
            // again as "cashier" still answers "viewer".
            const QString invitedAs = standing == pending.cend() ? role : standing->role;
            return Response::json({{"invited", true}, {"email", existing->email}, {"role", invitedAs}}, 201);
        }
        const QString chosenPassword = password.value_or(temporaryPassword());
        // Without a name, the part of the email before the @ is used.
        const User user = _accounts.create({.name = name.value_or(email->section(u'@', 0, 0)),
                                            .email = *email,
                                            .passwordHash = _accounts.hashPassword(chosenPassword),
                                            .locale = langCode(call.lang())});
        // Follows the account's creation because it needs the new user's id.
        _companies.addMember(call.company(), user.id, role);
        Json row = _member(call.company(), user.id, role, user.name, user.email);
        row["invited"] = false;
        // The account receives only the hash, so a generated password has to be returned here; one
        // the caller chose is not echoed.
        if (!password)
            row["temporary_password"] = chosenPassword;
        return Response::json(row, 201);
    });

    router.api("GET", QStringLiteral("team/{id}"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        const auto [user, membership] = _memberOf(call);
        return Response::json(_member(call.company(), user.id, membership.role, user.name, user.email));
    });

    router.api("PATCH", QStringLiteral("team/{id}"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        const auto [user, membership] = _memberOf(call);
        // Checked before the body is read, so the owner's role stays as it is whatever the request
        // asks for.
        if (membership.role == u"owner")
            throw HttpError(422, "owner_protected", {Msg::OwnerProtected});
        QString role = _chosenRole(call.member(), call.request.json(), false);
        // A request that names no role leaves the member's role unchanged.
        if (role.isEmpty())
            role = membership.role;
        _companies.setRole(call.company(), user.id, role);
        return Response::json(_member(call.company(), user.id, role, user.name, user.email));
    });

    router.api("DELETE", QStringLiteral("team/{id}"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        const auto [user, membership] = _memberOf(call);
        if (membership.role == u"owner")
            throw HttpError(422, "owner_protected", {Msg::OwnerProtected});
        // Ends the membership in this company; the user's account is not deleted here.
        _companies.removeMember(call.company(), user.id);
        return noContent();
    });

    router.api("GET", QStringLiteral("roles"), Access::Member, [this](Call &call) {
        call.requireRead(adminArea);
        Json list = Json::array();
        // Each role is a copy, so the member count goes into the answer without being written to
        // the store.
        for (Json role : _records.list(call.company(), roles, {}).rows) {
            role["members"] = _holders(call.company(), role.value("key", Json("")).get<QString>());
            list.push_back(std::move(role));
        }
        Json modules = Json::array();
        for (const QString &area : areas())
            modules.push_back(area);
        return Response::json({{"modules", modules}, {"data", list}});
    });

    router.api("POST", QStringLiteral("roles"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> name = fields.text("name", Fields::Required);
        const Json permissions = permissionsFrom(fields, body);
        fields.check();
        // Stored in two steps because the key contains the id that insert assigns: id 7 becomes
        // "role:7", the form _chosenRole accepts.
        Json role = _records.insert(call.company(), roles, {{"name", *name}, {"permissions", permissions}});
        role["key"] = QStringLiteral("role:%1").arg(role["id"].get<qint64>());
        return Response::json(_records.replace(call.company(), roles, std::move(role)), 201);
    });

    router.api("PATCH", QStringLiteral("roles/{id}"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        // Works on a copy, so a failed check below leaves the stored role untouched.
        std::optional<Json> role = _records.find(call.company(), roles, call.id());
        if (!role)
            throw HttpError::recordNotFound();
        const Json body = call.request.json();
        Fields fields(body);
        if (const std::optional<QString> name = fields.text("name"))
            (*role)["name"] = *name;
        // Given permissions replace the whole set: sending only {"cash": "read"} turns every other
        // area to "none". Without the key the old set stays.
        if (body.contains("permissions"))
            (*role)["permissions"] = permissionsFrom(fields, body);
        fields.check();
        return Response::json(_records.replace(call.company(), roles, std::move(*role)));
    });

    router.api("DELETE", QStringLiteral("roles/{id}"), Access::Member, [this](Call &call) {
        call.requireWrite(adminArea);
        // The record is loaded first because its key is what members hold and what _holders
        // counts.
        const std::optional<Json> role = _records.find(call.company(), roles, call.id());
        if (!role)
            throw HttpError::recordNotFound();
        // Taking a role from its holders would change what they may do unseen.
        if (_holders(call.company(), role->value("key", Json("")).get<QString>()) > 0)
            throw HttpError(422, "role_in_use", {Msg::RoleInUse});
        _records.remove(call.company(), roles, call.id());
        return noContent();
    });
}
