/*
 * Answers the account requests through one handler per route, each holding `this`, so the object
 * has to outlive the router's use of them. Codes take two requests: the first issues a code under
 * a purpose and prints it, the second redeems it under the same purpose and acts on the result.
 * The handlers dereference optional fields right after fields.check(), which relies on check() not
 * returning once a field has failed.
 */
#include "auth/account_routes.h"

#include "auth/accounts.h"
#include "auth/companies.h"
#include "http/console.h"
#include "http/fields.h"
#include "auth/one_time_codes.h"
#include "http/router.h"
#include "auth/sessions.h"

#include <QRegularExpression>

namespace {

// Lifetimes passed to issue(), in seconds: fifteen minutes for a reset code, ten for the
// verification codes.
constexpr qint64 resetSeconds = 900;
constexpr qint64 verificationSeconds = 600;
constexpr qsizetype minimumPasswordLength = 10;

// A code has to be redeemed under the purpose it was issued for, so each pair of routes shares one
// of these constants.
const QString resetPurpose = QStringLiteral("reset");
const QString emailPurpose = QStringLiteral("verify_email");
const QString phonePurpose = QStringLiteral("verify_phone");

Response message(Msg msg, Lang lang, const QStringList &args = {})
{
    return Response::json({{"message", Text{msg, args}.in(lang)}});
}

} // namespace

Json AccountRoutes::verification(const User &user)
{
    // The modes, the channel and "blocked" are fixed; what varies with the user is the two
    // verified flags and the number.
    return {{"email", {{"mode", "optional"}, {"verified", user.emailVerified}}},
            {"phone", {{"mode", "optional"}, {"verified", user.phoneVerified}, {"channel", "sms"}, {"number", user.phone}}},
            {"blocked", false}};
}

void AccountRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("auth/me"), Access::Signed, [this](Call &call) {
        const User &user = call.user();
        Json companies = Json::array();
        for (const Membership &membership : _companies.membershipsOf(user))
            companies.push_back(Companies::listed(membership));
        Json invitations = Json::array();
        // Invitations are found by address, not by user id, so one sent before the account existed
        // shows up here too. If its company can't be found, the name is left empty and the
        // invitation is still listed.
        for (const Invitation &invitation : _companies.pendingInvitationsFor(user.email)) {
            const std::optional<Json> company = _companies.find(invitation.companyId);
            invitations.push_back({{"id", invitation.id},
                                   {"company", company ? company->value("name", Json("")) : Json("")},
                                   {"role", invitation.role}});
        }
        Json shown = user.json();
        shown["phone"] = user.phone;
        return Response::json(
            {{"user", shown}, {"companies", companies}, {"invitations", invitations}, {"verification", verification(user)}});
    });

    router.api("POST", QStringLiteral("auth/forgot"), Access::Public, [this](Call &call) {
        Fields fields(call.request.json());
        const std::optional<QString> email = fields.text("email", Fields::Required);
        fields.check();
        // The same answer whether or not the address has an account, so the
        // reply tells nobody who is registered.
        if (const std::optional<User> user = _accounts.byEmail(*email))
            say(QStringLiteral("password reset code for %1: %2")
                    .arg(user->email, _codes.issue(user->id, resetPurpose, {}, resetSeconds)));
        return message(Msg::ResetCodeSent, call.lang());
    });

    router.api("POST", QStringLiteral("auth/reset"), Access::Public, [this](Call &call) -> Answer {
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> email = fields.text("email", Fields::Required);
        const std::optional<QString> code = fields.text("code", Fields::Required);
        const Json password = body.value("password", Json());
        // A missing password is null here and gets the same "required" error as a number or an
        // empty string. The length counts UTF-16 units: nine letters are too short, ten pass.
        if (!password.is_string() || password.get<std::string>().empty())
            fields.fail(QStringLiteral("password"), {Msg::FieldRequired, {QStringLiteral("password")}});
        else if (password.get<QString>().size() < minimumPasswordLength)
            fields.fail(QStringLiteral("password"), {Msg::PasswordTooShort});
        fields.check();

        const std::optional<User> user = _accounts.byEmail(*email);
        // An unknown address and a wrong code give the same error, so the reply doesn't tell them
        // apart. The user is tested first because redeem() needs the id.
        if (!user || !_codes.redeem(user->id, resetPurpose, *code))
            throw HttpError::invalid(QStringLiteral("code"), {Msg::ResetCodeInvalid});
        // The first function does the slow hashing and touches no database; the second receives
        // the hash and does the writes. Both hold copies of what they need, since this handler's
        // locals may be gone when they run.
        return call.later([this, secret = password.get<QString>()] { return _accounts.hashPassword(secret); },
                          [this, userId = user->id, lang = call.lang()](const QString &passwordHash) {
                              _accounts.setPasswordHash(userId, passwordHash);
                              // Whoever knew the old password is signed out everywhere.
                              _sessions.closeAll(userId);
                              return message(Msg::PasswordChanged, lang);
                          });
    });

    router.api("POST", QStringLiteral("auth/verification/email"), Access::Signed, [this](Call &call) {
        const User &user = call.user();
        say(QStringLiteral("e-mail verification code for %1: %2")
                .arg(user.email, _codes.issue(user.id, emailPurpose, user.email, verificationSeconds)));
        return message(Msg::EmailCodeSent, call.lang());
    });

    router.api("POST", QStringLiteral("auth/verification/phone"), Access::Signed, [this](Call &call) {
        // A plus, a digit from 1 to 9 and 7 to 14 more digits, so 8 to 15 in all. "+1 555-0100" is
        // cleaned to "+15550100", whose 8 digits just pass.
        static const QRegularExpression international(QStringLiteral("^\\+[1-9][0-9]{7,14}$"));
        Fields fields(call.request.json());
        QString phone = fields.text("phone", Fields::Required).value_or(QString());
        phone.remove(u' ').remove(u'-');
        // A missing phone has already failed as required and is empty text by now; testing ok()
        // first spares it a second error about its format.
        if (fields.ok() && !international.match(phone).hasMatch())
            fields.fail(QStringLiteral("phone"), {Msg::PhoneInvalid});
        fields.check();
        // The cleaned number goes in as the code's detail. The confirm route saves the number from
        // that detail, not from its own request, so the number confirmed is the one the code was
        // issued for.
        say(QStringLiteral("phone verification code for %1: %2")
                .arg(phone, _codes.issue(call.user().id, phonePurpose, phone, verificationSeconds)));
        return message(Msg::PhoneCodeSent, call.lang(), {phone});
    });

    for (const QString &channel : {QStringLiteral("email"), QStringLiteral("phone")}) {
        // Gives auth/verification/email/confirm and auth/verification/phone/confirm. The handler
        // copies the channel, because the loop variable is gone when a request arrives.
        router.api("POST", QStringLiteral("auth/verification/%1/confirm").arg(channel), Access::Signed,
                   [this, channel](Call &call) {
                       Fields fields(call.request.json());
                       const std::optional<QString> code = fields.text("code", Fields::Required);
                       fields.check();
                       const qint64 userId = call.user().id;
                       const std::optional<QString> detail =
                           _codes.redeem(userId, channel == u"email" ? emailPurpose : phonePurpose, *code);
                       if (!detail)
                           throw HttpError::invalid(QStringLiteral("code"), {Msg::VerificationCodeInvalid});
                       if (channel == u"email")
                           _accounts.markEmailVerified(userId);
                       else
                           _accounts.setVerifiedPhone(userId, *detail);
                       // Read again from the database: the call's user was loaded before the
                       // update and would still show the old flags.
                       return Response::json(verification(*_accounts.byId(userId)));
                   });
    }
}
