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

void writeFile(const QString &fileName, const QByteArray &bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileCreateError(fileName);
}

} // namespace velmora::TextFile
