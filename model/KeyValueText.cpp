/*
 * Turns the raw bytes of a settings file into key=value entries in one pass: decode, split at line
 * feeds, strip comments and blanks, then hand each pair to the caller's take. Nothing is kept
 * between calls, and a null warnings list just means that nobody is told.
 */
#include "model/KeyValueText.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>

namespace velmora {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("KeyValueText", text);
}

} // namespace

QString FileWarning::text() const {
    if (line == 0)
        return message;
    return tr("line %1: %2").arg(line).arg(message);
}

namespace KeyValueText {

void read(const QByteArray &bytes, Comments comments, QList<FileWarning> *warnings,
          const std::function<void(const Entry &)> &take) {
    const auto warn = [warnings](int line, const QString &message) {
        if (warnings)
            warnings->append({line, message});
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        warn(0, tr("the file is not UTF-8; characters that are not were replaced"));
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const int number = index + 1;
        QString line = lines.at(index);
        if (comments == Comments::Anywhere) {
            const qsizetype comment = line.indexOf(QLatin1Char('#'));
            if (comment >= 0)
                line.truncate(comment);
        }
        // Trimming also drops the carriage return that a CRLF file leaves at the end of each line.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            warn(number, tr("'%1' is not key=value, ignored").arg(line));
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". An empty key or
        // value is handed on as it is.
        take({number, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
}

} // namespace KeyValueText
} // namespace velmora
