#include "app/Startup.h"
#include "cli/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    // The arguments decide before any application object exists: a command runs without a
    // display, anything else starts the window.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (velmora::cli::isCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        return velmora::cli::run(QCoreApplication::arguments());
    }
    return velmora::runProgram(argc, argv);
}
