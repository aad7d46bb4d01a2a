/*
 * Fetches one picture at a time over HTTP and paints it, or a sign in its place, inside a small
 * rounded frame. setAddress() drops the earlier request and starts a new one, whose end leads to
 * _arrived(), which decodes and scales the image. Each change of state goes through _setState(),
 * which repaints and tells listeners, and paintEvent() draws from the state and picture alone.
 */
#include "asset_thumbnail.h"

#include "theme/accents.h"
#include "theme/icons.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace {

// Logos and stamps are promised to stay under 1 MB; anything far larger is
// not read into memory.
constexpr qint64 largestPicture = 8 * 1024 * 1024;

} // namespace

AssetThumbnail::AssetThumbnail(std::chrono::milliseconds timeout, QWidget *parent)
    : QWidget(parent), _timeout(timeout), _network(new QNetworkAccessManager(this))
{
    setFixedSize(56, 40);
}

void AssetThumbnail::setAddress(const QUrl &address)
{
    if (_reply) {
        // Disconnecting comes first because abort() emits finished at once, and _arrived() would
        // then mark the new address as broken on behalf of the old request.
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
    }
    _address = address;
    _picture = {};
    if (address.isEmpty()) {
        _setState(State::None);
        return;
    }
    // Only pictures on the web: an address from elsewhere must not make the
    // program read a local file or speak another protocol.
    if (address.scheme() != u"https" && address.scheme() != u"http") {
        _setState(State::Broken);
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(int(_timeout.count()));
    request.setMaximumRedirectsAllowed(5);
    _reply = _network->get(request);
    // The lambda keeps the reply it was made for, since _reply may point to a later request.
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] { _arrived(reply); });
    connect(_reply, &QNetworkReply::downloadProgress, this, [reply = _reply.data()](qint64 received, qint64) {
        // Checked as data arrives, so no declared length is relied on. Past 8,388,608 bytes the
        // abort ends the reply with an error, and _arrived() shows the broken sign.
        if (received > largestPicture)
            reply->abort();
    });
    _setState(State::Loading);
}

void AssetThumbnail::_arrived(QNetworkReply *reply)
{
    reply->deleteLater();
    QImage image;
    // After a failed request the image stays null, so network errors and undecodable data share
    // the branch below.
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    if (image.isNull()) {
        _setState(State::Broken);
        return;
    }
    // Scaled to device pixels to stay sharp on dense screens. At a ratio of 2 the 56 by 40 box is
    // 112 by 80, so a 400 by 200 image becomes 112 by 56 and, with the ratio set below, is drawn
    // as 56 by 28.
    _picture = QPixmap::fromImage(image.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation));
    _picture.setDevicePixelRatio(devicePixelRatioF());
    _setState(State::Shown);
}

void AssetThumbnail::_setState(State state)
{
    _state = state;
    setAccessibleDescription(state == State::Broken ? tr("The image cannot be shown") : QString());
    update();
    Q_EMIT stateChanged(state);
}

void AssetThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-wide border on pixels, so its outer half is not cut off
    // at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(frame, 8, 8);
    const ThemeColors &colors = QuibelTheme::current().colors;
    painter.fillPath(rounded, colors.soft);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(rounded);

    if (_state == State::Shown) {
        painter.setClipPath(rounded);
        // Back to logical units for centring: a 112 by 56 pixmap at ratio 2 counts as 56 by 28 and
        // starts at x 0, y 6.
        const QSizeF shown = QSizeF(_picture.size()) / _picture.devicePixelRatio();
        painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), _picture);
        return;
    }
    // While loading, the empty frame stands alone without a sign.
    if (_state == State::Loading)
        return;
    const QString sign = _state == State::Broken ? QStringLiteral("broken_image") : QStringLiteral("image");
    const QColor color = _state == State::Broken ? colors.error : colors.muted;
    const int side = 22;
    painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                       Icons::pixmap(sign, color, side, devicePixelRatioF(), layoutDirection()));
}
