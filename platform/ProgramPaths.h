#pragma once

#include <QString>

namespace velmora {

// The program's own folder and file name; tests point them elsewhere.
class ProgramPaths {
public:
    // The folder of the running executable, ending in a slash.
    static QString folder();
    // The executable's file name without its folder ("velmora").
    static QString fileName();

    static void setOverride(const QString &folder, const QString &fileName);
    static void clearOverride();
};

} // namespace velmora
