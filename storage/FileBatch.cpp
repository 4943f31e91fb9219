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

bool FileBatch::add(const QString &fileName, const QByteArray &bytes) {
    File file;
    file.target = QFile::encodeName(fileName);
    if (file.target.isEmpty())
        return false;
    // What a save file refuses: a file that may not be written, and anything but a file. A name
    // that is no link costs one look; a link is followed to the file it names.
    struct stat existing {};
    bool exists = ::lstat(file.target.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        file.target = QFile::encodeName(finalName(fileName));
        if (file.target.isEmpty())
            return false;
        exists = ::stat(file.target.constData(), &existing) == 0;
    }
    if (exists && (!S_ISREG(existing.st_mode) || ::access(file.target.constData(), W_OK) != 0))
        return false;
    for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
        file.temporary =
            file.target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        do {
            file.fd = ::open(file.temporary.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        } while (file.fd < 0 && errno == EINTR);
        if (file.fd < 0 && errno != EEXIST) {
            file.temporary.clear();
            return false;
        }
    }
    if (file.fd < 0) {
        file.temporary.clear();
        return false;
    }
    bool written = !exists || ::fchmod(file.fd, existing.st_mode & 07777) == 0;
    qsizetype done = 0;
    while (written && done < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? qsizetype(n) : 0;
    }
    if (!written) {
        discard(file);
        return false;
    }
#ifdef Q_OS_LINUX
    // The disk starts on it now, while the next files are being made.
    ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    m_files.append(file);
    return true;
}

QList<bool> FileBatch::commit() {
    // Every file is waited for at once: a disk takes a row of waits one by one, but several
    // at a time it mostly serves together.
    const int n = count();
    std::vector<char> synced(std::size_t(n), 0);
    const auto sync = [this, &synced](int first, int step) {
        for (int i = first; i < int(synced.size()); i += step) {
            int result = -1;
            do {
                result = ::fdatasync(m_files.at(i).fd);
            } while (result != 0 && errno == EINTR);
            synced[std::size_t(i)] = result == 0;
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

    QList<bool> done;
    done.reserve(n);
    for (int i = 0; i < n; ++i) {
        File &file = m_files[i];
        const bool closed = ::close(file.fd) == 0;
        file.fd = -1;
        const bool placed = synced[std::size_t(i)] && closed &&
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

#else

void FileBatch::discard(File &file) {
    file.bytes.clear();
}

bool FileBatch::add(const QString &fileName, const QByteArray &bytes) {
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

#endif

} // namespace velmora
