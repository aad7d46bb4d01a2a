#pragma once

#include "records/sheet.h"

#include <QByteArray>

// The rows of the first worksheet of an XLSX workbook (Office Open XML, as
// spreadsheet programs and libraries save it): shared strings, inline strings,
// numbers and booleans, each cell in the column its reference names (B7), so
// an empty cell between two filled ones leaves no gap. The zip container is
// read with QuaZip, the parts with QXmlStreamReader. Throws SheetError:
// Damaged for a broken zip or XML, NoWorksheet when the workbook names no
// readable first sheet, TooLarge for a part that unpacks past `maxPartBytes`,
// TooManyRows past `maxRows` filled rows.
QList<SheetRow> readXlsx(const QByteArray &bytes, qsizetype maxRows, qint64 maxPartBytes);

// Whether the bytes start as a zip archive does.
bool looksLikeZip(const QByteArray &bytes);
