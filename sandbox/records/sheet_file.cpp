/*
 * Finds the uploaded spreadsheet among the parts of a multipart form, has the CSV or XLSX reader
 * turn its bytes into rows, and brings header and cell texts into a comparable form. The first
 * bytes decide which reader runs. A SheetError from either reader leaves here as an HttpError on
 * the field "file", so callers meet one kind of refusal for an unreadable upload.
 */
#include "records/sheet_file.h"

#include "http/http.h"
#include "records/csv_reader.h"
#include "records/xlsx_reader.h"

namespace {

HttpError fileProblem(Text problem)
{
    return HttpError::invalid(QStringLiteral("file"), std::move(problem));
}

} // namespace

// The reference points into `parts`, so that list must outlive it.
const FormPart &SheetFile::uploaded(const QList<FormPart> &parts)
{
    const auto file = std::find_if(parts.cbegin(), parts.cend(),
                                   [](const FormPart &part) { return part.name == u"file" && part.fileName; });
    if (file == parts.cend() || file->data.isEmpty())
        throw fileProblem({Msg::ImportFileMissing});
    if (file->data.size() > maxFileBytes)
        throw fileProblem({Msg::FileTooLarge, {QString::number(maxFileBytes / 1024 / 1024)}});
    return *file;
}

QList<SheetRow> SheetFile::rows(const QByteArray &bytes, qsizetype maxDataRows)
{
    // One row more for the header: for 500 data rows a reader may return 501, while the refusal
    // still names 500.
    const qsizetype maxRows = maxDataRows + 1;
    try {
        return looksLikeZip(bytes) ? readXlsx(bytes, maxRows, maxPartBytes) : readCsv(bytes, maxRows);
    } catch (const SheetError &error) {
        switch (error.kind) {
        case SheetError::NotSpreadsheet:
            throw fileProblem({Msg::ImportNotSpreadsheet});
        case SheetError::Damaged:
            throw fileProblem({Msg::ImportDamaged});
        case SheetError::NoWorksheet:
            throw fileProblem({Msg::ImportNoWorksheet});
        // A part that unpacks that far holds more rows than are taken.
        case SheetError::TooLarge:
        case SheetError::TooManyRows:
            break;
        }
        throw fileProblem({Msg::ImportTooManyRows, {QString::number(maxDataRows)}});
    }
}

QString SheetFile::headerKey(const QString &header)
{
    QString key = header.toLower();
    key.remove(QChar(0x0307));  // the dot "İ" keeps when lowered
    key.replace(u'_', u' ');
    return key.simplified();
}

QString SheetFile::cellText(const QString &raw)
{
    const QString text = raw.trimmed();
    // "'+90" becomes "+90", while "'abc" and a lone apostrophe stay as they are.
    if (text.size() > 1 && text.front() == u'\'' && QStringLiteral("=+-@").contains(text.at(1)))
        return text.mid(1);
    return text;
}
