#pragma once

#include "json.h"
#include "reply_body.h"

#include <QCoroTask>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

class QNetworkReply;
class QNetworkRequest;

// The one error of a server request. `status` is absent when no reply was
// received at all (offline, refused, timed out); screens show `message`.
class ApiException : public std::exception {
public:
    ApiException(QString message, std::optional<int> status);

    const char *what() const noexcept override { return _what.constData(); }

    QString message;
    std::optional<int> status;

private:
    QByteArray _what;
};


// What a request needs beyond its address and body.
struct RequestOptions {
    // The company the request speaks for; absent: the company open when the
    // request is built. A sync pass keeps the company it started with even when
    // the user opens another one meanwhile.
    std::optional<qint64> company{};
    // The request only makes sense with a JSON object back: any other
    // successful reply (a sign-in page of a café's network, a list, a cut-off
    // text) is refused with an ApiException instead of being taken as an answer.
    bool expectObject = false;
};

// The client of the service's JSON interface below "/api/v1/". One object lives
// as long as the application; the application state changes its address,
// token, company and language, and every request reads them when it is built.
class Api : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};
    static constexpr int maxReplyDepth = ::maxReplyDepth;
    static const QString defaultBaseUrl;

    explicit Api(QObject *parent = nullptr);

    QString baseUrl() const { return _baseUrl; }
    void setBaseUrl(const QString &baseUrl) { _baseUrl = baseUrl; }

    std::optional<QString> token() const { return _token; }
    void setToken(std::optional<QString> token) { _token = std::move(token); }

    std::optional<qint64> companyId() const { return _companyId; }
    void setCompanyId(std::optional<qint64> companyId) { _companyId = companyId; }

    QString lang() const { return _lang; }
    void setLang(const QString &lang) { _lang = lang; }

    // How long a request may take from start to complete reply.
    std::chrono::milliseconds timeout() const { return _timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }

    // Called, without being awaited, when the server answers 401 to a request
    // that carried the token that is still current. Long work belongs in a task
    // that the hook starts and that catches its own errors.
    std::function<void()> onUnauthorized;

    // `query` is a JSON object; a list value becomes one repeated parameter per
    // element. A non-empty query replaces a query written into `path`.
    QCoro::Task<Json> get(QString path, Json query = Json::object(), RequestOptions options = {});
    // Without a body the request carries "{}".
    QCoro::Task<Json> post(QString path, Json body = Json::object(), RequestOptions options = {});
    QCoro::Task<Json> patch(QString path, Json body);
    // DELETE: named so because `delete` is a C++ keyword.
    QCoro::Task<Json> del(QString path);
    QCoro::Task<Json> upload(QString path, QByteArray bytes, QString fileName,
                             QMap<QString, QString> fields = {});

    // The address a request for `path` goes to.
    QUrl address(const QString &path, const Json &query = Json::object()) const;

    // The message of a request that received no reply, in the given language.
    static QString noConnectionMessage(const QString &lang);
    // The message of a successful reply that is not what the request needs.
    static QString unreadableReplyMessage();

private:
    enum class BodyKind { Json, Multipart };

    QNetworkRequest _request(const QUrl &url, BodyKind kind, std::optional<qint64> company) const;
    QCoro::Task<Json> _send(QByteArray verb, QString path, Json query, std::optional<Json> body,
                            RequestOptions options);
    QCoro::Task<Json> _finish(QNetworkReply *reply, std::optional<QString> sentToken, bool expectObject);

    QString _baseUrl = defaultBaseUrl;
    std::optional<QString> _token;
    std::optional<qint64> _companyId;
    QString _lang = QStringLiteral("ar");
    std::chrono::milliseconds _timeout = defaultTimeout;
    QNetworkAccessManager _network;
};
