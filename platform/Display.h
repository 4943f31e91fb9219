#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::Display {

// The environment as the window system's plug-ins read it.
using Environment = std::function<QByteArray(const char *name)>;
QByteArray processEnvironment(const char *name);

// The window system the window would be shown with: Qt's -platform argument, else
// QT_QPA_PLATFORM; empty for Qt's own choice.
QString platformAskedFor(const QStringList &arguments, const Environment &environment);

// Why no window can be shown, in words of its own; empty when a display can be reached, or the
// platform asked for needs none (offscreen, the tests' own). Looked at before the application
// object exists: an X display is tried by connecting to its socket, a Wayland display too.
QString whyNone(const QStringList &arguments, const Environment &environment = &processEnvironment);

// Where the X display named by DISPLAY listens: a Unix socket's path ("/tmp/.X11-unix/X0") or a
// host and a TCP port; empty when the name is not one.
struct XAddress {
    QByteArray socketPath;
    QByteArray host;
    int port = 0;
    bool isValid() const { return !socketPath.isEmpty() || port > 0; }
};
XAddress xAddressOf(const QByteArray &display);

} // namespace velmora::Display
