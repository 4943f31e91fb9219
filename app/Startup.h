#pragma once

namespace velmora {

// Starts the program: the application object and its title, the main window, the two dialogs,
// then the event loop until the main window has closed.
int runProgram(int argc, char **argv);

} // namespace velmora
