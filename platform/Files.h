#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QFile;

#ifndef VELMORA_POSIX_FILES
#define VELMORA_POSIX_FILES 0
#endif

namespace velmora::Files {

// The one place where the program meets the system's files: what kind of file a name is, whether
// two names are one file, reading a regular file without waiting, streams (standard input and
// output, named pipes, devices), folders, and the safe write of FileBatch.h. The rest of the
// program includes no system header for files and never looks at a file another way.
//
// Two builds: over the system's own calls (POSIX), or over Qt's file classes alone, for a
// system without them. The Qt build does what Qt allows: see docs/architecture.md for what it
// cannot promise. Tests of what only the system's calls can do ask this first.
constexpr bool SystemCalls = VELMORA_POSIX_FILES != 0;

// A file name's bytes as a text, and back. Bytes that are valid UTF-8 read as QFile::decodeName
// reads them; a byte that is not (a name made in another encoding) is kept as one of the lone
// surrogates U+DC80..U+DCFF, so encodeName gives the very bytes back and the file opens.
QString decodeName(const QByteArray &bytes);
QByteArray encodeName(const QString &fileName);

enum class Kind {
    Missing,     // nothing there, or the name cannot be looked at (see Status::error)
    Regular,     // a file
    Folder,
    Link,        // only when links are not followed
    Pipe,        // a named pipe
    Device,      // a character device: a terminal, /dev/null
    BlockDevice, // a disk
    Socket,
    Special, // none of a file, folder or link, where the build cannot tell which (Qt's classes)
};

enum class Links { Follow, NotFollowed };

struct Status {
    Kind kind = Kind::Missing;
    int error = 0;     // the system's error number when the name could not be looked at
    qint64 size = 0;   // of a regular file
    qint64 modified = 0; // nanoseconds since the epoch
    // Which file it is: equal for two names of one file (hard links too). Without the system's
    // calls, a number made from the file's canonical path and device 0.
    quint64 device = 0;
    quint64 inode = 0;

    bool exists() const { return kind != Kind::Missing; }
    // A stream: a named pipe or a character device, read and written as they come. Where the
    // build cannot tell the kinds apart, anything that is no file, folder or link counts as one.
    bool isStream() const {
        return kind == Kind::Pipe || kind == Kind::Device || kind == Kind::Special;
    }
};

Status status(const QString &fileName, Links links = Links::Follow);

// Why a name of this kind is no file to read or write: "Is a directory", "Is a named pipe"...
QString kindReason(Kind kind);

// Whether two names stand for one file, so that no output is written over an input: one
// existing file (links and hard links followed), or, where either is not there yet, the same name
// once links in the folders are resolved. "-" (standard input or output) is no file.
bool sameFile(const QString &a, const QString &b);
// The name of a file as far as the name tells: the canonical folder (links resolved) and the
// file name. Folders already resolved may be kept in folders, by their absolute path, for a
// caller that compares many names.
QString nameIdentity(const QString &fileName, QHash<QString, QString> *folders = nullptr);

// A write past the process's file size limit (ulimit -f) fails with its reason ("File too large")
// instead of ending the process unannounced. Called once at start-up.
void reportFileSizeLimit();

// Whether the file may be written (0), else the system's error number.
int writable(const QString &fileName);
// Whether files may be made in the folder (0), else the system's error number.
int canMakeFilesIn(const QString &folder);
// Makes one folder (its parent is there); 0, or the system's error number (EEXIST when there).
int makeFolder(const QString &folder);
// Removes an empty folder; false when it cannot.
bool removeFolder(const QString &folder);
// Removes a file (a link itself, not what it names); 0, or the system's error number.
int removeFile(const QString &fileName);
// Gives the file the name to, replacing what was there in one step where the system can; 0, or
// the system's error number.
int rename(const QString &from, const QString &to);

// Opens a regular file for reading without waiting: a named pipe, a device or a socket is
// refused before it is opened (a pipe would wait for a writer, a device may never end). The reason
// when it cannot, else an empty text.
QString openRegular(QFile &file, const QString &fileName);

// Standard input or output, a named pipe or a device, open for reading or writing as it comes.
class Stream {
public:
    enum class Direction { Read, Write };

    Stream();
    ~Stream();
    Stream(Stream &&other) noexcept;
    Stream &operator=(Stream &&other) noexcept;
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    static Stream standardInput();
    // What the console has buffered goes out before any bytes of this stream.
    static Stream standardOutput();
    // Opens a named pipe or device; a pipe waits here for its other end, as any program reading or
    // writing it does. When it cannot be opened, the stream is closed and reason tells why.
    static Stream open(const QString &fileName, Direction direction, QString *reason);

    bool isOpen() const;
    // What the open file is (a name may have been replaced between a look and the open).
    Kind kind() const;
    // Up to maxBytes bytes; 0 at the end, -1 on failure with the reason.
    qint64 read(char *data, qint64 maxBytes, QString *reason);
    // Every byte, or false with the reason.
    bool writeAll(const QByteArray &bytes, QString *reason);
    // Closes it; false with the reason when closing reported a failure.
    bool close(QString *reason);

private:
    struct Handle;
    explicit Stream(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace velmora::Files
