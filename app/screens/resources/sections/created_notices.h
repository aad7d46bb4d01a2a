#pragma once
// What the form shows once the service created a team member, a store
// connection or a webhook: values the service makes up itself and, for a
// password or a signing secret, shows this once only. Nothing of them is kept
// after the dialog closes.

#include "core/json.h"

#include <QCoroTask>

class QWidget;

// The invitation sent to an existing account, or the new account's temporary password.
QCoro::Task<> teamMemberNotice(QWidget *context, Json reply);
// The address the store must call, to copy into its settings.
QCoro::Task<> storeWebhookNotice(QWidget *context, Json reply);
// The webhook's signing secret, to copy now.
QCoro::Task<> webhookSecretNotice(QWidget *context, Json reply);
