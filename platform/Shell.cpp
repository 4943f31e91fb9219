#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora {

namespace {
std::function<void(const QString &)> g_opener;
}

void Shell::open(const QString &address) {
    if (g_opener) {
        g_opener(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

void Shell::setOpener(std::function<void(const QString &)> opener) {
    g_opener = std::move(opener);
}

} // namespace velmora
