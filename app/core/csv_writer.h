#pragma once
// Lines of CSV files that spreadsheet programs open as they should: UTF-8
// with a byte order mark (so Arabic names read right), fields quoted when
// they hold a comma, a quote or a line break, lines ending in CRLF, and no
// text a spreadsheet would run as a formula.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace Csv {

inline constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

// One line: a text beginning with "=", "+", "-" or "@" is kept as text by a
// leading apostrophe, unless it is a plain number ("-12.50" stays a number).
QByteArray line(const QStringList &fields);

// The byte order mark, the header line, then one line per row.
QByteArray document(const QStringList &header, const QList<QStringList> &rows);

} // namespace Csv
