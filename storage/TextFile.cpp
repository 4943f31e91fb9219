#include "storage/TextFile.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora::TextFile {

#ifdef Q_OS_UNIX
namespace {

bool isRegular(const struct stat &info) {
    return S_ISREG(info.st_mode);
}

} // namespace

bool openRegularFile(QFile &file, const QString &fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty())
        return false;
    // Looked at before opening, so no device is ever opened.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !isRegular(info))
        return false;
    // Opened without waiting and looked at again: the name may have been replaced by a pipe
    // in between.
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !isRegular(info) || flags == -1 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
#else
bool openRegularFile(QFile &file, const QString &fileName) {
    if (!QFileInfo(fileName).isFile())
        return false;
    file.setFileName(fileName);
    return file.open(QIODevice::ReadOnly);
}
#endif

QByteArray readFile(const QString &fileName) {
    QFile file;
    if (!openRegularFile(file, fileName))
        throw FileOpenError(fileName);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileOpenError(fileName);
    return bytes;
}

bool tryWriteFile(const QString &fileName, const QByteArray &bytes) {
    QSaveFile file(fileName);
    // Unbuffered, so a short write (disk full, size limit) shows in the count: a buffered flush
    // can drop the rest silently and the truncated file would then be put in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false; // the temporary file is removed, the old one stays
        done += qsizetype(written);
    }
    return file.commit();
}

void writeFile(const QString &fileName, const QByteArray &bytes) {
    if (!tryWriteFile(fileName, bytes))
        throw FileCreateError(fileName);
}

} // namespace velmora::TextFile
