#pragma once

// The payment gateways through which a customer can pay a sales invoice
// online: their display names and which of them a company has switched on.

#include "core/json.h"

#include <QString>
#include <QStringList>

// The display name of a gateway code in the interface language; "Payment
// instructions" for "manual" and for any code without a name of its own.
QString methodLabel(const QString &code);

// The gateways a payment link may use: "manual" first, then the driver of
// every active payment integration in the order listed, each once.
QStringList gatewayChoices(const Json &integrations);
