#pragma once
// Uploads a bank statement (CSV or XLSX) for one cash box. The file goes to
// the service as it is: reading its columns is the service's work. On success
// the sheet closes and hands over the new statement's page data; on a
// refusal it stays open with the file and what was typed.

#include "core/json.h"

#include <QCoroTask>

class AppState;
class QWidget;

// The service's answer to the upload, or null when the sheet was dismissed.
QCoro::Task<Json> openImportStatementSheet(QWidget *context, AppState &state);

// The text fields of the upload: the cash box always, the name and the
// balances only when typed (trimmed).
QMap<QString, QString> statementUploadFields(const Json &cashBoxId, const QString &name, const QString &opening,
                                             const QString &closing);
