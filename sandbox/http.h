#pragma once

#include "json.h"
#include "messages.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrlQuery>

#include <exception>
#include <vector>

// One request as the handlers see it.
struct Request {
    QByteArray method;              // "GET", "POST", …
    QStringList segments;           // decoded path segments after the prefix (or of the whole path)
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Lang lang = Lang::En;

    // The value of a header, matched without regard to case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    // A query parameter, decoded; empty when absent.
    QString param(const QString &name) const;
    bool hasParam(const QString &name) const { return query.hasQueryItem(name); }
    // The body as a JSON object; bad JSON and other values fail with 422.
    Json json() const;
    QString path() const { return segments.join(u'/'); }
};

struct Response {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers = {};

    static Response json(const Json &value, int status = 200);
    static Response html(const QString &page, int status = 200);
};

// Field name with one of its problems, in the order found.
using FieldErrors = std::vector<std::pair<QString, Text>>;

// A failure that becomes an error reply {"message", "code", "errors"}.
class HttpError : public std::exception {
public:
    HttpError(int status, QByteArray code, Text message, FieldErrors errors = {});

    const char *what() const noexcept override { return code.constData(); }
    Json body(Lang lang) const;

    int status;
    QByteArray code;
    Text message;
    FieldErrors errors;

    static HttpError notFound();
    static HttpError recordNotFound();
    static HttpError unauthenticated();
    // 422 whose message is the first field problem.
    static HttpError invalid(FieldErrors errors);
    static HttpError invalid(const QString &field, Text problem);
};
