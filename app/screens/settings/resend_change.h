#pragma once

// "Edit and resend" of a refused change: the editor of its kind opens filled
// with the change's data, and saving queues the corrected change in place of
// the refused one (one store transaction, so neither both nor none are kept).

#include "failed_change.h"

#include <QCoroTask>
#include <QString>

class AppState;
class QWidget;

// Whether this client has an editor for the change's type.
bool canResend(const QString &type);

// Opens the editor over `from`; true once the corrected change was queued.
QCoro::Task<bool> resendFailedChange(QWidget *from, AppState &state, FailedChange change);
