// The file layer over the system's own calls: every POSIX call for files of the program is here.
#include "platform/FileBatch.h"
#include "platform/Files.h"

#include "platform/Errors.h"

#include <QFile>
#include <QRandomGenerator>

#ifndef Q_OS_UNIX
#error "The POSIX file layer needs a Unix system: configure with -DVELMORA_POSIX_FILES=OFF"
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace Files {

namespace {

Kind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISCHR(mode))
        return Kind::Device;
    if (S_ISBLK(mode))
        return Kind::BlockDevice;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Special;
}

Status statusOf(const struct stat &info) {
    Status status;
    status.kind = kindOf(info.st_mode);
    status.size = qint64(info.st_size);
    status.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    status.device = quint64(info.st_dev);
    status.inode = quint64(info.st_ino);
    return status;
}

int retryOpen(const QByteArray &path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAllTo(int fd, const char *data, qint64 size, int *error) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size_t(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (error)
                *error = written < 0 ? errno : ENOSPC;
            return false;
        }
        done += qint64(written);
    }
    return true;
}

} // namespace

Status status(const QString &fileName, Links links) {
    const QByteArray path = encodeName(fileName);
    struct stat info {};
    const int result = path.isEmpty() ? (errno = ENOENT, -1)
                       : links == Links::Follow ? ::stat(path.constData(), &info)
                                                : ::lstat(path.constData(), &info);
    if (result != 0) {
        Status missing;
        missing.error = errno;
        return missing;
    }
    return statusOf(info);
}

int writable(const QString &fileName) {
    return ::access(encodeName(fileName).constData(), W_OK) == 0 ? 0 : errno;
}

int canMakeFilesIn(const QString &folder) {
    const QByteArray path = encodeName(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return ::access(path.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

int makeFolder(const QString &folder) {
    return ::mkdir(encodeName(folder).constData(), 0777) == 0 ? 0 : errno;
}

bool removeFolder(const QString &folder) {
    return ::rmdir(encodeName(folder).constData()) == 0;
}

int rename(const QString &from, const QString &to) {
    return ::rename(encodeName(from).constData(), encodeName(to).constData()) == 0 ? 0 : errno;
}

QString openRegular(QFile &file, const QString &fileName) {
    const QByteArray path = encodeName(fileName);
    if (path.isEmpty())
        return FileFailure::ofError(ENOENT);
    // Looked at before opening, so no device is ever opened.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return FileFailure::ofError(errno);
    if (!S_ISREG(info.st_mode))
        return kindReason(kindOf(info.st_mode));
    // Opened without waiting and looked at again: the name may have been replaced by a pipe
    // in between.
    const int fd = retryOpen(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileFailure::ofError(errno);
    const int flags = ::fcntl(fd, F_GETFL);
    QString reason;
    if (::fstat(fd, &info) != 0)
        reason = FileFailure::ofError(errno);
    else if (!S_ISREG(info.st_mode))
        reason = kindReason(kindOf(info.st_mode));
    else if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        reason = FileFailure::ofError(errno);
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        reason = file.errorString();
    if (!reason.isEmpty())
        ::close(fd);
    return reason;
}

struct Stream::Handle {
    Handle(int descriptor, bool ownsIt, bool isConsole)
        : fd(descriptor), owned(ownsIt), console(isConsole) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() {
        if (owned && fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    bool owned = false;   // closed by close(), not a standard stream
    bool console = false; // standard output: the console's buffer goes first
};

Stream::Stream() = default;
Stream::Stream(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
Stream::~Stream() = default;
Stream::Stream(Stream &&other) noexcept = default;
Stream &Stream::operator=(Stream &&other) noexcept = default;

Stream Stream::standardInput() {
    return Stream(std::make_unique<Handle>(STDIN_FILENO, false, false));
}

Stream Stream::standardOutput() {
    return Stream(std::make_unique<Handle>(STDOUT_FILENO, false, true));
}

Stream Stream::open(const QString &fileName, Direction direction, QString *reason) {
    const int flags = (direction == Direction::Read ? O_RDONLY : O_WRONLY) | O_NOCTTY | O_CLOEXEC;
    const int fd = retryOpen(encodeName(fileName), flags);
    if (fd < 0) {
        if (reason)
            *reason = FileFailure::ofError(errno);
        return Stream();
    }
    return Stream(std::make_unique<Handle>(fd, true, false));
}

bool Stream::isOpen() const {
    return m_handle && m_handle->fd >= 0;
}

Kind Stream::kind() const {
    struct stat info {};
    if (!isOpen() || ::fstat(m_handle->fd, &info) != 0)
        return Kind::Missing;
    return kindOf(info.st_mode);
}

qint64 Stream::read(char *data, qint64 maxBytes, QString *reason) {
    int error = EBADF;
    while (isOpen()) {
        const ssize_t got = ::read(m_handle->fd, data, size_t(maxBytes));
        if (got >= 0)
            return qint64(got);
        error = errno;
        if (error != EINTR)
            break;
    }
    if (reason)
        *reason = FileFailure::ofError(error);
    return -1;
}

bool Stream::writeAll(const QByteArray &bytes, QString *reason) {
    int error = EBADF;
    if (isOpen()) {
        if (m_handle->console && std::fflush(stdout) != 0)
            error = errno;
        else if (writeAllTo(m_handle->fd, bytes.constData(), bytes.size(), &error))
            return true;
    }
    if (reason)
        *reason = FileFailure::ofError(error);
    return false;
}

bool Stream::close(QString *reason) {
    if (!isOpen())
        return true;
    const std::unique_ptr<Handle> handle = std::move(m_handle);
    if (!handle->owned)
        return true;
    const int fd = handle->fd;
    handle->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        if (reason)
            *reason = FileFailure::ofError(errno);
        return false;
    }
    return true;
}

} // namespace Files

// ---- The safe write ----

namespace {

// Waits for the disk made side by side: more gain nothing on a disk of this machine's kind.
constexpr int SyncWorkers = 8;

// The file a name stands for, links followed (at most 128 deep): a relative link is read from
// its own folder. The name itself when it is no link.
QByteArray finalTarget(const QByteArray &path) {
    QByteArray name = path;
    for (int depth = 0; depth < 128; ++depth) {
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return name;
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return path;
        target.truncate(qsizetype(length));
        if (!target.startsWith('/')) {
            const qsizetype slash = name.lastIndexOf('/');
            if (slash >= 0)
                target.prepend(name.left(slash + 1));
        }
        name = target;
    }
    return path; // a loop: the name is written as it is, and fails as the system says
}

} // namespace

struct FileBatch::File {
    QByteArray temporary; // the names, encoded for the system
    QByteArray target;
    int fd = -1;

    void discard() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        temporary.clear();
    }
    ~File() { discard(); }
};

FileBatch::FileBatch() = default;

FileBatch::~FileBatch() {
    discard();
}

void FileBatch::discard() {
    m_files.clear();
}

bool FileBatch::add(const QString &fileName, const Producer &produce, QString *reason) {
    const auto fail = [reason](int error) {
        if (reason)
            *reason = FileFailure::ofError(error);
        return false;
    };
    auto file = std::make_unique<File>();
    file->target = Files::encodeName(fileName);
    if (file->target.isEmpty())
        return fail(ENOENT);
    // What may not be replaced: anything but a file, and a file that may not be written. A name
    // that is no link costs one look; a link is followed to the file it names.
    struct stat existing {};
    bool exists = ::lstat(file->target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno); // a folder on the way is a file, a loop, ...
    if (exists && S_ISLNK(existing.st_mode)) {
        file->target = finalTarget(file->target);
        exists = ::stat(file->target.constData(), &existing) == 0;
        if (!exists && errno != ENOENT)
            return fail(errno);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        if (reason)
            *reason = Files::kindReason(Files::kindOf(existing.st_mode));
        return false;
    }
    if (exists && ::access(file->target.constData(), W_OK) != 0)
        return fail(errno);
    for (int attempt = 0; attempt < 16 && file->fd < 0; ++attempt) {
        file->temporary =
            file->target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file->fd = Files::retryOpen(file->temporary,
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (file->fd < 0 && errno != EEXIST) {
            const int error = errno;
            file->temporary.clear();
            return fail(error);
        }
    }
    if (file->fd < 0) {
        file->temporary.clear();
        return fail(EEXIST);
    }
    int error = 0;
    if (exists && ::fchmod(file->fd, existing.st_mode & 07777) != 0)
        error = errno;
    if (error == 0) {
        // The first failure is kept; the pieces after it are dropped.
        const Sink sink = [&file, &error](const char *data, qint64 size) {
            return error == 0 && Files::writeAllTo(file->fd, data, size, &error);
        };
        produce(sink);
    }
    if (error != 0)
        return fail(error); // the temporary file goes with file
#ifdef Q_OS_LINUX
    // With a file after it, the disk starts on the one before now, while the next are made. A
    // batch's last file (a single save's only one) is waited for at once by commit.
    if (!m_files.empty())
        ::sync_file_range(m_files.back()->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    m_files.push_back(std::move(file));
    return true;
}

QStringList FileBatch::syncAll() {
    // Every file is waited for at once: a disk takes a row of waits one by one, but several
    // at a time it mostly serves together.
    const int n = count();
    std::vector<int> errors(std::size_t(n), 0);
    const auto sync = [this, &errors](int first, int step) {
        for (int i = first; i < int(errors.size()); i += step) {
            int result = -1;
            do {
                result = ::fdatasync(m_files[std::size_t(i)]->fd);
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
    QStringList result;
    result.reserve(n);
    for (int i = 0; i < n; ++i) {
        File &file = *m_files[std::size_t(i)];
        const bool closed = ::close(file.fd) == 0;
        const int error = errors[std::size_t(i)] != 0 ? errors[std::size_t(i)] : closed ? 0 : errno;
        file.fd = -1;
        result.append(error != 0 ? FileFailure::ofError(error) : QString());
    }
    return result;
}

QString FileBatch::place(File &file) {
    if (::rename(file.temporary.constData(), file.target.constData()) == 0) {
        file.temporary.clear();
        return QString();
    }
    const int error = errno;
    file.discard();
    return FileFailure::ofError(error);
}

} // namespace velmora
