/*
 * Moves a check from pending to verified to spent, with one row per check in the captchas table.
 * The API creates the row and reports its state, the page's form marks it verified, and spend()
 * deletes it. Rows are keyed by the hash of the nonce, and expiry is judged whenever a row is
 * read.
 */
#include "auth/captcha.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "http/html.h"
#include "http/router.h"
#include "auth/secrets.h"
#include "http/server_address.h"

#include <QDateTime>

namespace {

// Times here are in milliseconds, hence the factor 1000 where this is added: 600 becomes 600000,
// ten minutes.
constexpr qint64 lifetimeSeconds = 600;

QString now()
{
    // Expiry is stored and compared as text, so both sides have to come from Clock::format.
    return Clock::format(QDateTime::currentMSecsSinceEpoch());
}

// The language of a page: its "lang" parameter, else the browser's.
Lang pageLang(const Request &request)
{
    return langFromCode(request.param(QStringLiteral("lang"))).value_or(request.lang);
}

} // namespace

void Captcha::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("auth/captcha"), Access::Public, [this](Call &call) {
        // The plain nonce goes out in the reply and only its hash is stored, so each lookup has to
        // hash what it is given.
        const QString nonce = secrets::newToken();
        _database.exec(QStringLiteral("INSERT INTO captchas (nonce, state, expires_at) VALUES (?, 'pending', ?)"),
                       {secrets::hashOf(nonce), Clock::format(QDateTime::currentMSecsSinceEpoch() + lifetimeSeconds * 1000)});
        return Response::json(
            {{"nonce", nonce},
             {"url", _address.link(QStringLiteral("captcha/%1?lang=%2").arg(nonce, langCode(call.lang())))}});
    });
    router.api("GET", QStringLiteral("auth/captcha/{nonce}"), Access::Public,
               [this](Call &call) { return Response::json({{"state", _state(call.captures[0])}}); });

    router.page("GET", QStringLiteral("captcha/{nonce}"), [this](Call &call) {
        const Lang lang = pageLang(call.request);
        const QString state = _state(call.captures[0]);
        if (state != u"pending")
            return Response::html(html::page(lang, translate(Msg::CaptchaTitle, lang),
                                             QStringLiteral("<p>%1</p>").arg(html::escaped(translate(
                                                 state == u"verified" ? Msg::CaptchaDone : Msg::LinkExpired, lang)))));
        // The form names no action, so the browser posts to the page's own address and the "lang"
        // parameter is kept.
        return Response::html(html::page(
            lang, translate(Msg::CaptchaTitle, lang),
            QStringLiteral("<h1>%1</h1><p>%2</p><form method=\"post\"><button type=\"submit\">%3</button></form>")
                .arg(html::escaped(translate(Msg::CaptchaTitle, lang)), html::escaped(translate(Msg::CaptchaPrompt, lang)),
                     html::escaped(translate(Msg::CaptchaButton, lang)))));
    });
    router.page("POST", QStringLiteral("captcha/{nonce}"), [this](Call &call) {
        const Lang lang = pageLang(call.request);
        // Only a pending, unexpired row changes. A second submit updates nothing, yet still
        // answers 200 because the state read below is already verified.
        _database.exec(QStringLiteral("UPDATE captchas SET state = 'verified'"
                                      " WHERE nonce = ? AND state = 'pending' AND expires_at > ?"),
                       {secrets::hashOf(call.captures[0]), now()});
        const bool verified = _state(call.captures[0]) == u"verified";
        return Response::html(html::page(lang, translate(Msg::CaptchaTitle, lang),
                                         QStringLiteral("<p>%1</p>").arg(html::escaped(
                                             translate(verified ? Msg::CaptchaDone : Msg::LinkExpired, lang)))),
                              verified ? 200 : 410);
    });
}

QString Captcha::_state(const QString &nonce)
{
    // The values bind in the order of the question marks: the time first, then the hash. Unknown,
    // spent and outdated nonces all come out as "expired".
    const std::optional<QSqlRecord> row = _database.one(
        QStringLiteral("SELECT state, expires_at > ? FROM captchas WHERE nonce = ?"), {now(), secrets::hashOf(nonce)});
    if (!row || !row->value(1).toBool())
        return QStringLiteral("expired");
    return row->value(0).toString();
}

bool Captcha::spend(const QString &nonce)
{
    if (_state(nonce) != u"verified")
        return false;
    // With the row gone the nonce reads as expired, so it can't serve a second registration.
    _database.exec(QStringLiteral("DELETE FROM captchas WHERE nonce = ?"), {secrets::hashOf(nonce)});
    return true;
}
