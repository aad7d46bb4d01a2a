/*
 * Turns the raw parts of a request into checked values, and results into HTTP/1.1 bytes. A JSON
 * body passes a nesting check, a parse that does not throw and a test for an object before the
 * caller gets it. Failures travel as HttpError, which holds message ids rather than finished
 * texts; body() words them once the language is known. Response::toHttp() joins status line,
 * headers and body into one block.
 */
#include "http/http.h"

#include <algorithm>

namespace {

// Request bodies nest a few levels; a deeper one is refused before parsing,
// since copying or freeing a value recurses once per level.
constexpr int maxNesting = 64;

bool nestsTooDeep(const QByteArray &text)
{
    // Only brackets outside strings count, and a backslash shields the character after it, so an
    // escaped quote does not end a string.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char character : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (character == '\\')
                escaped = true;
            else if (character == '"')
                inString = false;
        } else if (character == '"') {
            inString = true;
        } else if (character == '[' || character == '{') {
            // 64 open levels pass; the 65th stops the scan.
            if (++depth > maxNesting)
                return true;
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
    return false;
}

// Reasons of the statuses the sandbox answers; others go out without one,
// which HTTP allows.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return {};
    }
}

} // namespace

Json Request::json() const
{
    if (nestsTooDeep(body))
        throw HttpError(422, "invalid_json", {Msg::BadJson});
    // An empty body reads as an empty object. The last argument turns exceptions off, so bad JSON
    // comes back as a discarded value.
    Json value = Json::parse(body.isEmpty() ? QByteArray("{}") : body, nullptr, false);
    if (value.is_discarded())
        throw HttpError(422, "invalid_json", {Msg::BadJson});
    if (!value.is_object())
        throw HttpError(422, "invalid_body", {Msg::BodyNotObject});
    return value;
}

QByteArray Request::header(const QByteArray &name) const
{
    // When a header is repeated, the first one wins.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString Request::param(const QString &name) const
{
    return query.value(name);
}

namespace {

QString formDecoded(QByteArrayView encoded)
{
    QByteArray bytes = encoded.toByteArray();
    // Plus signs must go before percent decoding: "a+b%2Bc" becomes "a b+c", while the other order
    // would lose the real plus.
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

QueryParameters::QueryParameters(QByteArrayView encoded)
{
    // fromRawData does not copy, which is enough because the items own their decoded texts.
    for (const QByteArrayView pair : QByteArray::fromRawData(encoded.data(), encoded.size()).split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        // "a" is kept with an empty value, and "a=b=c" splits at the first sign into "a" and
        // "b=c".
        if (equals < 0)
            _items.append({formDecoded(pair), QString()});
        else
            _items.append({formDecoded(pair.first(equals)), formDecoded(pair.sliced(equals + 1))});
    }
}

bool QueryParameters::has(const QString &name) const
{
    // Tells a parameter given without a value from an absent one; value() reads as empty for both.
    return std::any_of(_items.cbegin(), _items.cend(), [&](const auto &item) { return item.first == name; });
}

QString QueryParameters::value(const QString &name) const
{
    for (const auto &[key, value] : _items)
        if (key == name)
            return value;
    return {};
}

Response Response::json(const Json &value, int status)
{
    return {.status = status, .contentType = "application/json", .body = QByteArray::fromStdString(value.dump())};
}

Response Response::html(const QString &page, int status)
{
    return {.status = status, .contentType = "text/html; charset=utf-8", .body = page.toUtf8()};
}

HttpError::HttpError(int status, QByteArray code, Text message, FieldErrors errors)
    : status(status), code(std::move(code)), message(std::move(message)), errors(std::move(errors))
{
}

Json HttpError::body(Lang lang) const
{
    Json fields = Json::object();
    // A new key starts as null and push_back makes it an array, so two problems of one field share
    // a list.
    for (const auto &[field, problem] : errors)
        fields[field.toStdString()].push_back(problem.in(lang));
    return {{"message", message.in(lang)}, {"code", code.toStdString()}, {"errors", fields}};
}

HttpError HttpError::notFound()
{
    return {404, "not_found", {Msg::NotFound}};
}

HttpError HttpError::recordNotFound()
{
    return {404, "not_found", {Msg::RecordNotFound}};
}

HttpError HttpError::unauthenticated()
{
    return {401, "unauthenticated", {Msg::Unauthenticated}};
}

HttpError HttpError::invalid(FieldErrors errors)
{
    // The first problem recorded becomes the main message. It is copied before errors is moved
    // away below.
    Text first = errors.empty() ? Text{Msg::BodyNotObject} : errors.front().second;
    return {422, "invalid", std::move(first), std::move(errors)};
}

HttpError HttpError::invalid(const QString &field, Text problem)
{
    return invalid(FieldErrors{{field, std::move(problem)}});
}

QByteArray Response::toHttp() const
{
    // A status without a reason keeps the space after its number, which the status line requires.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    auto header = [&bytes](const QByteArray &name, const QByteArray &value) { bytes += name + ": " + value + "\r\n"; };
    if (!contentType.isEmpty())
        header("Content-Type", contentType);
    // Counts the bytes of the encoded body, not its characters.
    header("Content-Length", QByteArray::number(body.size()));
    header("Cache-Control", "no-store");
    header("X-Content-Type-Options", "nosniff");
    // Extra headers are added, not merged: a "Cache-Control" among them would go out twice.
    for (const auto &[name, value] : headers)
        header(name, value);
    return bytes + "\r\n" + body;
}
