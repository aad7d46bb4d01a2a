#pragma once
// Loads items or contacts in bulk from a CSV or XLSX file: a dry run first,
// whose report shows row by row what would be created, updated or refused,
// then the real import and a sync.

#include <QCoroTask>
#include <QString>

class AppState;
class QWidget;

// `target` is "items" or "contacts". True when the sheet was closed with
// "Done." after a real import; false when dismissed.
QCoro::Task<bool> openImportSheet(QWidget *context, AppState &state, QString target);
