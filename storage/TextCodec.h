#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace velmora {

// The 8-bit text of our files: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252,
// the encoding of files written by the old Windows program. Written as UTF-8 without a BOM.
namespace TextCodec {

enum class Encoding { Ascii, Utf8, Windows1252 };

// Which decoding the whole of these bytes needs.
Encoding detect(QByteArrayView bytes);

// Replaces out by the decoded bytes; reuses out's buffer where it can.
void decodeInto(QString &out, Encoding encoding, QByteArrayView bytes);
QString decode(QByteArrayView bytes);

// Appends text as UTF-8; with doubleQuotes every '"' is written twice.
void appendUtf8(QByteArray &out, QStringView text, bool doubleQuotes = false);

} // namespace TextCodec
} // namespace velmora
