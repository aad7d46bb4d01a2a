/*
 * Lets a person choose files and carries the bytes in or out. read and saveAs build on open and
 * save, which ask an installed handler first and otherwise await a QFileDialog through run. Each
 * step may suspend for as long as the dialog is open, so widgets are held by QPointer and checked
 * again on resuming. An empty list or path means that nothing was chosen.
 */
#include "file_choice.h"

#include "dialogs.h"
#include "message_bar.h"
#include "ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(FileChoice)
};

QString nameFilter(const FileFilter &filter)
{
    QStringList patterns;
    for (const QString &extension : filter.extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(filter.label, patterns.join(u' '));
}

// The dialog's chosen files once it closes; empty when cancelled or gone.
QCoro::Task<QStringList> run(QFileDialog *dialog)
{
    // The dialog is a child of the context and can be destroyed with it during the wait.
    // openDialog then still resumes, and the guard keeps the dead pointer from being used.
    const QPointer<QFileDialog> guard(dialog);
    const int result = co_await openDialog(dialog);
    if (!guard)
        co_return QStringList();
    const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    dialog->deleteLater();
    co_return files;
}

// The handler lives inside the function, so it is built on first use and starts empty, which
// selects the real dialog. The returned reference lets setOpenHandler replace it.
FileChoice::OpenHandler &openHandler()
{
    static FileChoice::OpenHandler handler;
    return handler;
}

FileChoice::SaveHandler &saveHandler()
{
    static FileChoice::SaveHandler handler;
    return handler;
}

} // namespace

namespace FileChoice {

QCoro::Task<QStringList> open(QWidget *context, FileFilter filter, bool many)
{
    if (openHandler())
        co_return co_await openHandler()(context, filter, many);
    auto *dialog = new QFileDialog(context);
    dialog->setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter(filter));
    co_return co_await run(dialog);
}

QCoro::Task<QString> save(QWidget *context, QString suggestedName, FileFilter filter)
{
    if (saveHandler())
        co_return co_await saveHandler()(context, suggestedName);
    auto *dialog = new QFileDialog(context);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter(filter));
    dialog->selectFile(suggestedName);
    if (!filter.extensions.isEmpty())
        dialog->setDefaultSuffix(filter.extensions.first());
    const QStringList chosen = co_await run(dialog);
    // value(0) gives an empty string for the empty list of a cancelled dialog, where first() would
    // not be allowed.
    co_return chosen.value(0);
}

QCoro::Task<std::optional<ChosenFile>> read(QWidget *context, FileFilter filter)
{
    const QPointer<QWidget> guard(context);
    const QStringList chosen = co_await open(context, std::move(filter));
    if (!guard || chosen.isEmpty())
        co_return std::nullopt;
    QFile file(chosen.first());
    if (!file.open(QIODevice::ReadOnly)) {
        showError(guard, Tr::tr("The file could not be read: %1").arg(file.errorString()));
        co_return std::nullopt;
    }
    co_return ChosenFile{QFileInfo(file).fileName(), file.readAll()};
}

QCoro::Task<bool> saveAs(QWidget *context, QString suggestedName, FileFilter filter, std::function<QByteArray()> content)
{
    const QPointer<QWidget> guard(context);
    const QString path = co_await save(context, std::move(suggestedName), std::move(filter));
    if (!guard || path.isEmpty())
        co_return false;
    // Called only after the guard and path checks, so it never runs for a cancelled dialog or a
    // context that is gone.
    const QByteArray bytes = content();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target at commit. The checks run left
    // to right, so a short write never reaches commit and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showError(guard, Tr::tr("The file could not be saved to %1: %2").arg(ltr(path), file.errorString()));
        co_return false;
    }
    showDone(guard, Tr::tr("Saved"));
    co_return true;
}

void setOpenHandler(OpenHandler handler)
{
    openHandler() = std::move(handler);
}

void setSaveHandler(SaveHandler handler)
{
    saveHandler() = std::move(handler);
}

} // namespace FileChoice
