#pragma once

#include <QList>
#include <QString>

#include <exception>

// One filled cell of a spreadsheet row; `column` counts from 0 (A).
struct SheetCell {
    int column;
    QString text;
};

// A row that holds at least one filled cell. `number` is the row as a
// spreadsheet program shows it (the first row is 1), so blank rows and rows
// a reader skipped keep the numbering of the file.
struct SheetRow {
    qint64 number;
    QList<SheetCell> cells;  // only filled cells, in column order
};

// Why a file could not be read as a spreadsheet.
class SheetError : public std::exception {
public:
    enum Kind {
        NotSpreadsheet,  // neither text in UTF-8 nor a workbook
        Damaged,         // a broken zip, bad XML, a quote never closed
        NoWorksheet,     // a zip without a first worksheet
        TooLarge,        // a part unpacks to more than a reader takes
        TooManyRows,
    };

    explicit SheetError(Kind kind) : kind(kind) {}
    const char *what() const noexcept override { return "spreadsheet could not be read"; }

    Kind kind;
};
