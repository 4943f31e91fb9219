#pragma once

#include <QString>

namespace velmora {

// The cells of a string grid by column and row. A cell that was never written reads as empty;
// cells beyond a shrunken column count may keep their text; rows beyond a shrunken row count
// are dropped with their cells.
class GridCells {
public:
    virtual ~GridCells() = default;

    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    virtual void setColumnCount(int count) = 0;
    virtual void setRowCount(int count) = 0;

    virtual QString cell(int column, int row) const = 0;
    virtual void setCell(int column, int row, const QString &text) = 0;
};

} // namespace velmora
