#include "storage/TextCodec.h"

namespace velmora::TextCodec {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the five unassigned ones map to the C1 controls.
const char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

bool isValidUtf8(const unsigned char *p, const unsigned char *end) {
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t min;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        char32_t code = c & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if (!isContinuation(p[i]))
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

Encoding detect(QByteArrayView bytes) {
    if (isAscii(bytes))
        return Encoding::Ascii;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    return isValidUtf8(p, p + bytes.size()) ? Encoding::Utf8 : Encoding::Windows1252;
}

void decodeInto(QString &out, Encoding encoding, QByteArrayView bytes) {
    if (encoding == Encoding::Utf8 && !isAscii(bytes)) {
        out = QString::fromUtf8(bytes);
        return;
    }
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? cp1252High[b - 0x80] : char16_t(b));
    }
}

QString decode(QByteArrayView bytes) {
    QString text;
    decodeInto(text, detect(bytes), bytes);
    return text;
}

void appendUtf8(QByteArray &out, QStringView text, bool doubleQuotes) {
    const qsizetype n = text.size();
    const QChar *s = text.data();
    // At most three bytes for each UTF-16 unit (a pair takes four for two), and two for a
    // doubled quote: room is made once and the unused end cut off.
    const qsizetype start = out.size();
    if (out.capacity() < start + 3 * n)
        out.reserve(qMax(2 * out.capacity(), start + 3 * n));
    out.resize(start + 3 * n);
    char *d = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = s[i].unicode();
        if (u < 0x80) {
            *d++ = char(u);
            if (doubleQuotes && u == '"')
                *d++ = '"';
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && s[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), s[++i].unicode());
        else if (QChar::isSurrogate(u))
            u = 0xFFFD; // a lone half of a pair has no UTF-8 form
        if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
        } else {
            if (u < 0x10000) {
                *d++ = char(0xE0 | (u >> 12));
            } else {
                *d++ = char(0xF0 | (u >> 18));
                *d++ = char(0x80 | ((u >> 12) & 0x3F));
            }
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *d++ = char(0x80 | (u & 0x3F));
    }
    out.resize(d - out.constData());
}

} // namespace velmora::TextCodec
