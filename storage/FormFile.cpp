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
                    // No quote up to the end of the text closes it: the file stops inside it.
                    if (close >= m_size)
                        m_endsInsideQuote = true;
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

    // Whether an item opened by a quote runs to the end of the text without its closing quote.
    bool endsInsideQuote() const { return m_endsInsideQuote; }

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
    bool m_endsInsideQuote = false;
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

namespace {

// A file's text once the NUL that ends it and an opening byte-order mark are taken off.
struct FileText {
    const char *data = nullptr;
    qsizetype size = 0;
    TextCodec::Encoding encoding = TextCodec::Encoding::Utf8;
};

FileText fileText(const QByteArray &bytes) {
    qsizetype size = bytes.indexOf('\0');
    if (size < 0)
        size = bytes.size();
    const TextCodec::Encoding encoding = TextCodec::detect(QByteArrayView(bytes.constData(), size));
    const QByteArrayView content =
        TextCodec::withoutByteOrderMark(QByteArrayView(bytes.constData(), size), encoding);
    return {content.data(), content.size(), encoding};
}

// What the counting pass learns of a file: its counts, whether it stops inside a quoted item,
// and the first row the transfers would reach whose key is not a number.
struct Shape {
    int columns = 0;
    int rows = 0;
    bool endsInsideQuote = false;
    int badKeyRow = -1;
    QString badKey;
};

Shape countRows(const FileText &text, bool checkKeys) {
    Shape shape;
    if (text.size == 0)
        return shape;
    Parser counter(text.data, text.size);
    ItemDecoder decoder(text.data, text.encoding);
    bool keysEnded = !checkKeys;
    qsizetype pos = 0;
    while (pos < text.size) {
        const int row = shape.rows;
        bool hasKey = false;
        pos = counter.row(pos, [&](int index, const Item &item) {
            if (row == 0) {
                shape.columns = index + 1;
            } else if (index == GridColumn::Key && !keysEnded && shape.badKeyRow < 0) {
                hasKey = true;
                const QString &key = decoder.decode(item);
                if (key.isEmpty())
                    keysEnded = true; // the transfers end here
                else if (!parseInt(key)) {
                    shape.badKeyRow = row;
                    shape.badKey = key;
                }
            }
        });
        if (row == 0 && shape.columns == 0)
            return shape;
        if (row > 0 && !hasKey)
            keysEnded = true; // a row without items has an empty key
        ++shape.rows;
    }
    shape.endsInsideQuote = counter.endsInsideQuote();
    return shape;
}

void fill(const FileText &text, const Shape &shape, GridCells &grid) {
    // The counts are set before any cell, as a grid may keep only cells inside its counts.
    grid.setColumnCount(shape.columns);
    grid.setRowCount(shape.rows);
    Parser parser(text.data, text.size);
    ItemDecoder decoder(text.data, text.encoding);
    qsizetype pos = 0;
    for (int row = 0; row < shape.rows; ++row) {
        pos = parser.row(pos, [&](int index, const Item &item) {
            if (index < shape.columns)
                grid.setCell(index, row, decoder.decode(item));
        });
    }
}

} // namespace

void read(const QByteArray &bytes, GridCells &grid) {
    const FileText text = fileText(bytes);
    const Shape shape = countRows(text, false);
    if (shape.columns == 0)
        return;
    fill(text, shape, grid);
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

void readChecked(const QByteArray &bytes, const QString &fileName, GridCells &grid) {
    const FileText text = fileText(bytes);
    const Shape shape = countRows(text, true);
    if (shape.columns < GridColumn::Count)
        throw FormFileError::notAForm(fileName);
    // A file that stops inside a text lost its end, whatever it still holds.
    if (shape.endsInsideQuote)
        throw FormFileError::cutOff(fileName);
    if (shape.rows < 2)
        throw FormFileError::notAForm(fileName);
    if (shape.badKeyRow >= 0)
        throw FormFileError::badKey(fileName, shape.badKeyRow + 1, shape.badKey);
    fill(text, shape, grid);
}

CellStore readForm(const QString &fileName) {
    CellStore grid;
    readChecked(TextFile::readFile(fileName), fileName, grid);
    return grid;
}

} // namespace velmora::FormFile
