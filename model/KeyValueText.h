#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace velmora {

// A line of a settings file that was not taken, and why; the rest of the file still counts.
struct FileWarning {
    int line = 0; // 1 for the file's first line, 0 for the file as a whole
    QString message;
    QString text() const; // "line 3: unknown setting 'colour', ignored"
    bool operator==(const FileWarning &other) const {
        return line == other.line && message == other.message;
    }
};

// The small settings files beside a form (NAME.sites, LAYOUT.site) are plain UTF-8, one
// key=value a line, blank lines and comments skipped. This is their one reader: it splits the
// bytes into numbered lines and hands on each key=value; what a key means is the file's own.
namespace KeyValueText {

// Where "#" starts a comment.
enum class Comments {
    AtLineStart, // only as the first character after blanks: a value (a path) may hold one
    Anywhere,    // anywhere on a line: no value holds one
};

struct Entry {
    int line = 0;  // 1 for the file's first line
    QString key;   // trimmed
    QString value; // trimmed
};

// Decodes the bytes (a byte-order mark that opens them is dropped) and calls take for each
// key=value line in order. Bytes that are not UTF-8 are replaced and warned of once (line 0); a
// line without "=" is warned of and skipped. Warnings the caller adds from take stay in the
// order of the lines.
void read(const QByteArray &bytes, Comments comments, QList<FileWarning> *warnings,
          const std::function<void(const Entry &)> &take);

} // namespace KeyValueText
} // namespace velmora
