#pragma once
// Extra sections of the detail view for payroll runs, audit entries, store
// connections and webhooks. Each is built from the record as loaded; a builder
// gives nothing when the record has nothing for it to show.

#include "core/json.h"

class AppState;
class QWidget;

// Each employee of a payroll run with the net pay.
QWidget *payrollLinesSection(AppState &state, const Json &row);
// The members an audit entry changed, the old value against the new one.
QWidget *auditChangesSection(AppState &state, const Json &row);
// The address to paste into the online store's webhook settings.
QWidget *storeWebhookSection(AppState &state, const Json &row);
// The last delivery error of a webhook, else how its requests are signed.
QWidget *webhookNoteSection(AppState &state, const Json &row);
