#pragma once

#include <memory>

namespace velmora {

class T_Form1;
class TForm2;
class TForm3;

// The program's three windows, created in start-up order: the main window, then the platform
// dialog, then the install-support dialog, whose creation loads the texts of both dialogs.
struct ProgramWindows {
    ProgramWindows();
    ~ProgramWindows();

    std::unique_ptr<T_Form1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

// Shows the main window and runs the event loop until the main window has closed.
int runWindows(ProgramWindows &windows);

// Starts the program: the application object and its title, the three windows, then the event
// loop until the main window has closed.
int runProgram(int argc, char **argv);

} // namespace velmora
