// The sandbox's XLSX reader: any bytes either give rows or a SheetError,
// within the limits it is given, and each row's cells are in column order.

#include "records/xlsx_reader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QList<SheetRow> rows = readXlsx(input, 1000, 1024 * 1024);
        if (rows.size() > 1000)
            abort();
        for (const SheetRow &row : rows)
            for (qsizetype index = 1; index < row.cells.size(); ++index)
                if (row.cells[index].column < row.cells[index - 1].column)
                    abort();
    } catch (const SheetError &) {
    }
    return 0;
}
