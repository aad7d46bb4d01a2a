#include "dialogs.h"

#include "keyboard.h"
#include "pending.h"

#include <QDialog>

QCoro::Task<int> openDialog(QDialog *dialog)
{
    const Pending<int> result;
    QObject::connect(dialog, &QDialog::finished, dialog, [result](int code) { result.resolve(code); });
    QObject::connect(dialog, &QObject::destroyed, [result] { result.resolve(QDialog::Rejected); });
    askBeforeEscape(dialog);
    dialog->open();
    co_return co_await result;
}
