#include "document/CellStore.h"

#include <algorithm>

namespace velmora {

void CellStore::setColumnCount(int count) {
    m_columns = std::max(0, count);
}

void CellStore::setRowCount(int count) {
    m_rows = std::max(0, count);
    // Rows dropped from the grid take their cells with them: nothing of an earlier form may
    // come back when the grid grows again.
    if (std::size_t(m_rows) < m_cells.size())
        m_cells.resize(std::size_t(m_rows));
    // Rows are about to be filled; growing the table in one step keeps a big load's peak down.
    if (std::size_t(m_rows) > m_cells.capacity())
        m_cells.reserve(std::size_t(m_rows));
}

QString CellStore::cell(int column, int row) const {
    if (row < 0 || column < 0 || std::size_t(row) >= m_cells.size())
        return QString();
    const Row &r = m_cells[std::size_t(row)];
    if (column >= r.ends.size())
        return QString();
    const qsizetype start = column == 0 ? 0 : r.ends[column - 1];
    return r.text.mid(start, r.ends[column] - start);
}

void CellStore::setCell(int column, int row, const QString &text) {
    if (row < 0 || column < 0)
        return;
    if (std::size_t(row) >= m_cells.size())
        m_cells.resize(std::size_t(row) + 1);
    Row &r = m_cells[std::size_t(row)];
    // Cells that were never written stand as empty ones up to the new one.
    while (r.ends.size() < column)
        r.ends.append(r.text.size());
    if (column == r.ends.size()) {
        // Appending copies the characters, so the row never shares the caller's buffer.
        r.text.append(text.constData(), text.size());
        r.ends.append(r.text.size());
        return;
    }
    const qsizetype start = column == 0 ? 0 : r.ends[column - 1];
    const qsizetype oldLength = r.ends[column] - start;
    r.text.replace(start, oldLength, text.constData(), text.size());
    const qsizetype delta = text.size() - oldLength;
    for (qsizetype c = column; c < r.ends.size(); ++c)
        r.ends[c] += delta;
}

void CellStore::moveRow(int from, int to) {
    if (from == to || from < 0 || to < 0)
        return;
    const std::size_t needed = std::size_t(std::max(from, to)) + 1;
    if (m_cells.size() < needed)
        m_cells.resize(needed);
    auto first = m_cells.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

} // namespace velmora
