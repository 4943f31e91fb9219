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
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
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
    bool pairs;    // may hold pairs of quotes, each standing for one
};

class Parser {
public:
    // final: the text ends with these bytes. Otherwise more of it is still to come, and a row
    // that needs to look past them runs short (see ranShort).
    Parser(const char *text, qsizetype size, bool final = true)
        : m_text(text), m_size(size), m_final(final) {}

    // The same parser over other bytes of the text; nothing found in the earlier ones is kept.
    void reset(const char *text, qsizetype size, bool final) { *this = Parser(text, size, final); }

    // Whether a row since clearShort had to look past the bytes at hand while more of the text
    // is to come: what it found may change once they are in, so it is read again then.
    bool ranShort() const { return m_short; }
    void clearShort() { m_short = false; }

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
                bool pairs = true;
                const qsizetype close = closingQuote(open, pairs);
                if (close < end || (close < m_size && endsQuotedItem(close + 1))) {
                    item = {open, close, true, false, pairs};
                    p = close + 1;
                    if (close > end)
                        end = lineEnd(p);
                } else {
                    item = {open, end, true, true, true};
                    p = end;
                    // No quote up to the end of the text closes it: the file stops inside it.
                    if (close >= m_size && m_final)
                        m_endsInsideQuote = true;
                }
            } else {
                const qsizetype start = p;
                while (p<end &&static_cast<unsigned char>(t[p])> 32 && t[p] != ',')
                    ++p;
                item = {start, p, false, false, false};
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
        if (t[end] == '\r' && end + 1 >= m_size)
            markShort(); // an LF may come next
        return t[end] == '\r' && end + 1 < m_size && t[end + 1] == '\n' ? end + 2 : end + 1;
    }

    // Whether an item opened by a quote runs to the end of the text without its closing quote.
    bool endsInsideQuote() const { return m_endsInsideQuote; }

private:
    qsizetype lineEnd(qsizetype pos) {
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
        if (pos >= m_size)
            markShort();
        return pos;
    }

    bool endsQuotedItem(qsizetype after) {
        if (after >= m_size) {
            markShort();
            return true;
        }
        const char c = m_text[after];
        return c == ',' || isLineEnd(c) || isBlank(c);
    }

    qsizetype quoteRun(qsizetype pos) {
        qsizetype length = 0;
        while (pos + length < m_size && m_text[pos + length] == '"')
            ++length;
        if (pos + length >= m_size)
            markShort();
        return length;
    }

    void markShort() {
        if (!m_final)
            m_short = true;
    }

    // The quote that closes an item opened just before pos: the last quote of the first run of
    // an odd number of quotes, since pairs stand for one quote each. m_size when there is none.
    // pairs tells whether a pair of quotes comes before it (always true when not known).
    qsizetype closingQuote(qsizetype pos, bool &pairs) {
        pairs = true;
        const qsizetype run = quoteRun(pos);
        if (run % 2 == 1) {
            pairs = run > 1;
            return pos + run - 1;
        }
        qsizetype i = pos + run;
        // Each unclosed item would otherwise search the rest of the file again; between the
        // last search's start and its result every run is even, so that result still holds.
        if (m_searchedFrom >= 0 && m_searchedFrom <= i && i <= m_searchResult) {
            if (m_searchResult >= m_size)
                markShort();
            return m_searchResult;
        }
        const qsizetype from = i;
        qsizetype result = m_size;
        bool pairsSeen = run > 0;
        while (i < m_size) {
            const qsizetype quote = findQuote(m_text + i, m_text + m_size) - m_text;
            if (quote == m_size)
                break;
            const qsizetype length = quoteRun(quote);
            if (length % 2 == 1) {
                result = quote + length - 1;
                pairs = pairsSeen || length > 1;
                break;
            }
            pairsSeen = true;
            i = quote + length;
        }
        m_searchedFrom = from;
        m_searchResult = result;
        if (result >= m_size)
            markShort();
        return result;
    }

    const char *m_text;
    qsizetype m_size;
    bool m_final;
    bool m_short = false;
    qsizetype m_searchedFrom = -1;
    qsizetype m_searchResult = -1;
    bool m_endsInsideQuote = false;
};

} // namespace

namespace {

// The bytes of a file being written, in a buffer that grows as it fills: room is asked for
// before each piece and written through a pointer, without a size check per byte. With a sink,
// the buffer keeps its size instead: when it is full, what it holds is handed on and it is
// filled again. Room is asked for a whole cell at once, so a cell (and a character) is never
// split between two pieces, unless it alone is longer than the buffer, which then grows for it.
class ByteWriter {
public:
    ByteWriter() = default;
    ByteWriter(const FileBatch::Sink &sink, qsizetype pieceSize) : m_sink(&sink) {
        m_bytes.resize(pieceSize);
        m_at = m_bytes.data();
        m_end = m_at + m_bytes.size();
    }

    // Makes room for at least more bytes at at().
    void reserve(qsizetype more) {
        if (m_end - m_at >= more)
            return;
        if (m_sink) {
            flush();
            if (m_end - m_at >= more)
                return;
        }
        const qsizetype used = m_at ? m_at - m_bytes.data() : 0;
        m_bytes.resize(m_sink ? used + more
                              : std::max({qsizetype(4096), 2 * m_bytes.size(), used + more}));
        m_at = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
    }
    char *&at() { return m_at; }
    void put(char c) { *m_at++ = c; }

    // Hands what the buffer holds to the sink. Once the sink refused a piece, the rest is
    // dropped.
    void flush() {
        const qsizetype used = m_at - m_bytes.constData();
        if (used > 0 && m_ok)
            m_ok = (*m_sink)(m_bytes.constData(), used);
        m_at = m_bytes.data();
    }
    bool ok() const { return m_ok; }

    QByteArray take() {
        m_bytes.resize(m_at ? m_at - m_bytes.constData() : 0);
        m_at = m_end = nullptr;
        return std::move(m_bytes);
    }

private:
    const FileBatch::Sink *m_sink = nullptr;
    bool m_ok = true;
    QByteArray m_bytes;
    char *m_at = nullptr;
    char *m_end = nullptr;
};

// Writes one cell between quotes with its quotes doubled; the room is made here.
void putCell(ByteWriter &out, QAnyStringView text) {
    text.visit([&out](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            out.reserve(TextCodec::latin1Utf8Room(view.size()) + 2);
            out.put('"');
            out.at() = TextCodec::encodeUtf8To(out.at(), view, true);
        } else if constexpr (std::is_same_v<View, QStringView>) {
            out.reserve(TextCodec::utf8Room(view.size()) + 2);
            out.put('"');
            out.at() = TextCodec::encodeUtf8To(out.at(), view, true);
        } else {
            // UTF-8 text is written as its characters are; no grid gives it today.
            const QString chars = view.toString();
            out.reserve(TextCodec::utf8Room(chars.size()) + 2);
            out.put('"');
            out.at() = TextCodec::encodeUtf8To(out.at(), chars, true);
        }
        out.put('"');
    });
}

// Writes every row of the grid; stops early when the sink refuses a piece.
void putRows(ByteWriter &out, const GridCells &grid) {
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    if (rows <= 0 || columns <= 0)
        return;
    // The Line Order's own store is read without a copy of each cell; another grid's cells are
    // taken one by one.
    const auto *const store = dynamic_cast<const CellStore *>(&grid);
    QString held;
    for (int row = 0; row < rows && out.ok(); ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) {
                out.reserve(1);
                out.put(',');
            }
            if (store) {
                putCell(out, store->cellView(column, row));
            } else {
                held = grid.cell(column, row);
                putCell(out, held);
            }
        }
        out.reserve(2);
        out.put('\r');
        out.put('\n');
    }
}

} // namespace

QByteArray write(const GridCells &grid) {
    ByteWriter out;
    putRows(out, grid);
    return out.take();
}

void writeTo(const GridCells &grid, const FileBatch::Sink &sink, qsizetype pieceSize) {
    ByteWriter out(sink, std::max(pieceSize, qsizetype(16)));
    putRows(out, grid);
    out.flush();
}

namespace {

// A form file's text, or the part of it at hand: the bytes, and the encoding they are read in.
struct FileText {
    const char *data = nullptr;
    qsizetype size = 0;
    TextCodec::Encoding encoding = TextCodec::Encoding::Utf8;
};

// A form file's text in a window of its bytes: all of them when they are in memory already, else
// a part of the file that moves on as its rows are read, so that no buffer of the file's size is
// ever made. The text ends at its first NUL; an opening byte-order mark is no part of it in
// UTF-8.
//
// The encoding of the whole text is known only once every byte of it has been seen: a single
// byte that is not UTF-8 makes all of it Windows-1252. Read in pieces, the bytes are taken for
// ASCII, then for UTF-8 once one of them is not ASCII. When a later byte shows that they are not
// UTF-8 either, the rows read so far still hold if they were all ASCII (the two encodings read
// ASCII alike); otherwise the file must be read again from its start, in Windows-1252.
class TextWindow {
public:
    // Bytes in memory: all of the text at once.
    explicit TextWindow(const QByteArray &bytes) : m_final(true), m_empty(bytes.isEmpty()) {
        const TextCodec::FileText whole = TextCodec::fileText(bytes, '\0');
        m_text = {whole.bytes.data(), whole.bytes.size(), whole.encoding};
    }

    // A file, read pieceSize bytes at a time. known: the encoding when it is known already.
    TextWindow(TextFile::Reader &reader, std::optional<TextCodec::Encoding> known,
               qsizetype pieceSize)
        : m_reader(&reader), m_known(known.has_value()),
          // Room for a byte-order mark at least, so that the first piece shows whether it is one.
          m_capacity(std::max(pieceSize, qsizetype(3))),
          m_buffer(new char[std::size_t(m_capacity)]) {
        m_text = {m_buffer.get(), 0, known.value_or(TextCodec::Encoding::Ascii)};
        fill();
        // A mark is no part of the text as long as the bytes may be UTF-8; the file is read
        // again, knowing better, when they turn out not to be.
        if (m_text.encoding != TextCodec::Encoding::Windows1252) {
            const QByteArrayView bytes(m_text.data, m_text.size);
            m_start = bytes.size() -
                      TextCodec::withoutByteOrderMark(bytes, TextCodec::Encoding::Utf8).size();
        }
    }

    // The bytes at hand, changed in place by more().
    const FileText &text() const { return m_text; }
    // Where the text starts in the window at first: after a byte-order mark.
    qsizetype start() const { return m_start; }
    // Whether the text ends with the bytes at hand.
    bool final() const { return m_final; }
    // Whether the file holds no byte at all (a NUL is a byte).
    bool empty() const { return m_empty; }

    // Keeps the bytes from keep on, at the front of the window, and reads more of the text behind
    // them: at least as many as it keeps, so that a row longer than a piece is read again no
    // more than a few times. False when the rows before keep no longer hold: the text turned out
    // to be Windows-1252 after one of them held a byte that is not ASCII.
    bool more(qsizetype keep) {
        Q_ASSERT(!m_final && keep <= m_checked);
        const qsizetype kept = m_text.size - keep;
        if (kept > m_capacity / 2) {
            m_capacity *= 2;
            std::unique_ptr<char[]> larger(new char[std::size_t(m_capacity)]);
            std::memcpy(larger.get(), m_buffer.get() + keep, std::size_t(kept));
            m_buffer = std::move(larger);
        } else {
            std::memmove(m_buffer.get(), m_buffer.get() + keep, std::size_t(kept));
        }
        m_offset += keep;
        m_checked -= keep;
        m_text.data = m_buffer.get();
        m_text.size = kept;
        const bool wasWindows1252 = m_text.encoding == TextCodec::Encoding::Windows1252;
        fill();
        const bool turned = !wasWindows1252 && m_text.encoding == TextCodec::Encoding::Windows1252;
        return !turned || m_firstNonAscii < 0 || m_firstNonAscii >= m_offset;
    }

    // Reads the rest of the text only to learn its encoding, for a reader that stops early at
    // keep: false when the rows before keep no longer hold (as more() says).
    bool settle(qsizetype keep) {
        const qsizetype read = m_offset + keep;
        const bool wasWindows1252 = m_text.encoding == TextCodec::Encoding::Windows1252;
        while (!m_final)
            more(m_checked); // nothing is kept but a character not yet whole
        const bool turned = !wasWindows1252 && m_text.encoding == TextCodec::Encoding::Windows1252;
        return !turned || m_firstNonAscii < 0 || m_firstNonAscii >= read;
    }

private:
    // Reads until the window is full or the text has ended, and learns the encoding of the
    // bytes read.
    void fill() {
        char *const buffer = m_buffer.get();
        qsizetype size = m_text.size;
        while (size < m_capacity) {
            const qint64 count = m_reader->read(buffer + size, m_capacity - size);
            if (count <= 0) {
                m_final = true;
                break;
            }
            m_empty = false;
            if (const void *nul = std::memchr(buffer + size, '\0', std::size_t(count))) {
                size = static_cast<const char *>(nul) - buffer;
                m_final = true;
                break;
            }
            size += qsizetype(count);
        }
        m_text.size = size;
        learnEncoding();
    }

    // Looks at the bytes read since the last time, up to the last whole character unless the
    // text has ended: a character cut off by the end of the window is looked at once it is
    // whole.
    void learnEncoding() {
        qsizetype end = m_text.size;
        if (!m_final) {
            for (qsizetype back = 1; back <= 3 && back <= end - m_checked; ++back) {
                const auto byte = static_cast<unsigned char>(m_text.data[end - back]);
                if ((byte & 0xC0) == 0x80)
                    continue; // a continuation byte: its lead byte comes before it
                const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                if (back < length)
                    end -= back;
                break;
            }
        }
        const QByteArrayView part(m_text.data + m_checked, end - m_checked);
        if (!m_known && m_text.encoding != TextCodec::Encoding::Windows1252 && !part.isEmpty()) {
            const TextCodec::Encoding found = TextCodec::detect(part);
            if (found != TextCodec::Encoding::Ascii && m_firstNonAscii < 0) {
                const auto *bytes = reinterpret_cast<const unsigned char *>(part.data());
                const auto *first = std::find_if(bytes, bytes + part.size(),
                                                 [](unsigned char b) { return b >= 0x80; });
                m_firstNonAscii = m_offset + m_checked + (first - bytes);
            }
            if (found != TextCodec::Encoding::Ascii)
                m_text.encoding = found;
        }
        m_checked = end;
    }

    FileText m_text;
    qsizetype m_start = 0;
    bool m_final = false;
    bool m_empty = true;
    TextFile::Reader *m_reader = nullptr;
    bool m_known = true;
    qsizetype m_capacity = 0;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_offset = 0;         // of the window in the file
    qsizetype m_checked = 0;        // in the window: the bytes before it are looked at
    qsizetype m_firstNonAscii = -1; // in the file
};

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
        if (item.pairs) {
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
            const bool pair =
                out - first > 1 && out[-1].isLowSurrogate() && out[-2].isHighSurrogate();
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

// What reading a file learns of it: its counts, whether it stops inside a quoted item, and the
// first row the transfers would reach whose key is not a number.
struct Shape {
    int columns = 0;
    int rows = 0;
    bool endsInsideQuote = false;
    int badKeyRow = -1;
    QString badKey;
};

// Follows the keys of the rows the transfers reach, up to the first empty key, into a shape.
class KeyCheck {
public:
    KeyCheck(bool check, Shape &shape) : m_ended(!check), m_shape(shape) {}

    bool wanted() const { return !m_ended && m_shape.badKeyRow < 0; }

    // The key item of a row; keyText gives its text, asked for only when the item is not
    // plainly a number.
    template <typename KeyText>
    void key(int row, const FileText &file, const Item &item, KeyText keyText) {
        if (plainNumber(file, item))
            return; // the common case, checked without decoding
        const QString text = keyText();
        if (text.isEmpty())
            m_ended = true; // the transfers end here
        else if (!parseInt(text)) {
            m_shape.badKeyRow = row;
            m_shape.badKey = text;
        }
    }
    // A row without items has an empty key.
    void noKey() { m_ended = true; }

private:
    bool m_ended;
    Shape &m_shape;
};

// At least as many as the lines of the text: one more than its CR and LF bytes.
int mostRows(const FileText &text) {
    // Eight bytes a turn: a byte of the word XOR b is zero where the word holds b, and each
    // zero byte is flagged by a 1 in its own byte (no carry from one byte into the next); the
    // multiplication adds the flags of all eight bytes up in the top one.
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 low7 = 0x7F7F7F7F7F7F7F7FULL;
    const auto zeroBytes = [](quint64 word) {
        return (~(((word & low7) + low7) | word | low7)) >> 7;
    };
    qsizetype breaks = 0;
    qsizetype i = 0;
    for (; i + 8 <= text.size; i += 8) {
        quint64 word;
        std::memcpy(&word, text.data + i, sizeof word);
        const quint64 flags = zeroBytes(word ^ (ones * '\n')) + zeroBytes(word ^ (ones * '\r'));
        breaks += qsizetype((flags * ones) >> 56);
    }
    for (; i < text.size; ++i)
        breaks += isLineEnd(text.data[i]);
    return int(std::min<qsizetype>(breaks + 1, std::numeric_limits<int>::max()));
}

// The rows a store is made ready for at first when the text comes in pieces; it grows as they
// come.
constexpr int FirstRows = 4096;

// Reads the text's rows into the store in one pass, each row made once (setRow). The store gets
// the first line's item count as its column count before any cell, and at the end the row
// count; its cells past that count are dropped. It is left unchanged only when the text has no
// line, or its first line has no items or, with minColumns, fewer than that many; the caller
// puts back what it held when it refuses the file. checkKeys follows the keys the transfers
// would reach. False when the text must be read again from its start (see TextWindow::more):
// the store then holds some of its rows.
bool readRows(TextWindow &window, CellStore &store, bool checkKeys, int minColumns, Shape &shape) {
    shape = Shape();
    const FileText &text = window.text();
    Parser parser(text.data, text.size, window.final());
    ItemText cells(text);
    KeyCheck keys(checkKeys, shape);
    qsizetype pos = window.start();
    // Keeps the bytes of the row at pos and reads on.
    const auto readOn = [&] {
        if (!window.more(pos))
            return false;
        pos = 0;
        parser.reset(text.data, text.size, window.final());
        return true;
    };
    for (;;) {
        if (pos >= text.size) {
            if (window.final())
                break;
            if (!readOn())
                return false;
            continue;
        }
        const int row = shape.rows;
        bool hasKey = false;
        Item key{};
        cells.clear();
        parser.clearShort();
        const qsizetype next = parser.row(pos, [&](int index, const Item &item) {
            if (row == 0)
                shape.columns = index + 1;
            else if (index >= shape.columns)
                return;
            cells.append(item);
            if (row > 0 && index == GridColumn::Key) {
                hasKey = true;
                key = item;
            }
        });
        if (parser.ranShort()) {
            // The row goes on past the bytes at hand: it is read again once more are in.
            if (!readOn())
                return false;
            continue;
        }
        if (row == 0) {
            // A refusal stands once the encoding it was read in is sure: a byte-order mark
            // is text, and no mark, in Windows-1252.
            if (shape.columns == 0 || shape.columns < minColumns)
                return window.final() || window.settle(next);
            // The counts come before any cell; the rows are not known yet, so the row count is
            // one that surely holds those at hand, and the table grows as more come.
            store.setColumnCount(shape.columns);
            store.setRowCount(window.final() ? mostRows(text) : FirstRows);
        } else if (keys.wanted()) {
            if (hasKey)
                keys.key(row, text, key, [&] { return cells.item(std::size_t(GridColumn::Key)); });
            else
                keys.noKey();
        }
        if (row >= store.rowCount())
            store.setRowCount(std::max(2 * row, row + 1));
        const std::vector<qsizetype> &ends = cells.ends();
        store.setRow(row, cells.text(), ends.data(), int(ends.size()));
        ++shape.rows;
        pos = next;
    }
    if (shape.rows == 0)
        return true; // no line: nothing is changed
    store.setRowCount(shape.rows);
    shape.endsInsideQuote = parser.endsInsideQuote();
    return true;
}

// Puts the cells read into another grid: the counts first, as a grid may keep only cells inside
// its counts, then each cell a row holds, in turn.
void copyCells(const CellStore &cells, const Shape &shape, GridCells &grid) {
    grid.setColumnCount(shape.columns);
    grid.setRowCount(shape.rows);
    for (int row = 0; row < shape.rows; ++row) {
        for (int column = 0; column < shape.columns && !cells.cellView(column, row).isNull();
             ++column)
            grid.setCell(column, row, cells.cell(column, row));
    }
}

// Raises the error a refused form file gets, in the order the checks are made.
void check(const Shape &shape, const QString &fileName) {
    if (shape.columns < GridColumn::Count)
        throw FormFileError::notAForm(fileName);
    // A file that stops inside a text lost its end, whatever it still holds.
    if (shape.endsInsideQuote)
        throw FormFileError::cutOff(fileName);
    if (shape.rows < 2)
        throw FormFileError::notAForm(fileName);
    if (shape.badKeyRow >= 0)
        throw FormFileError::badKey(fileName, shape.badKeyRow + 1, shape.badKey);
}

} // namespace

void read(const QByteArray &bytes, GridCells &grid) {
    TextWindow text(bytes);
    Shape shape;
    if (auto *const store = dynamic_cast<CellStore *>(&grid)) {
        readRows(text, *store, false, 0, shape);
        return;
    }
    CellStore cells;
    readRows(text, cells, false, 0, shape);
    if (shape.columns > 0)
        copyCells(cells, shape, grid);
}

namespace {

// The form's bytes made while the file is written, a piece at a time, so that no buffer the
// size of the file is made.
TextFile::Producer producer(const GridCells &grid) {
    return [&grid](const FileBatch::Sink &sink) { writeTo(grid, sink); };
}

} // namespace

void save(const QString &fileName, const GridCells &grid) {
    if (grid.rowCount() > 0 && grid.columnCount() > 0)
        TextFile::writeFile(fileName, producer(grid));
}

void saveWithCategories(const QString &fileName, const GridCells &grid,
                        const QStringList &categories) {
    const QByteArray categoryBytes = CategoryFile::write(categories);
    TextFile::writeFiles(QList<QPair<QString, TextFile::Producer>>{
        {fileName, producer(grid)},
        {categoryFileName(fileName), [&categoryBytes](const FileBatch::Sink &sink) {
             sink(categoryBytes.constData(), categoryBytes.size());
         }}});
}

void readChecked(const QByteArray &bytes, const QString &fileName, GridCells &grid) {
    if (bytes.isEmpty())
        throw FormFileError::empty(fileName);
    TextWindow text(bytes);
    Shape shape;
    // A store without rows, as an open fills, is filled while the file is read and given back
    // what it held when the file is refused: all it can hold are cells past its row count.
    auto *const store = dynamic_cast<CellStore *>(&grid);
    if (store && store->rowCount() == 0) {
        CellStore before = *store;
        try {
            readRows(text, *store, true, GridColumn::Count, shape);
            check(shape, fileName);
        } catch (...) {
            *store = std::move(before);
            throw;
        }
        return;
    }
    // Any other grid is changed only once the file is found to be a form.
    CellStore cells;
    readRows(text, cells, true, GridColumn::Count, shape);
    check(shape, fileName);
    copyCells(cells, shape, grid);
}

CellStore readForm(const QString &fileName) {
    return readForm(fileName, nullptr);
}

CellStore readForm(const QString &fileName, QCryptographicHash *hash, qsizetype pieceSize) {
    TextFile::Reader reader(fileName, hash);
    // Read in pieces, the encoding shows only as the bytes come: a file that turns out to be
    // Windows-1252 after rows holding other bytes were read is read again, knowing it.
    std::optional<TextCodec::Encoding> known;
    for (;;) {
        TextWindow text(reader, known, pieceSize);
        if (text.empty())
            throw FormFileError::empty(fileName);
        CellStore grid;
        Shape shape;
        if (readRows(text, grid, true, GridColumn::Count, shape)) {
            check(shape, fileName);
            if (hash)
                reader.readToEnd(); // the text may have ended at a NUL
            return grid;
        }
        reader.rewind();
        known = TextCodec::Encoding::Windows1252;
    }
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
