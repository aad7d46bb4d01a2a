#pragma once
// A small picture of an image the service keeps at an address: an image
// sign while there is no address, the picture once it has arrived, a
// broken-image sign when it cannot be fetched or is no image.

#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

class AssetThumbnail : public QWidget {
    Q_OBJECT

public:
    enum class State { None, Loading, Shown, Broken };

    AssetThumbnail(std::chrono::milliseconds timeout, QWidget *parent = nullptr);

    // Fetches the picture at `address`; an empty address shows the image sign.
    void setAddress(const QUrl &address);
    QUrl address() const { return _address; }
    State state() const { return _state; }

    QSize sizeHint() const override { return {56, 40}; }

Q_SIGNALS:
    void stateChanged(AssetThumbnail::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _arrived(QNetworkReply *reply);
    void _setState(State state);

    std::chrono::milliseconds _timeout;
    QNetworkAccessManager *_network;
    QPointer<QNetworkReply> _reply;
    QUrl _address;
    QPixmap _picture;
    State _state = State::None;
};
