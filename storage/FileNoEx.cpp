#include "storage/FileNoEx.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

QString TZorvelFileNameNoExt::NameNoExt() const {
    // Backslash and colon separate the folder in Windows names, the slash in ours.
    qsizetype start = 0;
    for (qsizetype i = FileName.size() - 1; i >= 0; --i) {
        const QChar c = FileName.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('/')) {
            start = i + 1;
            break;
        }
    }
    const QStringView name = QStringView(FileName).mid(start);
    // Count characters, not UTF-16 halves, so no letter is cut in two.
    qsizetype cut = name.size();
    for (int removed = 0; removed < 4; ++removed) {
        if (cut == 0)
            return QString();
        --cut;
        if (cut > 0 && name.at(cut).isLowSurrogate() && name.at(cut - 1).isHighSurrogate())
            --cut;
    }
    return cut == 0 ? QString() : name.first(cut).toString();
}

QString categoryFileName(const QString &formFileName) {
    TZorvelFileNameNoExt name;
    name.FileName = formFileName;
    return QDir(QFileInfo(formFileName).absolutePath())
        .filePath(name.NameNoExt() + QStringLiteral(".col"));
}

} // namespace velmora
