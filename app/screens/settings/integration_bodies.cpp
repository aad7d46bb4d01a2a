/*
 * Turns the texts typed in the settings forms into the JSON bodies that save an integration, and
 * holds the table of messaging providers those forms are built from. Both body builders collect a
 * config object and hand it to the same helper, which wraps it with kind, driver and active flag.
 * The messaging side is driven by the provider table: the fields listed for a provider decide
 * which typed texts are sent, except for the HTTP gateway, whose config is put together by hand.
 * Nothing here keeps state between calls.
 */
#include "integration_bodies.h"

#include <QCoreApplication>

namespace {

// A secret goes exactly as typed (a password may begin or end with a space);
// anything else trimmed.
QString sent(const QString &typed, bool secret)
{
    return secret ? typed : typed.trimmed();
}

// The envelope shared by email, SMS and WhatsApp. `config` is taken by value and moved in, so
// callers hand over their object and must not read it afterwards.
Json integration(const char *kind, const QString &driver, bool enabled, Json config)
{
    Json body = Json::object();
    body["kind"] = kind;
    body["driver"] = driver;
    body["is_active"] = enabled;
    body["config"] = std::move(config);
    return body;
}

} // namespace

Json SmtpSettings::body() const
{
    Json config = Json::object();
    // Emptiness is judged on the trimmed text but a secret is sent untrimmed: a password of two
    // spaces is left out, while " abc" goes with its leading space. A left out key is absent from
    // the config, not sent as an empty string.
    const auto add = [&config](const char *key, const QString &typed, bool secret = false) {
        if (!typed.trimmed().isEmpty())
            config[key] = sent(typed, secret);
    };
    add("host", host);
    if (!port.trimmed().isEmpty()) {
        // "587" or " 587 " goes as the number 587, "58x" as null, and a blank port is not sent at
        // all. The null keeps a mistyped port apart from one that was left empty.
        bool whole = false;
        const int number = port.trimmed().toInt(&whole);
        config["port"] = whole ? Json(number) : Json(nullptr);
    }
    add("username", username);
    add("password", password, true);
    add("from_address", fromAddress);
    add("from_name", fromName);
    add("reply_to", replyTo);
    config["encryption"] = encryption;
    return integration("email", QStringLiteral("smtp"), enabled, std::move(config));
}

bool isIntegration(const Json &integration, const char *kind, const char *driver)
{
    // Both must match, since one driver can serve two kinds: "twilio" is offered for SMS and for
    // WhatsApp, and a saved one of the first says nothing about the second.
    return json::text(json::member(integration, "kind")) == QLatin1String(kind) &&
           json::text(json::member(integration, "driver")) == QLatin1String(driver);
}

namespace Messaging {

namespace {

// The label texts are marked here and translated where they are shown.
const MessagingProvider twilio{"twilio", QT_TRANSLATE_NOOP("MessagingCard", "Twilio"),
                               {{"account_sid", QT_TRANSLATE_NOOP("MessagingCard", "Account SID")},
                                {"auth_token", QT_TRANSLATE_NOOP("MessagingCard", "Auth Token"), true},
                                {"from", QT_TRANSLATE_NOOP("MessagingCard", "Sender number")},
                                {"messaging_service_sid",
                                 QT_TRANSLATE_NOOP("MessagingCard", "Messaging Service SID (optional)")}}};
const MessagingProvider vonage{"vonage", QT_TRANSLATE_NOOP("MessagingCard", "Vonage (Nexmo)"),
                               {{"api_key", QT_TRANSLATE_NOOP("MessagingCard", "API Key")},
                                {"api_secret", QT_TRANSLATE_NOOP("MessagingCard", "API Secret"), true},
                                {"from", QT_TRANSLATE_NOOP("MessagingCard", "Sender number")}}};
const MessagingProvider whatsappCloud{"whatsapp_cloud", QT_TRANSLATE_NOOP("MessagingCard", "WhatsApp Cloud (Meta)"),
                                      {{"phone_number_id", QT_TRANSLATE_NOOP("MessagingCard", "Phone number ID")},
                                       {"token", QT_TRANSLATE_NOOP("MessagingCard", "Access token"), true}}};
const MessagingProvider httpGateway{
    "http",
    QT_TRANSLATE_NOOP("MessagingCard", "HTTP gateway (local SMS company)"),
    {{"url", QT_TRANSLATE_NOOP("MessagingCard", "URL (https://)")},
     {"to_param", QT_TRANSLATE_NOOP("MessagingCard", "Recipient number field name")},
     {"message_param", QT_TRANSLATE_NOOP("MessagingCard", "Message text field name")},
     {"sender_param", QT_TRANSLATE_NOOP("MessagingCard", "Sender field name (optional)")},
     {"sender", QT_TRANSLATE_NOOP("MessagingCard", "Sender name")},
     {"extra", QT_TRANSLATE_NOOP("MessagingCard", "Extra fields (one per line: key=value)")}}};
// Without fields, its config is saved as an empty object and its form shows no inputs.
const MessagingProvider logOnly{"log", QT_TRANSLATE_NOOP("MessagingCard", "Test (log only)"), {}};

} // namespace

const QStringList &kinds()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList all{QStringLiteral("sms"), QStringLiteral("whatsapp")};
    return all;
}

QList<MessagingProvider> providers(const QString &kind)
{
    // Any other kind gets the SMS list. Neither list is ever empty, which providerAfterSwitch
    // relies on, and the order here is the order of the choices in the form.
    if (kind == u"whatsapp")
        return {twilio, whatsappCloud, httpGateway, logOnly};
    return {twilio, vonage, httpGateway, logOnly};
}

MessagingProvider provider(const QString &code)
{
    // The test provider is not in the loop because it is also the fallback: "log" and an unknown
    // code both end at the last return.
    for (const MessagingProvider &each : {twilio, vonage, whatsappCloud, httpGateway})
        if (code == QLatin1String(each.code))
            return each;
    return logOnly;
}

QString providerAfterSwitch(const QString &kind, const QString &provider)
{
    // From SMS to WhatsApp, "twilio" stays because both kinds offer it, while "vonage" is not in
    // the WhatsApp list and becomes that list's first, "twilio".
    const QList<MessagingProvider> offered = providers(kind);
    for (const MessagingProvider &each : offered)
        if (provider == QLatin1String(each.code))
            return provider;
    return QString::fromLatin1(offered.first().code);
}

QString initialText(const QString &key)
{
    // The two names a gateway request needs start with a usual value instead of blank, so a new
    // form already yields "to" and "message" parameters. Every other field starts empty.
    if (key == u"to_param")
        return QStringLiteral("to");
    if (key == u"message_param")
        return QStringLiteral("message");
    return {};
}

Json gatewayParams(const QHash<QString, QString> &texts)
{
    Json params = Json::object();
    // The typed name becomes the key and the marker its value: "to_param" typed as "phone" gives
    // "phone": "{to}". A blank name adds no parameter, which is how the optional sender is left
    // out.
    const auto placeholder = [&params, &texts](const char *key, const char *value) {
        const QString name = texts.value(QLatin1String(key)).trimmed();
        if (!name.isEmpty())
            params[name.toStdString()] = value;
    };
    placeholder("to_param", "{to}");
    placeholder("message_param", "{message}");
    placeholder("sender_param", "{sender}");
    for (const QString &line : texts.value(QStringLiteral("extra")).split(u'\n')) {
        // Splits at the first "=", so "token=a=b" gives the key "token" and the value "a=b". Below
        // 1 covers both a line without "=" (-1) and one that begins with it (0).
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 1)
            continue;
        // A line such as " =x" names no parameter at all.
        const QString key = line.left(equals).trimmed();
        // An empty value is kept: "flag=" sends "flag" as an empty string. These lines come after
        // the placeholders, so "to=123" replaces a "{to}" stored under "to".
        if (!key.isEmpty())
            params[key.toStdString()] = line.mid(equals + 1).trimmed();
    }
    return params;
}

Json body(const QString &kind, const QString &provider, const QHash<QString, QString> &texts, const Gateway &gateway,
          bool enabled)
{
    Json config = Json::object();
    // Unlike the other providers' fields, the gateway's url and sender are sent even when blank,
    // and the field names typed for the placeholders go inside "params", not as config keys of
    // their own.
    if (provider == u"http") {
        config["url"] = texts.value(QStringLiteral("url")).trimmed();
        config["method"] = gateway.method;
        config["as"] = gateway.as;
        config["params"] = gatewayParams(texts);
        config["sender"] = texts.value(QStringLiteral("sender")).trimmed();
    } else {
        // The global lookup needs its namespace here, as the parameter `provider` hides the
        // function. Texts typed for another provider may still be in the hash, so the field list
        // decides what is sent.
        for (const ProviderField &field : Messaging::provider(provider).fields) {
            const QString typed = texts.value(QLatin1String(field.key));
            if (!typed.trimmed().isEmpty())
                config[field.key] = sent(typed, field.secret);
        }
    }
    // Any kind but "whatsapp" is saved as "sms", the same split that providers() makes.
    return integration(kind == u"whatsapp" ? "whatsapp" : "sms", provider, enabled, std::move(config));
}

} // namespace Messaging
