#pragma once
// The files kept with one server record (a receipt's photo, a scanned bill, a
// contract): listed, uploaded, opened in the browser and deleted. It needs a
// connection; a list that cannot be loaded shows as empty.

#include "core/json.h"

#include <QCoroTask>
#include <QFrame>
#include <QPointer>

class AppState;
class QPushButton;
class QVBoxLayout;

// "1.5 MB" above 1,048,576 bytes, else whole kilobytes rounded up ("1 KB").
QString attachmentSize(qint64 bytes);
// The sign of a file's kind by its media type.
QString attachmentIcon(const QString &mime);

class AttachmentsPanel : public QFrame {
    Q_OBJECT

public:
    // Asks the person for files; the system's file dialog unless a test
    // chooses for it. Nothing chosen gives an empty list.
    using FileChooser = std::function<QCoro::Task<QStringList>(QWidget *context)>;
    static void setFileChooser(FileChooser chooser);
    static const QStringList acceptedExtensions;

    AttachmentsPanel(AppState &state, QString type, qint64 id, QWidget *parent = nullptr);

    bool busy() const { return _busy; }
    const QList<Json> &attachments() const { return _attachments; }
    QCoro::Task<> add();
    QCoro::Task<> remove(Json attachment);
    QCoro::Task<> load();

private:
    void _setBusy(bool busy);
    void _show();
    QWidget *_row(const Json &attachment);

    AppState &_state;
    QString _type;
    qint64 _id;
    QList<Json> _attachments;
    bool _loaded = false;
    bool _busy = false;
    QPushButton *_attach = nullptr;
    QVBoxLayout *_list;
};
