/*
 * Turns a method's description and saved values into the state the form edits, and that state back
 * into the configuration to send. Both directions, initial() and config(), go through the field
 * descriptions and switch on methodFieldType; the type selects the hash that holds the value, so
 * the two switches must stay in step. Trimming happens on the way out, which leaves the typed text
 * in the form as it is.
 */
#include "method_values.h"

namespace {

// Null and the empty text count as blank; false and 0 do not, so initial() keeps such a saved
// choice.
bool blank(const Json &value)
{
    return value.is_null() || (value.is_string() && value.get_ref<const std::string &>().empty());
}

// A saved text; one saved per language reads as the language's entry, or
// else as the first one there is.
QString savedText(const Json &saved, const QString &language)
{
    if (!saved.is_object())
        return json::text(saved);
    const Json &own = json::member(saved, language.toStdString());
    // An entry for the language wins even when it is an empty text; only a missing or null one
    // falls back to the first.
    if (!own.is_null())
        return json::text(own);
    return saved.empty() ? QString() : json::text(saved.begin().value());
}

QList<BankAccount> savedAccounts(const Json &saved)
{
    QList<BankAccount> accounts;
    if (saved.is_array())
        for (const Json &entry : saved) {
            if (!entry.is_object())
                continue;
            BankAccount account;
            for (const char *part : bankAccountParts)
                account.insert(QString::fromLatin1(part), json::text(json::member(entry, part)));
            accounts << account;
        }
    // Nothing saved still offers one account to fill in.
    if (accounts.isEmpty())
        accounts << BankAccount{};
    return accounts;
}

Json firstOption(const Json &field)
{
    const Json &options = json::member(field, "options");
    return options.is_array() && !options.empty() ? options.front() : Json("");
}

Json accountsConfig(const QList<BankAccount> &accounts)
{
    Json list = Json::array();
    for (const BankAccount &account : accounts) {
        // The bank name decides whether an account is sent, so the blank one that savedAccounts
        // offers drops out. For example, bank " Alpha ", currency "usd" and a blank IBAN become
        // {"bank": "Alpha", "currency": "USD"}.
        if (account.value(QStringLiteral("bank")).trimmed().isEmpty())
            continue;
        Json entry = Json::object();
        for (const char *part : bankAccountParts) {
            QString text = account.value(QString::fromLatin1(part)).trimmed();
            if (text.isEmpty())
                continue;
            if (qstrcmp(part, "currency") == 0)
                text = text.toUpper();
            entry[part] = text;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace

QString methodFieldKey(const Json &field)
{
    return json::text(json::member(field, "key"));
}

MethodFieldType methodFieldType(const Json &field)
{
    const Json &type = json::member(field, "type");
    if (type == "select")
        return MethodFieldType::Select;
    if (type == "accounts")
        return MethodFieldType::Accounts;
    if (type == "secret")
        return MethodFieldType::Secret;
    if (type == "textarea")
        return MethodFieldType::Textarea;
    return MethodFieldType::Text;
}

QList<Json> methodFields(const Json &method)
{
    QList<Json> fields;
    const Json &described = json::member(method, "fields");
    if (described.is_array())
        for (const Json &field : described)
            if (field.is_object() && !methodFieldKey(field).isEmpty())
                fields << field;
    return fields;
}

MethodValues MethodValues::initial(const Json &method, const QString &language)
{
    MethodValues values;
    const Json &saved = json::member(method, "values");
    for (const Json &field : methodFields(method)) {
        const QString key = methodFieldKey(field);
        const Json &value = json::member(saved, key.toStdString());
        switch (methodFieldType(field)) {
        case MethodFieldType::Select:
            values.choices.insert(key, blank(value) ? firstOption(field) : value);
            break;
        case MethodFieldType::Accounts:
            values.accounts.insert(key, savedAccounts(value));
            break;
        case MethodFieldType::Secret:
            // Starts empty whatever the saved values contain, and while it stays blank config()
            // leaves the key out.
            values.texts.insert(key, QString());
            break;
        case MethodFieldType::Textarea:
        case MethodFieldType::Text:
            values.texts.insert(key, savedText(value, language));
            break;
        }
    }
    // A method not yet configured starts enabled, whatever is_active says; a configured one is on
    // only when is_active is true. So configured false with is_active false gives true, while
    // configured true with is_active missing gives false.
    values.enabled = json::member(method, "configured") != true || json::member(method, "is_active") == true;
    return values;
}

Json MethodValues::config(const QList<Json> &fields) const
{
    Json config = Json::object();
    for (const Json &field : fields) {
        const QString key = methodFieldKey(field);
        const std::string name = key.toStdString();
        switch (methodFieldType(field)) {
        case MethodFieldType::Select:
            config[name] = choices.value(key, Json(""));
            break;
        case MethodFieldType::Accounts:
            config[name] = accountsConfig(accounts.value(key));
            break;
        case MethodFieldType::Secret:
            // Leaving the key out differs from sending an empty text: the other texts are sent
            // even when empty, so that clearing one reaches the service.
            if (const QString secret = texts.value(key).trimmed(); !secret.isEmpty())
                config[name] = secret;
            break;
        case MethodFieldType::Textarea:
        case MethodFieldType::Text:
            config[name] = texts.value(key).trimmed();
            break;
        }
    }
    return config;
}

bool isHostedMethod(const Json &method)
{
    // Any other type, or none, counts as not hosted, which puts the method among the transfers and
    // wallets.
    return json::member(method, "type") == "hosted";
}
