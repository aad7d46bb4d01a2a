/*
 * Lists the files attached to one record and lets them be added, opened and deleted. The
 * constructor starts a load, and both add and remove end in another, so the rows come from the
 * server's reply and are never edited locally. _show rebuilds the list from three members: a
 * spinner while loading or busy, a hint when there is nothing, else one row per file. The
 * coroutines keep a QPointer to the panel and test it after a wait before touching members, as the
 * panel may be deleted meanwhile.
 */
#include "attachments_panel.h"

#include "components/dialogs.h"
#include "components/external_links.h"
#include "components/file_choice.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "theme/icons.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QCoro::Task<QStringList> systemFileDialog(QWidget *context)
{
    FileFilter documents{AttachmentsPanel::tr("Documents and images"), AttachmentsPanel::acceptedExtensions};
    co_return co_await FileChoice::open(context, std::move(documents), true);
}

AttachmentsPanel::FileChooser &fileChooser()
{
    // Built on first use, so a chooser can be set before any panel exists.
    static AttachmentsPanel::FileChooser chooser = systemFileDialog;
    return chooser;
}

} // namespace

const QStringList AttachmentsPanel::acceptedExtensions{
    QStringLiteral("pdf"),  QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
    QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("xlsx"), QStringLiteral("xls"),
    QStringLiteral("csv"),  QStringLiteral("docx"), QStringLiteral("doc"),  QStringLiteral("txt"),
};

void AttachmentsPanel::setFileChooser(FileChooser chooser)
{
    // An empty function brings the system dialog back, which is how a replacement is undone.
    fileChooser() = chooser ? std::move(chooser) : FileChooser(systemFileDialog);
}

// The limit itself still counts as kilobytes: 1,048,576 bytes give "1024 KB", while 1,572,864 give
// "1.5 MB". One byte gives "1 KB" and zero gives "0 KB".
QString attachmentSize(qint64 bytes)
{
    if (bytes > 1048576)
        return QString::number(double(bytes) / 1048576, 'f', 1) + QStringLiteral(" MB");
    return QString::number(qint64(std::ceil(double(bytes) / 1024))) + QStringLiteral(" KB");
}

// Images are known by their prefix, the others by a word anywhere in the type, since spreadsheet
// types are long: "application/vnd.ms-excel" matches on "excel". An empty or unknown type gets the
// plain file icon.
QString attachmentIcon(const QString &mime)
{
    if (mime.startsWith(u"image/"))
        return QStringLiteral("image");
    if (mime.contains(u"pdf"))
        return QStringLiteral("picture_as_pdf");
    if (mime.contains(u"sheet") || mime.contains(u"excel") || mime.contains(u"csv"))
        return QStringLiteral("table_chart");
    return QStringLiteral("insert_drive_file");
}

AttachmentsPanel::AttachmentsPanel(AppState &state, QString type, qint64 id, QWidget *parent)
    : QFrame(parent), _state(state), _type(std::move(type)), _id(id), _list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("attachments"));
    auto *content = new QWidget;
    content->setLayout(_list);
    _list->setContentsMargins(0, 0, 0, 0);
    // Without the right to write, _attach stays null, which _setBusy allows for.
    if (state.canWrite()) {
        _attach = new QPushButton(Icons::icon(QStringLiteral("attach_file")), tr("Attach file"));
        _attach->setObjectName(QStringLiteral("attachFile"));
        connect(_attach, &QPushButton::clicked, this, [this] { QCoro::connect(add(), this, [] {}); });
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ::Panel({.icon = QStringLiteral("attach_file"), .title = tr("Attachments"),
                                 .trailing = _attach, .child = content}));
    // Shows the spinner, as _loaded is still false; the load below replaces it.
    _show();
    QCoro::connect(load(), this, [] {});
}

QCoro::Task<> AttachmentsPanel::load()
{
    const QPointer<AttachmentsPanel> self(this);
    QList<Json> attachments;
    try {
        const Json query{{"type", _type}, {"id", _id}};
        const Json reply = co_await _state.api().get(QStringLiteral("attachments"), query);
        // The list may come bare or under "data" in an object. Entries that are not objects are
        // dropped, so _row can count on objects.
        const Json &list = reply.is_object() ? json::member(reply, "data") : reply;
        if (list.is_array())
            for (const Json &attachment : list)
                if (attachment.is_object())
                    attachments << attachment;
    } catch (...) {
        // Files are an extra of the record: without them the record still reads.
    }
    if (!self)
        co_return;
    // Also reached after a failure, with whatever was gathered: a failed request leaves an empty
    // list, and _loaded ends the spinner.
    _attachments = attachments;
    _loaded = true;
    _show();
}

void AttachmentsPanel::_setBusy(bool busy)
{
    _busy = busy;
    // Keeps a second round of uploads from being started by the button while one runs.
    if (_attach)
        _attach->setEnabled(!busy);
    _show();
}

// Files go up one at a time, in the chosen order, and the first failure ends the round. If the
// second of three fails, the first is already on the server and the third is not tried; the reload
// therefore runs after an error too, to show what did arrive.
QCoro::Task<> AttachmentsPanel::add()
{
    const QPointer<AttachmentsPanel> self(this);
    const QStringList files = co_await fileChooser()(this);
    if (!self || files.isEmpty())
        co_return;
    _setBusy(true);
    try {
        for (const QString &path : files) {
            QFile file(path);
            // Thrown inside the try, so an unreadable file is reported the same way as a failed
            // upload.
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(tr("Could not read %1.").arg(QFileInfo(path).fileName()).toStdString());
            const QByteArray bytes = file.readAll();
            const QMap<QString, QString> owner{{QStringLiteral("type"), _type}, {QStringLiteral("id"), QString::number(_id)}};
            co_await _state.api().upload(QStringLiteral("attachments"), bytes, QFileInfo(path).fileName(), owner);
            if (!self)
                co_return;
        }
    } catch (...) {
        showError(self, std::current_exception());
    }
    if (!self)
        co_return;
    // _busy is still set here, so the _show inside load keeps the spinner; the rows appear with
    // _setBusy(false).
    co_await load();
    if (self)
        _setBusy(false);
}

// The attachment is taken by value: the reload replaces the list and deletes the row it came from
// while this coroutine may still be running.
QCoro::Task<> AttachmentsPanel::remove(Json attachment)
{
    const QPointer<AttachmentsPanel> self(this);
    try {
        const QString address = QStringLiteral("attachments/%1").arg(json::text(json::member(attachment, "id")));
        co_await _state.api().del(address);
    } catch (...) {
        showError(self, std::current_exception());
        // Nothing was deleted, so the rows stay as they are.
        co_return;
    }
    if (self)
        co_await load();
}

void AttachmentsPanel::_show()
{
    // Every item in _list must hold a widget, as item->widget() is used untested; a spacer or
    // nested layout added to it would be a null here.
    while (QLayoutItem *item = _list->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    if (!_loaded || _busy) {
        _list->addWidget(new Spinner(28), 0, Qt::AlignCenter);
        return;
    }
    if (_attachments.isEmpty()) {
        auto *empty = new Sub(tr("No attachments. Attach a photo of the receipt or the paper bill."));
        empty->setObjectName(QStringLiteral("noAttachments"));
        empty->setElided(false);
        empty->setWordWrap(true);
        _list->addWidget(empty);
        return;
    }
    for (const Json &attachment : _attachments)
        _list->addWidget(_row(attachment));
}

QWidget *AttachmentsPanel::_row(const Json &attachment)
{
    auto *row = new Tappable;
    const QString name = json::text(json::member(attachment, "name"));
    row->setObjectName(QStringLiteral("attachment"));
    row->setAccessibleName(name);
    row->setRadius(8);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->addWidget(new IconTile(attachmentIcon(json::text(json::member(attachment, "mime"))), 34));
    auto *texts = new QVBoxLayout;
    auto *title = new ThemedLabel(name, {.weight = 600});
    title->setElided(true);
    texts->addWidget(title);
    const Json &size = json::member(attachment, "size");
    // Keeps what stands before the "T" of a timestamp, which is the date; text without a "T" stays
    // whole.
    const QString created = json::text(json::member(attachment, "created_at")).section(u'T', 0, 0);
    texts->addWidget(new Sub(ltr(attachmentSize(size.is_number() ? size.get<qint64>() : 0) + QStringLiteral(" · ")
                                 + created)));
    line->addLayout(texts, 1);
    const QString url = json::text(json::member(attachment, "url"));
    connect(row, &Tappable::clicked, row, [row, url] { openExternal(row, url); });
    if (_state.canWrite()) {
        auto *remove = iconButton(QStringLiteral("delete_outline"), tr("Delete"));
        remove->setObjectName(QStringLiteral("deleteAttachment"));
        // The connection holds its own copy, as the entry in _attachments goes away on reload. The
        // "this->" is needed because the local button hides the method of the same name.
        connect(remove, &QToolButton::clicked, this,
                [this, attachment] { QCoro::connect(this->remove(attachment), this, [] {}); });
        line->addWidget(remove);
    }
    return row;
}
