#include "storage/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace velmora::TextCodec {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the five unassigned ones map to the C1 controls.
const char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// U+FEFF in UTF-8.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF", 3);

bool isAscii(QByteArrayView bytes) {
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    // A whole file is checked: 32 bytes a turn, each 8 read as one word, the high bits of all
    // tested at once.
    constexpr quint64 highBits = 0x8080808080808080ULL;
    for (; left >= 32; p += 32, left -= 32) {
        quint64 words[4];
        std::memcpy(words, p, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) & highBits)
            return false;
    }
    for (; left > 0; ++p, --left)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

} // namespace

Encoding detect(QByteArrayView bytes) {
    if (isAscii(bytes))
        return Encoding::Ascii;
    // Qt's UTF-8 check refuses overlong forms, encoded surrogates, anything above U+10FFFF and
    // sequences cut short, as its decoder does.
    return bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
}

void decodeInto(QString &out, Encoding encoding, QByteArrayView bytes) {
    if (encoding == Encoding::Utf8 && !isAscii(bytes)) {
        // QString::fromUtf8 takes a U+FEFF at the start for a byte-order mark and drops it: the
        // marks that open the piece are decoded here, and the rest after them.
        qsizetype marks = 0;
        while (bytes.sliced(3 * marks).startsWith(kByteOrderMark))
            ++marks;
        out = QString::fromUtf8(bytes.sliced(3 * marks));
        if (marks > 0)
            out.prepend(QString(marks, QChar(0xFEFF)));
        return;
    }
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? cp1252High[b - 0x80] : char16_t(b));
    }
}

QChar *decodeTo(QChar *out, Encoding encoding, QByteArrayView bytes) {
    if (encoding == Encoding::Utf8) {
        // Every U+FEFF is text here, the first one too; no state is kept from one call to the
        // next, as decodeInto keeps none.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                           QStringConverter::Flag::ConvertInitialBom);
        return decoder.appendToBuffer(out, bytes);
    }
    if (encoding == Encoding::Ascii) {
        // Each byte is its character: a plain widening, which the compiler does many at a time.
        auto *units = reinterpret_cast<char16_t *>(out);
        const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            units[i] = in[i];
        return out + bytes.size();
    }
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? cp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArrayView withoutByteOrderMark(QByteArrayView bytes, Encoding encoding) {
    if (encoding == Encoding::Utf8 && bytes.startsWith(kByteOrderMark))
        return bytes.sliced(kByteOrderMark.size());
    return bytes;
}

FileText fileText(QByteArrayView bytes, char end) {
    const qsizetype stop = bytes.indexOf(end);
    const QByteArrayView text = stop < 0 ? bytes : bytes.first(stop);
    const Encoding encoding = detect(text);
    return {withoutByteOrderMark(text, encoding), encoding};
}

void appendUtf8(QByteArray &out, QStringView text, bool doubleQuotes) {
    // Room for the longest result is made once and the unused end cut off.
    const qsizetype start = out.size();
    const qsizetype room = utf8Room(text.size());
    if (out.capacity() < start + room)
        out.reserve(qMax(2 * out.capacity(), start + room));
    out.resize(start + room);
    char *const end = encodeUtf8To(out.data() + start, text, doubleQuotes);
    out.resize(end - out.constData());
}

char *encodeUtf8To(char *out, QStringView text, bool doubleQuotes) {
    // Stateless: a lone half of a surrogate pair, at the end too, is written as U+FFFD.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    Q_ASSERT(encoder.requiredSpace(text.size()) <= utf8Room(text.size()));
    // One call for the whole text: short texts are the common case, and each call costs.
    char *const begin = out;
    char *end = encoder.appendToBuffer(begin, text);
    if (doubleQuotes) {
        // The byte '"' stands for the quote alone in UTF-8, never for a part of a sequence, so
        // the quotes are doubled in the bytes: from the back, each byte moves right by the
        // number of quotes before it, down to the first quote.
        if (auto *first = static_cast<char *>(std::memchr(begin, '"', size_t(end - begin)))) {
            char *from = end;
            end += std::count(first, from, '"');
            for (char *to = end; to != from;) {
                const char c = *--from;
                *--to = c;
                if (c == '"')
                    *--to = '"';
            }
        }
    }
    return end;
}

char *encodeUtf8To(char *out, QLatin1StringView text, bool doubleQuotes) {
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = in + text.size();
    const auto put = [&out, doubleQuotes](unsigned char c) {
        if (c < 0x80) {
            *out++ = char(c);
            if (c == '"' && doubleQuotes)
                *out++ = '"';
        } else {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        }
    };
    // Eight bytes a turn are copied as they are while none of them is a quote or above ASCII:
    // a word holds a quote when the word XOR quotes has a zero byte.
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highBits = 0x8080808080808080ULL;
    while (end - in >= 8) {
        quint64 word;
        std::memcpy(&word, in, sizeof word);
        const quint64 noQuotes = word ^ (ones * '"');
        const bool plain = !(word & highBits) &&
                           !(doubleQuotes && ((noQuotes - ones) & ~noQuotes & highBits));
        if (plain) {
            std::memcpy(out, in, sizeof word);
            out += sizeof word;
            in += sizeof word;
        } else {
            for (int i = 0; i < 8; ++i)
                put(*in++);
        }
    }
    while (in < end)
        put(*in++);
    return out;
}

} // namespace velmora::TextCodec
