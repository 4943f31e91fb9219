#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace velmora {

// What the program last read or wrote of a file: whether it was there, its size, its time and a
// hash of its bytes. Comparing it with the file as it is now tells whether someone else changed
// the file since (a script, another editor, a sync tool), whatever its time says: a file written
// again with the same bytes is no change, one with other bytes is, also within the time's
// resolution.
class FileStamp {
public:
    enum class Change {
        None,    // the file holds what was read or written (or is still missing)
        Changed, // other bytes, or a file where there was none
        Removed, // it was there and is gone
    };

    // No stamp: nothing was read or written; compares as no change.
    FileStamp() = default;

    // The file as it is now: its bytes are read and hashed (a missing file is stamped missing).
    // A name that is not a regular file (a pipe, a device) is never read: it is stamped missing.
    static FileStamp of(const QString &fileName);
    // The file whose bytes were just read or written, without reading it again.
    static FileStamp of(const QString &fileName, const QByteArray &bytes);
    // The same from the hash of those bytes, for a reader that never held them all at once.
    static constexpr QCryptographicHash::Algorithm HashAlgorithm = QCryptographicHash::Sha256;
    static FileStamp ofHash(const QString &fileName, const QByteArray &hash);

    bool isNull() const { return m_fileName.isEmpty(); }
    QString fileName() const { return m_fileName; }
    bool exists() const { return m_exists; }

    // How the file on disk differs from the stamp. The bytes are read only when the size is the
    // same and the file's time and identity do not settle it.
    Change compare() const;
    Change compare(const FileStamp &now) const;
    // The same file with the same bytes (or both missing).
    bool sameAs(const FileStamp &other) const;

    // The stamp as one line of text, without the file's name, and back: kept beside an
    // autosave so that the next run still knows what the form's files held. A line that is no
    // stamp gives none.
    QByteArray toLine() const;
    static FileStamp fromLine(const QString &fileName, const QByteArray &line);

private:
    QString m_fileName;
    bool m_exists = false;
    qint64 m_size = 0;
    qint64 m_modified = 0; // nanoseconds since the epoch
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_taken = 0; // when the stamp was taken, nanoseconds since the epoch
    QByteArray m_hash;
};

} // namespace velmora
