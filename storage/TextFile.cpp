#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

CannotOpenFile::CannotOpenFile(const QString &fileName, const QString &reason)
    : FileOpenError(fileName), FileFailure(reason) {}

CannotCreateFile::CannotCreateFile(const QString &fileName, const QString &reason)
    : FileCreateError(fileName), FileFailure(reason) {}

StandardStreamError StandardStreamError::input(const QString &reason) {
    return StandardStreamError(
        QCoreApplication::translate("velmora::TextFile", "Cannot read standard input"), reason);
}

StandardStreamError StandardStreamError::output(const QString &reason) {
    return StandardStreamError(
        QCoreApplication::translate("velmora::TextFile", "Cannot write to standard output"),
        reason);
}

namespace TextFile {

namespace {

// The reason for a name that is there but is no file to read or write.
QString kindOf(const struct stat &info) {
    if (S_ISDIR(info.st_mode))
        return FileFailure::ofError(EISDIR);
    if (S_ISFIFO(info.st_mode))
        return QCoreApplication::translate("velmora::TextFile", "Is a named pipe");
    if (S_ISSOCK(info.st_mode))
        return QCoreApplication::translate("velmora::TextFile", "Is a socket");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QCoreApplication::translate("velmora::TextFile", "Is a device");
    return QCoreApplication::translate("velmora::TextFile", "Is not a regular file");
}

int retryOpen(const QByteArray &path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a regular file for reading; the reason when it cannot, else an empty text.
QString openRegular(QFile &file, const QString &fileName) {
    const QByteArray path = encodeName(fileName);
    if (path.isEmpty())
        return FileFailure::ofError(ENOENT);
    // Looked at before opening, so no device is ever opened.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return FileFailure::ofError(errno);
    if (!S_ISREG(info.st_mode))
        return kindOf(info);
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
        reason = kindOf(info);
    else if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        reason = FileFailure::ofError(errno);
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        reason = file.errorString();
    if (!reason.isEmpty())
        ::close(fd);
    return reason;
}

// A stream read so far: standard input, or a named pipe or device opened once.
struct StreamInput {
    int fd = -1;
    QByteArray bytes;
    bool atEnd = false;
};

StreamInput &standardInput() {
    static StreamInput input{STDIN_FILENO, {}, false};
    return input;
}

// The named streams read in this run, by name; their descriptors stay open until the end.
QHash<QString, StreamInput> &namedStreams() {
    static QHash<QString, StreamInput> streams;
    return streams;
}

bool &streamInputsAllowed() {
    static bool allowed = false;
    return allowed;
}

// Reads the stream up to maxBytes; the first maxBytes bytes of it. fail raises the stream's error.
QByteArray readStream(StreamInput &input, qint64 maxBytes,
                      const std::function<void(int error)> &fail) {
    while (!input.atEnd && input.bytes.size() < maxBytes) {
        char buffer[65536];
        const qint64 wanted =
            std::min<qint64>(qint64(sizeof buffer), maxBytes - input.bytes.size());
        const ssize_t got = ::read(input.fd, buffer, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno);
        if (got == 0)
            input.atEnd = true;
        input.bytes.append(buffer, got);
    }
    return input.bytes.size() > maxBytes ? input.bytes.left(maxBytes) : input.bytes;
}

QByteArray readNamedStream(const QString &fileName, qint64 maxBytes) {
    QHash<QString, StreamInput> &streams = namedStreams();
    auto it = streams.find(fileName);
    if (it == streams.end()) {
        // A pipe waits here for its writer, as any program reading it does.
        const int fd = retryOpen(encodeName(fileName), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            throw CannotOpenFile(fileName, FileFailure::ofError(errno));
        it = streams.insert(fileName, StreamInput{fd, {}, false});
    }
    return readStream(*it, maxBytes, [&fileName](int error) {
        throw CannotOpenFile(fileName, FileFailure::ofError(error));
    });
}

void writeAllTo(int fd, const QByteArray &bytes, const std::function<void(int error)> &fail) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(written < 0 ? errno : ENOSPC);
            return;
        }
        done += qsizetype(written);
    }
}

QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Why a file cannot be made at path, as far as looking tells: the folder's permissions, a
// folder that is missing or a file, a read-only place. Empty when nothing is seen.
QString whyNoNewFile(const QByteArray &path) {
    if (::access(folderOf(path).constData(), W_OK | X_OK) != 0)
        return FileFailure::ofError(errno);
    if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0)
        return FileFailure::ofError(errno);
    return QString();
}

// One file being written, in the way its name asks for.
class Output {
public:
    explicit Output(const QString &fileName) : m_fileName(fileName) {}
    virtual ~Output() = default;
    // Writes the bytes, to a temporary file where there is one.
    virtual void write(const QByteArray &bytes) = 0;
    // Puts the written file in place.
    virtual void commit() {}
    // Whether the bytes reach their end at once (no temporary file to keep them back).
    virtual bool direct() const { return true; }

protected:
    [[noreturn]] void fail(const QString &reason) const {
        throw CannotCreateFile(m_fileName, reason);
    }
    QString m_fileName;
};

class StandardOutput : public Output {
public:
    using Output::Output;
    void write(const QByteArray &bytes) override {
        // What the console has buffered goes first.
        if (std::fflush(stdout) != 0)
            throw StandardStreamError::output(FileFailure::ofError(errno));
        writeAllTo(STDOUT_FILENO, bytes, [](int error) {
            throw StandardStreamError::output(FileFailure::ofError(error));
        });
    }
};

// A named pipe or a character device: written into, never replaced.
class DeviceOutput : public Output {
public:
    DeviceOutput(const QString &fileName, int fd) : Output(fileName), m_fd(fd) {}
    ~DeviceOutput() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    void write(const QByteArray &bytes) override {
        writeAllTo(m_fd, bytes, [this](int error) { fail(FileFailure::ofError(error)); });
    }
    void commit() override {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            fail(FileFailure::ofError(errno));
    }

private:
    int m_fd;
};

// A regular file, new or old: a temporary file beside it that replaces it when complete.
class SafeOutput : public Output {
public:
    explicit SafeOutput(const QString &fileName) : Output(fileName), m_path(encodeName(fileName)) {
        // A name Qt cannot spell (bytes that are not UTF-8) is written through a stand-in name in
        // the same folder, reached by the folder's descriptor, and moved onto the real name.
        QString saveName = fileName;
        if (QFile::encodeName(fileName) != m_path) {
            m_folder = retryOpen(folderOf(m_path), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_folder < 0)
                fail(FileFailure::ofError(errno));
            m_standIn = QByteArrayLiteral(".velmora-") +
                        QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
                        QByteArrayLiteral(".tmp");
            saveName = QStringLiteral("/proc/self/fd/%1/").arg(m_folder) +
                       QString::fromLatin1(m_standIn);
        }
        m_file.setFileName(saveName);
        // Unbuffered, so a short write (disk full, size limit) shows in the count: a buffered
        // flush can drop the rest silently and the truncated file would then be put in place.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int error = errno;
            QString reason = whyNoNewFile(m_path);
            if (reason.isEmpty())
                reason = error != 0 ? FileFailure::ofError(error) : m_file.errorString();
            fail(reason);
        }
    }
    ~SafeOutput() override {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    bool direct() const override { return false; }
    void write(const QByteArray &bytes) override {
        qsizetype done = 0;
        while (done < bytes.size()) {
            errno = 0;
            const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0) {
                const int error = errno;
                m_file.cancelWriting(); // the temporary file is removed, the old one stays
                fail(error != 0 ? FileFailure::ofError(error) : m_file.errorString());
            }
            done += qsizetype(written);
        }
    }
    void commit() override {
        errno = 0;
        if (!m_file.commit()) {
            const int error = errno;
            fail(error != 0 ? FileFailure::ofError(error) : m_file.errorString());
        }
        if (m_folder >= 0 && ::renameat(m_folder, m_standIn.constData(), AT_FDCWD,
                                        m_path.constData()) != 0) {
            const int error = errno;
            ::unlinkat(m_folder, m_standIn.constData(), 0);
            fail(FileFailure::ofError(error));
        }
    }

private:
    QSaveFile m_file;
    QByteArray m_path;
    int m_folder = -1;
    QByteArray m_standIn;
};

std::unique_ptr<Output> openOutput(const QString &fileName) {
    if (isStandardStream(fileName))
        return std::make_unique<StandardOutput>(fileName);
    const QByteArray path = encodeName(fileName);
    if (path.isEmpty())
        throw CannotCreateFile(fileName, FileFailure::ofError(ENOENT));
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        // Missing, or a dangling link: made new. Any other failure tells why it cannot be.
        if (errno != ENOENT)
            throw CannotCreateFile(fileName, FileFailure::ofError(errno));
        return std::make_unique<SafeOutput>(fileName);
    }
    if (S_ISREG(info.st_mode))
        return std::make_unique<SafeOutput>(fileName);
    if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode))
        throw CannotCreateFile(fileName, kindOf(info));
    // A pipe waits here for its reader, as any program writing into it does.
    const int fd = retryOpen(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw CannotCreateFile(fileName, FileFailure::ofError(errno));
    // The name may have become a regular file in between, which is replaced, never written into.
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::make_unique<SafeOutput>(fileName);
    }
    return std::make_unique<DeviceOutput>(fileName, fd);
}

// Decodes one UTF-8 sequence at bytes[i]; its length, or 0 when the byte starts none.
int sequenceLength(const QByteArray &bytes, qsizetype i) {
    const auto at = [&bytes](qsizetype k) {
        return k < bytes.size() ? static_cast<unsigned char>(bytes.at(k)) : 0u;
    };
    const unsigned lead = at(i);
    const auto follows = [&](qsizetype k, unsigned low = 0x80, unsigned high = 0xBF) {
        return at(k) >= low && at(k) <= high;
    };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2) && follows(i + 3) ? 4 : 0;
    }
    return 0;
}

bool isKeptByte(QStringView name, qsizetype i) {
    const char16_t c = name.at(i).unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

} // namespace

QString decodeName(const QByteArray &bytes) {
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) == bytes)
        return name;
    name.clear();
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        while (run < bytes.size()) {
            const int length = sequenceLength(bytes, run);
            if (length == 0)
                break;
            run += length;
        }
        name += QFile::decodeName(bytes.sliced(i, run - i));
        if (run < bytes.size())
            name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes.at(run++))));
        i = run;
    }
    return name;
}

QByteArray encodeName(const QString &fileName) {
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        if (!isKeptByte(fileName, i))
            continue;
        bytes += QFile::encodeName(fileName.mid(start, i - start));
        bytes += char(fileName.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    if (start == 0)
        return QFile::encodeName(fileName);
    return bytes + QFile::encodeName(fileName.mid(start));
}

QString nameIdentity(const QString &fileName, QHash<QString, QString> *folders) {
    const QFileInfo info(fileName);
    const QString path = info.absolutePath();
    QString folder;
    if (!folders) {
        folder = QFileInfo(path).canonicalFilePath();
    } else if (const auto known = folders->constFind(path); known != folders->cend()) {
        folder = *known;
    } else {
        folder = QFileInfo(path).canonicalFilePath();
        folders->insert(path, folder);
    }
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
}

bool sameFile(const QString &a, const QString &b) {
    if (isStandardStream(a) || isStandardStream(b))
        return false;
    struct stat first {};
    struct stat second {};
    if (::stat(encodeName(a).constData(), &first) == 0 &&
        ::stat(encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return nameIdentity(a) == nameIdentity(b);
}

bool openRegularFile(QFile &file, const QString &fileName) {
    return openRegular(file, fileName).isEmpty();
}

bool writesDirectly(const QString &fileName) {
    if (isStandardStream(fileName))
        return true;
    struct stat info {};
    return ::stat(encodeName(fileName).constData(), &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

QByteArray readStandardInput(qint64 maxBytes) {
    return readStream(standardInput(), maxBytes, [](int error) {
        throw StandardStreamError::input(FileFailure::ofError(error));
    });
}

bool isStreamInput(const QString &fileName) {
    struct stat info {};
    return !isStandardStream(fileName) && ::stat(encodeName(fileName).constData(), &info) == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

StreamInputs::StreamInputs() : m_before(streamInputsAllowed()) {
    streamInputsAllowed() = true;
}

StreamInputs::~StreamInputs() {
    streamInputsAllowed() = m_before;
}

bool StreamInputs::allowed() {
    return streamInputsAllowed();
}

QByteArray readFile(const QString &fileName, qint64 maxBytes) {
    if (isStandardStream(fileName))
        return readStandardInput(maxBytes);
    if (StreamInputs::allowed() && isStreamInput(fileName))
        return readNamedStream(fileName, maxBytes);
    QFile file;
    const QString reason = openRegular(file, fileName);
    if (!reason.isEmpty())
        throw CannotOpenFile(fileName, reason);
    QByteArray bytes = maxBytes == NoLimit ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFile(fileName, file.errorString());
    return bytes;
}

void writeFile(const QString &fileName, const QByteArray &bytes) {
    const std::unique_ptr<Output> output = openOutput(fileName);
    output->write(bytes);
    output->commit();
}

void writeFiles(const QList<QPair<QString, QByteArray>> &files) {
    std::vector<std::unique_ptr<Output>> outputs;
    for (const auto &file : files)
        outputs.push_back(openOutput(file.first));
    // The temporaries first; what cannot be taken back (a pipe, standard output) once they are
    // whole; then every temporary put in place.
    for (bool direct : {false, true}) {
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (outputs[i]->direct() == direct)
                outputs[i]->write(files.at(qsizetype(i)).second);
        }
    }
    for (const std::unique_ptr<Output> &output : outputs)
        output->commit();
}

} // namespace TextFile
} // namespace velmora
