#pragma once
// One picture a company prints on its documents (its logo or its stamp):
// a thumbnail, "Upload" to replace it with an image file and "Delete" while
// there is one. Both take effect on the service at once.

#include <QCoroTask>
#include <QUrl>
#include <QWidget>

class AppState;
class AssetThumbnail;
class BusyGroup;
class QPushButton;

class AssetRow : public QWidget {
    Q_OBJECT

public:
    // `asset` is "logo" or "stamp".
    AssetRow(AppState &state, BusyGroup &busy, const QString &asset, const QString &name, QWidget *parent = nullptr);

    void setAddress(const QString &address);
    QString address() const { return _address; }
    AssetThumbnail *thumbnail() const { return _thumbnail; }

    QCoro::Task<> upload();
    QCoro::Task<> remove();

private:
    QString _path() const;

    AppState &_state;
    BusyGroup &_busy;
    const QString _asset;
    QString _address;
    AssetThumbnail *_thumbnail;
    QPushButton *_upload;
    QPushButton *_delete;
};
