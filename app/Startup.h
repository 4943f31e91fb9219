#pragma once

#include "dialogs/WindowServices.h"

#include <QPointer>

#include <memory>

namespace velmora {

class T_Form1;
class TForm2;
class TForm3;

// The program's three windows: the main window, then the platform dialog and the install-support
// dialog, whose texts are loaded once all three exist. The dialogs are children of the main
// window, which alone owns them and takes them with it.
struct ProgramWindows {
    // The windows, all made with the same services: the real ones by default.
    explicit ProgramWindows(const WindowServices &services = WindowServices());
    ~ProgramWindows();

    std::unique_ptr<T_Form1> form1;
    QPointer<TForm2> form2;
    QPointer<TForm3> form3;
};

// Shows the main window and runs the event loop until the main window has closed.
int runWindows(ProgramWindows &windows);

// Names the program to Qt (organisation, name, version, desktop entry, icon) once the application
// object exists.
void nameProgram();

// Starts the program: the application object, the three windows, then the event
// loop until the main window has closed.
int runProgram(int argc, char **argv);

} // namespace velmora
