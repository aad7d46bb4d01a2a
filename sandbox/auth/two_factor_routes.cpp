/*
 * Serves the security page of the signed-in account. Showing the secret, switching off and
 * renewing recovery codes go through _afterPassword, which checks the body, compares the password
 * as deferred work and then runs the route's own step. Confirming takes a code in place of the
 * password, and the two reads take neither. The routes keep no state; changes are made by
 * TwoFactor.
 */
#include "auth/two_factor_routes.h"

#include "auth/accounts.h"
#include "auth/sign_in_history.h"
#include "auth/two_factor.h"
#include "http/fields.h"

namespace {

// Shared by confirm and renewal, so both answer with the same shape.
Json codesReply(const QStringList &codes)
{
    Json list = Json::array();
    for (const QString &code : codes)
        list.push_back(code);
    return {{"recovery_codes", list}};
}

} // namespace

// Returns before the password is checked. The route's step runs in the second callback, so a wrong
// password throws before anything is changed.
Answer TwoFactorRoutes::_afterPassword(Call &call, std::function<Response(const User &user)> then)
{
    const Json body = call.request.json();
    Fields fields(body);
    // As typed: spaces are part of a password.
    const Json given = body.value("password", Json());
    if (!given.is_string() || given.get<std::string>().empty())
        fields.fail(QStringLiteral("password"), {Msg::FieldRequired, {QStringLiteral("password")}});
    // Stops on a missing or empty password, so the conversion to text below has a string to work
    // on.
    fields.check();
    const User user = call.user();
    // User, password and stored hash are captured by value, because both callbacks can run after
    // this function's locals are gone. The hash is read here, ahead of the work.
    return call.later(
        [this, password = given.get<QString>(), stored = _accounts.passwordHash(user.id)] {
            return _accounts.passwordMatches(password, stored);
        },
        [user, then = std::move(then)](bool matches) {
            if (!matches)
                throw HttpError::invalid(QStringLiteral("password"), {Msg::WrongPassword});
            return then(user);
        });
}

void TwoFactorRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("auth/two-factor"), Access::Signed, [this](Call &call) {
        const qint64 userId = call.user().id;
        return Response::json({{"enabled", _accounts.twoFactorKey(userId).has_value()},
                               {"recovery_left", _twoFactor.recoveryCodesLeft(userId)}});
    });

    // The answer carries the secret both as QR rows and as text, for apps that cannot scan.
    router.api("POST", QStringLiteral("auth/two-factor/setup"), Access::Signed, [this](Call &call) {
        return _afterPassword(call, [this](const User &user) {
            const TwoFactor::Setup setup = _twoFactor.start(user);
            Json rows = Json::array();
            for (const QString &row : setup.qr)
                rows.push_back(row);
            return Response::json({{"qr", rows}, {"secret", setup.secret}});
        });
    });

    router.api("POST", QStringLiteral("auth/two-factor/confirm"), Access::Signed, [this](Call &call) {
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> code = fields.text("code", Fields::Required);
        fields.check();
        // The code may be dereferenced because check has already refused a body without one.
        return Response::json(codesReply(_twoFactor.confirm(call.user(), *code)));
    });

    router.api("POST", QStringLiteral("auth/two-factor/disable"), Access::Signed, [this](Call &call) {
        return _afterPassword(call, [this](const User &user) {
            _twoFactor.turnOff(user.id);
            return Response::json({{"enabled", false}});
        });
    });

    router.api("POST", QStringLiteral("auth/two-factor/recovery-codes"), Access::Signed, [this](Call &call) {
        return _afterPassword(call, [this](const User &user) {
            return Response::json(codesReply(_twoFactor.renewRecoveryCodes(user)));
        });
    });

    router.api("GET", QStringLiteral("auth/logins"), Access::Signed, [this](Call &call) {
        return Response::json(_history.recent(call.user().id));
    });
}
