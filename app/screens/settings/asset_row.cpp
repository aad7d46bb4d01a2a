/*
 * Shows a company picture with its buttons and keeps them in step with what the service holds. The
 * constructor, upload() and remove() all pass through setAddress(), which decides whether Delete
 * shows and what the thumbnail fetches. Both coroutines first take a hold on the busy group the
 * row was given, then await the service, and touch the row again only after checking that it still
 * exists.
 */
#include "asset_row.h"

#include "asset_thumbnail.h"
#include "components/busy.h"
#include "components/file_choice.h"
#include "components/message_bar.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/resources/resource_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

AssetRow::AssetRow(AppState &state, BusyGroup &busy, const QString &asset, const QString &name, QWidget *parent)
    : QWidget(parent), _state(state), _busy(busy), _asset(asset),
      _thumbnail(new AssetThumbnail(state.api().timeout(), this))
{
    setObjectName(asset + QStringLiteral("Row"));
    _thumbnail->setObjectName(asset + QStringLiteral("Thumbnail"));
    _thumbnail->setAccessibleName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(_thumbnail);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ThemedLabel(name, {.weight = 600}));
    titles->addWidget(new Sub(tr("PNG or JPG, up to 1 MB")));
    row->addLayout(titles, 1);

    _upload = pageButton(asset + QStringLiteral("Upload"), tr("Upload"), QStringLiteral("upload"));
    _upload->setAccessibleDescription(name);
    _busy.add(_upload);
    // A clicked slot cannot await, so QCoro::connect starts the coroutine and ties its empty
    // continuation to this row.
    connect(_upload, &QPushButton::clicked, this, [this] { QCoro::connect(this->upload(), this, [] {}); });
    row->addWidget(_upload);
    _delete = pageButton(asset + QStringLiteral("Delete"), tr("Delete"), QStringLiteral("delete"), ButtonLook::Danger);
    _delete->setAccessibleDescription(name);
    _busy.add(_delete);
    connect(_delete, &QPushButton::clicked, this, [this] { QCoro::connect(remove(), this, [] {}); });
    row->addWidget(_delete);
    // Comes last because setAddress() uses both buttons and the thumbnail; the row starts with
    // Delete hidden.
    setAddress({});
}

QString AssetRow::_path() const
{
    return QStringLiteral("company/assets/") + _asset;
}

void AssetRow::setAddress(const QString &address)
{
    _address = address;
    // Must run before Delete is hidden: Qt takes the focus away from a widget as it hides, and
    // hasFocus() would then be false.
    if (address.isEmpty() && _delete->hasFocus())
        _upload->setFocus(Qt::OtherFocusReason);  // the keyboard stays in the row
    _delete->setVisible(!address.isEmpty());
    // An address of the service's own may leave out its host.
    const QUrl url(address);
    _thumbnail->setAddress(address.isEmpty() || !url.isRelative() ? url
                                                                   : QUrl(_state.api().baseUrl()).resolved(url));
}

QCoro::Task<> AssetRow::upload()
{
    // The row can be destroyed while the coroutine waits; this pointer then turns null, so it is
    // tested after each wait before any member is used.
    const QPointer<AssetRow> self(this);
    // Kept until the coroutine ends on whichever path, so it covers the file choice as well as the
    // transfer. Without a hold, no file is asked for.
    const BusyGroup::Hold hold = _busy.hold();
    if (!hold)
        co_return;
    // Named rather than built inside co_await's arguments, which GCC 12
    // mishandles.
    const FileFilter images{tr("Images"), {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")}};
    const std::optional<ChosenFile> chosen = co_await FileChoice::read(this, images);
    if (!self || !chosen)
        co_return;
    Json reply;
    try {
        reply = co_await _state.api().upload(_path(), chosen->bytes, chosen->name);
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
        co_return;
    }
    if (self)
        setAddress(json::text(json::member(reply, "url")));
}

QCoro::Task<> AssetRow::remove()
{
    const QPointer<AssetRow> self(this);
    const BusyGroup::Hold hold = _busy.hold();
    if (!hold)
        co_return;
    try {
        co_await _state.api().del(_path());
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
        co_return;
    }
    // Reached only when the service accepted the deletion; after an error the picture and the
    // Delete button stay as they were.
    if (self)
        setAddress({});
}
