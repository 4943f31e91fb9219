#pragma once

#include "model/GridCells.h"

#include <QStringView>

#include <vector>

namespace velmora {

// The plain string table behind the Line Order grid. Rows dropped by a smaller row count lose
// their cells, so a later grow adds them empty; a cell written past the row count is kept and
// read back.
class CellStore final : public GridCells {
public:
    int columnCount() const override { return m_columns; }
    int rowCount() const override { return m_rows; }
    void setColumnCount(int count) override;
    void setRowCount(int count) override;

    QString cell(int column, int row) const override;
    // A row holds at most 2^32 - 1 characters and 2^30 - 1 cells: a write past that raises
    // std::length_error and changes nothing.
    void setCell(int column, int row, const QString &text) override;

    // Writes cells 0 to count - 1 of a row as that many setCell calls in turn would: cell c is
    // text from the end of cell c - 1 (from 0 for cell 0) to ends[c], the ends rising. The row
    // is made once, in a block of its exact size: how a file fills the grid.
    void setRow(int row, QStringView text, const qsizetype *ends, int count);

    // Takes the row at position from out and puts it in at position to; the rows between move
    // one place towards from.
    void moveRow(int from, int to);

private:
    // A million-row form must fit in memory a few times its file size, so a row keeps all its
    // cells in one block of memory: a count of the rows that share it, its cell count, where
    // each cell ends, then the characters, one byte each when all of them are Latin-1, else
    // UTF-16. A block never changes once made: a write makes the row a new one, so copies of a
    // store share their rows as copies of a QString share their text.
    class Row {
    public:
        Row() noexcept = default;
        Row(const Row &other) noexcept;
        Row(Row &&other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
        Row &operator=(const Row &other) noexcept;
        Row &operator=(Row &&other) noexcept;
        ~Row();

        int cellCount() const;
        // The cell's text; a cell the row does not hold reads as a null string.
        QString cell(int column) const;
        // This row with the cell at column set to text and never written cells before it empty.
        Row withCell(int column, QStringView text) const;
        // A row of count cells: text cut at ends.
        static Row fromCells(QStringView text, const qsizetype *ends, int count);

    private:
        struct Block;
        // A run of characters: Latin-1 bytes or UTF-16 units.
        struct Piece {
            const void *data;
            qsizetype length;
            bool latin1;
        };
        static Row make(const qsizetype *ends, int count, const Piece *pieces, int pieceCount);
        Piece piece(qsizetype from, qsizetype to) const;
        qsizetype endOf(int column) const;
        void release() noexcept;

        Block *m_block = nullptr;
    };

    int m_columns = 0;
    int m_rows = 0;
    std::vector<Row> m_cells; // by row
};

} // namespace velmora
