#pragma once

#include "model/CellStore.h"
#include "model/GridCells.h"

#include <QAbstractTableModel>

#include <functional>

namespace velmora {

// The Line Order grid: the cells, the row and column counts and row moves, each announced
// through the model's own signals so any view follows.
//
// The table is the grid less its header row: model row r is grid row r + 1. The header row's
// cells are the horizontal header's texts, and the two fixed cells of each row (key and label)
// are also that row's vertical header text. cells() is the same table in grid coordinates, read by
// the transfers, the preview and the form file.
class LineOrderModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int FixedColumns = 2;
    // The role of a cell's text as it stands; DisplayRole shows it on one line.
    static constexpr int TextRole = Qt::UserRole;
    // True for a row the site text leaves out (the rows after its lines).
    static constexpr int LeftOutRole = Qt::UserRole + 1;

    explicit LineOrderModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The grid, header row included, by grid column and row.
    const CellStore &cells() const { return m_store; }

    // A whole form at once, shown as one reset.
    void setCells(CellStore cells);
    void setColumnCount(int count);
    void setRowCount(int count);
    void setCell(int column, int row, const QString &text);
    // Writes through a grid of cells; the cells that changed are announced together afterwards,
    // as one range per written column.
    void change(const std::function<void(GridCells &)> &edit);

    // Qt's move of rows: a block of count rows of the table lands before destinationChild, as
    // Qt counts it. False for a parent, rows that are not there, or no move.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // The same in grid rows: takes grid row from out and puts it in at to (both 1 or more: the
    // header row stays). False when either is not a row of the grid, and then nothing moves.
    bool moveGridRow(int from, int to);
    // Several grid rows at once, in any order and with gaps between them. gatherGridRows puts
    // them together in their order, the first at grid row to (counted once they stand there);
    // shiftGridRows moves each one place up (step -1) or down (1), every block of them with one
    // move of Qt's, keeping the gaps. False, and nothing moves, when a row is not a grid row,
    // to leaves no room for them all, a row would go past the first or last row, or they stand
    // there already.
    bool gatherGridRows(QList<int> rows, int to);
    bool shiftGridRows(QList<int> rows, int step);

    // Grid rows after this one are left out of the site text; -1: none is.
    void setLeftOutAfter(int gridRow);

Q_SIGNALS:
    // The number of grid rows changed; from none or to none the header row comes or goes.
    void gridRowCountChanged(int before, int after);

private:
    void announce(int column, int firstRow, int lastRow);

    CellStore m_store;
    int m_leftOutAfter = -1;
};

} // namespace velmora
