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
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace Files {

namespace {

// Link can come only from lstat, since stat and fstat tell of what a link names.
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
    // Seconds and nanoseconds make one number: 2 s and 5 ns give 2,000,000,005.
    status.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    status.device = quint64(info.st_dev);
    status.inode = quint64(info.st_ino);
    return status;
}

// A signal may interrupt an open that waits, so EINTR tries again. On failure errno is left for
// the caller; mode counts only with O_CREAT.
int retryOpen(const QByteArray &path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// One write may take only part of the data: when 4 of 10 bytes go out, the next call starts at
// data + 4 with 6 left. error is set on failure alone.
bool writeAllTo(int fd, const char *data, qint64 size, int *error) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size_t(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk; going round again could loop without
        // end.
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
    // An empty name sets ENOENT by hand, so the failure branch below reads errno the same way in
    // all three cases.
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

// access asks for the process's real user, not its effective one.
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
    // A new name in a folder needs both write and search permission there.
    return ::access(path.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

int makeFolder(const QString &folder) {
    // The process's umask narrows these permissions.
    return ::mkdir(encodeName(folder).constData(), 0777) == 0 ? 0 : errno;
}

bool removeFolder(const QString &folder) {
    return ::rmdir(encodeName(folder).constData()) == 0;
}

int removeFile(const QString &fileName) {
    return ::unlink(encodeName(fileName).constData()) == 0 ? 0 : errno;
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
    // errno is read at once, before another call can change it.
    if (fd < 0)
        return FileFailure::ofError(errno);
    // The flags are read so that O_NONBLOCK alone can be cleared further down; the reads that
    // follow then behave as on an ordinary descriptor.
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
    // With a reason set, the QFile has not taken the descriptor, so it is closed here. After
    // success AutoCloseHandle leaves the closing to the QFile.
    if (!reason.isEmpty())
        ::close(fd);
    return reason;
}

// One descriptor and whether it is ours to close. Copying is barred, since two owners would close
// the same number twice.
struct Stream::Handle {
    Handle(int descriptor, bool ownsIt, bool isConsole)
        : fd(descriptor), owned(ownsIt), console(isConsole) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    // The last resort for a stream dropped without close(): a failure here is told to nobody.
    ~Handle() {
        if (owned && fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    bool owned = false;   // closed by close(), not a standard stream
    bool console = false; // standard output: the console's buffer goes first
};

// These are defaulted here and not in the header because unique_ptr needs the complete Handle to
// destroy it.
Stream::Stream() = default;
Stream::Stream(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
Stream::~Stream() = default;
Stream::Stream(Stream &&other) noexcept = default;
Stream &Stream::operator=(Stream &&other) noexcept = default;

// Not owned, so descriptor 0 stays open for the rest of the process when this stream goes.
Stream Stream::standardInput() {
    return Stream(std::make_unique<Handle>(STDIN_FILENO, false, false));
}

Stream Stream::standardOutput() {
    return Stream(std::make_unique<Handle>(STDOUT_FILENO, false, true));
}

Stream Stream::open(const QString &fileName, Direction direction, QString *reason) {
    // No O_NONBLOCK here, so opening a pipe waits for its other end. O_NOCTTY keeps a terminal
    // from becoming the controlling one, and O_CLOEXEC keeps the descriptor from programs started
    // later.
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

// Asks the open descriptor and not the name; a closed stream gives Missing.
Kind Stream::kind() const {
    struct stat info {};
    if (!isOpen() || ::fstat(m_handle->fd, &info) != 0)
        return Kind::Missing;
    return kindOf(info.st_mode);
}

qint64 Stream::read(char *data, qint64 maxBytes, QString *reason) {
    // The error told when the stream is closed and the loop never runs.
    int error = EBADF;
    while (isOpen()) {
        const ssize_t got = ::read(m_handle->fd, data, size_t(maxBytes));
        // A read may give fewer bytes than asked for, so only 0 means the end.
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
        // Bytes still in the stdio buffer were printed earlier and must go out first, as the write
        // below bypasses that buffer. When the flush fails, nothing of bytes is written.
        if (m_handle->console && std::fflush(stdout) != 0)
            error = errno;
        else if (writeAllTo(m_handle->fd, bytes.constData(), bytes.size(), &error))
            return true;
    }
    if (reason)
        *reason = FileFailure::ofError(error);
    return false;
}

// Closing a closed stream succeeds, so a second call does no harm.
bool Stream::close(QString *reason) {
    if (!isOpen())
        return true;
    // Taking the handle out first leaves the stream closed on each path below, a failed close
    // included.
    const std::unique_ptr<Handle> handle = std::move(m_handle);
    if (!handle->owned)
        return true;
    const int fd = handle->fd;
    // Cleared before the close, or the handle's destructor would close the number again, by then
    // perhaps another file's.
    handle->fd = -1;
    // EINTR counts as closed: trying again could hit a descriptor opened in the meantime.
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

// The file a name stands for, links followed (at most 128 deep): a relative link is read from
// its own folder. The name itself when it is no link.
QByteArray finalTarget(const QByteArray &path) {
    QByteArray name = path;
    for (int depth = 0; depth < 128; ++depth) {
        struct stat info {};
        // Also ends at a name that does not exist, so a dangling link gives the file it would
        // name.
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return name;
        // The spare byte shows a link that grew after the look: with a size of 9 the buffer holds
        // 10, and a read that fills all 10 may be cut short, so the path is given back as it came.
        // A size of 0 makes room for 4096.
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return path;
        target.truncate(qsizetype(length));
        // The link /a/b/link to ../c becomes /a/b/../c; without its folder it would be read from
        // the current one.
        if (!target.startsWith('/')) {
            const qsizetype slash = name.lastIndexOf('/');
            if (slash >= 0)
                target.prepend(name.left(slash + 1));
        }
        name = target;
    }
    return path; // a loop: the name is written as it is, and fails as the system says
}

// "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Waits until the disk holds what names the files of a folder (a rename, a new or removed name).
void syncFolder(const QByteArray &folder) {
    const int fd = Files::retryOpen(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Nothing is reported: a folder that cannot be opened is left unsynced, and the write itself
    // still counts.
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

// fdatasync waits for the content and the size needed to read it back, but not for times. Gives 0
// or the error number.
int syncData(int fd) {
    int result = -1;
    do {
        result = ::fdatasync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// A journal's lines: a header, one line a file (its temporary and its target, each
// percent-encoded), then "placing" once every temporary is on the disk.
const QByteArray JournalHeader = QByteArrayLiteral("velmora journal 1\n");
// Must be the journal's last line: journalFound and recover look for it at the very end to choose
// between finishing and undoing.
const QByteArray JournalPlacing = QByteArrayLiteral("placing\n");

// Spaces, newlines and percent signs are encoded, so one space can part the two names and a
// newline can end the line: "my file" is written my%20file.
QByteArray journalName(const QByteArray &name) {
    return name.toPercentEncoding("/._-~+,:@=");
}

} // namespace

// Owns a temporary file until place renames it. As long as temporary is not empty, destroying the
// File removes that file from the disk.
struct FileBatch::File {
    QByteArray temporary; // the names, encoded for the system
    QByteArray target;
    int fd = -1;

    // May be called again: both members are reset, so the second call does nothing.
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

struct FileBatch::Journal {
    QByteArray path;
    int fd = -1;

    // Opens (and empties) the journal at the first file; an error number, or 0.
    int append(const QByteArray &line) {
        // fd stays open between calls, so later lines follow the header and the earlier ones.
        if (fd < 0) {
            fd = Files::retryOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0)
                return errno;
            int error = 0;
            if (!Files::writeAllTo(fd, JournalHeader.constData(), JournalHeader.size(), &error))
                return error;
        }
        int error = 0;
        return Files::writeAllTo(fd, line.constData(), line.size(), &error) ? 0 : error;
    }
    void remove() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        ::unlink(path.constData());
    }
};

FileBatch::FileBatch() = default;

// A batch dropped before its files are placed leaves their targets as they were.
FileBatch::~FileBatch() {
    discard();
}

void FileBatch::discard() {
    // The temporaries go before the journal: a kill between the two still leaves a journal that
    // names what remains.
    m_files.clear();
    if (m_journal)
        m_journal->remove();
    m_journal.reset();
}

// Notes the path only; the file is made by the first add. Call it before add, since files added
// earlier are not named in the journal.
bool FileBatch::keepJournal(const QString &journalFile) {
    m_journal = std::make_unique<Journal>();
    m_journal->path = Files::encodeName(journalFile);
    return true;
}

bool FileBatch::journalsKept() {
    return true;
}

// Checks the target, makes a temporary file beside it, names it in the journal, then lets produce
// fill it. The target itself is not touched; that is left to place. Each failure drops the File
// and its temporary with it.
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
        // From here on the target is the file the link names, so the rename replaces that file and
        // the link stays a link.
        file->target = finalTarget(file->target);
        exists = ::stat(file->target.constData(), &existing) == 0;
        // ENOENT is fine here: a dangling link gets its file made.
        if (!exists && errno != ENOENT)
            return fail(errno);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        if (reason)
            *reason = Files::kindReason(Files::kindOf(existing.st_mode));
        return false;
    }
    // A rename needs permission on the folder only, so without this look a read-only file would be
    // replaced.
    if (exists && ::access(file->target.constData(), W_OK) != 0)
        return fail(errno);
    // A random suffix taken by another file gives EEXIST, and a new one is tried, 16 times at
    // most. The temporary lies in the target's folder, as a rename works only within one file
    // system.
    for (int attempt = 0; attempt < 16 && file->fd < 0; ++attempt) {
        file->temporary = file->target + FileBatch::TemporaryMark +
                          QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // O_EXCL makes the open fail on a name already there, so no other file is emptied.
        file->fd = Files::retryOpen(file->temporary,
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (file->fd < 0 && errno != EEXIST) {
            const int error = errno;
            file->temporary.clear();
            return fail(error);
        }
    }
    if (file->fd < 0) {
        // The last name tried belongs to another file; left in place, discard would unlink it.
        file->temporary.clear();
        return fail(EEXIST);
    }
    int error = 0;
    // Named in the journal before a byte is written, so that a kill from here on is undone.
    if (m_journal)
        error = m_journal->append(journalName(file->temporary) + ' ' +
                                  journalName(file->target) + '\n');
    // The new file takes over the old one's permissions, which the rename would otherwise replace
    // with the defaults. 07777 leaves out the file type bits.
    if (error == 0 && exists && ::fchmod(file->fd, existing.st_mode & 07777) != 0)
        error = errno;
    if (error == 0) {
        // The first failure is kept; the pieces after it are dropped.
        const Sink sink = [&file, &error](const char *data, qint64 size) {
            // Gives false after a failure so that a producer can stop early; one that goes on
            // writes nothing more.
            return error == 0 && Files::writeAllTo(file->fd, data, size, &error);
        };
        produce(sink);
    }
    if (error != 0)
        return fail(error); // the temporary file goes with file
    // The descriptor stays open until syncAll waits for the data and closes it.
    m_files.push_back(std::move(file));
    return true;
}

// Gives one text for each file, in the order added, empty where all went well. Call it after the
// last add and before beginPlacing.
QStringList FileBatch::syncAll() {
    const int n = count();
    std::vector<int> errors(std::size_t(n), 0);
#ifdef Q_OS_LINUX
    // One wait for each file system the files are on, not one for each file: a thousand small
    // files cost one wait for the disk.
    std::vector<std::pair<dev_t, int>> waited; // a file system and the error of its wait
    // syncfs waits for the whole file system a descriptor is on, so later files on the same device
    // take over the result of the first wait, its error included.
    for (int i = 0; i < n; ++i) {
        const int fd = m_files[std::size_t(i)]->fd;
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            errors[std::size_t(i)] = errno;
            continue;
        }
        const auto found = std::find_if(waited.begin(), waited.end(),
                                        [&info](const auto &d) { return d.first == info.st_dev; });
        if (found != waited.end()) {
            errors[std::size_t(i)] = found->second;
            continue;
        }
        const int error = ::syncfs(fd) == 0 ? 0 : errno;
        waited.emplace_back(info.st_dev, error);
        errors[std::size_t(i)] = error;
    }
#else
    for (int i = 0; i < n; ++i)
        errors[std::size_t(i)] = syncData(m_files[std::size_t(i)]->fd);
#endif
    // A file is on the disk once it is closed too.
    QStringList result;
    result.reserve(n);
    for (int i = 0; i < n; ++i) {
        File &file = *m_files[std::size_t(i)];
        const bool closed = ::close(file.fd) == 0;
        // The sync's error goes before the close's. errno is read only when close failed, with no
        // call in between.
        const int error = errors[std::size_t(i)] != 0 ? errors[std::size_t(i)] : closed ? 0 : errno;
        // The temporary keeps its name, so a file that is never placed is still removed by
        // discard.
        file.fd = -1;
        result.append(error != 0 ? FileFailure::ofError(error) : QString());
    }
    return result;
}

// Gives an empty text when placing may start. Call it after syncAll: once the mark is on the disk,
// recover renames the temporaries into place, so they must be complete by then.
QString FileBatch::beginPlacing() {
    if (!m_journal || m_files.empty())
        return QString();
    int error = m_journal->append(JournalPlacing);
    // This wait covers the file lines written earlier too, as they went through the same
    // descriptor.
    if (error == 0)
        error = syncData(m_journal->fd);
    if (error != 0)
        return Files::decodeName(m_journal->path) + QStringLiteral(": ") +
               FileFailure::ofError(error);
    // The journal's own name must be on the disk as well, or a crash could leave renamed files and
    // no journal.
    syncFolder(folderOf(m_journal->path));
    return QString();
}

QString FileBatch::place(File &file) {
    if (::rename(file.temporary.constData(), file.target.constData()) == 0) {
        // The temporary name no longer exists; clearing it keeps discard from unlinking it later.
        file.temporary.clear();
        return QString();
    }
    // Saved first, because the close and unlink in discard may change errno.
    const int error = errno;
    file.discard();
    return FileFailure::ofError(error);
}

// Call it after the last place. The folders are synced before the journal goes: the other way
// round, a crash could lose a rename with no journal left to repeat it.
void FileBatch::endPlacing() {
    QList<QByteArray> folders;
    for (const std::unique_ptr<File> &file : m_files) {
        const QByteArray folder = folderOf(file->target);
        // Many files in one folder cost one wait.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QByteArray &folder : std::as_const(folders))
        syncFolder(folder);
    if (m_journal) {
        m_journal->remove();
        syncFolder(folderOf(m_journal->path));
        m_journal.reset();
    }
}

// placing is set only when the journal could be opened.
bool FileBatch::journalFound(const QString &journalFile, bool *placing) {
    QFile file(journalFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(64 * 1024 * 1024);
    // The newline in front asks for a whole line: a name line ending in "/placing" does not match.
    if (placing)
        *placing = bytes.endsWith('\n' + JournalPlacing);
    return true;
}

// Finishes or undoes a batch that was cut off. With the placing mark every temporary is complete,
// so the renames still due are made; without it no target was touched, and the temporaries are
// removed.
FileBatch::Recovery FileBatch::recover(const QString &journalFile) {
    Recovery recovery;
    QFile file(journalFile);
    if (!file.open(QIODevice::ReadOnly))
        return recovery;
    const QByteArray bytes = file.read(64 * 1024 * 1024);
    file.close();
    const bool placing = bytes.endsWith('\n' + JournalPlacing);
    recovery.outcome = placing ? Recovery::Outcome::Finished : Recovery::Outcome::Undone;
    QList<QByteArray> folders;
    const QList<QByteArray> lines = bytes.split('\n');
    // Starts after the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> names = lines.at(i).split(' ');
        // Skips the placing line and the empty text after the last newline, which hold no two
        // names.
        if (names.size() != 2)
            continue;
        const QByteArray temporary = QByteArray::fromPercentEncoding(names.at(0));
        const QByteArray target = QByteArray::fromPercentEncoding(names.at(1));
        // Only a name this batch made is touched.
        if (!temporary.startsWith(target + FileBatch::TemporaryMark))
            continue;
        struct stat info {};
        // This makes a second run harmless: names dealt with the first time are passed over.
        if (::lstat(temporary.constData(), &info) != 0)
            continue; // put in place already, or never made
        const int result = placing ? ::rename(temporary.constData(), target.constData())
                                   : ::unlink(temporary.constData());
        // The first failure is kept, and the loop goes on with the other files.
        if (result != 0 && recovery.failure.isEmpty())
            recovery.failure = Files::decodeName(placing ? target : temporary) +
                               QStringLiteral(": ") + FileFailure::ofError(errno);
        // Listed even when the rename or removal failed; the failure text tells of that.
        recovery.targets << Files::decodeName(target);
        const QByteArray folder = folderOf(target);
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QByteArray &folder : std::as_const(folders))
        syncFolder(folder);
    // After a failure the journal stays, so a later call can try the rest again. It goes only once
    // the folders are synced.
    if (recovery.failure.isEmpty()) {
        ::unlink(Files::encodeName(journalFile).constData());
        syncFolder(folderOf(Files::encodeName(journalFile)));
    }
    return recovery;
}

} // namespace velmora
