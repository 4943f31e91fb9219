#pragma once

#include "document/CellStore.h"
#include "document/GridCells.h"

#include <QAbstractTableModel>

#include <functional>

namespace velmora {

// The Line Order grid as a document: the cells, the row and column counts, row moves and bulk
// changes, each announced through the model's own signals so any view follows.
//
// The table is the grid less its header row: model row r is grid row r + 1. The header row's
// cells are the horizontal header's texts, and the two fixed cells of each row (key and label)
// are also that row's vertical header text. cells() is the same table in grid coordinates for the
// transfers, the preview and the form file.
class LineOrderModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int FixedColumns = 2;
    // The role of a cell's text as it stands; DisplayRole shows it on one line.
    static constexpr int TextRole = Qt::UserRole;

    explicit LineOrderModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The grid, header row included, by grid column and row.
    GridCells &cells() { return m_cells; }
    const GridCells &cells() const { return m_cells; }
    // The plain store, for reading in bulk.
    const CellStore &store() const { return m_store; }

    // Takes grid row from out and puts it in at to (both 1 or more: the header row stays).
    // False when either is not a row of the grid, and then nothing moves.
    bool moveGridRow(int from, int to);

    // A change of many cells at once, shown as one reset.
    void bulkEdit(const std::function<void(CellStore &)> &change);

Q_SIGNALS:
    // The number of grid rows changed; from none or to none the header row comes or goes.
    void gridRowCountChanged(int before, int after);

private:
    // The grid in grid coordinates, each change announced by the model.
    class Cells : public GridCells {
    public:
        explicit Cells(LineOrderModel &model) : m_model(model) {}
        int columnCount() const override;
        int rowCount() const override;
        void setColumnCount(int count) override;
        void setRowCount(int count) override;
        QString cell(int column, int row) const override;
        void setCell(int column, int row, const QString &text) override;

    private:
        LineOrderModel &m_model;
    };

    void setGridRowCount(int count);
    void setGridCell(int column, int row, const QString &text);

    CellStore m_store;
    Cells m_cells{*this};
};

} // namespace velmora
