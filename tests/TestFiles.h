#pragma once

// Files as the tests put them down and read them back: a whole file of bytes at a time, and the
// names in a folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace velmora::testing {

// What readBack gives for a file it cannot open (none there, a folder, no right to read). No
// file a test writes holds it, so a comparison with the bytes expected fails and says why.
inline const QByteArray unreadable = QByteArrayLiteral("<unreadable>");

// Writes the bytes as the whole file, replacing what was there; true when every byte was written.
[[nodiscard]] inline bool putFile(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The whole file; `unreadable` when it cannot be opened.
inline QByteArray readBack(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : unreadable;
}

// The whole file; empty when it cannot be opened, for a test that takes a missing file as an
// empty one.
inline QByteArray readOrEmpty(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in the folder, sorted: hidden files, pipes, sockets and dangling links too.
inline QStringList entries(const QString &folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace velmora::testing
