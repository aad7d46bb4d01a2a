#pragma once

#include "http/multipart.h"
#include "records/sheet.h"

#include <QByteArray>

// An uploaded spreadsheet, as the import and the bank statements take it.
struct SheetFile {
    static constexpr qint64 maxFileBytes = 5 * 1024 * 1024;
    // Far above what 20,000 rows of a sheet unpack to, far below what a
    // small zip can be made to unpack to.
    static constexpr qint64 maxPartBytes = 64 * 1024 * 1024;

    // The file part named "file" of a multipart body; refused (422 on
    // "file") when missing, empty or larger than maxFileBytes.
    static const FormPart &uploaded(const QList<FormPart> &parts);

    // The rows of a CSV or XLSX file, told apart by their bytes rather than
    // the file's name; the header row comes on top of `maxDataRows`. A file
    // that cannot be read is refused (422 on "file") saying why.
    static QList<SheetRow> rows(const QByteArray &bytes, qsizetype maxDataRows);

    // A header cell in the form header words are listed in: lower case,
    // underscores as spaces, single spaces.
    static QString headerKey(const QString &header);
    // A cell as it was meant: exports put an apostrophe before a text that a
    // spreadsheet would otherwise run as a formula (=, +, - or @ first), and
    // the apostrophe is not part of the value.
    static QString cellText(const QString &raw);
};
