#pragma once

#include "document/GridCells.h"

#include <vector>

namespace velmora {

// The plain string table behind the Line Order grid. Rows keep their cells when the row count
// shrinks, so a later grow shows them again, and a read past the count sees what is kept.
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

    // Forgets every kept cell.
    void clear();

private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<QString>> m_cells; // by row, then column
};

} // namespace velmora
