// Feeds any bytes to the form file reader, then checks that what it read writes and reads back
// to the same cells, and that the same bytes read from a file a few bytes at a time give the
// same cells, or the same refusal, as read whole.

#include "model/CellStore.h"
#include "storage/FormFile.h"
#include "tests/ReadOutcome.h"

#include <QFile>
#include <QTemporaryDir>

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

    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("fuzz.frm"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const QString whole = velmora::testing::readOutcome(
        [&](CellStore &store) { FormFile::readChecked(bytes, name, store); });
    const qsizetype piece = 1 + (size > 0 ? data[0] % 16 : 0);
    const QString inPieces = velmora::testing::readOutcome(
        [&](CellStore &store) { store = FormFile::readForm(name, nullptr, piece); });
    if (inPieces != whole)
        std::abort();
    return 0;
}
