/*
 * Qt's application paths, asked afresh on each call; the folder gains a slash only where it lacks
 * one.
 */
#include "platform/ProgramPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

QString ProgramPaths::folder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString ProgramPaths::fileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace velmora
