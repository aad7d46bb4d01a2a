#pragma once

#include <QCoroTask>

class QDialog;

// Opens `dialog` modal to its window and hands back its result code once it
// finishes; QDialog::Rejected when it is destroyed first. It never runs a
// nested event loop (no exec()). The caller keeps the dialog and may read its
// fields afterwards.
QCoro::Task<int> openDialog(QDialog *dialog);
