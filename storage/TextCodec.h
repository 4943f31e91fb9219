#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace velmora {

// The 8-bit text of our files: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252,
// the encoding of files written by the old Windows program. Written as UTF-8 without a BOM.
namespace TextCodec {

enum class Encoding { Ascii, Utf8, Windows1252 };

// Which decoding the whole of these bytes needs.
Encoding detect(QByteArrayView bytes);

// Replaces out by the decoded bytes of one piece of a file (an item, a line); reuses out's buffer
// where it can. Every character counts: a U+FEFF at the start of a piece is text.
void decodeInto(QString &out, Encoding encoding, QByteArrayView bytes);

// Decodes the bytes as decodeInto does into the room at out, which must hold bytes.size() + 1
// characters, and returns the end of what it wrote: for a reader that puts many pieces into one
// buffer of its own.
QChar *decodeTo(QChar *out, Encoding encoding, QByteArrayView bytes);

// The bytes of a whole file without the byte-order mark that may open a UTF-8 file.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes, Encoding encoding);

// A file's text: its bytes up to the first end byte (all of them when there is none), the
// encoding they need, and an opening byte-order mark taken off.
struct FileText {
    QByteArrayView bytes;
    Encoding encoding = Encoding::Utf8;
};
FileText fileText(QByteArrayView bytes, char end);

// Appends text as UTF-8; with doubleQuotes every '"' is written twice.
void appendUtf8(QByteArray &out, QStringView text, bool doubleQuotes = false);

// Writes text as appendUtf8 does into the room at out and returns the end of what it wrote: for
// a writer that fills one buffer of its own. The room must hold utf8Room(text.size()) bytes.
char *encodeUtf8To(char *out, QStringView text, bool doubleQuotes = false);
constexpr qsizetype utf8Room(qsizetype utf16Units) {
    // What Qt's encoder asks for: three bytes a unit and three more. A quote written twice fits
    // in the room of its unit too.
    return 3 * (utf16Units + 1);
}
// The same for Latin-1 text, which needs at most two bytes a character: latin1Utf8Room.
char *encodeUtf8To(char *out, QLatin1StringView text, bool doubleQuotes = false);
constexpr qsizetype latin1Utf8Room(qsizetype characters) {
    return 2 * characters;
}

} // namespace TextCodec
} // namespace velmora
