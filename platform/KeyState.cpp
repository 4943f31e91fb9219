/*
 * Looks up the lock key's indicator by name through the X keyboard extension, afresh on each call;
 * a build without X11 support answers false.
 */
#include "platform/KeyState.h"

#include <QGuiApplication>

#ifdef VELMORA_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace velmora {

namespace {

#ifdef VELMORA_HAVE_X11
bool x11IndicatorOn(LockKey key) {
    if (!qGuiApp)
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const char *name = key == LockKey::CapsLock  ? "Caps Lock"
                       : key == LockKey::NumLock ? "Num Lock"
                                                 : "Scroll Lock";
    // True asks for an existing atom only: a name the server does not know gives None, which
    // counts as off, and no new atom is made.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}
#endif

} // namespace

bool KeyState::isOn(LockKey key) {
#ifdef VELMORA_HAVE_X11
    return x11IndicatorOn(key);
#else
    Q_UNUSED(key);
    return false;
#endif
}

} // namespace velmora
