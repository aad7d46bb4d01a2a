#include "reply_body.h"

#include <QList>
#include <QStringDecoder>

#include <simdjson.h>

namespace {

// The charset parameter of a Content-Type header, unquoted and without
// surrounding spaces; empty when none is named.
QByteArray charsetOf(const QList<QByteArray> &parameters)
{
    for (const QByteArray &parameter : parameters) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// UTF-8 for JSON without a charset, else the named charset when known, else
// Latin-1.
QStringDecoder decoderFor(const QByteArray &mediaType, const QByteArray &charset)
{
    if (charset.isEmpty())
        return QStringDecoder(mediaType == "application/json" ? QStringConverter::Utf8 : QStringConverter::Latin1);
    if (QStringDecoder named(charset.constData()); named.isValid())
        return named;
    return QStringDecoder(QStringConverter::Latin1);
}

} // namespace

Json replyValue(const QByteArray &body, const QByteArray &contentType)
{
    QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.takeFirst().trimmed().toLower();
    const QByteArray charset = charsetOf(parts);
    QStringDecoder decoder = decoderFor(mediaType, charset);
    const auto invalid = [&charset] {
        return ReplyDecodingError("The server's reply is not valid " + (charset.isEmpty() ? "UTF-8" : charset.toStdString())
                                  + " text");
    };

    // UTF-8, the usual case, is checked and parsed as it came: a pull page of
    // thousands of rows costs more to turn into UTF-16 and back than to parse.
    // Decoders that come from ICU (iscii-dev, ibm-943, ...) have no name.
    const char *decoderName = decoder.name();
    if (decoderName && QStringConverter::encodingForName(decoderName) == QStringConverter::Utf8) {
        QByteArrayView bytes(body);
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        if (!simdjson::validate_utf8(bytes.data(), size_t(bytes.size())))
            throw invalid();
        if (bytes.isEmpty())
            return nullptr;
        const std::string_view text(bytes.data(), size_t(bytes.size()));
        Json parsed = json::parse(text, maxReplyDepth);
        return parsed.is_discarded() ? Json(std::string(text)) : parsed;
    }

    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw invalid();
    if (text.isEmpty())
        return nullptr;
    Json parsed = json::parse(text.toStdString(), maxReplyDepth);
    return parsed.is_discarded() ? Json(text) : parsed;
}
