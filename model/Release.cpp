#include "model/Release.h"

#include "model/FieldCatalogue.h"

#include <QRegularExpression>

namespace velmora::Release {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether the match at [start, end) of the text is not part of a longer number.
bool standsAlone(const QString &text, qsizetype start, qsizetype end) {
    if (start > 0) {
        const QChar before = text.at(start - 1);
        if (isDigit(before))
            return false;
        if (before == QLatin1Char('.') && start > 1 && isDigit(text.at(start - 2)))
            return false;
    }
    if (end < text.size()) {
        const QChar after = text.at(end);
        if (isDigit(after))
            return false;
        if (after == QLatin1Char('.') && end + 1 < text.size() && isDigit(text.at(end + 1)))
            return false;
    }
    return true;
}

bool holds(const QString &text, const QString &version) {
    for (qsizetype at = text.indexOf(version); at >= 0; at = text.indexOf(version, at + 1)) {
        if (standsAlone(text, at, at + version.size()))
            return true;
    }
    return false;
}

} // namespace

QString dateText(const QDate &today, const QString &current) {
    static const QRegularExpression dotted(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
    static const QRegularExpression slashed(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QString typed = current.trimmed();
    if (dotted.match(typed).hasMatch())
        return today.toString(QStringLiteral("dd.MM.yyyy"));
    if (slashed.match(typed).hasMatch())
        return today.toString(QStringLiteral("MM/dd/yyyy"));
    return today.toString(QStringLiteral("yyyy-MM-dd"));
}

QString sizeText(qint64 bytes, const QString &current) {
    const quint64 count = bytes < 0 ? 0 : quint64(bytes);
    const QString unit = current.simplified().section(QLatin1Char(' '), -1);
    if (unit.compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1 bytes").arg(count);
    const bool kilo = unit.compare(QLatin1String("KB"), Qt::CaseInsensitive) == 0;
    const quint64 size = kilo ? 1024 : 1024 * 1024;
    // Hundredths rounded half up, in whole numbers: floor(rest * 100 / size + 1/2).
    quint64 whole = count / size;
    quint64 hundredths = ((count % size) * 200 + size) / (2 * size);
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    return QStringLiteral("%1.%2 %3")
        .arg(whole)
        .arg(hundredths, 2, 10, QLatin1Char('0'))
        .arg(kilo ? QLatin1String("KB") : QLatin1String("MB"));
}

QList<int> linesHoldingVersion(const Placeholders::LineText &lineText, const QString &oldVersion,
                               const QString &newVersion) {
    QList<int> keys;
    const QString old = oldVersion.trimmed();
    if (old.isEmpty() || old == newVersion.trimmed())
        return keys;
    for (int key = 1; key <= FieldCatalogue::LineCount; ++key) {
        if (key != VersionKey && holds(lineText(key), old))
            keys.append(key);
    }
    return keys;
}

} // namespace velmora::Release
