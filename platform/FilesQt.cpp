// The file layer over Qt's file classes alone, for a system without the POSIX calls. It does what
// those classes allow; docs/architecture.md tells what it cannot promise.
#include "platform/FileBatch.h"
#include "platform/Files.h"

#include "platform/Errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

namespace velmora {

namespace Files {

namespace {

// The reason Qt gave, or the system's text for the error number where it gave none.
QString reasonOf(const QFileDevice &file, int fallback) {
    const QString text = file.errorString();
    return file.error() == QFileDevice::NoError || text.isEmpty() ? FileFailure::ofError(fallback)
                                                                  : text;
}

// A stand-in for the file's number on its disk: the canonical path, hashed.
quint64 identityOf(const QFileInfo &info) {
    const QByteArray hash = QCryptographicHash::hash(info.canonicalFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1);
    quint64 number = 0;
    for (int i = 0; i < 8; ++i)
        number = (number << 8) | quint64(static_cast<unsigned char>(hash.at(i)));
    return number;
}

// Why a folder that is not there cannot be made: its parent is missing or no folder.
int missingFolderError(const QFileInfo &info) {
    const QFileInfo parent(info.absolutePath());
    if (!parent.exists())
        return ENOENT;
    return parent.isDir() ? EACCES : ENOTDIR;
}

} // namespace

Status status(const QString &fileName, Links links) {
    Status status;
    if (fileName.isEmpty()) {
        status.error = ENOENT;
        return status;
    }
    const QFileInfo info(fileName);
    if (links == Links::NotFollowed && info.isSymLink()) {
        status.kind = Kind::Link;
        return status;
    }
    if (!info.exists()) {
        status.error = missingFolderError(info) == ENOTDIR ? ENOTDIR : ENOENT;
        return status;
    }
    status.kind = info.isDir() ? Kind::Folder : info.isFile() ? Kind::Regular : Kind::Special;
    status.size = status.kind == Kind::Regular ? info.size() : 0;
    status.modified = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    status.inode = identityOf(info);
    return status;
}

int writable(const QString &fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return ENOENT;
    return info.isWritable() ? 0 : EACCES;
}

int canMakeFilesIn(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        return ENOENT;
    if (!info.isDir())
        return ENOTDIR;
    return info.isWritable() ? 0 : EACCES;
}

int makeFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (info.exists() || info.isSymLink())
        return EEXIST;
    return QDir().mkdir(folder) ? 0 : missingFolderError(info);
}

bool removeFolder(const QString &folder) {
    return QDir().rmdir(folder);
}

int removeFile(const QString &fileName) {
    QFile file(fileName);
    return file.remove() ? 0 : (QFileInfo::exists(fileName) ? EACCES : ENOENT);
}

int rename(const QString &from, const QString &to) {
    if (!QFileInfo::exists(from))
        return ENOENT;
    // Qt renames onto no file: the old one goes first, so this is two steps, not one.
    const QFileInfo target(to);
    if (target.isDir())
        return EISDIR;
    if ((target.exists() || target.isSymLink()) && !QFile::remove(to))
        return EACCES;
    QFile file(from);
    return file.rename(to) ? 0 : EACCES;
}

QString openRegular(QFile &file, const QString &fileName) {
    const Status found = status(fileName);
    if (!found.exists())
        return FileFailure::ofError(found.error);
    if (found.kind != Kind::Regular)
        return kindReason(found.kind);
    file.setFileName(fileName);
    return file.open(QIODevice::ReadOnly) ? QString() : reasonOf(file, EACCES);
}

struct Stream::Handle {
    QFile file;
    QString fileName; // empty for standard input and output
};

Stream::Stream() = default;
Stream::Stream(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
Stream::~Stream() = default;
Stream::Stream(Stream &&other) noexcept = default;
Stream &Stream::operator=(Stream &&other) noexcept = default;

Stream Stream::standardInput() {
    auto handle = std::make_unique<Handle>();
    if (!handle->file.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered,
                           QFileDevice::DontCloseHandle))
        return Stream();
    return Stream(std::move(handle));
}

Stream Stream::standardOutput() {
    // Written through the console's own buffer, so what it holds goes first.
    auto handle = std::make_unique<Handle>();
    if (!handle->file.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered,
                           QFileDevice::DontCloseHandle))
        return Stream();
    return Stream(std::move(handle));
}

Stream Stream::open(const QString &fileName, Direction direction, QString *reason) {
    auto handle = std::make_unique<Handle>();
    handle->fileName = fileName;
    handle->file.setFileName(fileName);
    const QIODevice::OpenMode mode =
        (direction == Direction::Read ? QIODevice::ReadOnly : QIODevice::WriteOnly) |
        QIODevice::Unbuffered;
    if (!handle->file.open(mode)) {
        if (reason)
            *reason = reasonOf(handle->file, EACCES);
        return Stream();
    }
    return Stream(std::move(handle));
}

bool Stream::isOpen() const {
    return m_handle && m_handle->file.isOpen();
}

Kind Stream::kind() const {
    if (!isOpen())
        return Kind::Missing;
    return m_handle->fileName.isEmpty() ? Kind::Special : status(m_handle->fileName).kind;
}

qint64 Stream::read(char *data, qint64 maxBytes, QString *reason) {
    const qint64 got = isOpen() ? m_handle->file.read(data, maxBytes) : -1;
    if (got < 0 && reason)
        *reason = isOpen() ? reasonOf(m_handle->file, EIO) : FileFailure::ofError(EBADF);
    return got;
}

bool Stream::writeAll(const QByteArray &bytes, QString *reason) {
    if (!isOpen()) {
        if (reason)
            *reason = FileFailure::ofError(EBADF);
        return false;
    }
    QFile &file = m_handle->file;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            if (reason)
                *reason = reasonOf(file, ENOSPC);
            return false;
        }
        done += written;
    }
    if (!file.flush()) {
        if (reason)
            *reason = reasonOf(file, ENOSPC);
        return false;
    }
    return true;
}

bool Stream::close(QString *reason) {
    if (!isOpen())
        return true;
    const std::unique_ptr<Handle> handle = std::move(m_handle);
    handle->file.close();
    if (handle->file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = reasonOf(handle->file, EIO);
        return false;
    }
    return true;
}

} // namespace Files

// ---- The safe write, through QSaveFile: each file is written to its own temporary file, which
// its commit waits for and renames. Waiting and renaming are one call there, so the wait for all
// comes file by file as each is put in place.

struct FileBatch::File {
    QSaveFile save;
};

// QSaveFile names and renames its temporary files itself: no journal can name them.
struct FileBatch::Journal {};

FileBatch::FileBatch() = default;

FileBatch::~FileBatch() {
    discard();
}

void FileBatch::discard() {
    for (const std::unique_ptr<File> &file : m_files)
        file->save.cancelWriting();
    m_files.clear();
    m_journal.reset();
}

bool FileBatch::add(const QString &fileName, const Producer &produce, QString *reason) {
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const Files::Status existing = Files::status(fileName);
    if (existing.exists() && existing.kind != Files::Kind::Regular)
        return fail(Files::kindReason(existing.kind));
    if (existing.exists() && Files::writable(fileName) != 0)
        return fail(FileFailure::ofError(EACCES));
    if (!existing.exists() && existing.error != ENOENT)
        return fail(FileFailure::ofError(existing.error));
    auto file = std::make_unique<File>();
    file->save.setFileName(fileName);
    // Unbuffered, so a short write (disk full, size limit) shows in the count.
    if (!file->save.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int folderError = Files::canMakeFilesIn(QFileInfo(fileName).absolutePath());
        return fail(folderError != 0 ? FileFailure::ofError(folderError)
                                     : Files::reasonOf(file->save, EACCES));
    }
    // The first failure is kept; the pieces after it are dropped.
    QString why;
    const Sink sink = [&file, &why](const char *data, qint64 size) {
        qint64 done = 0;
        while (why.isEmpty() && done < size) {
            const qint64 written = file->save.write(data + done, size - done);
            if (written <= 0)
                why = Files::reasonOf(file->save, ENOSPC);
            else
                done += written;
        }
        return why.isEmpty();
    };
    produce(sink);
    if (!why.isEmpty()) {
        file->save.cancelWriting();
        return fail(why);
    }
    m_files.push_back(std::move(file));
    return true;
}

QStringList FileBatch::syncAll() {
    // The bytes are with the system already (unbuffered); QSaveFile waits for the disk as it
    // puts each file in place.
    return QStringList(qsizetype(m_files.size()));
}

QString FileBatch::place(File &file) {
    if (file.save.commit())
        return QString();
    return Files::reasonOf(file.save, EIO);
}

bool FileBatch::keepJournal(const QString &) {
    return false;
}

bool FileBatch::journalsKept() {
    return false;
}

QString FileBatch::beginPlacing() {
    return QString();
}

void FileBatch::endPlacing() {}

bool FileBatch::journalFound(const QString &, bool *) {
    return false;
}

FileBatch::Recovery FileBatch::recover(const QString &) {
    return Recovery();
}

} // namespace velmora
