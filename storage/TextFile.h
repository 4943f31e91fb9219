#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Whole-file reads and safe whole-file writes for the form, autosave and export files.
namespace TextFile {

// The file's bytes; raises FileOpenError when it cannot be opened or read.
QByteArray readFile(const QString &fileName);

// Writes through a temporary file that replaces the old one only when complete; false on any
// failure, with the old file left as it was.
bool tryWriteFile(const QString &fileName, const QByteArray &bytes);

// Writes through a temporary file that replaces the old one only when complete, so a failed
// save leaves the old file whole; raises FileCreateError on any failure.
void writeFile(const QString &fileName, const QByteArray &bytes);

} // namespace TextFile
} // namespace velmora
