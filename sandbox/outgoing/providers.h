#pragma once

#include "documents/payment_methods.h"

#include <QString>
#include <QStringList>

// The providers that carry a company's messages: its own SMTP server for
// e-mail, and for SMS and WhatsApp the known services, any HTTP gateway of a
// local SMS company, or the test provider that only records.
namespace providers {

inline const QStringList messageKinds = {QStringLiteral("email"), QStringLiteral("sms"), QStringLiteral("whatsapp")};

// The drivers a message kind can use; empty for other kinds.
QStringList driversOf(const QString &kind);

// Checks a provider's `config` for saving, as payment methods' are checked:
// a secret ("password", "auth_token", "api_secret", "token") left out or
// blank keeps its value in `saved`; unknown members are dropped; problems
// are named "config.{key}" (422).
MethodConfig checkConfig(const QString &kind, const QString &driver, const Json &config, const Json &saved);

} // namespace providers
