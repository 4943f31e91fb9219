#include "storage/TextFile.h"

#include "platform/Errors.h"

#include <QFile>
#include <QSaveFile>

namespace velmora::TextFile {

QByteArray readFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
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
