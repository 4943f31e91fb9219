/*
 * Binds each replaceable service to the program's real one, and derives the error report and
 * program folder from the fields as they stand when asked.
 */
#include "platform/Services.h"

#include "platform/FileDialog.h"
#include "platform/FileWatcher.h"
#include "platform/ProgramPaths.h"
#include "platform/Shell.h"

namespace velmora {

Services::Services()
    : title(QStringLiteral("Velmora by Zorvel Group")), showError(&ErrorBox::show),
      ask(&ProgramBox::ask), showReport(&ProgramBox::showReport),
      runFileDialog([](FileDialog &dialog, QWidget *parent) { return dialog.execute(parent); }),
      openAddress(&Shell::open), lockKeyOn(&KeyState::isOn), makeFileWatcher(&FileWatcher::create) {
}

ErrorReport Services::errorReport() const {
    // Holds copies, not this object, so the report may outlive it; a title or showError set later
    // does not reach a report already made.
    return [show = showError, caption = title](const QString &message) {
        show(caption, ErrorBox::textFor(message));
    };
}

QString Services::programFolderPath() const {
    if (programFolder.isEmpty())
        return ProgramPaths::folder();
    return programFolder.endsWith(QLatin1Char('/')) ? programFolder
                                                    : programFolder + QLatin1Char('/');
}

} // namespace velmora
