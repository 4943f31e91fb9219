#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The category file: the 24 editable categories, one per line, each followed by CR LF. It is
// written and read without any error report.
namespace CategoryFile {

constexpr int Count = 24;

// The file's bytes for the first 24 texts (missing ones written empty), in UTF-8.
QByteArray write(const QStringList &texts);

// Always 24 texts. A line runs up to the next CR, and a LF right after that CR belongs to the
// line end; any other LF is text. Byte 26 ends the file; missing lines read empty.
QStringList read(const QByteArray &bytes);

// 24 empty texts when the file is missing or cannot be read.
QStringList load(const QString &fileName);

// Writes safely (a failed save leaves the old file whole) and reports nothing.
void save(const QString &fileName, const QStringList &texts);

} // namespace CategoryFile
} // namespace velmora
