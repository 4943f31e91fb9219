#pragma once

// What the grid tests and the window tests share: where a cell of the Line Order grid lies.

#include "widgets/jvStringGrid.h"

#include <QHeaderView>
#include <QPoint>

namespace velmora::test {

// The centre of a grid cell, in the grid's own coordinates (those of its mouse reports).
inline QPoint cellCentre(const TjvStringGrid &grid, int column, int row) {
    int x = 0;
    if (column < TjvStringGrid::FixedColumns) {
        for (int c = 0; c < column; ++c)
            x += grid.columnWidth(c);
    } else {
        x = grid.columnWidth(0) + grid.columnWidth(1) +
            grid.horizontalHeader()->sectionViewportPosition(column);
    }
    x += grid.columnWidth(column) / 2;
    const int headerHeight = grid.horizontalHeader()->height();
    const int y = row == 0
                      ? headerHeight / 2
                      : headerHeight + grid.verticalHeader()->sectionViewportPosition(row - 1) +
                            TjvStringGrid::DefaultRowHeight / 2;
    return {x, y};
}

} // namespace velmora::test
