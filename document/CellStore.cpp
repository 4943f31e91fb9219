#include "document/CellStore.h"

#include <algorithm>

namespace velmora {

void CellStore::setColumnCount(int count) { m_columns = std::max(0, count); }

void CellStore::setRowCount(int count) { m_rows = std::max(0, count); }

QString CellStore::cell(int column, int row) const {
    if (row < 0 || column < 0 || std::size_t(row) >= m_cells.size())
        return QString();
    const auto &cells = m_cells[std::size_t(row)];
    return std::size_t(column) < cells.size() ? cells[std::size_t(column)] : QString();
}

void CellStore::setCell(int column, int row, const QString &text) {
    if (row < 0 || column < 0)
        return;
    if (std::size_t(row) >= m_cells.size())
        m_cells.resize(std::size_t(row) + 1);
    auto &cells = m_cells[std::size_t(row)];
    if (std::size_t(column) >= cells.size())
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = text;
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

void CellStore::clear() { m_cells.clear(); }

} // namespace velmora
