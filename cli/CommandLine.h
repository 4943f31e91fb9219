#pragma once

#include <QStringList>

namespace velmora::cli {

// Whether the program's arguments (the program's name first) are for the command line rather
// than the window. The window starts for no arguments, for a form file (a name ending in .frm,
// a path, or a file that exists) and for Qt's own window options (such as -platform); any other
// first word is the command line's: a command, an option of ours, or an unknown command, which
// the command line refuses without starting the window.
bool isCommandLine(const QStringList &arguments);

// The program's arguments as texts: each name's bytes kept (TextFile::decodeName).
QStringList decodeArguments(int argc, char **argv);

// The program's name and version, for --version, the window and the About page alike.
void setProgramIdentity();

// Runs the command line in a QCoreApplication (no display needed) and gives the exit status:
// 0 when every file was written, 1 when any failed, 2 for a usage error.
int run(const QStringList &arguments);

} // namespace velmora::cli
