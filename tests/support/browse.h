#pragma once

// A browser's view of an address the service hands out (a printable page, a
// file, a payment link): a plain request without the sign-in token.

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

struct Page {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// A form, when given, is posted as a browser posts one.
inline Page browse(const QUrl &url, const QByteArray &verb = "GET", const QByteArray &form = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    if (!form.isEmpty() || verb == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, form));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->rawHeader("Content-Type"),
            reply->readAll()};
}

// The address with one character of its signature changed.
inline QUrl forged(QUrl url)
{
    QUrlQuery query(url);
    QString signature = query.queryItemValue(QStringLiteral("signature"));
    signature[0] = signature[0] == u'0' ? u'1' : u'0';
    query.removeQueryItem(QStringLiteral("signature"));
    query.addQueryItem(QStringLiteral("signature"), signature);
    url.setQuery(query);
    return url;
}
