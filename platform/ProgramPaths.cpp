#include "platform/ProgramPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {
QString g_folder;
QString g_fileName;
bool g_overridden = false;
} // namespace

QString ProgramPaths::folder() {
    QString dir = g_overridden ? g_folder : QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString ProgramPaths::fileName() {
    if (g_overridden)
        return g_fileName;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void ProgramPaths::setOverride(const QString &folder, const QString &fileName) {
    g_folder = folder;
    g_fileName = fileName;
    g_overridden = true;
}

void ProgramPaths::clearOverride() {
    g_overridden = false;
}

} // namespace velmora
