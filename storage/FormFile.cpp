#include "storage/FormFile.h"

#include "document/LineOrder.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/TextCodec.h"
#include "storage/TextFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace velmora::FormFile {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Blanks are the bytes 1 to 32; line ends are never inside a line.
bool isBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32 && !isLineEnd(c);
}

struct Item {
    qsizetype begin;
    qsizetype end;
    bool quoted;
    bool unclosed; // runs to the end of its line, which loses its last character
};

class Parser {
public:
    Parser(const char *text, qsizetype size) : m_text(text), m_size(size) {}

    // Splits the logical line starting at pos into items, calling onItem(index, item), and
    // returns the start of the next line.
    template <typename OnItem> qsizetype row(qsizetype pos, OnItem onItem) {
        const char *t = m_text;
        qsizetype end = lineEnd(pos);
        qsizetype p = pos;
        int index = 0;
        while (p < end && isBlank(t[p]))
            ++p;
        while (p < end) {
            Item item;
            if (t[p] == '"') {
                const qsizetype open = p + 1;
                const qsizetype close = closingQuote(open);
                if (close < end || (close < m_size && endsQuotedItem(close + 1))) {
                    item = {open, close, true, false};
                    p = close + 1;
                    if (close > end)
                        end = lineEnd(p);
                } else {
                    item = {open, end, true, true};
                    p = end;
                }
            } else {
                const qsizetype start = p;
                while (p<end &&static_cast<unsigned char>(t[p])> 32 && t[p] != ',')
                    ++p;
                item = {start, p, false, false};
            }
            onItem(index++, item);
            while (p < end && isBlank(t[p]))
                ++p;
            if (p < end && t[p] == ',') {
                ++p;
                while (p < end && isBlank(t[p]))
                    ++p;
            }
        }
        if (end >= m_size)
            return m_size;
        return t[end] == '\r' && end + 1 < m_size && t[end + 1] == '\n' ? end + 2 : end + 1;
    }

private:
    qsizetype lineEnd(qsizetype pos) const {
        while (pos < m_size && !isLineEnd(m_text[pos]))
            ++pos;
        return pos;
    }

    bool endsQuotedItem(qsizetype after) const {
        if (after >= m_size)
            return true;
        const char c = m_text[after];
        return c == ',' || isLineEnd(c) || isBlank(c);
    }

    qsizetype quoteRun(qsizetype pos) const {
        qsizetype length = 0;
        while (pos + length < m_size && m_text[pos + length] == '"')
            ++length;
        return length;
    }

    // The quote that closes an item opened just before pos: the last quote of the first run of
    // an odd number of quotes, since pairs stand for one quote each. m_size when there is none.
    qsizetype closingQuote(qsizetype pos) {
        const qsizetype run = quoteRun(pos);
        if (run % 2 == 1)
            return pos + run - 1;
        qsizetype i = pos + run;
        // Each unclosed item would otherwise search the rest of the file again; between the
        // last search's start and its result every run is even, so that result still holds.
        if (m_searchedFrom >= 0 && m_searchedFrom <= i && i <= m_searchResult)
            return m_searchResult;
        const qsizetype from = i;
        qsizetype result = m_size;
        while (i < m_size) {
            const void *found = std::memchr(m_text + i, '"', std::size_t(m_size - i));
            if (!found)
                break;
            const qsizetype quote = static_cast<const char *>(found) - m_text;
            const qsizetype length = quoteRun(quote);
            if (length % 2 == 1) {
                result = quote + length - 1;
                break;
            }
            i = quote + length;
        }
        m_searchedFrom = from;
        m_searchResult = result;
        return result;
    }

    const char *m_text;
    qsizetype m_size;
    qsizetype m_searchedFrom = -1;
    qsizetype m_searchResult = -1;
};

// Decodes an item, with each pair of quotes inside a quoted one read as one quote.
class ItemDecoder {
public:
    ItemDecoder(const char *text, TextCodec::Encoding encoding)
        : m_text(text), m_encoding(encoding) {}

    const QString &decode(const Item &item) {
        QByteArrayView bytes(m_text + item.begin, item.end - item.begin);
        if (item.quoted && bytes.contains('"')) {
            m_bytes.clear();
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                m_bytes.push_back(bytes[i]);
                if (bytes[i] == '"')
                    ++i;
            }
            bytes = QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size()));
        }
        TextCodec::decodeInto(m_item, m_encoding, bytes);
        if (item.unclosed && !m_item.isEmpty()) {
            const qsizetype last = m_item.size() - 1;
            const bool pair = last > 0 && m_item.at(last).isLowSurrogate() &&
                              m_item.at(last - 1).isHighSurrogate();
            m_item.chop(pair ? 2 : 1);
        }
        return m_item;
    }

private:
    const char *m_text;
    TextCodec::Encoding m_encoding;
    std::string m_bytes;
    QString m_item;
};

} // namespace

QByteArray write(const GridCells &grid) {
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    QByteArray out;
    if (rows <= 0 || columns <= 0)
        return out;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out.append(',');
            out.append('"');
            TextCodec::appendUtf8(out, grid.cell(column, row), true);
            out.append('"');
        }
        out.append("\r\n", 2);
    }
    return out;
}

void read(const QByteArray &bytes, GridCells &grid) {
    qsizetype size = bytes.indexOf('\0');
    if (size < 0)
        size = bytes.size();
    // A byte-order mark that opens the file is no part of its first cell.
    const TextCodec::Encoding encoding = TextCodec::detect(QByteArrayView(bytes.constData(), size));
    const QByteArrayView content =
        TextCodec::withoutByteOrderMark(QByteArrayView(bytes.constData(), size), encoding);
    size = content.size();
    if (size == 0)
        return;
    const char *text = content.data();

    // The counts are set before any cell, as a grid may keep only cells inside its counts.
    Parser counter(text, size);
    int columns = 0;
    qsizetype pos = counter.row(0, [&](int index, const Item &) { columns = index + 1; });
    if (columns == 0)
        return;
    int rows = 1;
    while (pos < size) {
        pos = counter.row(pos, [](int, const Item &) {});
        ++rows;
    }
    grid.setColumnCount(columns);
    grid.setRowCount(rows);

    Parser parser(text, size);
    ItemDecoder decoder(text, encoding);
    pos = 0;
    for (int row = 0; row < rows; ++row) {
        pos = parser.row(pos, [&](int index, const Item &item) {
            if (index < columns)
                grid.setCell(index, row, decoder.decode(item));
        });
    }
}

void save(const QString &fileName, const GridCells &grid) {
    const QByteArray bytes = write(grid);
    if (!bytes.isEmpty())
        TextFile::writeFile(fileName, bytes);
}

void saveWithCategories(const QString &fileName, const GridCells &grid,
                        const QStringList &categories) {
    TextFile::writeFiles({{fileName, write(grid)},
                          {categoryFileName(fileName), CategoryFile::write(categories)}});
}

namespace {

// Keeps only what the check looks at: the counts and the key column.
class KeyColumn : public GridCells {
public:
    int columnCount() const override { return m_columns; }
    int rowCount() const override { return m_rows; }
    void setColumnCount(int count) override { m_columns = count; }
    void setRowCount(int count) override {
        m_rows = count;
        m_keys.resize(std::size_t(std::max(0, count)));
    }
    QString cell(int column, int row) const override {
        return column == GridColumn::Key && row >= 0 && std::size_t(row) < m_keys.size()
                   ? m_keys[std::size_t(row)]
                   : QString();
    }
    void setCell(int column, int row, const QString &text) override {
        if (column == GridColumn::Key && row >= 0 && std::size_t(row) < m_keys.size())
            m_keys[std::size_t(row)] = text;
    }

private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<QString> m_keys;
};

} // namespace

void checkForm(const GridCells &grid, const QString &fileName) {
    if (grid.columnCount() < GridColumn::Count || grid.rowCount() < 2)
        throw FormFileError::notAForm(fileName);
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString key = grid.cell(GridColumn::Key, row);
        if (key.isEmpty())
            break; // the transfers end here
        if (!parseInt(key))
            throw FormFileError::badKey(fileName, row + 1, key);
    }
}

QByteArray readFormBytes(const QString &fileName) {
    QByteArray bytes = TextFile::readFile(fileName);
    KeyColumn keys;
    read(bytes, keys);
    checkForm(keys, fileName);
    return bytes;
}

CellStore readForm(const QString &fileName) {
    CellStore grid;
    read(readFormBytes(fileName), grid);
    return grid;
}

} // namespace velmora::FormFile
