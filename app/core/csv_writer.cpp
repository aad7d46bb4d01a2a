/*
 * Builds CSV text as UTF-8 bytes: document() strings together the output of line(), which passes
 * each text through field(), where the formula guard comes before the quoting.
 */
#include "csv_writer.h"

#include <QRegularExpression>

namespace {

bool isNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    return number.match(text).hasMatch();
}

QByteArray field(QString text)
{
    // "-5+2" becomes "'-5+2", while "-12.50" passes unchanged.
    if (!text.isEmpty() && QStringView(u"=+-@").contains(text.front()) && !isNumber(text))
        text.prepend(u'\'');
    QByteArray bytes = text.toUtf8();
    // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b".
    if (bytes.contains('"') || bytes.contains(',') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

} // namespace

namespace Csv {

QByteArray line(const QStringList &fields)
{
    QByteArrayList quoted;
    for (const QString &text : fields)
        quoted.append(field(text));
    return quoted.join(',') + "\r\n";
}

QByteArray document(const QStringList &header, const QList<QStringList> &rows)
{
    QByteArray csv(byteOrderMark);
    csv += line(header);
    for (const QStringList &row : rows)
        csv += line(row);
    return csv;
}

} // namespace Csv
