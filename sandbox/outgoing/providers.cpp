/*
 * Turns a provider's submitted settings into a checked configuration split into visible members
 * and secrets, and lists which drivers a message kind accepts. checkConfig wraps the input in one
 * Fields object and hands it to the SMTP check, the gateway check or a table of recorded
 * providers. These copy only the members they know and note problems in that object as they go.
 * The final check raises the problems, so a configuration is returned only when nothing failed.
 */
#include "outgoing/providers.h"

#include "http/fields.h"
#include "outgoing/delivery.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace providers {

namespace {

// One row of the table below: texts are copied to the visible part, secrets go through keepSecret.
// A provider that is only recorded needs no code of its own, just a row here.
struct ProviderFields {
    const char *driver;
    QList<const char *> texts;
    QList<const char *> secrets;
};

// The fields of the providers that the sandbox records without calling.
const ProviderFields recordedProviders[] = {
    {"twilio", {"account_sid", "from", "messaging_service_sid"}, {"auth_token"}},
    {"vonage", {"api_key", "from"}, {"api_secret"}},
    {"whatsapp_cloud", {"phone_number_id"}, {"token"}},
    {"log", {}, {}},
};

// A new non-empty value wins, otherwise the saved one is carried over, so a form can be sent back
// without showing the secret again. An empty value therefore cannot clear a saved secret. With
// neither, the key stays absent from checked.secrets.
void keepSecret(Fields &fields, const Json &saved, const char *key, MethodConfig &checked)
{
    const std::optional<QString> value = fields.text(key);
    if (value && !value->isEmpty())
        checked.secrets[key] = *value;
    else if (saved.contains(key))
        checked.secrets[key] = saved[key];
}

bool isHostName(const QString &host)
{
    // Each label starts and ends with a letter or digit: "mail.example.com" passes,
    // "-mail.example.com" and "mail..com" do not. IPv6 addresses such as "::1" fail the pattern
    // because of their colons and are accepted by QHostAddress instead.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return name.match(host).hasMatch() || !QHostAddress(host).isNull();
}

// An address that is absent is left out of the result; one that is present must be well formed
// even where the member is optional.
void checkEmailMember(Fields &fields, const char *key, Fields::Need need, MethodConfig &checked)
{
    if (const std::optional<QString> address = fields.text(key, need)) {
        if (isMailAddress(*address))
            checked.visible[key] = *address;
        else
            fields.fail(fields.nameOf(key), {Msg::EmailInvalid});
    }
}

void checkSmtp(Fields &fields, const Json &saved, MethodConfig &checked)
{
    if (const std::optional<QString> host = fields.text("host", Fields::Required)) {
        if (isHostName(*host))
            checked.visible["host"] = *host;
        else
            fields.fail(fields.nameOf("host"), {Msg::HostInvalid, {fields.nameOf("host")}});
    }
    // Without a port the key is left out rather than filled with a default, so readers of the
    // configuration must expect it to be missing.
    if (const std::optional<qint64> port = fields.integer("port")) {
        if (*port >= 1 && *port <= 65535)
            checked.visible["port"] = *port;
        else
            fields.fail(fields.nameOf("port"), {Msg::FieldTooLarge, {fields.nameOf("port"), QStringLiteral("65535")}});
    }
    if (const std::optional<QString> username = fields.text("username"))
        checked.visible["username"] = *username;
    keepSecret(fields, saved, "password", checked);
    checkEmailMember(fields, "from_address", Fields::Required, checked);
    if (const std::optional<QString> name = fields.text("from_name"))
        checked.visible["from_name"] = *name;
    checkEmailMember(fields, "reply_to", Fields::Optional, checked);
    // Encryption is stored even when not given, as "tls".
    checked.visible["encryption"] =
        fields.choice("encryption", {QStringLiteral("tls"), QStringLiteral("ssl")}).value_or(QStringLiteral("tls"));
}

void checkGateway(Fields &fields, const Json &config, MethodConfig &checked)
{
    if (const std::optional<QString> url = fields.text("url", Fields::Required)) {
        // StrictMode rejects malformed addresses instead of repairing them. The scheme and host
        // are tested as well, because a relative address or "mailto:" can be a valid QUrl.
        const QUrl parsed(*url, QUrl::StrictMode);
        if (parsed.isValid() && (parsed.scheme() == u"http" || parsed.scheme() == u"https") && !parsed.host().isEmpty())
            checked.visible["url"] = *url;
        else
            fields.fail(fields.nameOf("url"), {Msg::HttpAddressRequired, {fields.nameOf("url")}});
    }
    checked.visible["method"] = fields.choice("method", {QStringLiteral("POST"), QStringLiteral("GET")}).value_or(QStringLiteral("POST"));
    checked.visible["as"] = fields.choice("as", {QStringLiteral("json"), QStringLiteral("form")}).value_or(QStringLiteral("json"));
    // Params are rebuilt as an object of texts: 5 becomes "5" and true becomes "true". A null,
    // list or nested object is reported under its own name, such as "config.params.key".
    Json params = Json::object();
    const Json given = config.value("params", Json::object());
    if (!given.is_object())
        fields.fail(fields.nameOf("params"), {Msg::FieldObject, {fields.nameOf("params")}});
    else
        for (const auto &[name, value] : given.items()) {
            // The client sends every value as text; numbers and flags are read as theirs.
            if (value.is_string() || value.is_number() || value.is_boolean())
                params[name] = value.is_string() ? value.get<QString>() : QString::fromStdString(value.dump());
            else
                fields.fail(fields.nameOf("params") + u'.' + QString::fromStdString(name),
                            {Msg::FieldText, {fields.nameOf("params") + u'.' + QString::fromStdString(name)}});
        }
    checked.visible["params"] = params;
    checked.visible["sender"] = fields.text("sender").value_or(QString());
}

} // namespace

QStringList driversOf(const QString &kind)
{
    if (kind == u"email")
        return {QStringLiteral("smtp")};
    if (kind == u"sms")
        return {QStringLiteral("twilio"), QStringLiteral("vonage"), QStringLiteral("http"), QStringLiteral("log")};
    if (kind == u"whatsapp")
        return {QStringLiteral("twilio"), QStringLiteral("whatsapp_cloud"), QStringLiteral("http"), QStringLiteral("log")};
    return {};
}

MethodConfig checkConfig(const QString &kind, const QString &driver, const Json &config, const Json &saved)
{
    Fields fields(config, QStringLiteral("config."));
    MethodConfig checked;
    // E-mail is decided by kind alone, the gateway by driver. A driver that matches no row of the
    // table yields an empty configuration.
    if (kind == u"email")
        checkSmtp(fields, saved, checked);
    else if (driver == u"http")
        checkGateway(fields, config, checked);
    else
        for (const ProviderFields &provider : recordedProviders) {
            if (driver != QLatin1String(provider.driver))
                continue;
            for (const char *key : provider.texts)
                if (const std::optional<QString> value = fields.text(key))
                    checked.visible[key] = *value;
            for (const char *key : provider.secrets)
                keepSecret(fields, saved, key, checked);
        }
    fields.check();
    return checked;
}

} // namespace providers
