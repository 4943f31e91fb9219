#pragma once

#include "model/FieldCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The category file: the 24 editable categories, one per line, each followed by CR LF. It is
// read without any error report (a form saved before categories existed has none), but a write
// that fails is reported: the typed categories would be lost without a word.
namespace CategoryFile {

// One text for each line whose category is typed.
constexpr int Count = FieldCatalogue::EditableCategoryCount;

// The file's bytes for the first 24 texts (missing ones written empty), in UTF-8.
QByteArray write(const QStringList &texts);

// Always 24 texts. A line runs up to the next CR, and a LF right after that CR belongs to the
// line end; any other LF is text. Byte 26 ends the file; missing lines read empty.
QStringList read(const QByteArray &bytes);

// 24 empty texts when the file is missing, is not a regular file (a named pipe, a device) or
// cannot be read; it never waits for a pipe's writer.
QStringList load(const QString &fileName);

// Writes safely (a failed save leaves the old file whole); raises FileCreateError with the
// category file's name when it cannot be written.
void save(const QString &fileName, const QStringList &texts);

} // namespace CategoryFile
} // namespace velmora
