// Feeds any bytes to the form file reader, then checks that what it read writes and reads back
// to the same cells.

#include "model/CellStore.h"
#include "storage/FormFile.h"

#include <cstdint>
#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CellStore grid;
    FormFile::read(bytes, grid);

    CellStore back;
    FormFile::read(FormFile::write(grid), back);
    if (back.rowCount() != grid.rowCount() || back.columnCount() != grid.columnCount())
        std::abort();
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (back.cell(c, r) != grid.cell(c, r))
                std::abort();
    return 0;
}
