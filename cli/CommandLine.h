#pragma once

#include <QStringList>

namespace velmora::cli {

// Whether the program's arguments (the program's name first) ask for the command line: a
// command, or an option of ours. No arguments, a form file, or Qt's own window options (such as
// -platform) start the window instead.
bool isCommandLine(const QStringList &arguments);

// The program's name and version, for --version, the window and the About page alike.
void setProgramIdentity();

// Runs the command line in a QCoreApplication (no display needed) and gives the exit status:
// 0 when every file was written, 1 when any failed, 2 for a usage error.
int run(const QStringList &arguments);

} // namespace velmora::cli
