#pragma once

#include "http/json.h"
#include "http/messages.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>

#include <exception>
#include <vector>

// A query string decoded as forms encode it (application/x-www-form-urlencoded):
// "+" is a space and %XX one byte of UTF-8, in names and values alike.
class QueryParameters {
public:
    QueryParameters() = default;
    // `encoded`: the query as it came, without the "?".
    explicit QueryParameters(QByteArrayView encoded);

    bool has(const QString &name) const;
    // The first value of `name`; empty when absent.
    QString value(const QString &name) const;
    const QList<QPair<QString, QString>> &items() const { return _items; }

private:
    QList<QPair<QString, QString>> _items;
};

// One request as the handlers see it.
struct Request {
    QByteArray method;              // "GET", "POST", …
    QStringList segments;           // decoded path segments after the prefix (or of the whole path)
    QueryParameters query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Lang lang = Lang::En;
    QHostAddress peer;              // the client's address

    // The value of a header, matched without regard to case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    // A query parameter, decoded; empty when absent.
    QString param(const QString &name) const;
    bool hasParam(const QString &name) const { return query.has(name); }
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

    // The whole answer as HTTP/1.1 sends it: status line, headers, body. Every
    // answer goes out through this, whether made at once, after work on
    // another thread, or by the connection guard.
    QByteArray toHttp() const;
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
