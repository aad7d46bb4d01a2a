/*
 * Registers the public sign-in, registration and sign-out routes and the platform description. A
 * login first passes the throttle, then has its password checked through call.later, and ends in a
 * session or, for an account with a second factor, in a challenge. The two-factor route trades
 * that challenge and a code for the session. Each outcome tied to a known account is written to
 * the history, while attempts on unknown addresses only reach the throttle.
 */
#include "auth/sign_in_routes.h"

#include "http/access_gate.h"
#include "auth/accounts.h"
#include "auth/captcha.h"
#include "http/console.h"
#include "http/fields.h"
#include "auth/one_time_codes.h"
#include "http/router.h"
#include "auth/sessions.h"
#include "settings.h"
#include "auth/sign_in_history.h"
#include "auth/two_factor.h"

#include <QDateTime>

namespace {

// Five minutes to enter the code after the right password.
constexpr qint64 challengeSeconds = 300;
// Counted in UTF-16 units, as QString::size does. Applied at registration only; login just
// compares.
constexpr qsizetype minimumPasswordLength = 10;

// A password exactly as typed: spaces are part of it.
std::optional<QString> password(const Json &body, Fields &fields, const char *key = "password")
{
    // A missing key reads as null, so it is handled like an explicit null.
    const Json value = body.value(key, Json());
    if (value.is_string() && !value.get<std::string>().empty())
        return value.get<QString>();
    // Missing, null and empty values report FieldRequired; another type, such as the number 12345,
    // reports FieldText.
    fields.fail(QString::fromUtf8(key), {value.is_null() || value.is_string() ? Msg::FieldRequired : Msg::FieldText,
                                        {QString::fromUtf8(key)}});
    return std::nullopt;
}

// Opens a new session on each call, so call it only after every check has passed.
Response signedIn(Sessions &sessions, const User &user, const QString &device, int status = 200)
{
    return Response::json({{"token", sessions.open(user.id, device)}, {"user", user.json()}}, status);
}

} // namespace

// The handlers capture this, so the object must outlive the router's use of them.
void SignInRoutes::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("auth/login"), Access::Public, [this](Call &call) -> Answer {
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> email = fields.text("email", Fields::Required);
        const std::optional<QString> secret = password(body, fields);
        const QString device = fields.text("device").value_or(QString());
        // Must come before *email and *secret are read: both are empty when their field failed.
        fields.check();

        // Asked before the password is checked, so that waiting costs nothing.
        const QString address = call.request.peer.toString();
        if (const std::optional<std::chrono::seconds> wait = _throttle.wait(*email, address))
            throw HttpError(429, "too_many_attempts", {Msg::TooManySignIns, {QString::number(wait->count())}});
        // Counted as a failure until the check succeeds, so that attempts
        // checked at the same time are held back as if they came one by one.
        _throttle.failed(*email, address);
        const std::optional<User> user = _accounts.byEmail(*email);
        // An unknown address goes on with an empty hash and gets the same invalid_credentials
        // answer as a wrong password, so the answer does not tell which addresses have accounts.
        const QString storedHash = user ? _accounts.passwordHash(user->id) : QString();
        // Both lambdas hold copies of what they need, so neither depends on this handler's locals.
        // The first only computes; history, throttle and sessions are left to the second.
        return call.later([this, secret = *secret, storedHash] { return _accounts.passwordMatches(secret, storedHash); },
                          [this, user, email = *email, address, device, peer = call.request.peer](bool matches) {
                              // A history row belongs to a user id, so an unknown address leaves
                              // none.
                              if (user && !matches)
                                  _history.record(user->id, SignInHistory::badPassword, peer, device);
                              if (!user || !matches)
                                  throw HttpError(422, "invalid_credentials", {Msg::BadCredentials},
                                                  {{QStringLiteral("email"), {Msg::BadCredentials}}});
                              // Takes back the failure counted before the check, along with
                              // earlier ones.
                              _throttle.succeeded(email, address);
                              return _signedInOrChallenged(*user, device, peer);
                          });
    });

    router.api("POST", QStringLiteral("auth/login/two-factor"), Access::Public, [this](Call &call) {
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> challenge = fields.text("challenge", Fields::Required);
        const std::optional<QString> code = fields.text("code", Fields::Required);
        fields.check();

        // The challenge carries the user and device from the password step, so this request names
        // neither.
        const std::optional<OneTimeCodes::Challenge> pending = _codes.challenge(*challenge);
        if (!pending)
            throw HttpError(422, "challenge_expired", {Msg::ChallengeExpired});
        const qint64 userId = pending->userId;
        const QHostAddress peer = call.request.peer;
        // The prompt takes either the app's code or a recovery code; a recovery code works once.
        QString method;
        // The app's code is tried first, so a recovery code is looked for and spent only when that
        // fails. If both fail, the failure is counted against the challenge and recorded before
        // the error is thrown.
        if (!_twoFactor.acceptsCode(userId, *code)) {
            if (!_twoFactor.spendRecoveryCode(userId, *code)) {
                _codes.failChallenge(*challenge);
                _history.record(userId, SignInHistory::badCode, peer, pending->device);
                throw HttpError::invalid(QStringLiteral("code"), {Msg::BadCode});
            }
            method = QStringLiteral("recovery_code");
        }
        // Spent only once a code was accepted; a wrong code goes through failChallenge instead.
        _codes.spendChallenge(*challenge);
        _history.record(userId, SignInHistory::success, peer, pending->device, method);
        return signedIn(_sessions, *_accounts.byId(userId), pending->device);
    });

    router.api("POST", QStringLiteral("auth/register"), Access::Public, [this](Call &call) -> Answer {
        const Json body = call.request.json();
        Fields fields(body);
        const std::optional<QString> name = fields.text("name", Fields::Required);
        const std::optional<QString> email = fields.text("email", Fields::Required);
        const std::optional<QString> secret = password(body, fields);
        const QString locale =
            fields.choice("locale", {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("tr")}).value_or(langCode(call.lang()));
        const std::optional<QString> nonce = fields.text("captcha_nonce");
        // The lookup runs only for a well-formed address, so at most one of the two email errors
        // is reported.
        if (email && !Accounts::looksLikeEmail(*email))
            fields.fail(QStringLiteral("email"), {Msg::EmailInvalid});
        else if (email && _accounts.byEmail(*email))
            fields.fail(QStringLiteral("email"), {Msg::EmailTaken});
        if (secret && secret->size() < minimumPasswordLength)
            fields.fail(QStringLiteral("password"), {Msg::PasswordTooShort});
        fields.check();
        // Comes after fields.check() so that a form with another mistake does not use up the
        // captcha nonce.
        if (_settings.captchaOnRegister && !(nonce && _captcha.spend(*nonce)))
            throw HttpError::invalid(QStringLiteral("captcha_nonce"), {Msg::CaptchaRequired});

        const QString device = fields.text("device").value_or(QString());
        return call.later([this, secret = *secret] { return _accounts.hashPassword(secret); },
                          [this, name = *name, email = *email, locale, device](const QString &passwordHash) {
                              // The address may have been taken while the hash was made.
                              if (_accounts.byEmail(email))
                                  throw HttpError::invalid(QStringLiteral("email"), {Msg::EmailTaken});
                              const User user = _accounts.create(
                                  {.name = name, .email = email, .passwordHash = passwordHash, .locale = locale});
                              return signedIn(_sessions, user, device, 201);
                          });
    });

    // Ends only the session whose token came with the request; the user's other devices stay
    // signed in.
    router.api("POST", QStringLiteral("auth/logout"), Access::Signed, [this](Call &call) {
        _sessions.close(AccessGate::bearerToken(call.request));
        return Response::json({{"message", translate(Msg::SignedOut, call.lang())}});
    });

    router.api("GET", QStringLiteral("platform"), Access::Public, [this](Call &) {
        // The sandbox's own support desk: its staff account answers tickets.
        return Response::json({{"name", "Quibelar sandbox"},
                               {"captcha_register", _settings.captchaOnRegister},
                               {"support_email", "support@quibelar.test"},
                               {"support_phone", "+962 6 551 2345"},
                               {"support_whatsapp", "+962 (79) 555-0100"}});
    });
}

Response SignInRoutes::_signedInOrChallenged(const User &user, const QString &device, const QHostAddress &peer)
{
    if (!user.twoFactor) {
        _history.record(user.id, SignInHistory::success, peer, device);
        return signedIn(_sessions, user, device);
    }
    // The device is kept with the challenge because the session is opened by a later request.
    const QString challenge = _codes.issueChallenge(user.id, device, challengeSeconds);
    // Recorded as a requested code, not a success; the two-factor route writes the final outcome.
    _history.record(user.id, SignInHistory::codeRequested, peer, device);
    // The sandbox's stand-in for the authenticator app on the person's phone.
    if (const std::optional<QString> code = _twoFactor.currentCode(user.id))
        say(QStringLiteral("two-factor code for %1: %2").arg(user.email, *code));
    // Holds no token: a client sees two_factor and must send the challenge back with a code.
    return Response::json({{"two_factor", true}, {"challenge", challenge}});
}
