#pragma once

#include <QCoroTask>
#include <QString>

class QDialog;
class QWidget;

// Opens `dialog` modal to its window and hands back its result code once it
// finishes; QDialog::Rejected when it is destroyed first. It never runs a
// nested event loop (no exec()). The caller keeps the dialog and may read its
// fields afterwards.
QCoro::Task<int> openDialog(QDialog *dialog);

struct Confirmation {
    QString title{};
    QString question{};
    QString proceed{};  // the text of the button that says yes
    bool danger = false;  // the yes button in the error colour
};

// Asks a yes-or-no question before something that cannot be taken back.
// Cancel is the default button, so Enter and Escape both keep things as they
// are; true only when the person chose the yes button.
QCoro::Task<bool> confirm(QWidget *context, Confirmation confirmation);
