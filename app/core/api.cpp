#include "api.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

const QString Api::defaultBaseUrl = QStringLiteral("http://127.0.0.1:8765");

ApiException::ApiException(QString message, std::optional<int> status)
    : message(std::move(message)), status(status), _what(this->message.toUtf8())
{
}

namespace {

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, DeleteLater>;

// A failure of the exchange itself rather than an answer of the server: the
// other error codes stand for an HTTP status, which the reply carries. A reply
// cut off before its announced end is one of these (the remote host closed).
bool transportFailed(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError
           && (error <= QNetworkReply::UnknownProxyError || error == QNetworkReply::ProtocolUnknownError
               || error == QNetworkReply::ProtocolFailure);
}

// Content-Disposition parameters are quoted strings; the multipart rules of the
// web encode the three characters that could end them or the header early.
QByteArray dispositionValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return bytes;
}

} // namespace

Api::Api(QObject *parent) : QObject(parent) {}

QString Api::noConnectionMessage(const QString &lang)
{
    if (lang == u"en")
        return QStringLiteral("No connection to the server.");
    if (lang == u"tr")
        return QStringLiteral("Sunucuya bağlantı yok.");
    return QStringLiteral("لا يوجد اتصال بالخادم.");
}

QUrl Api::address(const QString &path, const Json &query) const
{
    QString base = _baseUrl;
    if (base.endsWith(u'/'))
        base.chop(1);
    QUrl url(base + u"/api/v1/" + path);
    if (query.is_object() && !query.empty()) {
        // Each name and value is sent as its text: every character outside the
        // unreserved set is percent-encoded, so a "+" is not read as a space nor
        // "%41" as "A" by the other side.
        const auto queryPart = [](const QString &text) { return QUrl::toPercentEncoding(text); };
        QByteArrayList items;
        for (const auto &[name, value] : query.items()) {
            const QByteArray key = queryPart(QString::fromStdString(name)) + '=';
            if (value.is_array()) {
                for (const Json &element : value)
                    items.append(key + queryPart(json::text(element)));
            } else {
                items.append(key + queryPart(json::text(value)));
            }
        }
        url.setQuery(QString::fromLatin1(items.join('&')), QUrl::StrictMode);
    }
    return url;
}

QString Api::unreadableReplyMessage()
{
    return tr("The server's reply could not be read.");
}

QNetworkRequest Api::_request(const QUrl &url, BodyKind kind, std::optional<qint64> company) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    if (kind == BodyKind::Json)
        request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept-Language", _lang.toUtf8());
    if (_token)
        request.setRawHeader("Authorization", "Bearer " + _token->toUtf8());
    if (company)
        request.setRawHeader("X-Company", QByteArray::number(*company));
    // Timeouts are ours (the whole exchange, not inactivity); cookies are not
    // part of the interface.
    request.setTransferTimeout(0);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

QCoro::Task<Json> Api::get(QString path, Json query, RequestOptions options)
{
    co_return co_await _send("GET", std::move(path), std::move(query), std::nullopt, options);
}

QCoro::Task<Json> Api::post(QString path, Json body, RequestOptions options)
{
    if (body.is_null())
        body = Json::object();
    co_return co_await _send("POST", std::move(path), Json::object(), std::move(body), options);
}

QCoro::Task<Json> Api::patch(QString path, Json body)
{
    co_return co_await _send("PATCH", std::move(path), Json::object(), std::move(body), {});
}

QCoro::Task<Json> Api::del(QString path)
{
    co_return co_await _send("DELETE", std::move(path), Json::object(), std::nullopt, {});
}

QCoro::Task<Json> Api::_send(QByteArray verb, QString path, Json query, std::optional<Json> body,
                             RequestOptions options)
{
    const QNetworkRequest request =
        _request(address(path, query), BodyKind::Json, options.company ? options.company : _companyId);
    const QByteArray bytes = body ? json::encode(*body) : QByteArray();
    co_return co_await _finish(_network.sendCustomRequest(request, verb, bytes), _token, options.expectObject);
}

QCoro::Task<Json> Api::upload(QString path, QByteArray bytes, QString fileName,
                              QMap<QString, QString> fields)
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=\"" + dispositionValue(field.key()) + '"');
        part.setBody(field.value().toUtf8());
        multiPart->append(part);
    }
    QHttpPart file;
    file.setRawHeader("Content-Disposition",
                      "form-data; name=\"file\"; filename=\"" + dispositionValue(fileName) + '"');
    file.setRawHeader("Content-Type", "application/octet-stream");
    file.setBody(bytes);
    multiPart->append(file);

    const QNetworkRequest request = _request(address(path), BodyKind::Multipart, _companyId);
    QNetworkReply *reply = _network.sendCustomRequest(request, "POST", multiPart);
    multiPart->setParent(reply);
    co_return co_await _finish(reply, _token, false);
}

QCoro::Task<Json> Api::_finish(QNetworkReply *rawReply, std::optional<QString> sentToken, bool expectObject)
{
    const ReplyHandle reply(rawReply);
    const QString lang = _lang;

    const bool finished = co_await qCoro(reply.get()).waitForFinished(_timeout);
    if (!finished) {
        reply->abort();
        throw ApiException(noConnectionMessage(lang), std::nullopt);
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid() || transportFailed(reply->error()))
        throw ApiException(noConnectionMessage(lang), std::nullopt);

    const int status = statusAttribute.toInt();
    Json value = replyValue(reply->readAll(), reply->rawHeader("Content-Type"));
    if (status >= 200 && status <= 299) {
        if (expectObject && !value.is_object())
            throw ApiException(unreadableReplyMessage(), status);
        co_return value;
    }

    // A stale 401 for a token that has since been replaced must not sign the
    // new session out.
    if (status == 401 && sentToken && _token == sentToken && onUnauthorized)
        onUnauthorized();

    const Json &message = json::member(value, "message");
    throw ApiException(message.is_null() ? QStringLiteral("HTTP %1").arg(status) : json::text(message),
                       status);
}
