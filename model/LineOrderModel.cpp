/*
 * Shows a cell store as a Qt table: grid row 0 becomes the horizontal header and grid row n the
 * model row n - 1, so the code converts between the two countings throughout. Changes to the store
 * are paired with the signals that views depend on. Row moves come down to moveRows, which reports
 * them to Qt as moves, while setCells and setColumnCount reset the model. Single cells go through
 * setCell; change runs a larger edit on a recorder and announces the touched range of each column
 * afterwards, so a bulk transfer does not signal cell by cell.
 */
#include "model/LineOrderModel.h"

#include "model/LineBreaks.h"
#include "model/LineOrder.h"

#include <algorithm>

namespace velmora {

using LineBreaks::asBlanks;

LineOrderModel::LineOrderModel(QObject *parent) : QAbstractTableModel(parent) {}

int LineOrderModel::rowCount(const QModelIndex &parent) const {
    // An empty store has no header row either; max keeps the count from becoming -1.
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
        return asBlanks(text);
    case TextRole:
        return text;
    case LeftOutRole:
        // A negative mark leaves out nothing, 0 marks all shown rows, and 3 marks grid row 4 and
        // those after it.
        return m_leftOutAfter >= 0 && index.row() + 1 > m_leftOutAfter;
    default:
        return QVariant();
    }
}

QVariant LineOrderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_store.columnCount() ? asBlanks(m_store.cell(section, 0)) : QVariant();
    if (section >= rowCount())
        return QVariant();
    // The fixed cells of the row, as the side of the grid shows them.
    QStringList fixed;
    for (int column = 0; column < std::min(FixedColumns, m_store.columnCount()); ++column)
        fixed << asBlanks(m_store.cell(column, section + 1));
    return fixed.join(QLatin1Char('\t'));
}

Qt::ItemFlags LineOrderModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool LineOrderModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                              const QModelIndex &destinationParent, int destinationChild) {
    const int rows = rowCount();
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > rows || destinationChild < 0 || destinationChild > rows)
        return false;
    // Qt names the destination as the row before which the moved rows land; a destination
    // inside the block, or just after it, is no move.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false;
    beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(), destinationChild);
    // Moving the first two of A B C D to destination 4 takes grid row 1 to grid row 4 twice: B C D
    // A, then C D A B.
    if (destinationChild > sourceRow) {
        // Down: the first row of the block goes last, count times.
        for (int i = 0; i < count; ++i)
            m_store.moveRow(sourceRow + 1, destinationChild);
    } else {
        // Going up, a moved row shifts only the rows above its old place, so the next row of the
        // block is still where it was: C and D of A B C D go from 3 to 1, then from 4 to 2.
        for (int i = 0; i < count; ++i)
            m_store.moveRow(sourceRow + i + 1, destinationChild + i + 1);
    }
    endMoveRows();
    return true;
}

bool LineOrderModel::moveGridRow(int from, int to) {
    const int rows = m_store.rowCount();
    if (from < 1 || to < 1 || from >= rows || to >= rows)
        return false;
    // to is the row's final place, while Qt wants the row to land before. Grid row 2 to 5 is
    // source 1, destination 5; grid row 3 to 1 is source 2, destination 0. With from equal to to,
    // moveRows sees no move and returns false.
    return moveRows(QModelIndex(), from - 1, 1, QModelIndex(), to > from ? to : to - 1);
}

namespace {

// The rows sorted, each once; empty when one is not a grid row (1 to gridRows - 1).
QList<int> gridRowsOf(QList<int> rows, int gridRows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() || rows.constFirst() < 1 || rows.constLast() >= gridRows)
        return {};
    return rows;
}

} // namespace

bool LineOrderModel::gatherGridRows(QList<int> rows, int to) {
    rows = gridRowsOf(std::move(rows), m_store.rowCount());
    const int count = int(rows.size());
    // The last of the rows lands on to + count - 1, which must still be a grid row.
    if (rows.isEmpty() || to < 1 || to + count > m_store.rowCount())
        return false;
    if (rows.constLast() - rows.constFirst() + 1 == count) {
        // One block: one move.
        const int first = rows.constFirst();
        if (first == to)
            return false;
        // Going down, the destination lies after the block's final place: rows 2 and 3 gathered at
        // 5 are to fill 5 and 6, so it is 5 - 1 + 2 = 6.
        return moveRows(QModelIndex(), first - 1, count, QModelIndex(),
                        to > first ? to - 1 + count : to - 1);
    }
    // The rows that go up are put in place from the top down, then those that go down from the
    // bottom up: neither kind then shifts a row already in place (the rows keep their order, so
    // those going down all come before those going up).
    QList<int> current = rows;
    // current holds where each row stands now. Rows 2 and 9 gathered at 5 have the targets 5 and
    // 6: this loop takes 9 up to 6, the next takes 2 down to 5.
    for (int i = 0; i < count; ++i) {
        const int target = to + i;
        if (current[i] <= target)
            continue;
        moveGridRow(current[i], target);
        for (int j = i + 1; j < count; ++j)
            if (current[j] < current[i] && current[j] >= target)
                ++current[j];
        current[i] = target;
    }
    for (int i = count - 1; i >= 0; --i) {
        const int target = to + i;
        if (current[i] >= target)
            continue;
        moveGridRow(current[i], target);
        for (int j = 0; j < i; ++j)
            if (current[j] > current[i] && current[j] <= target)
                --current[j];
        current[i] = target;
    }
    return true;
}

bool LineOrderModel::shiftGridRows(QList<int> rows, int step) {
    rows = gridRowsOf(std::move(rows), m_store.rowCount());
    if (rows.isEmpty() || (step != -1 && step != 1))
        return false;
    // A row already at the edge stops the whole shift, so the rows keep their distances; it also
    // keeps the destinations below within the model.
    if ((step < 0 && rows.constFirst() == 1) ||
        (step > 0 && rows.constLast() == m_store.rowCount() - 1))
        return false;
    // Each run of neighbouring rows is one block of Qt's; the runs do not meet, so each moves
    // past a row that is not among them.
    QList<std::pair<int, int>> runs; // first grid row, count
    for (int row : std::as_const(rows)) {
        if (!runs.isEmpty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.append({row, 1});
    }
    if (step > 0)
        std::reverse(runs.begin(), runs.end());
    // For grid rows 2 and 3 the source is model row 1; one step up has destination 0, one step
    // down 1 + 2 + 1 = 4, just past the neighbour in model row 3.
    for (const auto &[first, count] : std::as_const(runs))
        moveRows(QModelIndex(), first - 1, count, QModelIndex(),
                 step < 0 ? first - 2 : first - 1 + count + 1);
    return true;
}

void LineOrderModel::setLeftOutAfter(int gridRow) {
    if (gridRow == m_leftOutAfter)
        return;
    // The mark is a place in the grid, not tied to a row's content: moves and setCells leave it as
    // it is.
    m_leftOutAfter = gridRow;
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {LeftOutRole});
}

void LineOrderModel::setCells(CellStore cells) {
    const int before = m_store.rowCount();
    beginResetModel();
    m_store = std::move(cells);
    endResetModel();
    // Sent after the reset has ended, so a receiver that asks the model finds the new cells.
    if (before != m_store.rowCount())
        Q_EMIT gridRowCountChanged(before, m_store.rowCount());
}

void LineOrderModel::setColumnCount(int count) {
    count = std::max(0, count);
    if (count == m_store.columnCount())
        return;
    beginResetModel();
    m_store.setColumnCount(count);
    endResetModel();
}

void LineOrderModel::setRowCount(int count) {
    count = std::max(0, count);
    const int before = m_store.rowCount();
    if (count == before)
        return;
    // Qt is told of shown rows only. From 3 to 5 grid rows, 2 shown rows become 4 and model rows 2
    // to 3 are inserted; from 0 to 1 only the header row appears, so just gridRowCountChanged is
    // sent.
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

void LineOrderModel::setCell(int column, int row, const QString &text) {
    if (column < 0 || row < 0 || m_store.cell(column, row) == text)
        return;
    m_store.setCell(column, row, text);
    announce(column, row, row);
}

void LineOrderModel::announce(int column, int firstRow, int lastRow) {
    if (column >= m_store.columnCount() || firstRow >= m_store.rowCount())
        return; // kept for later, not shown
    lastRow = std::min(lastRow, m_store.rowCount() - 1);
    // The header row has no model index and needs its own signal: rows 0 to 3 give a header
    // change, then data changes for model rows 0 to 2.
    if (firstRow == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        if (lastRow == 0)
            return;
        firstRow = 1;
    }
    // headerData joins the fixed columns into the side header, so a change there shows in two
    // places.
    if (column < FixedColumns)
        Q_EMIT headerDataChanged(Qt::Vertical, firstRow - 1, lastRow - 1);
    Q_EMIT dataChanged(index(firstRow - 1, column), index(lastRow - 1, column),
                       {Qt::DisplayRole, TextRole});
}

namespace {

// Writes into the store and remembers, per column, the first and last row that changed.
class ChangeRecorder : public GridCells {
public:
    ChangeRecorder(LineOrderModel &model, CellStore &store) : m_model(model), m_store(store) {}
    int columnCount() const override { return m_store.columnCount(); }
    int rowCount() const override { return m_store.rowCount(); }
    // The counts change at once, with their own signals.
    void setColumnCount(int count) override { m_model.setColumnCount(count); }
    void setRowCount(int count) override { m_model.setRowCount(count); }
    QString cell(int column, int row) const override { return m_store.cell(column, row); }
    void setCell(int column, int row, const QString &text) override {
        if (column < 0 || row < 0 || m_store.cell(column, row) == text)
            return;
        m_store.setCell(column, row, text);
        if (std::size_t(column) >= m_ranges.size())
            m_ranges.resize(std::size_t(column) + 1, {-1, -1});
        // One span per column, {-1, -1} while untouched: writes to rows 7, 3 and 5 give 3 to 7,
        // and the unchanged rows between are announced too.
        auto &range = m_ranges[std::size_t(column)];
        range.first = range.first < 0 ? row : std::min(range.first, row);
        range.second = std::max(range.second, row);
    }

    std::vector<std::pair<int, int>> m_ranges; // by column: first and last changed row

private:
    LineOrderModel &m_model;
    CellStore &m_store;
};

} // namespace

void LineOrderModel::change(const std::function<void(GridCells &)> &edit) {
    ChangeRecorder recorder(*this, m_store);
    const auto announceAll = [&] {
        for (std::size_t column = 0; column < recorder.m_ranges.size(); ++column) {
            const auto &range = recorder.m_ranges[column];
            if (range.first >= 0)
                announce(int(column), range.first, range.second);
        }
    };
    // An edit that throws, as a transfer does on a bad key, leaves its earlier writes in the
    // store. They are announced before the exception goes on, or views would keep showing the old
    // texts.
    try {
        edit(recorder);
    } catch (...) {
        announceAll();
        throw;
    }
    announceAll();
}

} // namespace velmora
