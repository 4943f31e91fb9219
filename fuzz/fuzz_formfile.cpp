// Feeds any bytes to the form file reader, then checks that what it read writes and reads back
// to the same cells, and that the same bytes read from a file a few bytes at a time give the
// same cells, or the same refusal, as read whole.

#include "model/CellStore.h"
#include "platform/Errors.h"
#include "storage/FormFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace velmora;

namespace {

// The cells a store holds (a cell never written apart from an empty one), or the error.
template <typename Read> QString outcome(Read read) {
    CellStore grid;
    try {
        read(grid);
    } catch (const PlatformError &e) {
        return QStringLiteral("error: ") + e.message();
    }
    QString text = QStringLiteral("%1 %2\n").arg(grid.columnCount()).arg(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; !grid.cellView(column, row).isNull(); ++column)
            text += QLatin1Char('[') + grid.cell(column, row) + QLatin1Char(']');
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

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
    const QString whole =
        outcome([&](CellStore &store) { FormFile::readChecked(bytes, name, store); });
    const qsizetype piece = 1 + (size > 0 ? data[0] % 16 : 0);
    const QString inPieces =
        outcome([&](CellStore &store) { store = FormFile::readForm(name, nullptr, piece); });
    if (inPieces != whole)
        std::abort();
    return 0;
}
