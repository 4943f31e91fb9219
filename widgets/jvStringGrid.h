#pragma once

#include "model/CellStore.h"
#include "model/LineOrderModel.h"

#include <QTableView>

#include <functional>
#include <vector>

class QLineEdit;
class QTimer;

namespace velmora {

class GridSideHeader;

// The Line Order string grid, a view over a LineOrderModel: the cells live in the model, and the
// grid's own cell, row and file calls go straight to it. Row 0 is the fixed header row, shown by
// the horizontal header so it stays in view; columns 0 and 1 are the fixed columns, shown side by
// side in the vertical header so they stay in view when the grid scrolls sideways. The table
// itself shows columns 2 and up of rows 1 and up: model row r is grid row r + 1.
//
// All rows, columns and points in this class's own API are grid rows and columns, and points are
// in grid coordinates: (0, 0) is the top left corner of cell (0, 0) inside the frame.
class TjvStringGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int FixedColumns = LineOrderModel::FixedColumns;
    static constexpr int DefaultRowHeight = 16;
    static constexpr int DefaultColumnWidth = 64;
    // While a row is dragged within this many pixels of the top or bottom edge of the rows (or
    // beyond them), the grid scrolls one row per tick of this many milliseconds.
    static constexpr int AutoScrollMargin = DefaultRowHeight;
    static constexpr int AutoScrollInterval = 50;

    // A view over model, which must outlive the grid; with no model the grid makes one of its
    // own.
    explicit TjvStringGrid(LineOrderModel *model, QWidget *parent = nullptr);
    explicit TjvStringGrid(QWidget *parent = nullptr);
    ~TjvStringGrid() override;

    // The model's cells by grid column and row; the view follows the model's change signals.
    int columnCount() const;
    int rowCount() const;
    void setColumnCount(int count);
    void setRowCount(int count);
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    const GridCells &cells() const { return m_model->cells(); }

    // Widths of grid columns; the two fixed columns keep theirs, columns 2 and up can also be
    // resized by the user in the header row.
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // The selected grid row (of several, the current one: where the keys or the mouse went
    // last), or -1.
    int selectedRow() const;
    void setSelectedRow(int row);
    // Every selected grid row, in order; several are selected with Shift or Ctrl.
    QList<int> selectedRows() const;
    void setSelectedRows(const QList<int> &rows);

    // The cell under a point, or -1 and -1 over no cell.
    void MouseToCell(int x, int y, int &col, int &row) const;

    // Takes the whole row at From out and puts it in at To (both 1 or more: the header row stays);
    // emits OnRowMoved when the rows moved.
    void MoveRow(int From, int To);

    // Puts the rows together in their order, the first at grid row To; emits OnRowMoved (the
    // first row's move) when they moved. The selection goes with them.
    void MoveRows(const QList<int> &rows, int To);

    // "Move to ...": a box over the grid's foot where the place of the selected rows is typed;
    // Enter moves them there, Esc or leaving the box moves nothing.
    void askMoveTo();
    QLineEdit *moveToBox() const { return m_moveTo; }

    // The row where a row dragged now would go in, or -1 while no row is dragged or the pointer
    // is over no row it can go to.
    int dropRow() const;

    // The form file; no file at all is written for a grid without rows or columns.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName);

Q_SIGNALS:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnRowMoved(int From, int To);
    // A row (1 or more) became the selected one, by a click, the keyboard or the program.
    void selectedRowChanged(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Alt+Up and Alt+Down move the selected rows one place (one row as a drag of one place
    // does), Alt+Home and Alt+End to the top and the bottom, Ctrl+M asks where to move them.
    void keyPressEvent(QKeyEvent *event) override;
    // Keys with Ctrl select the row they go to, as the grid always did; Shift widens, and Ctrl
    // with the mouse adds a row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    void applyLayout();
    void followRowCount(int after);
    QPoint toGrid(const QWidget *source, const QPoint &pos) const;
    int headerRowHeight() const;
    int rowAtY(int y) const;
    bool handleMouse(QWidget *source, QEvent *event);
    void dragTo(int y);
    void endDrag();
    int scrollDirection(int y) const;
    void autoScroll();
    void showDropLine(int row);
    void moveSelectedRowBy(int step, Qt::KeyboardModifiers modifiers);
    void shiftSelectedRows(int step);
    void endMoveTo(bool move);
    void scrollRowIntoView(int row);
    QPoint labelCentre(int row) const;

    LineOrderModel *m_model = nullptr;
    GridSideHeader *m_side = nullptr;
    std::vector<int> m_widths;
    QList<QWidget *> m_mouseSources;
    QWidget *m_dropLine = nullptr;
    QTimer *m_scrollTimer = nullptr;
    QLineEdit *m_moveTo = nullptr;
    int m_dragFrom = -1; // grid row taken by the pressed left button, or -1
    int m_dragY = 0;
    int m_dropRow = -1;
};

} // namespace velmora
