#pragma once

#include <QString>

namespace velmora {

// The desktop's "open" of a web or mail address. Its result is not examined.
class Shell {
public:
    static void open(const QString &address);
};

} // namespace velmora
