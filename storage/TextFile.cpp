#include "storage/TextFile.h"

#include "platform/FileBatch.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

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

// A stream read so far: standard input, or a named pipe or device opened once.
struct StreamInput {
    Files::Stream stream;
    QByteArray bytes;
    bool atEnd = false;
};

StreamInput &standardInput() {
    static StreamInput input{Files::Stream::standardInput(), {}, false};
    return input;
}

// The named streams read in this run, by name; they stay open until the end.
std::map<QString, StreamInput> &namedStreams() {
    static std::map<QString, StreamInput> streams;
    return streams;
}

bool &streamInputsAllowed() {
    static bool allowed = false;
    return allowed;
}

// Reads the stream up to maxBytes; the first maxBytes bytes of it. fail raises the stream's error.
QByteArray readStream(StreamInput &input, qint64 maxBytes,
                      const std::function<void(const QString &reason)> &fail) {
    while (!input.atEnd && input.bytes.size() < maxBytes) {
        char buffer[65536];
        const qint64 wanted =
            std::min<qint64>(qint64(sizeof buffer), maxBytes - input.bytes.size());
        QString reason;
        const qint64 got = input.stream.read(buffer, wanted, &reason);
        if (got < 0)
            fail(reason);
        if (got == 0)
            input.atEnd = true;
        input.bytes.append(buffer, got);
    }
    return input.bytes.size() > maxBytes ? input.bytes.left(maxBytes) : input.bytes;
}

QByteArray readNamedStream(const QString &fileName, qint64 maxBytes) {
    std::map<QString, StreamInput> &streams = namedStreams();
    auto it = streams.find(fileName);
    if (it == streams.end()) {
        // A pipe waits here for its writer, as any program reading it does.
        QString reason;
        Files::Stream stream =
            Files::Stream::open(fileName, Files::Stream::Direction::Read, &reason);
        if (!stream.isOpen())
            throw CannotOpenFile(fileName, reason);
        it = streams.emplace(fileName, StreamInput{std::move(stream), {}, false}).first;
    }
    return readStream(it->second, maxBytes, [&fileName](const QString &reason) {
        throw CannotOpenFile(fileName, reason);
    });
}

// One file being written: a regular file goes to the batch, the rest are written into.
struct Output {
    QString fileName;
    bool standard = false; // standard output
    Files::Stream stream;  // a named pipe or character device, open
    bool direct() const { return standard || stream.isOpen(); }
};

// Opens what is written into (standard output, a pipe, a device) or hands a regular file, new or
// old, to the batch; raises CannotCreateFile when the name is neither.
Output openOutput(const QString &fileName, const Producer &produce, FileBatch &batch) {
    Output output{fileName, false, {}};
    if (isStandardStream(fileName)) {
        output.standard = true;
        return output;
    }
    const Files::Status found = Files::status(fileName);
    if (!found.exists() && found.error != ENOENT) // a dangling link is made new
        throw CannotCreateFile(fileName, FileFailure::ofError(found.error));
    if (found.isStream()) {
        // A pipe waits here for its reader, as any program writing into it does.
        QString reason;
        output.stream = Files::Stream::open(fileName, Files::Stream::Direction::Write, &reason);
        if (!output.stream.isOpen())
            throw CannotCreateFile(fileName, reason);
        // The name may have become a regular file in between, which is replaced, never written
        // into.
        const Files::Kind opened = output.stream.kind();
        if (opened != Files::Kind::Regular && opened != Files::Kind::Missing)
            return output;
        output.stream.close(nullptr);
    } else if (found.exists() && found.kind != Files::Kind::Regular) {
        throw CannotCreateFile(fileName, Files::kindReason(found.kind));
    }
    QString reason;
    if (!batch.add(fileName, produce, &reason))
        throw CannotCreateFile(fileName, reason);
    return output;
}

void writeInto(Output &output, const Producer &produce) {
    QString reason;
    Files::Stream console;
    if (output.standard)
        console = Files::Stream::standardOutput();
    Files::Stream &stream = output.standard ? console : output.stream;
    // The first failure stops the writing; the producer is told so and may stop too.
    produce([&stream, &reason](const char *data, qint64 size) {
        return reason.isEmpty() && stream.writeAll(QByteArray::fromRawData(data, size), &reason);
    });
    if (reason.isEmpty())
        return;
    if (output.standard)
        throw StandardStreamError::output(reason);
    throw CannotCreateFile(output.fileName, reason);
}

// Whole bytes as one piece.
Producer piece(const QByteArray &bytes) {
    return [bytes](const FileBatch::Sink &sink) { sink(bytes.constData(), bytes.size()); };
}

} // namespace

QString decodeName(const QByteArray &bytes) {
    return Files::decodeName(bytes);
}

QByteArray encodeName(const QString &fileName) {
    return Files::encodeName(fileName);
}

QString nameIdentity(const QString &fileName, QHash<QString, QString> *folders) {
    return Files::nameIdentity(fileName, folders);
}

bool sameFile(const QString &a, const QString &b) {
    return Files::sameFile(a, b);
}

bool openRegularFile(QFile &file, const QString &fileName) {
    return Files::openRegular(file, fileName).isEmpty();
}

bool writesDirectly(const QString &fileName) {
    return isStandardStream(fileName) || Files::status(fileName).isStream();
}

QByteArray readStandardInput(qint64 maxBytes) {
    return readStream(standardInput(), maxBytes, [](const QString &reason) {
        throw StandardStreamError::input(reason);
    });
}

bool isStreamInput(const QString &fileName) {
    return !isStandardStream(fileName) && Files::status(fileName).isStream();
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
    const QString reason = Files::openRegular(file, fileName);
    if (!reason.isEmpty())
        throw CannotOpenFile(fileName, reason);
    QByteArray bytes = maxBytes == NoLimit ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFile(fileName, file.errorString());
    return bytes;
}

Reader::Reader(const QString &fileName, QCryptographicHash *hash)
    : m_fileName(fileName), m_hash(hash) {
    if (isStandardStream(fileName) || (StreamInputs::allowed() && isStreamInput(fileName))) {
        m_whole = readFile(fileName);
        return;
    }
    m_file = std::make_unique<QFile>();
    const QString reason = Files::openRegular(*m_file, fileName);
    if (!reason.isEmpty())
        throw CannotOpenFile(fileName, reason);
}

Reader::~Reader() = default;

qint64 Reader::read(char *to, qint64 max) {
    qint64 count = 0;
    if (!m_file) {
        count = std::min(max, qint64(m_whole.size()) - m_at);
        std::memcpy(to, m_whole.constData() + m_at, std::size_t(count));
        m_at += count;
    } else {
        count = m_file->read(to, max);
        if (count < 0)
            throw CannotOpenFile(m_fileName, m_file->errorString());
    }
    if (m_hash && count > 0)
        m_hash->addData(QByteArrayView(to, qsizetype(count)));
    return count;
}

void Reader::readToEnd() {
    std::vector<char> piece(std::size_t(64) << 10);
    while (read(piece.data(), qint64(piece.size())) > 0) {
    }
}

void Reader::rewind() {
    if (m_hash)
        m_hash->reset();
    m_at = 0;
    if (m_file && !m_file->seek(0))
        throw CannotOpenFile(m_fileName, m_file->errorString());
}

void writeFile(const QString &fileName, const QByteArray &bytes) {
    writeFiles(QList<QPair<QString, Producer>>{{fileName, piece(bytes)}});
}

void writeFile(const QString &fileName, const Producer &produce) {
    writeFiles(QList<QPair<QString, Producer>>{{fileName, produce}});
}

void writeFiles(const QList<QPair<QString, QByteArray>> &files) {
    QList<QPair<QString, Producer>> pieces;
    pieces.reserve(files.size());
    for (const QPair<QString, QByteArray> &file : files)
        pieces.append({file.first, piece(file.second)});
    writeFiles(pieces);
}

void writeFiles(const QList<QPair<QString, Producer>> &files) {
    // The regular files' temporaries are made and written first, while a pipe or device is only
    // opened; what cannot be taken back (a pipe, standard output) is written once they are
    // whole; then every temporary is put in place. A failure before that leaves every file as
    // it was.
    FileBatch batch;
    std::vector<Output> outputs;
    std::vector<qsizetype> batched; // the index in files of each file of the batch
    outputs.reserve(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int before = batch.count();
        outputs.push_back(openOutput(files.at(i).first, files.at(i).second, batch));
        if (batch.count() > before)
            batched.push_back(i);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].direct())
            writeInto(outputs[i], files.at(qsizetype(i)).second);
    }
    QString reason;
    QList<FileBatch::Failure> notPlaced;
    const int failed = batch.commitAll(&reason, &notPlaced);
    if (failed >= 0)
        throw CannotCreateFile(files.at(batched.at(std::size_t(failed))).first, reason);
    for (Output &output : outputs) {
        if (output.stream.isOpen() && !output.stream.close(&reason))
            throw CannotCreateFile(output.fileName, reason);
    }
    if (!notPlaced.isEmpty())
        throw CannotCreateFile(files.at(batched.at(std::size_t(notPlaced.first().index))).first,
                               notPlaced.first().reason);
}

} // namespace TextFile
} // namespace velmora
