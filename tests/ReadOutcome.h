#pragma once

// What a read of a form gave, as one text that two ways of reading can be compared by: every cell
// the store holds, a cell never written told apart from an empty one, or the error raised.

#include "model/CellStore.h"
#include "platform/Errors.h"

#include <QString>

namespace velmora::testing {

template <typename Read> QString readOutcome(Read read) {
    CellStore grid;
    try {
        read(grid);
    } catch (const PlatformError &e) {
        return QStringLiteral("error: ") + e.message();
    }
    QString text =
        QStringLiteral("%1 columns, %2 rows\n").arg(grid.columnCount()).arg(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; !grid.cellView(column, row).isNull(); ++column)
            text += QLatin1Char('[') + grid.cell(column, row) + QLatin1Char(']');
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace velmora::testing
