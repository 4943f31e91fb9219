#pragma once

#include <QString>

#include <functional>

namespace velmora {

// The shell's "open" of a web or mail address. Its result is not examined.
class Shell {
public:
    static void open(const QString &address);
    // Tests take the address instead of handing it to the desktop.
    static void setOpener(std::function<void(const QString &)> opener);
};

} // namespace velmora
