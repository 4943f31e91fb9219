#include "app/Startup.h"
#include "cli/CommandLine.h"
#include "platform/Files.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    // The arguments decide before any application object exists: a command, an option of ours or
    // any other word that is not a form file runs the command line, which needs no display and
    // never starts the window; no arguments, a form file or Qt's window options start the window.
    // The names keep their bytes, also those that are not valid in the locale's encoding.
    velmora::Files::reportFileSizeLimit();
    const QStringList arguments = velmora::cli::decodeArguments(argc, argv);
    if (velmora::cli::isCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        return velmora::cli::run(arguments);
    }
    return velmora::runProgram(argc, argv);
}
