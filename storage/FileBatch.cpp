#include "storage/FileBatch.h"

#include "storage/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

FileBatch::~FileBatch() {
    for (File &file : m_files)
        discard(file);
}

#ifdef Q_OS_UNIX

namespace {

// Waits for the disk made side by side: more gain nothing on a disk of this machine's kind.
constexpr int SyncWorkers = 8;

// The file a name stands for, links followed (at most 128 deep, as a save file does).
QString finalName(const QString &fileName) {
    QFileInfo info(fileName);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : fileName;
}

} // namespace

void FileBatch::discard(File &file) {
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
    if (!file.temporary.isEmpty())
        ::unlink(file.temporary.constData());
    file.temporary.clear();
}

bool FileBatch::add(const QString &fileName, const QByteArray &bytes, QString *reason) {
    const auto fail = [reason](int error) {
        if (reason)
            *reason = FileFailure::ofError(error);
        return false;
    };
    File file;
    file.target = QFile::encodeName(fileName);
    if (file.target.isEmpty())
        return fail(ENOENT);
    // What a save file refuses: a file that may not be written, and anything but a file. A name
    // that is no link costs one look; a link is followed to the file it names.
    struct stat existing {};
    bool exists = ::lstat(file.target.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        file.target = QFile::encodeName(finalName(fileName));
        if (file.target.isEmpty())
            return fail(ENOENT);
        exists = ::stat(file.target.constData(), &existing) == 0;
    }
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        return fail(EINVAL);
    if (exists && ::access(file.target.constData(), W_OK) != 0)
        return fail(errno);
    for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
        file.temporary =
            file.target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        do {
            file.fd = ::open(file.temporary.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        } while (file.fd < 0 && errno == EINTR);
        if (file.fd < 0 && errno != EEXIST) {
            const int error = errno;
            file.temporary.clear();
            return fail(error);
        }
    }
    if (file.fd < 0) {
        file.temporary.clear();
        return fail(EEXIST);
    }
    bool written = !exists || ::fchmod(file.fd, existing.st_mode & 07777) == 0;
    int error = written ? 0 : errno;
    qsizetype done = 0;
    while (written && done < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (!written)
            error = n < 0 ? errno : ENOSPC;
        done += written ? qsizetype(n) : 0;
    }
    if (!written) {
        discard(file);
        return fail(error);
    }
#ifdef Q_OS_LINUX
    // The disk starts on it now, while the next files are being made.
    ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    m_files.append(file);
    return true;
}

QList<int> FileBatch::syncAll() {
    // Every file is waited for at once: a disk takes a row of waits one by one, but several
    // at a time it mostly serves together.
    const int n = count();
    std::vector<int> errors(std::size_t(n), 0);
    const auto sync = [this, &errors](int first, int step) {
        for (int i = first; i < int(errors.size()); i += step) {
            int result = -1;
            do {
                result = ::fdatasync(m_files.at(i).fd);
            } while (result != 0 && errno == EINTR);
            errors[std::size_t(i)] = result == 0 ? 0 : errno;
        }
    };
    const int workers = std::min(n, SyncWorkers);
    std::vector<std::thread> threads;
    try {
        for (int k = 1; k < workers; ++k)
            threads.emplace_back(sync, k, workers);
    } catch (const std::system_error &) {
        // No more threads to be had.
    }
    if (int(threads.size()) + 1 == workers) {
        sync(0, workers);
        for (std::thread &thread : threads)
            thread.join();
    } else {
        // The threads that did start take their share; this one then goes over every file.
        for (std::thread &thread : threads)
            thread.join();
        sync(0, 1);
    }
    // A file is on the disk once it is closed too.
    QList<int> result;
    result.reserve(n);
    for (int i = 0; i < n; ++i) {
        File &file = m_files[i];
        const bool closed = ::close(file.fd) == 0;
        const int closeError = closed ? 0 : errno;
        file.fd = -1;
        result.append(errors[std::size_t(i)] != 0 ? errors[std::size_t(i)] : closeError);
    }
    return result;
}

QList<bool> FileBatch::commit() {
    const QList<int> errors = syncAll();
    QList<bool> done;
    done.reserve(errors.size());
    for (int i = 0; i < errors.size(); ++i) {
        File &file = m_files[i];
        const bool placed = errors.at(i) == 0 &&
                            ::rename(file.temporary.constData(), file.target.constData()) == 0;
        if (placed)
            file.temporary.clear();
        else
            discard(file);
        done.append(placed);
    }
    m_files.clear();
    return done;
}

int FileBatch::commitAll(QString *reason, QList<Failure> *notPlaced) {
    const QList<int> errors = syncAll();
    for (int i = 0; i < errors.size(); ++i) {
        if (errors.at(i) == 0)
            continue;
        if (reason)
            *reason = FileFailure::ofError(errors.at(i));
        for (File &file : m_files)
            discard(file);
        m_files.clear();
        return i;
    }
    for (int i = 0; i < m_files.size(); ++i) {
        File &file = m_files[i];
        if (::rename(file.temporary.constData(), file.target.constData()) == 0) {
            file.temporary.clear();
            continue;
        }
        if (notPlaced)
            notPlaced->append({i, FileFailure::ofError(errno)});
        discard(file);
    }
    m_files.clear();
    return -1;
}

#else

void FileBatch::discard(File &file) {
    file.bytes.clear();
}

bool FileBatch::add(const QString &fileName, const QByteArray &bytes, QString *) {
    File file;
    file.target = QFile::encodeName(fileName);
    file.bytes = bytes;
    m_files.append(file);
    return true;
}

QList<bool> FileBatch::commit() {
    QList<bool> done;
    for (const File &file : std::as_const(m_files))
        done.append(TextFile::tryWriteFile(QFile::decodeName(file.target), file.bytes));
    m_files.clear();
    return done;
}

int FileBatch::commitAll(QString *, QList<Failure> *notPlaced) {
    const QList<bool> done = commit();
    for (int i = 0; i < done.size(); ++i) {
        if (!done.at(i) && notPlaced)
            notPlaced->append({i, QString()});
    }
    return -1;
}

#endif

} // namespace velmora
