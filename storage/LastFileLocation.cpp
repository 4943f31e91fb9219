#include "storage/LastFileLocation.h"

#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace LastFileLocation {

namespace {
QString openFormNameFile(const QString &lastFile) {
    const QFileInfo info(lastFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".path");
}
} // namespace

void saveOpenForm(const QString &lastFile, const QString &formFile) {
    TextFile::writeFile(openFormNameFile(lastFile), formFile.toUtf8());
}

QString openForm(const QString &lastFile) {
    QFile file(openFormNameFile(lastFile));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    // One name, never a long text.
    return QString::fromUtf8(file.read(4096));
}

} // namespace LastFileLocation
} // namespace velmora
