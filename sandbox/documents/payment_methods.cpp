/*
 * Holds the fixed catalogue of payment methods and checks the settings a company saves for one of
 * them. Small builder functions make the field descriptions, and the catalogue strings them
 * together into methods; lookups by code then hand out pointers into that one list. The check
 * walks the chosen method's fields, picks a reader by each field's type string, and sorts the
 * results into a visible part and a secret part. Problems gather in a Fields reader along the way
 * and are raised together at the end.
 */
#include "documents/payment_methods.h"

#include "http/fields.h"

namespace {

const Wording instructionsLabel = {"Instructions for the customer", "تعليمات للعميل", "Müşteri için talimatlar"};
const Wording modeLabel = {"Mode", "الوضع", "Mod"};
const Wording secretKeyLabel = {"Secret key", "المفتاح السري", "Gizli anahtar"};
const Wording walletLabel = {"Wallet number", "رقم المحفظة", "Cüzdan numarası"};

// Optional by default; "manual" passes true because these instructions are its only field.
MethodField instructions(bool required = false)
{
    return {"instructions", instructionsLabel, "textarea", required};
}
MethodField ltrText(const char *key, Wording label)
{
    return {key, label, "text", true, true};
}
MethodField secret(const char *key, Wording label)
{
    return {key, label, "secret", true, true};
}
MethodField mode(QStringList options)
{
    // The false for ltr is spelled out only to reach options, since the members are filled by
    // position.
    return {"mode", modeLabel, "select", true, false, std::move(options)};
}

// Works as the list of accepted members: anything else in an entry is never read, so it is
// dropped.
const QStringList accountParts = {QStringLiteral("bank"), QStringLiteral("account_name"), QStringLiteral("account_number"),
                                  QStringLiteral("iban"), QStringLiteral("swift"), QStringLiteral("currency")};

// A bank account as stored: its known parts, trimmed, the currency in capitals.
Json bankAccount(const Json &entry, const QString &prefix, Fields &fields)
{
    Fields account(entry, prefix);
    Json stored = Json::object();
    for (const QString &part : accountParts) {
        const std::string key = part.toStdString();
        const std::optional<QString> value = account.text(key.c_str(), part == u"bank" ? Fields::Required : Fields::Optional);
        // Blank parts are left out rather than stored empty; a currency of " usd " is stored as
        // "USD".
        if (value && !value->trimmed().isEmpty())
            stored[key] = part == u"currency" ? value->trimmed().toUpper() : value->trimmed();
    }
    // The account has its own reader, so its problems must be handed to the caller's one to be
    // seen by the final check.
    fields.adopt(account);
    return stored;
}

} // namespace

QString Wording::in(Lang lang) const
{
    return QString::fromUtf8(lang == Lang::Ar ? ar : lang == Lang::Tr ? tr : en);
}

// Gives the keys in field order: merchant_key and merchant_salt for "paytr", an empty list for
// "bank_transfer".
QStringList PaymentMethod::secretKeys() const
{
    QStringList keys;
    for (const MethodField &field : fields)
        if (QByteArray(field.type) == "secret")
            keys.append(QString::fromLatin1(field.key));
    return keys;
}

const QList<PaymentMethod> &paymentMethods()
{
    // Built once on the first call and never changed, so pointers to its entries stay valid until
    // the program ends. A field type that checkMethodConfig does not name is read there as text,
    // so a new kind of secret must keep the type "secret" or it lands among the visible values.
    static const QList<PaymentMethod> methods = {
        {"stripe", {"Stripe", "Stripe", "Stripe"}, true,
         {ltrText("publishable_key", {"Publishable key", "المفتاح العام", "Yayımlanabilir anahtar"}),
          secret("secret_key", secretKeyLabel), mode({QStringLiteral("test"), QStringLiteral("live")})}},
        {"paypal", {"PayPal", "PayPal", "PayPal"}, true,
         {ltrText("client_id", {"Client ID", "معرّف العميل", "İstemci kimliği"}),
          secret("client_secret", {"Client secret", "سر العميل", "İstemci gizli anahtarı"}),
          mode({QStringLiteral("sandbox"), QStringLiteral("live")})}},
        {"paytr", {"PayTR", "PayTR", "PayTR"}, true,
         {ltrText("merchant_id", {"Merchant ID", "معرّف التاجر", "Mağaza numarası"}),
          secret("merchant_key", {"Merchant key", "مفتاح التاجر", "Mağaza anahtarı"}),
          secret("merchant_salt", {"Merchant salt", "ملح التاجر", "Mağaza gizli tuzu"})}},
        {"iyzico", {"iyzico", "iyzico", "iyzico"}, true,
         {ltrText("api_key", {"API key", "مفتاح الواجهة البرمجية", "API anahtarı"}), secret("secret_key", secretKeyLabel),
          mode({QStringLiteral("sandbox"), QStringLiteral("live")})}},
        {"tap", {"Tap Payments", "تاب للمدفوعات", "Tap Payments"}, true,
         {ltrText("public_key", {"Public key", "المفتاح العام", "Açık anahtar"}), secret("secret_key", secretKeyLabel)}},
        {"bank_transfer", {"Bank transfer", "حوالة بنكية", "Banka havalesi"}, false,
         {{"accounts", {"Bank accounts", "الحسابات البنكية", "Banka hesapları"}, "accounts", true}, instructions()}},
        {"cliq", {"CliQ", "كليك", "CliQ"}, false,
         {ltrText("alias", {"CliQ alias", "الاسم المستعار في كليك", "CliQ takma adı"}), instructions()}},
        {"shamcash", {"Sham Cash", "شام كاش", "Sham Cash"}, false, {ltrText("wallet_number", walletLabel), instructions()}},
        {"stcpay", {"STC Pay", "STC Pay", "STC Pay"}, false, {ltrText("wallet_number", walletLabel), instructions()}},
        {"wallet", {"E-wallet", "المحفظة الإلكترونية", "E-cüzdan"}, false, {ltrText("wallet_number", walletLabel), instructions()}},
        {"manual", {"Payment instructions", "تعليمات الدفع", "Ödeme talimatları"}, false, {instructions(true)}},
    };
    return methods;
}

// The match is exact, including case, and an unknown code gives null.
const PaymentMethod *paymentMethodNamed(const QString &code)
{
    for (const PaymentMethod &method : paymentMethods())
        if (code == QLatin1String(method.code))
            return &method;
    return nullptr;
}

QString paymentMethodName(const QString &code, Lang lang)
{
    const PaymentMethod *method = paymentMethodNamed(code);
    // The fallback is used without a null check, so the catalogue must keep its "manual" entry.
    return (method ? method : paymentMethodNamed(QStringLiteral("manual")))->name.in(lang);
}

// The loop follows the method's fields, not the members of config, which is how unknown members
// fall away.
MethodConfig checkMethodConfig(const PaymentMethod &method, const Json &config, const Json &saved)
{
    Fields fields(config, QStringLiteral("config."));
    MethodConfig checked;
    for (const MethodField &field : method.fields) {
        const QByteArray type(field.type);
        const std::string key = field.key;
        // The secret branch does not pass this on, because a missing secret is a problem only when
        // no saved value can stand in for it.
        const Fields::Need need = field.required ? Fields::Required : Fields::Optional;
        if (type == "secret") {
            // Left out or blank: the saved value stays, and must exist when required.
            const std::optional<QString> value = fields.text(field.key);
            // A blank value never clears a saved secret; it can only be replaced by another one.
            if (value && !value->trimmed().isEmpty())
                checked.secrets[key] = value->trimmed();
            else if (saved.contains(key))
                checked.secrets[key] = saved[key];
            else if (field.required)
                fields.fail(fields.nameOf(field.key), {Msg::FieldRequired, {fields.nameOf(field.key)}});
        } else if (type == "select") {
            if (const std::optional<QString> value = fields.choice(field.key, field.options, need))
                checked.visible[key] = *value;
        } else if (type == "accounts") {
            const std::optional<Json> entries = fields.objects(field.key, need);
            Json accounts = Json::array();
            // The index goes into the name, so a problem with the second account's bank is
            // reported under "config.accounts.1.bank".
            for (std::size_t index = 0; entries && index < entries->size(); ++index)
                accounts.push_back(bankAccount((*entries)[index], fields.nameOf(field.key) + QStringLiteral(".%1.").arg(index), fields));
            // An entry is stored for each one given, so this catches a list that was sent but is
            // empty.
            if (entries && accounts.empty() && field.required)
                fields.fail(fields.nameOf(field.key), {Msg::FieldRequired, {fields.nameOf(field.key)}});
            // Set even when no list was read, so the key then holds an empty array.
            checked.visible[key] = accounts;
        } else if (config.is_object() && config.value(key, Json()).is_object()) {
            // Texts may be given per language, as the customer reads them.
            if (const std::optional<Json> value = fields.translated(field.key, need))
                checked.visible[key] = *value;
        } else if (const std::optional<QString> value = fields.text(field.key, need)) {
            checked.visible[key] = value->trimmed();
        }
    }
    // Comes after the loop so that one reply can name the problems of several fields, and before
    // the return so that a half-filled result is not handed back.
    fields.check();
    return checked;
}
