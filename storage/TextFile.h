#pragma once

#include "platform/Errors.h"
#include "platform/FileBatch.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <limits>
#include <memory>

class QCryptographicHash;
class QFile;

namespace velmora {

// "Cannot open file %s", with the reason.
class CannotOpenFile : public FileOpenError, public FileFailure {
public:
    CannotOpenFile(const QString &fileName, const QString &reason);
};

// "Cannot create file %s", with the reason.
class CannotCreateFile : public FileCreateError, public FileFailure {
public:
    CannotCreateFile(const QString &fileName, const QString &reason);
};

// "Cannot read standard input" or "Cannot write to standard output", with the reason.
class StandardStreamError : public PlatformError, public FileFailure {
public:
    static StandardStreamError input(const QString &reason);
    static StandardStreamError output(const QString &reason);

private:
    StandardStreamError(const QString &message, const QString &reason)
        : PlatformError(message), FileFailure(reason) {}
};

// Whole-file reads and safe whole-file writes for the form, autosave, export, category and PAD
// files: one way of reading and one of writing for the window and the command line alike.
namespace TextFile {

// The name that stands for standard input (when read) and standard output (when written), as on
// the command line. The window never gives it: its names come from dialogs and are absolute.
inline bool isStandardStream(const QString &fileName) {
    return fileName == QLatin1String("-");
}

// A file name's bytes as a text, and back (Files::decodeName): a byte that is not UTF-8 is kept,
// so the very bytes come back and the file opens.
QString decodeName(const QByteArray &bytes);
QByteArray encodeName(const QString &fileName);

// Whether two names stand for one file, so that no output is written over an input
// (Files::sameFile: links and hard links followed, a name not there yet by its resolved folder).
// Standard input and output are no file.
bool sameFile(const QString &a, const QString &b);
// The name of a file as far as the name tells (Files::nameIdentity).
QString nameIdentity(const QString &fileName, QHash<QString, QString> *folders = nullptr);

// Opens a user's file for reading, only when it is a regular file. A named pipe, a device or a
// socket is refused at once: opening a pipe would wait for a writer and hang the program, and a
// device may never end. False when the file is missing, not regular or cannot be opened.
bool openRegularFile(QFile &file, const QString &fileName);

constexpr qint64 NoLimit = std::numeric_limits<qint64>::max();

// The file's bytes, at most maxBytes of them; raises CannotOpenFile (a FileOpenError) when it is
// not a regular file or cannot be opened or read. "-" reads standard input (see below). While a
// StreamInputs lives, a named pipe or character device (/dev/stdin, a process substitution's
// /dev/fd/63) is read as standard input is: to its end or to maxBytes, once, and kept.
QByteArray readFile(const QString &fileName, qint64 maxBytes = NoLimit);

// A file read a piece at a time, for a reader that never needs all of it in memory at once: the
// same bytes readFile gives, from the same names. A regular file is read from the disk as the
// pieces are asked for; standard input and stream inputs are read whole when the reader is made
// (readFile keeps them, so that they read like a file however often they are read).
class Reader {
public:
    // Raises what readFile raises for a name it cannot read. With a hash, every byte read goes
    // into it too.
    explicit Reader(const QString &fileName, QCryptographicHash *hash = nullptr);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // The next bytes, at most max of them, into to; 0 once the file has no more. Raises
    // CannotOpenFile when the file cannot be read.
    qint64 read(char *to, qint64 max);
    // Reads from the start again; the hash starts again too.
    void rewind();
    // Reads the bytes left, for the hash alone.
    void readToEnd();

private:
    QString m_fileName;
    QCryptographicHash *m_hash;
    std::unique_ptr<QFile> m_file;
    QByteArray m_whole;
    qint64 m_at = 0;
};

// Whether the name is a named pipe or a character device: an input that is read as a stream.
bool isStreamInput(const QString &fileName);

// Lets readFile read named pipes and devices for as long as it lives. The command line reads
// them as any input (a script hands it a pipe on purpose); the window never does, so that a
// name picked in its dialog can never keep it waiting for a writer.
class StreamInputs {
public:
    StreamInputs();
    ~StreamInputs();
    StreamInputs(const StreamInputs &) = delete;
    StreamInputs &operator=(const StreamInputs &) = delete;
    static bool allowed();

private:
    bool m_before;
};

// Standard input, read once and kept, so that "-" reads like a file however often it is read:
// the first maxBytes bytes of it (it is read no further than that until a later call asks for
// more). Raises StandardStreamError.
QByteArray readStandardInput(qint64 maxBytes = NoLimit);

// Whether writeFile writes into the name as it is, with no file of its own: "-", an existing named
// pipe or character device.
bool writesDirectly(const QString &fileName);

// Writes the whole file, so that no failure leaves a half-written file:
// - an existing regular file, or a new one, is written through a temporary file beside it that
//   replaces the old one only when complete and on the disk (FileBatch): the old file stays
//   whole on any failure;
// - an existing named pipe or character device (/dev/null, a terminal) is written into
//   directly: it is never replaced, and no file is made beside it;
// - "-" writes standard output (raising StandardStreamError);
// - a folder, a socket or a block device is refused.
// Raises CannotCreateFile (a FileCreateError) with the reason.
void writeFile(const QString &fileName, const QByteArray &bytes);

// A file's bytes made while they are written, in pieces (FileBatch::Producer): called once,
// with a sink that takes each piece and gives false once the file cannot take more. No buffer
// the size of the file is needed; a failure on any piece leaves every file as it was.
using Producer = FileBatch::Producer;
void writeFile(const QString &fileName, const Producer &produce);

// Writes several files all or none, as one batch: each regular file is written whole to its
// temporary file first, a named pipe or device among them is written once those are complete,
// then one wait for the disk holds them all and they are put in place.
void writeFiles(const QList<QPair<QString, QByteArray>> &files);
void writeFiles(const QList<QPair<QString, Producer>> &files);

} // namespace TextFile
} // namespace velmora
