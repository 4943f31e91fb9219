#pragma once

#include "document/GridCells.h"

#include <QVarLengthArray>

#include <vector>

namespace velmora {

// The plain string table behind the Line Order grid. Rows dropped by a smaller row count lose
// their cells, so a later grow adds them empty; a cell written past the row count is kept and
// read back.
class CellStore : public GridCells {
public:
    int columnCount() const override { return m_columns; }
    int rowCount() const override { return m_rows; }
    void setColumnCount(int count) override;
    void setRowCount(int count) override;

    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString &text) override;

    // Takes the row at position from out and puts it in at position to; the rows between move
    // one place towards from.
    void moveRow(int from, int to);

private:
    // A million-row form must fit in memory a few times its file size, so a row keeps all its
    // cells in one string and remembers where each cell ends.
    struct Row {
        QString text;
        QVarLengthArray<qsizetype, 5> ends;
    };

    int m_columns = 0;
    int m_rows = 0;
    std::vector<Row> m_cells; // by row
};

} // namespace velmora
