#include "storage/FormFile.h"

#include "model/LineOrder.h"
#include "platform/Errors.h"
#include "storage/CategoryFile.h"
#include "storage/FileNoEx.h"
#include "storage/TextCodec.h"
#include "storage/TextFile.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cstring>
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

// The first quote in [from, to), or to when there is none. Items are short: the bytes near from
// are looked at here, eight a turn, and a longer way is left to memchr.
const char *findQuote(const char *from, const char *to) {
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highBits = 0x8080808080808080ULL;
    const char *const near = from + std::min<std::ptrdiff_t>(to - from, 64);
    for (; near - from >= 8; from += 8) {
        // A quote is a zero byte of the word XOR quotes; the lowest flag marks the first one.
        const quint64 word = qFromLittleEndian<quint64>(from) ^ (ones * '"');
        const quint64 zeros = (word - ones) & ~word & highBits;
        if (zeros)
            return from + qCountTrailingZeroBits(zeros) / 8;
    }
    for (; from < near; ++from) {
        if (*from == '"')
            return from;
    }
    if (from == to)
        return to;
    const void *found = std::memchr(from, '"', std::size_t(to - from));
    return found ? static_cast<const char *>(found) : to;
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
        // Eight bytes a turn while none of them is a CR or an LF: a word holds a byte b when
        // the word XOR b in every byte has a zero byte.
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highBits = 0x8080808080808080ULL;
        const auto hasZeroByte = [](quint64 word) { return (word - ones) & ~word & highBits; };
        for (; pos + 8 <= m_size; pos += 8) {
            quint64 word;
            std::memcpy(&word, m_text + pos, sizeof word);
            if (hasZeroByte(word ^ (ones * '\r')) | hasZeroByte(word ^ (ones * '\n')))
                break;
        }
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
            const qsizetype quote = findQuote(m_text + i, m_text + m_size) - m_text;
            if (quote == m_size)
                break;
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
    const TextCodec::FileText text = TextCodec::fileText(bytes, '\0');
    return {text.bytes.data(), text.bytes.size(), text.encoding};
}

// Decodes items one after the other into one text, with each pair of quotes inside a quoted
// item read as one quote, and remembers where each item ends in it: a row's cells, put in the
// grid at once, without a string of their own.
class ItemText {
public:
    explicit ItemText(const FileText &file) : m_file(file) {}

    void clear() {
        m_length = 0; // the buffer stays for the next row
        m_ends.clear();
    }

    void append(const Item &item) {
        QByteArrayView bytes(m_file.data + item.begin, item.end - item.begin);
        // Room for every byte as a character, and the one more the decoder asks for.
        const std::size_t room = std::size_t(m_length + bytes.size() + 1);
        if (m_buffer.size() < room)
            m_buffer.resize(std::max(room, 2 * m_buffer.size()));
        QChar *const first = m_buffer.data() + m_length;
        QChar *out = first;
        if (item.quoted) {
            // A quote stands for itself and takes the character after it (its pair) along; the
            // pieces between are whole characters, as a quote is never part of one.
            for (;;) {
                const qsizetype quote = findQuote(bytes.begin(), bytes.end()) - bytes.data();
                if (quote == bytes.size())
                    break;
                out = TextCodec::decodeTo(out, m_file.encoding, bytes.first(quote));
                *out++ = QLatin1Char('"');
                bytes = bytes.sliced(std::min(quote + 2, bytes.size()));
            }
        }
        out = TextCodec::decodeTo(out, m_file.encoding, bytes);
        if (item.unclosed && out != first) {
            const bool pair = out - first > 1 && out[-1].isLowSurrogate() && out[-2].isHighSurrogate();
            out -= pair ? 2 : 1;
        }
        m_length = out - m_buffer.data();
        m_ends.push_back(m_length);
    }

    // The text of all the items.
    QStringView text() const { return QStringView(m_buffer.data(), m_length); }
    const std::vector<qsizetype> &ends() const { return m_ends; }

    QString item(std::size_t index) const {
        const qsizetype start = index == 0 ? 0 : m_ends[index - 1];
        return QString(m_buffer.data() + start, m_ends[index] - start);
    }

private:
    const FileText &m_file;
    std::vector<QChar> m_buffer;
    qsizetype m_length = 0;
    std::vector<qsizetype> m_ends;
};

// Whether a key item is surely a number without decoding it: one to nine ASCII digits, which
// decode as themselves in every encoding and are read as a number below 10^9.
bool plainNumber(const FileText &text, const Item &item) {
    const qsizetype length = item.end - item.begin;
    if (item.unclosed || length < 1 || length > 9)
        return false;
    for (qsizetype i = item.begin; i < item.end; ++i) {
        if (text.data[i] < '0' || text.data[i] > '9')
            return false;
    }
    return true;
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
    ItemText key(text);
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
                if (plainNumber(text, item))
                    return; // the common case, checked without decoding
                key.clear();
                key.append(item);
                const QString keyText = key.text().toString();
                if (keyText.isEmpty())
                    keysEnded = true; // the transfers end here
                else if (!parseInt(keyText)) {
                    shape.badKeyRow = row;
                    shape.badKey = keyText;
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
    // The Line Order's own store takes a row at once; another grid takes the cells one by one.
    auto *const store = dynamic_cast<CellStore *>(&grid);
    Parser parser(text.data, text.size);
    ItemText cells(text);
    qsizetype pos = 0;
    for (int row = 0; row < shape.rows; ++row) {
        cells.clear();
        pos = parser.row(pos, [&](int index, const Item &item) {
            if (index < shape.columns)
                cells.append(item);
        });
        const std::vector<qsizetype> &ends = cells.ends();
        if (store) {
            store->setRow(row, cells.text(), ends.data(), int(ends.size()));
        } else {
            for (std::size_t c = 0; c < ends.size(); ++c)
                grid.setCell(int(c), row, cells.item(c));
        }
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
    if (bytes.isEmpty())
        throw FormFileError::empty(fileName);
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

QString shortFormWarning(const QString &name, int rowCount) {
    const int lines = std::max(rowCount - 1, 0);
    if (lines >= FieldCatalogue::LineCount)
        return {};
    return QStringLiteral("%1 holds %2 of the %3 lines.")
        .arg(name)
        .arg(lines)
        .arg(FieldCatalogue::LineCount);
}

} // namespace velmora::FormFile
