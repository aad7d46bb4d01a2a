#pragma once
// The system's file dialogs, awaited without a nested event loop, and
// replaceable by tests (a test cannot click through a native dialog).

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <QByteArray>

#include <functional>
#include <optional>

class QWidget;

struct FileFilter {
    QString label;           // "Spreadsheets"
    QStringList extensions;  // {"csv", "xlsx"}
};

struct ChosenFile {
    QString name;  // without its folder, as an upload names it
    QByteArray bytes;
};

namespace FileChoice {

// Files to read: several when `many`, else at most one; empty when cancelled.
QCoro::Task<QStringList> open(QWidget *context, FileFilter filter, bool many = false);
// One file to read, read whole; nothing when cancelled, or when it cannot be
// read, which is then said over `context`.
QCoro::Task<std::optional<ChosenFile>> read(QWidget *context, FileFilter filter);
// A file to write, proposed as `suggestedName`; empty when cancelled.
QCoro::Task<QString> save(QWidget *context, QString suggestedName, FileFilter filter);

// Asks where to save `suggestedName`, then writes what `content` gives at
// that moment (so it is current after the dialog) in one go: a failure
// leaves no half-written file. Says "Saved", or why it could not be saved,
// over `context`. True once written.
QCoro::Task<bool> saveAs(QWidget *context, QString suggestedName, FileFilter filter,
                         std::function<QByteArray()> content);

using OpenHandler = std::function<QCoro::Task<QStringList>(QWidget *context, const FileFilter &filter, bool many)>;
using SaveHandler = std::function<QCoro::Task<QString>(QWidget *context, const QString &suggestedName)>;
// Tests answer in place of the dialogs; an empty handler brings them back.
void setOpenHandler(OpenHandler handler);
void setSaveHandler(SaveHandler handler);

} // namespace FileChoice
