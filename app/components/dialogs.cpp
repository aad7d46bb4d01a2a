#include "dialogs.h"

#include "keyboard.h"
#include "pending.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

QCoro::Task<int> openDialog(QDialog *dialog)
{
    const Pending<int> result;
    // The awaiting code resumes once the dialog has finished handling the
    // click, not inside it: it may well close the page that owns the dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, [result](int code) { result.resolve(code); },
                     Qt::QueuedConnection);
    QObject::connect(dialog, &QObject::destroyed, [result] { result.resolve(QDialog::Rejected); });
    askBeforeEscape(dialog);
    dialog->open();
    co_return co_await result;
}

QCoro::Task<bool> confirm(QWidget *context, Confirmation confirmation)
{
    auto *box = new QMessageBox(QMessageBox::Question, confirmation.title, confirmation.question,
                                QMessageBox::NoButton, context);
    box->setObjectName(QStringLiteral("confirmAction"));
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The look is set before the box adopts and styles the button.
    auto *proceed = new QPushButton(confirmation.proceed);
    proceed->setObjectName(QStringLiteral("proceed"));
    if (confirmation.danger)
        proceed->setProperty("kind", "danger");
    box->addButton(proceed, QMessageBox::AcceptRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    const QPointer<QMessageBox> guard(box);
    co_await openDialog(box);
    if (!guard)
        co_return false;
    const bool yes = box->clickedButton() == proceed;
    box->deleteLater();
    co_return yes;
}
