/*
 * Restores the last session from the preferences and the token store, then carries it through
 * sign-in, choice of company and sign-out. The sign-in requests end in `_signedIn`, which sets the
 * token and then loads the companies with `refreshCompanies`. A company opens through `_open`,
 * which gives the same id to the client and the sync engine; the role and permission questions
 * read the open company's JSON. A logout and a 401 reported by the client both end in
 * `_signedOut`.
 */
#include "app_state.h"

#include "local_db.h"
#include "repo.h"
#include "token_store.h"

#include <QSettings>

namespace Keys {
const QString baseUrl = QStringLiteral("base_url");
// Nothing here writes this key: it is read and removed at start and removed again at sign-out,
// while the token itself goes to the TokenStore.
const QString token = QStringLiteral("token");
const QString user = QStringLiteral("user");
const QString companies = QStringLiteral("companies");
const QString company = QStringLiteral("company");
const QString locale = QStringLiteral("locale");
const QString theme = QStringLiteral("theme");
} // namespace Keys

// "admin" is not among these, because `mayWrite` refuses that area to everyone but owners and
// administrators, whatever a custom role grants.
const QStringList AppState::areas = {
    QStringLiteral("sales"),  QStringLiteral("purchases"),  QStringLiteral("pos"),     QStringLiteral("contacts"),
    QStringLiteral("inventory"), QStringLiteral("accounting"), QStringLiteral("cash"), QStringLiteral("expenses"),
    QStringLiteral("reports"), QStringLiteral("assets"),    QStringLiteral("hr"),
};

namespace {

// Parsing runs without exceptions, so a damaged entry counts as absent and cannot stop the start.
// A stored "null" is valid JSON and comes back as a value.
std::optional<Json> decodedPreference(const QSettings &preferences, const QString &key)
{
    if (!preferences.contains(key))
        return std::nullopt;
    Json value = Json::parse(preferences.value(key).toString().toStdString(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QList<Json> listOf(const Json &value)
{
    QList<Json> list;
    if (value.is_array())
        for (const Json &element : value)
            list.append(element);
    return list;
}

// Starting from an explicit array makes an empty list encode as "[]"; a default Json would encode
// as "null".
Json jsonList(const QList<Json> &list)
{
    Json array = Json::array();
    for (const Json &element : list)
        array.push_back(element);
    return array;
}

} // namespace

AppState::AppState(QSettings &preferences, LocalDb &db, TokenStore &tokens, QObject *parent)
    : QObject(parent), _preferences(preferences), _db(db), _tokens(tokens), _api(std::make_unique<Api>())
{
    // The repo asks for the company through the callback, so it follows later changes of company
    // without being rebuilt.
    _repo = std::make_unique<Repo>(_db, [this] { return companyId(); });
    // Connected before the first read of the token store, so a signal raised during construction
    // already leaves its notice for `takeNotice`.
    connect(&_tokens, &TokenStore::unavailable, this, &AppState::_credentialStorageUnavailable);

    // A token left among the plain preferences by an older version moves to
    // the protected storage once and leaves the preferences.
    std::optional<QString> token = _tokens.read();
    if (_preferences.contains(Keys::token)) {
        const QString plain = _preferences.value(Keys::token).toString();
        // The plain copy goes in either case; it is used only when the protected storage held no
        // token.
        _preferences.remove(Keys::token);
        if (!token && !plain.isEmpty()) {
            token = plain;
            _tokens.write(plain);
        }
    }

    const QString baseUrl = _preferences.value(Keys::baseUrl).toString();
    _api->setBaseUrl(baseUrl.isEmpty() ? Api::defaultBaseUrl : baseUrl);
    _api->setToken(token);
    const QString locale = _preferences.value(Keys::locale).toString();
    _api->setLang(locale.isEmpty() ? QStringLiteral("ar") : locale);

    _sync = std::make_unique<SyncEngine>(_db, *_api);
    // Must be in place before the first request below, whose 401 has to end the restored session.
    _api->onUnauthorized = [this] { _signedOut(); };

    _user = decodedPreference(_preferences, Keys::user);
    _companies = listOf(decodedPreference(_preferences, Keys::companies).value_or(Json::array()));

    // The last company reopens at once, before the server answers or even
    // when it cannot be reached, so offline work starts straight away.
    bool isNumber = false;
    const qint64 stored = _preferences.value(Keys::company).toLongLong(&isNumber);
    // An absent or non-numeric entry leaves `isNumber` false. Looking the id up first keeps
    // `_open` from throwing out of the constructor when the stored list no longer has that
    // company.
    if (isNumber && _companyWithId(stored))
        _open(stored);

    if (signedIn())
        _refreshInBackground();
}

AppState::~AppState()
{
    _sync->dispose();
}

// Only an integer id counts; with an id such as "12" in quotes the result is empty, as if no
// company were open.
std::optional<qint64> AppState::companyId() const
{
    if (!_company)
        return std::nullopt;
    const Json &id = json::member(*_company, "id");
    if (!id.is_number_integer())
        return std::nullopt;
    return id.get<qint64>();
}

QString AppState::role() const
{
    // The two branches have different value categories, so the result is a temporary copy whose
    // life the reference extends; it does not point into `_company`.
    const Json &role = _company ? json::member(*_company, "role") : Json();
    // No open company and a company without a role both count as "viewer", which none of the write
    // rules below name.
    return role.is_null() ? QStringLiteral("viewer") : json::text(role);
}

// A role such as "role:12" is custom and is judged by its permissions; "cashier" is built in.
bool AppState::customRole() const
{
    return role().startsWith(u"role:");
}

std::optional<Json> AppState::permissions() const
{
    const Json &permissions = _company ? json::member(*_company, "permissions") : Json();
    if (!permissions.is_object())
        return std::nullopt;
    return permissions;
}

bool AppState::canWrite() const
{
    const QString current = role();
    if (current == u"owner" || current == u"admin" || current == u"accountant")
        return true;
    const std::optional<Json> granted = permissions();
    if (!granted)
        return false;
    // Iterating a JSON object visits its values, so {"sales": "read", "hr": "write"} gives true:
    // one writable area is enough. Use `mayWrite` for a particular area.
    return std::any_of(granted->begin(), granted->end(), [](const Json &level) { return level == "write"; });
}

bool AppState::mayWrite(const QString &area) const
{
    const QString current = role();
    if (current == u"owner" || current == u"admin")
        return true;
    // Stands before the accountant and custom-role rules so that neither can reach administration.
    if (area == u"admin")
        return false;
    if (current == u"accountant")
        return true;
    if (current == u"cashier")
        return area == u"sales" || area == u"pos" || area == u"contacts";
    const std::optional<Json> granted = permissions();
    return granted && json::member(*granted, area.toStdString()) == "write";
}

// Built-in roles see every area, and so does the "viewer" assumed when no company is open. A
// custom role without a permissions object sees none.
bool AppState::can(const QString &area) const
{
    if (!customRole())
        return true;
    const std::optional<Json> granted = permissions();
    if (!granted)
        return false;
    const Json &level = json::member(*granted, area.toStdString());
    return level == "read" || level == "write";
}

QString AppState::baseCurrency() const
{
    return _company ? json::text(json::member(*_company, "base_currency")) : QString();
}

QLocale AppState::locale() const
{
    return QLocale(_api->lang());
}

QString AppState::themeMode() const
{
    const QString mode = _preferences.value(Keys::theme).toString();
    // `setTheme` stores its argument unchecked, so any unknown value, or none, is read as "system"
    // here.
    return mode == u"light" || mode == u"dark" ? mode : QStringLiteral("system");
}

bool AppState::verificationBlocked() const
{
    // Matches only the JSON boolean; the text "true" or the number 1 does not block.
    return _verification && json::member(*_verification, "blocked") == true;
}

bool AppState::verificationSuggested() const
{
    if (!_verification)
        return false;
    for (const char *channel : {"email", "phone"}) {
        const Json &state = json::member(*_verification, channel);
        // An absent "verified" counts as not verified: {"email": {"mode": "optional"}} is enough
        // for a suggestion.
        if (state.is_object() && json::member(state, "mode") == "optional" && json::member(state, "verified") != true)
            return true;
    }
    return false;
}

// Tries the current language, then Arabic, English and Turkish, skipping empty texts. With "tr"
// current, {"tr": "", "en": "Cash"} gives "Cash". A value with none of these, such as {"fr":
// "Caisse"}, yields the first string found.
QString AppState::t(const Json &value) const
{
    if (!value.is_object())
        return json::text(value);
    for (const QString &key : {_api->lang(), QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("tr")}) {
        const Json &text = json::member(value, key.toStdString());
        if (text.is_string() && !text.get_ref<const std::string &>().empty())
            return json::text(text);
    }
    for (const Json &text : value)
        if (text.is_string())
            return json::text(text);
    return {};
}

QCoro::Task<> AppState::login(QString email, QString password)
{
    // Bodies are built before co_await: GCC 12 miscompiles braced initialisers
    // holding string literals inside a co_await expression.
    Json body = {{"email", email}, {"password", password}, {"device", "quibel-app"}};
    Json reply = co_await _api->post(QStringLiteral("auth/login"), std::move(body), {.expectObject = true});
    // Thrown before anything is stored, so the sign-in state stays as it was until
    // `loginTwoFactor` succeeds with this challenge.
    if (json::member(reply, "two_factor") == true)
        throw TwoFactorRequired(json::text(json::member(reply, "challenge")));
    co_await _signedIn(std::move(reply));
}

QCoro::Task<> AppState::loginTwoFactor(QString challenge, QString code)
{
    Json body = {{"challenge", challenge}, {"code", code}};
    Json reply = co_await _api->post(QStringLiteral("auth/login/two-factor"), std::move(body), {.expectObject = true});
    co_await _signedIn(std::move(reply));
}

QCoro::Task<> AppState::registerAccount(QString name, QString email, QString password, std::optional<QString> captchaNonce)
{
    Json body = {{"name", name}, {"email", email}, {"password", password}, {"locale", _api->lang()}};
    if (captchaNonce)
        body["captcha_nonce"] = *captchaNonce;
    Json reply = co_await _api->post(QStringLiteral("auth/register"), std::move(body), {.expectObject = true});
    co_await _signedIn(std::move(reply));
}

// `reply` is taken by value so that it lives in the coroutine frame, where `token` can keep
// referring to it. A reply without a usable token throws before any state changes.
QCoro::Task<> AppState::_signedIn(Json reply)
{
    const Json &token = json::member(reply, "token");
    if (!token.is_string() || token.empty())
        throw ApiException(tr("The server's answer did not include a sign-in token."), std::nullopt);
    // Set before `refreshCompanies`, which returns without effect when it started with no token.
    // If that request fails, the new token is already kept and the user remains signed in.
    _api->setToken(json::text(token));
    _user = json::member(reply, "user");
    _tokens.write(json::text(token));
    _preferences.setValue(Keys::user, QString::fromUtf8(json::encode(*_user)));
    co_await refreshCompanies();
}

QCoro::Task<> AppState::logout()
{
    try {
        // Sent while the token is still set, since requests read it when they are built.
        co_await _api->post(QStringLiteral("auth/logout"));
    } catch (const std::exception &) {
        // Signing out never fails: the local state is cleared anyway.
    }
    _signedOut();
}

void AppState::_signedOut()
{
    // A 401 to the logout request runs this through the hook first; the call from `logout` then
    // finds no token and does not emit `changed` twice.
    if (!signedIn())
        return;
    _sync->detach();
    _api->setToken(std::nullopt);
    _api->setCompanyId(std::nullopt);
    _company.reset();
    _user.reset();
    _tokens.remove();
    for (const QString &key : {Keys::token, Keys::user, Keys::company, Keys::companies})
        _preferences.remove(key);
    Q_EMIT changed();
}

QCoro::Task<> AppState::refreshCompanies()
{
    const std::optional<QString> askedWith = _api->token();
    const Json reply = co_await _api->get(QStringLiteral("auth/me"), Json::object(), {.expectObject = true});
    // Only the answer for the session that is still current may change what is
    // shown and kept: after a sign-out, or another sign-in, a late answer would
    // bring the previous user's companies back.
    if (!askedWith || _api->token() != askedWith)
        co_return;
    const Json &user = json::member(reply, "user");
    // Without a "user" member the whole reply is taken as the user.
    _user = user.is_null() ? reply : user;
    _companies = listOf(json::member(reply, "companies"));
    _invitations = listOf(json::member(reply, "invitations"));
    const Json &verification = json::member(reply, "verification");
    _verification = verification.is_null() ? std::nullopt : std::optional<Json>(verification);
    // Kept so that the next start can find and open the stored company before the server answers.
    _preferences.setValue(Keys::companies, QString::fromUtf8(json::encode(jsonList(_companies))));
    Q_EMIT changed();
}

// The state is passed as a parameter, not captured: parameters are copied into the coroutine
// frame, while a capture would vanish with the temporary lambda at the first suspension. Nobody
// awaits the task, so it must catch its own errors.
void AppState::_refreshInBackground()
{
    // The stored lists stay in use when the service cannot be reached.
    [](AppState *state) -> QCoro::Task<> {
        try {
            co_await state->refreshCompanies();
        } catch (const std::exception &) {
        }
    }(this);
}

// Returns a copy, so the open company survives when `refreshCompanies` replaces the list.
std::optional<Json> AppState::_companyWithId(qint64 id) const
{
    for (const Json &company : _companies) {
        const Json &companyId = json::member(company, "id");
        if (companyId.is_number_integer() && companyId.get<qint64>() == id)
            return company;
    }
    return std::nullopt;
}

// Keeps `_company`, the client's company and the attached company in step, and throws before
// touching any of them. It neither stores the choice nor emits `changed`, which lets the
// constructor use it too.
void AppState::_open(qint64 id)
{
    std::optional<Json> company = _companyWithId(id);
    if (!company)
        throw std::invalid_argument("no company with that id");
    _company = std::move(company);
    _api->setCompanyId(id);
    _sync->attach(id);
}

void AppState::selectCompany(qint64 id)
{
    // Checked before anything is stored, so a wrong id leaves no trace.
    if (!_companyWithId(id))
        throw std::invalid_argument("no company with that id");
    _preferences.setValue(Keys::company, id);
    _open(id);
    Q_EMIT changed();
}

// The user stays signed in. Without the stored id, the next start opens no company.
void AppState::leaveCompany()
{
    _sync->detach();
    _company.reset();
    _api->setCompanyId(std::nullopt);
    _preferences.remove(Keys::company);
    Q_EMIT changed();
}

QCoro::Task<> AppState::createCompany(Json body)
{
    const Json reply = co_await _api->post(QStringLiteral("companies"), std::move(body));
    // Must come before `selectCompany`, which accepts only ids in the loaded list. It also
    // precedes the id check, so the list is updated even when the reply names no id.
    co_await refreshCompanies();
    const Json &id = json::member(reply, "id");
    if (!id.is_number_integer())
        throw ApiException(tr("The server did not say which company it created."), std::nullopt);
    selectCompany(id.get<qint64>());
}

// Turns an object into a list: {"shop": "Retail"} becomes one entry with key "shop" and name
// "Retail". Any other kind of reply gives an empty list.
QCoro::Task<QList<Json>> AppState::templates()
{
    const Json reply = co_await _api->get(QStringLiteral("templates"));
    QList<Json> list;
    if (reply.is_object())
        for (const auto &[key, name] : reply.items())
            list.append(Json{{"key", key}, {"name", name}});
    co_return list;
}

QCoro::Task<> AppState::answerInvitation(qint64 id, bool accept)
{
    // For id 7 and `accept` true the path is "invitations/7/accept". The refresh afterwards
    // updates both the invitations and the companies.
    co_await _api->post(QStringLiteral("invitations/%1/%2").arg(id).arg(accept ? u"accept"_qs : u"decline"_qs));
    co_await refreshCompanies();
}

void AppState::setServer(const QString &address)
{
    const QString trimmed = address.trimmed();
    _api->setBaseUrl(trimmed);
    _preferences.setValue(Keys::baseUrl, trimmed);
}

// Affects requests built from now on, and also `t` and `locale`, which read the language from the
// client.
void AppState::setLocale(const QString &code)
{
    _api->setLang(code);
    _preferences.setValue(Keys::locale, code);
    Q_EMIT changed();
}

void AppState::setTheme(const QString &mode)
{
    _preferences.setValue(Keys::theme, mode);
    Q_EMIT changed();
}

// Held in memory only; the next `refreshCompanies` replaces it with the server's answer.
void AppState::setVerification(const Json &verification)
{
    _verification = verification;
    Q_EMIT changed();
}

void AppState::_credentialStorageUnavailable()
{
    if (_noticeGiven)
        return;
    // Separate from `_notice`, which `takeNotice` empties: the flag stays set, so repeated signals
    // do not bring the notice back.
    _noticeGiven = true;
    _notice = tr("This computer has no protected place for your sign-in, so it is kept only until you close "
                 "Quibelar. You will be asked to sign in again next time.");
    Q_EMIT changed();
}

std::optional<QString> AppState::takeNotice()
{
    return std::exchange(_notice, std::nullopt);
}
