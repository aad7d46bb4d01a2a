#pragma once

#include "http/json.h"
#include "http/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A text in the three languages the service speaks.
struct Wording {
    const char *en;
    const char *ar;
    const char *tr;

    QString in(Lang lang) const;
};

// One setting of a payment method, as the client builds its form from it.
struct MethodField {
    const char *key;
    Wording label;
    const char *type;  // "text", "textarea", "secret", "select" or "accounts"
    bool required = false;
    bool ltr = false;
    QStringList options = {};
};

// A way for customers to pay through payment links: a hosted card gateway
// that confirms payments itself, or a transfer or wallet that the company
// confirms when the money arrives.
struct PaymentMethod {
    const char *code;
    Wording name;
    bool hosted;
    QList<MethodField> fields;

    QStringList secretKeys() const;
};

const QList<PaymentMethod> &paymentMethods();
const PaymentMethod *paymentMethodNamed(const QString &code);
// The name customers see for a gateway code; "manual" and unknown codes are
// payment instructions.
QString paymentMethodName(const QString &code, Lang lang);

// A method's settings as checked for saving: what may be shown again and the
// secrets, which may not.
struct MethodConfig {
    Json visible = Json::object();
    Json secrets = Json::object();
};

// Checks `config` against the method's fields and merges the secrets: a
// secret left out (or blank) keeps its saved value, so `saved` holds the
// secrets stored before. Unknown members are dropped. Problems are named
// "config.{key}" (422).
MethodConfig checkMethodConfig(const PaymentMethod &method, const Json &config, const Json &saved);
