#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace velmora {

// Whole-file reads and safe whole-file writes for the form, autosave and export files.
namespace TextFile {

// Opens a user's file for reading, only when it is a regular file. A named pipe, a device or a
// socket is refused at once: opening a pipe would wait for a writer and hang the program, and a
// device may never end. False when the file is missing, not regular or cannot be opened.
bool openRegularFile(QFile &file, const QString &fileName);

// The file's bytes; raises FileOpenError when it is not a regular file or cannot be opened or
// read.
QByteArray readFile(const QString &fileName);

// Writes through a temporary file that replaces the old one only when complete; false on any
// failure, with the old file left as it was.
bool tryWriteFile(const QString &fileName, const QByteArray &bytes);

// Writes through a temporary file that replaces the old one only when complete, so a failed
// save leaves the old file whole; raises FileCreateError on any failure.
void writeFile(const QString &fileName, const QByteArray &bytes);

} // namespace TextFile
} // namespace velmora
