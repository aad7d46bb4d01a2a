#pragma once
// The item form: a new item or an edit of one, written through the outbox.

#include "core/json.h"
#include "records/catalog_records.h"

#include <QCoroTask>

#include <optional>

class AppState;
class QWidget;

// Opens the form in a bottom sheet over `context` (empty for "New item");
// true once the item was queued, false when the sheet was dismissed.
QCoro::Task<bool> openItemForm(QWidget *context, AppState &state, std::optional<Json> item);
// Opens the form filled with a refused item; saving queues the corrected one
// and drops the refused one in the same store transaction.
QCoro::Task<bool> resendItem(QWidget *context, AppState &state, RefusedRecord refused);
