/*
 * Swaps the last suffix of a name for another and joins the result to a folder; beside() passes
 * the file's own folder to withSuffix().
 */
#include "storage/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::FileNames {

QString withSuffix(const QString &fileName, const QString &suffix, const QString &folder) {
    const QFileInfo file(fileName);
    QString name = file.completeBaseName();
    if (name.isEmpty() || file.suffix().isEmpty())
        name = file.fileName();
    return QDir(folder).filePath(name + QLatin1Char('.') + suffix);
}

QString beside(const QString &fileName, const QString &suffix) {
    return withSuffix(fileName, suffix, QFileInfo(fileName).path());
}

} // namespace velmora::FileNames
