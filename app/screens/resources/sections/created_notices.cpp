/*
 * Shows the dialogs that follow the creation of a record, each fed by the service's reply. Every
 * notice reads its member of the reply and ends without a dialog when there is nothing to show.
 * The team notice uses showMessage, which waits for the dialog and then clears and deletes it; the
 * other two hand their text to showCopyable.
 */
#include "created_notices.h"

#include "components/dialogs.h"
#include "components/ui.h"
#include "screens/resources/record_hooks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Gives the free functions below a tr() in the "Records" context, under which their texts are
// looked up.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Records)
};

// A message with "OK"; `value`, when given, follows it as text to select and
// copy, left to right in every language. The value leaves the dialog's box
// when it closes.
QCoro::Task<> showMessage(QWidget *context, QString message, QString value = {})
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("notice"));
    dialog->setWindowTitle(Tr::tr("Team"));
    auto *layout = new QVBoxLayout(dialog);
    auto *text = new ThemedLabel(message);
    text->setObjectName(QStringLiteral("noticeText"));
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    layout->addWidget(text);
    // Stays null when there is no value, and becomes null if the box is destroyed with its dialog;
    // the one test after the wait covers both.
    QPointer<QLineEdit> box;
    if (!value.isEmpty()) {
        box = new QLineEdit(value);
        box->setObjectName(QStringLiteral("noticeValue"));
        box->setReadOnly(true);
        box->setLayoutDirection(Qt::LeftToRight);
        box->setAccessibleName(message);
        layout->addWidget(box);
        box->selectAll();
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog is a child of `context` and can be destroyed with it during the wait. Using the
    // plain pointer afterwards would then touch freed memory.
    const QPointer<QDialog> guard(dialog);
    co_await openDialog(dialog);
    // deleteLater() acts only when control is back in the event loop, so the value is cleared
    // first instead of staying in the box until then.
    if (box)
        box->clear();
    if (guard)
        guard->deleteLater();
}

} // namespace

QCoro::Task<> teamMemberNotice(QWidget *context, Json reply)
{
    // Compares with the JSON value true, so a missing member or a text such as "true" goes on to
    // the password case.
    if (json::member(reply, "invited") == true) {
        // Locals, not temporaries: GCC 12 destroys temporaries of a co_await expression twice.
        QString invitation = Tr::tr("An invitation was sent to this account. They join once they accept it "
                                    "from the company picker.");
        co_await showMessage(context, std::move(invitation));
        co_return;
    }
    // Without a password in the reply there is nothing to hand over, and the notice ends silently.
    QString shownOnce = json::text(json::member(reply, "temporary_password"));
    if (shownOnce.isEmpty())
        co_return;
    QString created = Tr::tr("Account created. Temporary password (shown once):");
    co_await showMessage(context, std::move(created), std::move(shownOnce));
}

QCoro::Task<> storeWebhookNotice(QWidget *context, Json reply)
{
    QString text = json::text(json::member(reply, "webhook_url"));
    if (text.isEmpty())
        co_return;
    QString title = Tr::tr("Webhook URL to add in your store");
    co_await showCopyable(context, std::move(title), std::move(text));
}

QCoro::Task<> webhookSecretNotice(QWidget *context, Json reply)
{
    QString shownOnce = json::text(json::member(reply, "secret"));
    if (shownOnce.isEmpty())
        co_return;
    QString title = Tr::tr("Signing secret — copy it now, it will not be shown again");
    co_await showCopyable(context, std::move(title), std::move(shownOnce));
}
