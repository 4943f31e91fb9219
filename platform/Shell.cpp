/*
 * Turns the address into a QUrl for the desktop's own handler.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora {

void Shell::open(const QString &address) {
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace velmora
