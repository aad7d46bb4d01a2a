// The sandbox's CSV reader: any bytes either give rows or a SheetError. Rows
// come in increasing order of their numbers, and each row's filled cells in
// increasing order of their columns.

#include "records/csv_reader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        qint64 lastRow = 0;
        for (const SheetRow &row : readCsv(input, 1000)) {
            if (row.number <= lastRow || row.cells.isEmpty())
                abort();
            lastRow = row.number;
            int lastColumn = -1;
            for (const SheetCell &cell : row.cells) {
                if (cell.column <= lastColumn || cell.text.isEmpty())
                    abort();
                lastColumn = cell.column;
            }
        }
    } catch (const SheetError &) {
    }
    return 0;
}
