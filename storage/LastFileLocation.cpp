#include "storage/LastFileLocation.h"

#include <QDir>
#include <QTemporaryFile>

namespace velmora {

namespace {

QString withSlash(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

bool canCreateFilesIn(const QString &folder) {
    // An empty name would mean the current folder to QDir.
    if (folder.isEmpty())
        return false;
    // Created exclusively under a name of its own, so no file of the user's is touched; the
    // destructor removes it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".velmora-probe-XXXXXX")));
    return probe.open();
}

QString lastFileFolder(const QString &programFolder, const QString &dataFolder) {
    if (canCreateFilesIn(programFolder) || dataFolder.isEmpty())
        return withSlash(programFolder);
    QDir().mkpath(dataFolder);
    return withSlash(dataFolder);
}

} // namespace velmora
