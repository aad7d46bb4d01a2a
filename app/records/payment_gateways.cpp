/*
 * Turns gateway codes into names to show and picks, from a company's integration list, the codes a
 * payment link may offer. The two functions work independently and share no state.
 */
#include "payment_gateways.h"

#include <QCoreApplication>
#include <QHash>

QString methodLabel(const QString &code)
{
    // Brand names stay as the brands write them; only descriptive names are translated.
    static const QHash<QString, const char *> names{
        {QStringLiteral("paypal"), "PayPal"},
        {QStringLiteral("shamcash"), QT_TRANSLATE_NOOP("Gateways", "Sham Cash")},
        {QStringLiteral("bank_transfer"), QT_TRANSLATE_NOOP("Gateways", "Bank transfer")},
        {QStringLiteral("stripe"), "Stripe"},
        {QStringLiteral("paytr"), "PayTR"},
        {QStringLiteral("iyzico"), "iyzico"},
        {QStringLiteral("tap"), "Tap Payments"},
        {QStringLiteral("paddle"), "Paddle"},
        {QStringLiteral("cliq"), "CliQ"},
        {QStringLiteral("stcpay"), "STC Pay"},
        {QStringLiteral("wallet"), QT_TRANSLATE_NOOP("Gateways", "E-wallet")},
    };
    // A code missing from the table yields a null pointer, which selects the fallback text. Brand
    // names go through translate() too, which returns its source text when no translation exists.
    const char *name = names.value(code);
    return name ? QCoreApplication::translate("Gateways", name)
                : QCoreApplication::translate("Gateways", "Payment instructions");
}

QStringList gatewayChoices(const Json &integrations)
{
    QStringList choices{QStringLiteral("manual")};
    // Accepts both a bare array and an object that wraps the array in "data".
    const Json &list = integrations.is_object() ? json::member(integrations, "data") : integrations;
    if (!list.is_array())
        return choices;
    for (const Json &integration : list) {
        const QString driver = json::text(json::member(integration, "driver"));
        // The contains() test keeps the first place of a repeated driver: stripe, tap, stripe
        // gives manual, stripe, tap.
        if (json::text(json::member(integration, "kind")) == u"payment" && json::member(integration, "is_active") == true
            && !driver.isEmpty() && !choices.contains(driver))
            choices << driver;
    }
    return choices;
}
