#include "model/CellStore.h"

#include <QAtomicInt>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace velmora {

// The head of a row's block. The ends of its cells follow it in the same allocation, 16 bits
// each when the text is shorter than 2^16 characters, as nearly all are, else 32 bits; then the
// characters. The text's length is the last cell's end. Ends and characters are read and written
// with memcpy.
struct CellStore::Row::Block {
    QBasicAtomicInt ref;
    quint32 latin1 : 1;
    quint32 wideEnds : 1;
    quint32 cells : 30;

    unsigned char *tail() { return reinterpret_cast<unsigned char *>(this) + sizeof(Block); }
    const unsigned char *tail() const {
        return reinterpret_cast<const unsigned char *>(this) + sizeof(Block);
    }
    std::size_t endSize() const { return wideEnds ? sizeof(quint32) : sizeof(quint16); }
    const unsigned char *chars() const { return tail() + endSize() * cells; }
    qsizetype endOf(std::size_t column) const {
        if (wideEnds) {
            quint32 end;
            std::memcpy(&end, tail() + sizeof end * column, sizeof end);
            return end;
        }
        quint16 end;
        std::memcpy(&end, tail() + sizeof end * column, sizeof end);
        return end;
    }
    qsizetype length() const { return endOf(cells - 1); }
};

namespace {

// The most cells a row holds, and the most characters.
constexpr int MaxCells = (1 << 30) - 1;
constexpr quint64 MaxLength = std::numeric_limits<quint32>::max();

[[noreturn]] void tooLong() {
    throw std::length_error("a Line Order row is too long");
}

char16_t unitAt(const void *units, qsizetype index) {
    char16_t unit;
    std::memcpy(&unit, static_cast<const unsigned char *>(units) + 2 * index, sizeof unit);
    return unit;
}

bool isLatin1(const void *units, qsizetype length) {
    const auto *bytes = static_cast<const unsigned char *>(units);
    // Four units a turn, read as one word: each unit's high byte is in the same place of its
    // 16 bits whatever the byte order.
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 4 <= length; i += 4) {
        quint64 word;
        std::memcpy(&word, bytes + 2 * i, sizeof word);
        any |= word;
    }
    if (any & 0xFF00FF00FF00FF00ULL)
        return false;
    char16_t rest = 0;
    for (; i < length; ++i)
        rest |= unitAt(units, i);
    return rest < 0x100;
}

} // namespace

CellStore::Row::Row(const Row &other) noexcept : m_block(other.m_block) {
    if (m_block)
        m_block->ref.ref();
}

CellStore::Row &CellStore::Row::operator=(const Row &other) noexcept {
    if (other.m_block)
        other.m_block->ref.ref();
    release();
    m_block = other.m_block;
    return *this;
}

CellStore::Row &CellStore::Row::operator=(Row &&other) noexcept {
    if (this != &other) {
        release();
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

CellStore::Row::~Row() {
    release();
}

void CellStore::Row::release() noexcept {
    // The block's head is trivial: freeing the memory ends it.
    if (m_block && !m_block->ref.deref())
        std::free(m_block);
    m_block = nullptr;
}

int CellStore::Row::cellCount() const {
    return m_block ? int(m_block->cells) : 0;
}

qsizetype CellStore::Row::endOf(int column) const {
    return m_block->endOf(std::size_t(column));
}

CellStore::Row::Piece CellStore::Row::piece(qsizetype from, qsizetype to) const {
    if (!m_block || from >= to)
        return {nullptr, 0, true};
    const std::size_t unit = m_block->latin1 ? 1 : 2;
    return {m_block->chars() + unit * std::size_t(from), to - from, bool(m_block->latin1)};
}

QString CellStore::Row::cell(int column) const {
    if (column < 0 || column >= cellCount())
        return QString();
    const qsizetype start = column == 0 ? 0 : endOf(column - 1);
    const qsizetype length = endOf(column) - start;
    const unsigned char *chars = m_block->chars();
    // A cell the row holds is never null, an empty one neither.
    if (m_block->latin1)
        return QString::fromLatin1(reinterpret_cast<const char *>(chars) + start, length);
    QString text(length, Qt::Uninitialized);
    if (length > 0)
        std::memcpy(text.data(), chars + 2 * start, 2 * std::size_t(length));
    return text;
}

CellStore::Row CellStore::Row::withCell(int column, QStringView text) const {
    if (column >= MaxCells)
        tooLong();
    const int held = cellCount();
    const int count = std::max(held, column + 1);
    const qsizetype length = m_block ? m_block->length() : 0;
    // Cells never written before column are empty ones at the end of the text.
    const qsizetype start = column == 0 ? 0 : column <= held ? endOf(column - 1) : length;
    const qsizetype oldEnd = column < held ? endOf(column) : start;
    const qsizetype delta = text.size() - (oldEnd - start);
    QVarLengthArray<qsizetype, 8> ends(count);
    for (int c = 0; c < count; ++c) {
        if (c < column)
            ends[c] = c < held ? endOf(c) : length;
        else if (c == column)
            ends[c] = start + text.size();
        else
            ends[c] = endOf(c) + delta;
    }
    const Piece pieces[3] = {piece(0, start), {text.utf16(), text.size(), false},
                             piece(oldEnd, length)};
    return make(ends.data(), count, pieces, 3);
}

CellStore::Row CellStore::Row::fromCells(QStringView text, const qsizetype *ends, int count) {
    if (count <= 0)
        return Row();
    Q_ASSERT(ends[count - 1] <= text.size());
    const Piece all{text.utf16(), ends[count - 1], false};
    return make(ends, count, &all, 1);
}

CellStore::Row CellStore::Row::make(const qsizetype *ends, int count, const Piece *pieces,
                                    int pieceCount) {
    if (count <= 0)
        return Row();
    const qsizetype length = ends[count - 1];
    if (length < 0 || quint64(length) > MaxLength || count > MaxCells)
        tooLong();
    bool latin1 = true;
    for (int p = 0; p < pieceCount && latin1; ++p)
        latin1 = pieces[p].latin1 || isLatin1(pieces[p].data, pieces[p].length);
    const bool wideEnds = length > std::numeric_limits<quint16>::max();

    const std::size_t unit = latin1 ? 1 : 2;
    const std::size_t endSize = wideEnds ? sizeof(quint32) : sizeof(quint16);
    void *memory =
        std::malloc(sizeof(Block) + endSize * std::size_t(count) + unit * std::size_t(length));
    if (!memory)
        throw std::bad_alloc();
    auto *block = new (memory) Block;
    block->ref.storeRelaxed(1);
    block->latin1 = latin1;
    block->wideEnds = wideEnds;
    block->cells = quint32(count);

    unsigned char *out = block->tail();
    for (int c = 0; c < count; ++c) {
        Q_ASSERT(ends[c] >= (c == 0 ? 0 : ends[c - 1]) && ends[c] <= length);
        if (wideEnds) {
            const auto end = quint32(ends[c]);
            std::memcpy(out, &end, sizeof end);
        } else {
            const auto end = quint16(ends[c]);
            std::memcpy(out, &end, sizeof end);
        }
        out += endSize;
    }
    for (int p = 0; p < pieceCount; ++p) {
        const Piece &piece = pieces[p];
        if (piece.length == 0)
            continue;
        const auto *bytes = static_cast<const unsigned char *>(piece.data);
        if (latin1 == piece.latin1) {
            std::memcpy(out, bytes, unit * std::size_t(piece.length));
        } else if (latin1) {
            // Every unit is below U+0100 here, so Latin-1 encodes each as its low byte.
            QStringEncoder encoder(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
            encoder.appendToBuffer(reinterpret_cast<char *>(out),
                                   QStringView(static_cast<const char16_t *>(piece.data),
                                               piece.length));
        } else {
            for (qsizetype i = 0; i < piece.length; ++i) {
                const char16_t wide = bytes[i];
                std::memcpy(out + 2 * i, &wide, sizeof wide);
            }
        }
        out += unit * std::size_t(piece.length);
    }
    Q_ASSERT(out == block->chars() + unit * std::size_t(length));
    Row row;
    row.m_block = block;
    return row;
}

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
    return m_cells[std::size_t(row)].cell(column);
}

void CellStore::setCell(int column, int row, const QString &text) {
    if (row < 0 || column < 0)
        return;
    const bool stored = std::size_t(row) < m_cells.size();
    // Made before anything changes, as it may raise.
    Row updated = (stored ? m_cells[std::size_t(row)] : Row()).withCell(column, text);
    if (!stored)
        m_cells.resize(std::size_t(row) + 1);
    m_cells[std::size_t(row)] = std::move(updated);
}

void CellStore::setRow(int row, QStringView text, const qsizetype *ends, int count) {
    if (row < 0 || count <= 0)
        return;
    const bool stored = std::size_t(row) < m_cells.size();
    if (stored && m_cells[std::size_t(row)].cellCount() > count) {
        // The row's later cells stay as they are.
        Row updated = m_cells[std::size_t(row)];
        qsizetype start = 0;
        for (int c = 0; c < count; ++c) {
            updated = updated.withCell(c, text.sliced(start, ends[c] - start));
            start = ends[c];
        }
        m_cells[std::size_t(row)] = std::move(updated);
        return;
    }
    Row made = Row::fromCells(text, ends, count);
    if (std::size_t(row) == m_cells.size()) {
        m_cells.push_back(std::move(made)); // a file's rows come in order
        return;
    }
    if (!stored)
        m_cells.resize(std::size_t(row) + 1);
    m_cells[std::size_t(row)] = std::move(made);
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
