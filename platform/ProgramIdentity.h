#pragma once

#include <QString>

// Who the program is, in one place: the names that place its settings and data folders, tie the
// window to its desktop entry, and that the About page and the window's caption show.
namespace velmora::ProgramIdentity {

// The maker and the program: the settings key Software\Zorvel\Velmora and the data folder
// ~/.local/share/Zorvel/Velmora are made of these two.
inline QString organisation() {
    return QStringLiteral("Zorvel");
}
inline QString name() {
    return QStringLiteral("Velmora");
}
inline QString desktopFileName() {
    return QStringLiteral("example.zorvel.Velmora");
}
inline QString homePageAddress() {
    return QStringLiteral("https://zorvel.example/velmora");
}
inline QString mailAddress() {
    return QStringLiteral("velmora@zorvel.example");
}

} // namespace velmora::ProgramIdentity
