#pragma once

#include <QString>

namespace velmora {

// The running program's own folder and file name.
class ProgramPaths {
public:
    // The folder of the running executable, ending in a slash.
    static QString folder();
    // The executable's file name without its folder ("velmora").
    static QString fileName();
};

} // namespace velmora
