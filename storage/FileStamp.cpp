/*
 * Remembers a file's status and content hash, then decides whether the file on disk still matches.
 * Both of() overloads end in ofHash(), except that a file that cannot be opened is stamped missing
 * at once. compare() tries the cheap evidence first, and hashes the bytes again only when size and
 * time leave doubt. toLine() and fromLine() must agree on the order of the fields.
 */
#include "storage/FileStamp.h"

#include "platform/Files.h"
#include "storage/TextFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

namespace velmora {

namespace {

// A file's time is trusted to tell a change only when the stamp was taken this long after it:
// a write in the same tick of the file system's clock (a second or two on some) keeps the time.
constexpr qint64 ClockTickNs = 2'000'000'000;

qint64 nowNs() {
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

// The regular file's status; false for a missing name or one that is no regular file.
bool statusOf(const QString &fileName, Files::Status &info) {
    info = Files::status(fileName);
    return info.kind == Files::Kind::Regular;
}

} // namespace

FileStamp FileStamp::of(const QString &fileName, const QByteArray &bytes) {
    return ofHash(fileName, QCryptographicHash::hash(bytes, HashAlgorithm));
}

FileStamp FileStamp::ofHash(const QString &fileName, const QByteArray &hash) {
    FileStamp stamp;
    stamp.m_fileName = fileName;
    // The clock is read before the status, so time spent in between cannot make the file look
    // older than it was when stamped.
    stamp.m_taken = nowNs();
    Files::Status info;
    if (!statusOf(fileName, info))
        return stamp;
    stamp.m_exists = true;
    stamp.m_size = info.size;
    stamp.m_modified = info.modified;
    stamp.m_device = info.device;
    stamp.m_inode = info.inode;
    stamp.m_hash = hash;
    return stamp;
}

FileStamp FileStamp::of(const QString &fileName) {
    QFile file;
    if (!TextFile::openRegularFile(file, fileName)) {
        FileStamp missing;
        missing.m_fileName = fileName;
        missing.m_taken = nowNs();
        return missing;
    }
    // Hashed as it is read, a piece at a time.
    QCryptographicHash hash(HashAlgorithm);
    hash.addData(&file);
    return ofHash(fileName, hash.result());
}

FileStamp::Change FileStamp::compare() const {
    if (isNull())
        return Change::None;
    Files::Status info;
    if (!statusOf(m_fileName, info))
        return m_exists ? Change::Removed : Change::None;
    if (!m_exists || info.size != m_size)
        return Change::Changed;
    const bool sameStatus =
        info.modified == m_modified && info.device == m_device && info.inode == m_inode;
    // A file modified at 10 s and stamped at 11.5 s leaves a gap of 1.5 s: a later write could
    // carry the same time, so the bytes are hashed. Stamped at 13 s, its time is believed.
    if (sameStatus && m_taken - m_modified > ClockTickNs)
        return Change::None;
    // A file that vanishes before this read is stamped missing, which gives Removed.
    return compare(of(m_fileName));
}

FileStamp::Change FileStamp::compare(const FileStamp &now) const {
    if (isNull())
        return Change::None;
    if (!now.m_exists)
        return m_exists ? Change::Removed : Change::None;
    return m_exists && now.m_hash == m_hash ? Change::None : Change::Changed;
}

bool FileStamp::sameAs(const FileStamp &other) const {
    return m_fileName == other.m_fileName && m_exists == other.m_exists && m_hash == other.m_hash;
}

QByteArray FileStamp::toLine() const {
    if (isNull())
        return QByteArray();
    // A missing file has an empty hash, so its line ends in a space and still splits into seven
    // fields.
    return QByteArrayList{m_exists ? "1" : "0",
                          QByteArray::number(m_size),
                          QByteArray::number(m_modified),
                          QByteArray::number(m_device),
                          QByteArray::number(m_inode),
                          QByteArray::number(m_taken),
                          m_hash.toHex()}
        .join(' ');
}

FileStamp FileStamp::fromLine(const QString &fileName, const QByteArray &line) {
    QByteArray bare = line;
    // Only line ends come off: trimming the space as well would lose the empty seventh field of a
    // missing file.
    while (bare.endsWith('\n') || bare.endsWith('\r'))
        bare.chop(1);
    const QByteArrayList fields = bare.split(' ');
    if (fileName.isEmpty() || fields.size() != 7 || (fields[0] != "0" && fields[0] != "1"))
        return FileStamp();
    FileStamp stamp;
    bool ok[5] = {};
    stamp.m_size = fields[1].toLongLong(&ok[0]);
    stamp.m_modified = fields[2].toLongLong(&ok[1]);
    stamp.m_device = fields[3].toULongLong(&ok[2]);
    stamp.m_inode = fields[4].toULongLong(&ok[3]);
    stamp.m_taken = fields[5].toLongLong(&ok[4]);
    for (bool number : ok) {
        if (!number)
            return FileStamp();
    }
    stamp.m_exists = fields[0] == "1";
    stamp.m_hash = QByteArray::fromHex(fields[6]);
    // fromHex skips characters that are not hex digits, so a damaged hash can show up as a length
    // other than SHA-256's 32 bytes.
    if (stamp.m_exists && stamp.m_hash.size() != 32)
        return FileStamp();
    stamp.m_fileName = fileName;
    return stamp;
}

} // namespace velmora
