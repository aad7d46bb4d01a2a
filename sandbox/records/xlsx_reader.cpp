/*
 * Reads the first worksheet of an XLSX workbook, which is a zip of XML parts, into rows of filled
 * cells. The workbook part names the first sheet by a relationship id, the relationships part
 * turns that id into a path, and the sheet is then parsed with the shared strings its cells point
 * to. The XML helpers pass one stream reader along, each consuming its own element and leaving the
 * reader on the end tag. Broken input ends in a SheetError rather than in partial rows.
 */
#include "records/xlsx_reader.h"

#include <QBuffer>
#include <QDir>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The largest sheet a spreadsheet program makes: XFD1048576.
constexpr int maxColumns = 16384;
// Also the upper limit for row numbers that the sheet itself states.
constexpr qint64 maxRowNumber = 1048576;

// An archive in memory whose parts are unpacked one at a time, on request.
class Workbook {
public:
    Workbook(const QByteArray &bytes, qint64 maxPartBytes) : _buffer(), _zip(&_buffer), _maxPartBytes(maxPartBytes)
    {
        // Has to come before open(): QBuffer ignores setData() once it is open, and QuaZip opens
        // the device itself.
        _buffer.setData(bytes);
        if (!_zip.open(QuaZip::mdUnzip))
            throw SheetError(SheetError::Damaged);
    }

    // The unpacked part, or nothing when the archive has no such entry.
    std::optional<QByteArray> part(const QString &name)
    {
        if (!_zip.setCurrentFile(name, QuaZip::csInsensitive))
            return std::nullopt;
        QuaZipFile file(&_zip);
        if (!file.open(QIODevice::ReadOnly))
            throw SheetError(SheetError::Damaged);
        QByteArray data;
        char chunk[64 * 1024];
        for (;;) {
            const qint64 read = file.read(chunk, sizeof chunk);
            if (read < 0)
                throw SheetError(SheetError::Damaged);
            if (read == 0)
                break;
            // Measures the bytes really unpacked instead of trusting the size the archive states,
            // and stops before the chunk that would pass the limit is appended.
            if (data.size() + read > _maxPartBytes)
                throw SheetError(SheetError::TooLarge);
            data.append(chunk, read);
        }
        // Closing compares the checksum of what was unpacked.
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw SheetError(SheetError::Damaged);
        return data;
    }

private:
    // Declared before _zip, which holds a pointer to it: the buffer is built first and destroyed
    // last.
    QBuffer _buffer;
    QuaZip _zip;
    qint64 _maxPartBytes;
};

// atEnd() is also true after an XML error, so a reading loop simply ends there. Without this check
// after the loop, a truncated part would pass for a short but complete one.
void failOnXmlError(const QXmlStreamReader &reader)
{
    if (reader.hasError())
        throw SheetError(SheetError::Damaged);
}

// An attribute by its local name, whatever its namespace prefix ("r:id").
QString attribute(const QXmlStreamReader &reader, QStringView name)
{
    // Local names are compared whole, so asking for "id" finds "r:id" but not "sheetId". A missing
    // attribute and an empty one both give an empty string.
    for (const QXmlStreamAttribute &item : reader.attributes())
        if (item.name() == name)
            return item.value().toString();
    return {};
}

// The relationship id of the workbook's first sheet.
QString firstSheetId(const QByteArray &workbook)
{
    QXmlStreamReader reader(workbook);
    while (!reader.atEnd()) {
        // Stops at the first sheet in document order. Without a sheet the id is empty, which
        // readXlsx() reports as NoWorksheet.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"sheet")
            return attribute(reader, u"id");
    }
    failOnXmlError(reader);
    return {};
}

struct Relationship {
    QString id;
    QString type;
    QString target;  // the part's path inside the archive
};

// The workbook's relationships: its sheets, shared strings, styles.
QList<Relationship> relationshipsOf(const QByteArray &xml)
{
    QList<Relationship> found;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "/xl/sharedStrings.xml"
        // loses its slash, and cleanPath() resolves "..", because archive entries are looked up by
        // their plain path.
        const QString target = attribute(reader, u"Target");
        // Targets are relative to the workbook's folder unless they start at the root.
        found.append({attribute(reader, u"Id"), attribute(reader, u"Type"),
                      QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : QString(u"xl/" + target))});
    }
    failOnXmlError(reader);
    return found;
}

// The text of a string item: its runs' texts, without phonetic readings.
QString itemText(QXmlStreamReader &reader, QStringView element)
{
    // Expects the reader on the start tag of `element` and leaves it on the matching end tag. A
    // string formatted in two runs, "Blue " and "pen", gives "Blue pen". Phonetic readings contain
    // text elements too, so they are skipped as a whole.
    QString text;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"t")
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (reader.name() == u"rPh")
                reader.skipCurrentElement();
        } else if (token == QXmlStreamReader::EndElement && reader.name() == element) {
            return text;
        }
    }
    failOnXmlError(reader);
    throw SheetError(SheetError::Damaged);
}

// Cells refer to these strings by position, so an empty item is kept as well; dropping it would
// shift every later index.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"si")
            strings.append(itemText(reader, u"si"));
    failOnXmlError(reader);
    return strings;
}

// The column of a reference such as "B7": 1 for B.
int columnOf(const QString &reference)
{
    // The letters are digits in base 26 with A as 1: for "AB12", A gives 1, B gives 1 * 26 + 2 =
    // 28, the digit ends the loop, and the result is 27.
    int column = 0;
    qsizetype letters = 0;
    for (const QChar character : reference) {
        const char16_t code = character.toUpper().unicode();
        if (code < u'A' || code > u'Z')
            break;
        column = column * 26 + (code - u'A' + 1);
        // Three letters reach at most 18278 (ZZZ), so the sum cannot overflow before the range
        // check below.
        if (++letters > 3)
            throw SheetError(SheetError::Damaged);
    }
    if (letters == 0 || column > maxColumns)
        throw SheetError(SheetError::Damaged);
    return column - 1;
}

// Numbers are stored in their shortest form; a whole one reads without ".0",
// as the program showed it.
QString numberText(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // Text that is not a finite number is passed on unchanged rather than refused.
    if (!ok || !std::isfinite(value))
        return stored;
    // "12.0" gives "12" and "1.5E3" gives "1500". Below 1e15 a whole double is exact and fits a
    // qint64.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits drop the noise of binary fractions: "0.30000000000000004" gives
    // "0.3".
    return QString::number(value, 'g', 15);
}

// Expects the reader on a cell's start tag and leaves it on the end tag, so sheetRows() can go on
// with the next cell.
QString cellText(QXmlStreamReader &reader, const QStringList &shared)
{
    // Read before the loop, because attributes belong to the token the reader stands on and are
    // gone after readNext().
    const QString type = attribute(reader, u"t");
    QString value;
    QString inlineText;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == u"v")
                value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (reader.name() == u"is")
                inlineText = itemText(reader, u"is");
            else
                reader.skipCurrentElement();  // a formula, an extension
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"c") {
            break;
        }
    }
    failOnXmlError(reader);
    // The value is a position in the shared strings, counted from 0: "3" means the fourth. A
    // position outside the list makes the file Damaged.
    if (type == u"s") {
        bool ok = false;
        const qsizetype index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= shared.size())
            throw SheetError(SheetError::Damaged);
        return shared[index];
    }
    if (type == u"inlineStr")
        return inlineText;
    if (type == u"b")
        return value.trimmed() == u"1" ? QStringLiteral("true") : QStringLiteral("false");
    // A formula's text result, an error such as "#DIV/0!" and an ISO date are already text, so
    // they skip the number formatting.
    if (type == u"str" || type == u"e" || type == u"d")
        return value;
    // Cells of other types are read as numbers. Styles are not consulted, so a number formatted as
    // a date gives its serial number.
    return value.isEmpty() ? value : numberText(value.trimmed());
}

// Rows come in the order of the file, and blank ones are left out without counting towards
// maxRows.
QList<SheetRow> sheetRows(const QByteArray &xml, const QStringList &shared, qsizetype maxRows)
{
    QList<SheetRow> rows;
    QXmlStreamReader reader(xml);
    qint64 number = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"row")
            continue;
        const QString given = attribute(reader, u"r");
        bool ok = true;
        // The row number is optional: a row without one follows the row before it, so after row 7
        // it is 8. Blank rows move the count on too.
        number = given.isEmpty() ? number + 1 : given.toLongLong(&ok);
        if (!ok || number < 1 || number > maxRowNumber)
            throw SheetError(SheetError::Damaged);
        SheetRow row{number, {}};
        // Starts before the first column, so a first cell without a reference lands in column 0.
        int column = -1;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::EndElement && reader.name() == u"row")
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() != u"c") {
                reader.skipCurrentElement();
                continue;
            }
            const QString reference = attribute(reader, u"r");
            // A cell without a reference goes right after the previous one: after "C5" (column 2)
            // it gets column 3. columnOf() checks its own range, but this counting needs the check
            // below.
            column = reference.isEmpty() ? column + 1 : columnOf(reference);
            if (column >= maxColumns)
                throw SheetError(SheetError::Damaged);
            QString text = cellText(reader, shared);
            if (!text.isEmpty())
                row.cells.append({column, std::move(text)});
        }
        failOnXmlError(reader);
        if (row.cells.isEmpty())
            continue;
        // References may come in any order, while SheetRow promises column order. The stable sort
        // keeps two cells of the same column as the file had them.
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const SheetCell &a, const SheetCell &b) { return a.column < b.column; });
        // Tested when a filled row is about to be added: with maxRows 501, the 502nd ends the
        // reading, and the rest of the sheet is not parsed.
        if (rows.size() >= maxRows)
            throw SheetError(SheetError::TooManyRows);
        rows.append(std::move(row));
    }
    failOnXmlError(reader);
    return rows;
}

} // namespace

// Tests for the header of a first zip entry at the very start; an archive without entries begins
// differently and is not recognized.
bool looksLikeZip(const QByteArray &bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

QList<SheetRow> readXlsx(const QByteArray &bytes, qsizetype maxRows, qint64 maxPartBytes)
{
    Workbook workbook(bytes, maxPartBytes);
    const std::optional<QByteArray> index = workbook.part(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relationships = workbook.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!index || !relationships)
        throw SheetError(SheetError::NoWorksheet);
    const QString id = firstSheetId(*index);
    QString sheetPath;
    QString stringsPath;
    for (const Relationship &relationship : relationshipsOf(*relationships)) {
        // The guard keeps a relationship without an Id from matching when the workbook names no
        // sheet.
        if (!id.isEmpty() && relationship.id == id)
            sheetPath = relationship.target;
        else if (relationship.type.endsWith(u"/sharedStrings"))
            stringsPath = relationship.target;
    }
    const std::optional<QByteArray> sheet = sheetPath.isEmpty() ? std::nullopt : workbook.part(sheetPath);
    if (!sheet)
        throw SheetError(SheetError::NoWorksheet);
    // Shared strings are optional, as a sheet may hold only numbers or inline text. If a cell does
    // refer to one while the list is empty, cellText() throws Damaged.
    const std::optional<QByteArray> strings = stringsPath.isEmpty() ? std::nullopt : workbook.part(stringsPath);
    return sheetRows(*sheet, strings ? sharedStrings(*strings) : QStringList(), maxRows);
}
