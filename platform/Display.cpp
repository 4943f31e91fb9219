/*
 * Finds out whether a display can be reached by connecting to its socket and closing the
 * connection at once. whyNone() settles whether the platform needs a display, then tries Wayland
 * and after it X; the first that answers gives an empty text, otherwise the collected reasons are
 * joined. The helpers that connect return 0 or a system error number, which reason() puts into
 * words.
 */
#include "platform/Display.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::Display {

namespace {

// Gives the free functions below a tr() with the translation context "Display", without a QObject.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(Display)
};

// A remote display that does not answer within this time counts as unreachable.
constexpr int ConnectTimeoutMs = 3000;

// 0 when a connection was made, else the system's error number.
int connectTo(int fd, const sockaddr *address, socklen_t length) {
    // Non-blocking, so that connect() returns at once and the poll below limits the wait.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(fd, address, length);
    if (result == 0)
        return 0;
    // With either of these errors the attempt goes on in the background, so its end is waited for;
    // other errors are final.
    if (errno != EINPROGRESS && errno != EINTR)
        return errno;
    pollfd waiting{fd, POLLOUT, 0};
    do {
        result = ::poll(&waiting, 1, ConnectTimeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return ETIMEDOUT;
    // A poll that returns says only that the attempt has ended. SO_ERROR holds its outcome: 0 when
    // connected, else an error such as ECONNREFUSED.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

int connectUnix(const QByteArray &path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte. The address is zeroed above, so copying from
    // offset 1 leaves that byte in place.
    const int offset = abstract ? 1 : 0;
    // One byte stays free for a path's closing zero: where sun_path has 108 bytes, a path of 107
    // fits and one of 108 is refused.
    if (path.size() + offset >= int(sizeof address.sun_path))
        return ENAMETOOLONG;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    // The length is part of an abstract name, so no closing zero may be counted there, while a
    // path counts its own. For the 17 bytes of "/tmp/.X11-unix/X0" both forms come to 18: a
    // leading zero and 17, or 17 and a closing zero.
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int error = connectTo(fd, reinterpret_cast<const sockaddr *>(&address), length);
    ::close(fd);
    return error;
}

int connectTcp(const QByteArray &host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    // getaddrinfo() has error codes of its own, which strerror() does not know, so a failed lookup
    // is given as an errno value.
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return EHOSTUNREACH;
    // Stays the answer when no socket can be made for any address found.
    int error = ECONNREFUSED;
    // A host can have several addresses, IPv6 and IPv4 for example. The first that answers ends
    // the loop; when none does, the error of the last one tried is returned.
    for (addrinfo *at = found; at; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0)
            continue;
        error = connectTo(fd, at->ai_addr, at->ai_addrlen);
        ::close(fd);
        if (error == 0)
            break;
    }
    ::freeaddrinfo(found);
    return error;
}

// 0 when the X display answers a connection, else the error.
int reachX(const QByteArray &display) {
    const XAddress address = xAddressOf(display);
    if (!address.isValid())
        return EINVAL;
    if (address.port > 0)
        return connectTcp(address.host, address.port);
#ifdef Q_OS_LINUX
    // The X server listens on an abstract socket of the same name too, which is tried first.
    if (!address.socketPath.startsWith("/tmp/.X11-unix/") ||
        connectUnix(address.socketPath, true) != 0)
        return connectUnix(address.socketPath, false);
    return 0;
#else
    return connectUnix(address.socketPath, false);
#endif
}

int reachWayland(const QByteArray &display, const QByteArray &runtimeFolder) {
    if (display.startsWith('/'))
        return connectUnix(display, false);
    // A relative name such as "wayland-0" means a socket in the runtime folder, so without that
    // folder there is nothing to try.
    if (runtimeFolder.isEmpty())
        return ENOENT;
    return connectUnix(runtimeFolder + '/' + display, false);
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool needsDisplay(const QString &platform) {
    if (platform.isEmpty())
        return true;
    // A list of platforms to try in turn needs a display when any of them does.
    for (const QString &name : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // What follows a colon are options for the plug-in: "offscreen;xcb:name=value" is checked
        // as "offscreen" and "xcb", and the second needs a display.
        const QString bare = name.section(QLatin1Char(':'), 0, 0).trimmed();
        if (bare == QLatin1String("xcb") || bare.startsWith(QLatin1String("wayland")))
            return true;
    }
    return false;
}

} // namespace

QByteArray processEnvironment(const char *name) {
    return qgetenv(name);
}

QString platformAskedFor(const QStringList &arguments, const Environment &environment) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // When the option is the last argument, value() gives an empty text, which counts as Qt's
        // own choice.
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
            return arguments.value(i + 1);
        if (argument.startsWith(QLatin1String("-platform=")) ||
            argument.startsWith(QLatin1String("--platform=")))
            return argument.section(QLatin1Char('='), 1);
    }
    return QString::fromLocal8Bit(environment("QT_QPA_PLATFORM"));
}

XAddress xAddressOf(const QByteArray &display) {
    XAddress address;
    if (display.startsWith('/')) {
        address.socketPath = display;
        return address;
    }
    // The last colon is the one before the number, since an IPv6 host has colons of its own, as in
    // "[::1]:0".
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return address;
    QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    // Drops the screen: "0.1" becomes "0".
    number = number.left(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    bool ok = false;
    const int n = number.toInt(&ok);
    // An address returned here is still empty, so isValid() is false. A doubled colon, as in
    // "host::0", is refused as well.
    if (!ok || n < 0 || host.endsWith(':'))
        return address;
    if (host.isEmpty() || host == "unix")
        address.socketPath = "/tmp/.X11-unix/X" + QByteArray::number(n);
    else {
        address.host =
            host.startsWith('[') && host.endsWith(']') ? host.mid(1, host.size() - 2) : host;
        // "localhost:10.0" has the host "localhost" and the number 10, which gives port 6010.
        address.port = 6000 + n;
    }
    return address;
}

QString whyNone(const QStringList &arguments, const Environment &environment) {
    if (!needsDisplay(platformAskedFor(arguments, environment)))
        return QString();
    const QByteArray x = environment("DISPLAY");
    const QByteArray wayland = environment("WAYLAND_DISPLAY");
    if (x.isEmpty() && wayland.isEmpty())
        return Texts::tr("no display is set (DISPLAY or WAYLAND_DISPLAY)");
    QStringList refused;
    if (!wayland.isEmpty()) {
        // A failure here is only noted, because the X display may still answer.
        const int error = reachWayland(wayland, environment("XDG_RUNTIME_DIR"));
        if (error == 0)
            return QString();
        refused << Texts::tr("the Wayland display %1 cannot be reached (%2)")
                       .arg(QString::fromLocal8Bit(wayland), reason(error));
    }
    if (!x.isEmpty()) {
        const int error = reachX(x);
        if (error == 0)
            return QString();
        refused << Texts::tr("the display %1 cannot be reached (%2)")
                       .arg(QString::fromLocal8Bit(x), reason(error));
    }
    return refused.join(QStringLiteral(", "));
}

} // namespace velmora::Display
