/*
 * Splits a form-data body into its parts by searching for byte sequences. The boundary comes from
 * the content type, a part's headers end at the first blank line, and its data runs up to the next
 * delimiter. parseMultipart walks the body with one position and uses headerParameter for the
 * boundary as well as for the Content-Disposition lines. A break in the framing gives nullopt for
 * the whole body, so parts already read are dropped.
 */
#include "http/multipart.h"

namespace {

// The value of `parameter` in a header such as
// `form-data; name="file"; filename="a.pdf"`, unquoted.
std::optional<QByteArray> headerParameter(const QByteArray &header, const QByteArray &parameter)
{
    for (const QByteArray &item : header.split(';')) {
        const QByteArray trimmed = item.trimmed();
        // The first "=" splits name from value, so a value may contain more of them:
        // `boundary=a=b` gives "a=b".
        const qsizetype equals = trimmed.indexOf('=');
        // Only the header's side is lowercased, so `parameter` must be passed in lower case.
        if (equals < 0 || trimmed.left(equals).trimmed().toLower() != parameter)
            continue;
        QByteArray value = trimmed.mid(equals + 1).trimmed();
        // A lone quote is both the first and the last byte; the size check keeps it from being
        // stripped.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

// Form fields write a quote and line breaks inside a quoted value as %22, %0D
// and %0A; nothing else is encoded, so nothing else is decoded.
QString fieldText(QByteArray value)
{
    value.replace("%22", "\"").replace("%0D", "\r").replace("%0A", "\n");
    return QString::fromUtf8(value);
}

} // namespace

std::optional<QList<FormPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const std::optional<QByteArray> boundary = headerParameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty())
        return std::nullopt;
    const QByteArray delimiter = QByteArray("--" + *boundary);

    QList<FormPart> parts;
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    // Each pass starts with `position` on the "--" of a delimiter.
    for (;;) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parts;  // the closing delimiter
        if (body.mid(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), position);
        // A blank line found beyond the next delimiter belongs to a later part, so this part has
        // no end of headers.
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            return std::nullopt;

        FormPart part;
        // Splitting at "\n" leaves a "\r" on the lines, which trimming the value removes.
        for (const QByteArray &line : body.mid(position, headersEnd - position).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed().toLower() != "content-disposition")
                continue;
            const QByteArray disposition = line.mid(colon + 1).trimmed();
            if (const auto name = headerParameter(disposition, "name"))
                part.name = fieldText(*name);
            if (const auto fileName = headerParameter(disposition, "filename"))
                part.fileName = fieldText(*fileName);
        }
        // The line break before the delimiter is not data. With headersEnd 60 and next 70, the
        // data starts at 64 and is 6 bytes long.
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(std::move(part));
        position = next + 2;
    }
}
