#pragma once
// The contact form: a new customer or supplier or an edit of one, written
// through the outbox.

#include "core/json.h"
#include "records/catalog_records.h"

#include <QCoroTask>

#include <optional>

class AppState;
class QWidget;

// Opens the form in a bottom sheet over `context` (empty for "New contact");
// true once the contact was queued, false when the sheet was dismissed.
QCoro::Task<bool> openContactForm(QWidget *context, AppState &state, std::optional<Json> contact);
// Opens the form filled with a refused contact; saving queues the corrected one
// and drops the refused one in the same store transaction.
QCoro::Task<bool> resendContact(QWidget *context, AppState &state, RefusedRecord refused);
