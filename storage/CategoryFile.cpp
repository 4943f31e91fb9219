#include "storage/CategoryFile.h"

#include "storage/TextCodec.h"
#include "storage/TextFile.h"

#include <QFile>

namespace velmora::CategoryFile {

QByteArray write(const QStringList &texts) {
    QByteArray out;
    // A first line that starts with U+FEFF would be read back as a byte-order mark and lost: the
    // file then opens with a mark of its own, which the reader takes off.
    if (!texts.isEmpty() && texts.constFirst().startsWith(QChar(0xFEFF)))
        out.append("\xEF\xBB\xBF", 3);
    for (int i = 0; i < Count; ++i) {
        if (i < texts.size())
            TextCodec::appendUtf8(out, texts.at(i));
        out.append("\r\n", 2);
    }
    return out;
}

QStringList read(const QByteArray &bytes) {
    // Byte 26 ends the text; a byte-order mark that opens the file is no part of its first line.
    const TextCodec::FileText file = TextCodec::fileText(bytes, '\x1A');
    const QByteArrayView text = file.bytes;
    const TextCodec::Encoding encoding = file.encoding;
    const qsizetype size = text.size();

    QStringList texts;
    qsizetype pos = 0;
    while (texts.size() < Count && pos < size) {
        qsizetype end = text.indexOf('\r', pos);
        if (end < 0)
            end = size;
        QString line;
        TextCodec::decodeInto(line, encoding, text.sliced(pos, end - pos));
        texts.append(line);
        pos = end + 1;
        if (pos < size && text[pos] == '\n')
            ++pos;
    }
    while (texts.size() < Count)
        texts.append(QString());
    return texts;
}

QStringList load(const QString &fileName) {
    QFile file;
    if (!TextFile::openRegularFile(file, fileName))
        return read(QByteArray());
    const QByteArray bytes = file.readAll();
    return read(file.error() == QFileDevice::NoError ? bytes : QByteArray());
}

void save(const QString &fileName, const QStringList &texts) {
    TextFile::writeFile(fileName, write(texts));
}

} // namespace velmora::CategoryFile
