/*
 * Turns edits of one shared CellStore into the begin and end calls and the signals that Qt views
 * depend on. Writes in grid coordinates pass from Cells to setGridCell(), setGridRowCount() or
 * bulkEdit(), while reads go straight to the store. Each structural change must alter the store
 * between its begin and end calls, or attached views hold wrong row counts.
 */
#include "document/LineOrderModel.h"

#include "document/LineOrder.h"

#include <algorithm>

namespace velmora {

using LineOrder::oneLine;

LineOrderModel::LineOrderModel(QObject *parent) : QAbstractTableModel(parent) {}

int LineOrderModel::rowCount(const QModelIndex &parent) const {
    // The table is flat, so a valid parent has no rows; the clamp keeps an empty store from giving
    // -1.
    return parent.isValid() ? 0 : std::max(0, m_store.rowCount() - 1);
}

int LineOrderModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_store.columnCount();
}

QVariant LineOrderModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QString text = m_store.cell(index.column(), index.row() + 1);
    switch (role) {
    case Qt::DisplayRole:
        return oneLine(text);
    case TextRole:
        return text;
    default:
        return QVariant();
    }
}

QVariant LineOrderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_store.columnCount() ? oneLine(m_store.cell(section, 0)) : QVariant();
    if (section >= rowCount())
        return QVariant();
    // The fixed cells of the row, as the side of the grid shows them.
    QStringList fixed;
    for (int column = 0; column < std::min(FixedColumns, m_store.columnCount()); ++column)
        fixed << oneLine(m_store.cell(column, section + 1));
    return fixed.join(QLatin1Char('\t'));
}

Qt::ItemFlags LineOrderModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool LineOrderModel::moveGridRow(int from, int to) {
    const int rows = m_store.rowCount();
    if (from < 1 || to < 1 || from >= rows || to >= rows || from == to)
        return false;
    // Qt names the destination as the row before which the moved row lands.
    const int destination = to > from ? to : to - 1;
    // Moving grid row 2 to 5 passes source 1 and destination 5, and the row ends as model row 4,
    // which is grid row 5. Moving 5 to 2 passes source 4 and destination 1. Qt refuses a move onto
    // the same place, hence the from == to test above.
    beginMoveRows(QModelIndex(), from - 1, from - 1, QModelIndex(), destination);
    m_store.moveRow(from, to);
    endMoveRows();
    return true;
}

void LineOrderModel::bulkEdit(const std::function<void(CellStore &)> &change) {
    const int before = m_store.rowCount();
    beginResetModel();
    try {
        change(m_store);
    } catch (...) {
        // Views would stay in the middle of a reset without this. Whatever the change did before
        // it threw remains in the store.
        endResetModel();
        throw;
    }
    endResetModel();
    if (before != m_store.rowCount())
        Q_EMIT gridRowCountChanged(before, m_store.rowCount());
}

void LineOrderModel::setGridRowCount(int count) {
    count = std::max(0, count);
    const int before = m_store.rowCount();
    if (count == before)
        return;
    // Only rows below the header count for views. Going from 1 grid row to 4 inserts model rows 0
    // to 2; going from 0 to 1 brings just the header, so both values are 0 and no row signal is
    // due.
    const int shownBefore = std::max(0, before - 1);
    const int shownAfter = std::max(0, count - 1);
    if (shownAfter > shownBefore) {
        beginInsertRows(QModelIndex(), shownBefore, shownAfter - 1);
        m_store.setRowCount(count);
        endInsertRows();
    } else if (shownAfter < shownBefore) {
        beginRemoveRows(QModelIndex(), shownAfter, shownBefore - 1);
        m_store.setRowCount(count);
        endRemoveRows();
    } else {
        m_store.setRowCount(count);
    }
    Q_EMIT gridRowCountChanged(before, count);
}

void LineOrderModel::setGridCell(int column, int row, const QString &text) {
    // An unchanged text ends here, so rewriting the same cells costs the views no repaint.
    if (column < 0 || row < 0 || m_store.cell(column, row) == text)
        return;
    m_store.setCell(column, row, text);
    if (column >= m_store.columnCount() || row >= m_store.rowCount())
        return; // kept for later, not shown
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    // The vertical header joins the fixed cells into its text, so it changes along with them.
    if (column < FixedColumns)
        Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
    const QModelIndex changed = index(row - 1, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, TextRole});
}

int LineOrderModel::Cells::columnCount() const {
    return m_model.m_store.columnCount();
}

int LineOrderModel::Cells::rowCount() const {
    return m_model.m_store.rowCount();
}

void LineOrderModel::Cells::setColumnCount(int count) {
    count = std::max(0, count);
    // A new column count is announced as a full reset, not as inserted or removed columns.
    if (count != m_model.m_store.columnCount())
        m_model.bulkEdit([count](CellStore &store) { store.setColumnCount(count); });
}

void LineOrderModel::Cells::setRowCount(int count) {
    m_model.setGridRowCount(count);
}

QString LineOrderModel::Cells::cell(int column, int row) const {
    return m_model.m_store.cell(column, row);
}

void LineOrderModel::Cells::setCell(int column, int row, const QString &text) {
    m_model.setGridCell(column, row, text);
}

} // namespace velmora
