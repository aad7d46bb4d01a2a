/*
 * Turns the bytes of a CSV file into numbered rows that hold their non-empty cells. The bytes are
 * decoded first, the separator is then chosen from the first line, and one pass over the
 * characters hands finished fields and line ends to a builder that keeps count of columns and
 * rows. Errors are thrown, so a caller gets the full list or nothing.
 */
#include "records/csv_reader.h"

#include <QStringDecoder>

namespace {

QString decodedText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // NUL is valid UTF-8, so the decoder below would let it through.
    if (bytes.contains('\0'))
        throw SheetError(SheetError::NotSpreadsheet);
    // Stateless makes a character cut off at the end of the bytes an error, instead of holding it
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw SheetError(SheetError::NotSpreadsheet);
    return text;
}

// Semicolons where a locale writes decimal commas, commas elsewhere: the
// header line, outside quotes, tells which.
QChar separatorOf(const QString &text)
{
    // A doubled quote flips `quoted` twice and so changes nothing. A tie goes to the comma.
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const QChar character : text) {
        if (character == u'"')
            quoted = !quoted;
        else if (!quoted && (character == u'\n' || character == u'\r'))
            break;
        else if (!quoted && character == u',')
            ++commas;
        else if (!quoted && character == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

// Collects fields into rows, numbering every line ending outside quotes.
class RowBuilder {
public:
    explicit RowBuilder(qsizetype maxRows) : _maxRows(maxRows) {}

    void field(QString &text)
    {
        // An empty field stores no cell but still moves the column on: `a,,b` gives cells in
        // columns 0 and 2.
        if (!text.isEmpty())
            _cells.append({_column, std::move(text)});
        text.clear();
        ++_column;
    }
    void endRow()
    {
        // A blank line is not stored and does not count towards the limit, yet it uses up a
        // number: `a`, a blank line and `b` become rows 1 and 3.
        if (!_cells.isEmpty()) {
            if (_rows.size() >= _maxRows)
                throw SheetError(SheetError::TooManyRows);
            _rows.append({_number, std::move(_cells)});
        }
        _cells.clear();
        _column = 0;
        ++_number;
    }
    QList<SheetRow> take() { return std::move(_rows); }

private:
    qsizetype _maxRows;
    QList<SheetRow> _rows;
    QList<SheetCell> _cells;
    int _column = 0;
    qint64 _number = 1;
};

} // namespace

QList<SheetRow> readCsv(const QByteArray &bytes, qsizetype maxRows)
{
    const QString text = decodedText(bytes);
    const QChar separator = separatorOf(text);
    RowBuilder rows(maxRows);
    QString field;
    bool quoted = false;     // inside a quoted field
    bool lineOpen = false;   // something of the current line was read
    const qsizetype size = text.size();
    for (qsizetype index = 0; index < size; ++index) {
        const QChar character = text[index];
        if (quoted) {
            if (character != u'"')
                field += character;
            else if (index + 1 < size && text[index + 1] == u'"')
                field += text[++index];
            else
                quoted = false;
            continue;
        }
        if (character == u'"' && field.isEmpty()) {
            quoted = true;
            lineOpen = true;
        } else if (character == separator) {
            rows.field(field);
            lineOpen = true;
        } else if (character == u'\r' || character == u'\n') {
            // CRLF is one line ending; taken as two it would push every later row number up.
            if (character == u'\r' && index + 1 < size && text[index + 1] == u'\n')
                ++index;
            rows.field(field);
            rows.endRow();
            lineOpen = false;
        } else {
            // A quote inside an unquoted field is an ordinary character.
            field += character;
            lineOpen = true;
        }
    }
    if (quoted)
        throw SheetError(SheetError::Damaged);
    // The last line may lack a line ending. After a final line break neither condition holds, so
    // no extra row is started.
    if (lineOpen || !field.isEmpty()) {
        rows.field(field);
        rows.endRow();
    }
    return rows.take();
}
