#pragma once

#include "records/sheet.h"

#include <QByteArray>

// The rows of a CSV file as spreadsheet programs write it: UTF-8 with or
// without a byte order mark, comma or semicolon separated (whichever the
// header line uses more), fields in double quotes holding separators, line
// breaks and doubled quotes, lines ending in CRLF, LF or CR. A quoted line
// break stays inside its row, so row numbers are those a spreadsheet shows.
// Throws SheetError: NotSpreadsheet for bytes that are not UTF-8 text (or hold
// NUL), Damaged for a quote left open, TooManyRows past `maxRows` filled rows.
QList<SheetRow> readCsv(const QByteArray &bytes, qsizetype maxRows);
