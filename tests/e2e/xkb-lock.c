/* Locks or unlocks Caps Lock on the X display in $DISPLAY through XKB, the way a keyboard's
 * lock key does, and prints the lock state afterwards. A synthetic Caps_Lock key event (xdotool)
 * does not change the lock state on a virtual X server; this does.
 *
 *   xkb-lock caps on | caps off | caps state
 *
 * Prints "on" or "off"; exits 0 when the state asked for (or read) was reached, 1 when not, 2 on
 * a usage or display error. Built by tests/e2e/run-e2e.sh: cc xkb-lock.c -lX11. */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

static int capsLocked(Display *display) {
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return -1;
    return (state.locked_mods & LockMask) != 0;
}

int main(int argc, char **argv) {
    if (argc != 3 || strcmp(argv[1], "caps") != 0) {
        fprintf(stderr, "usage: %s caps on|off|state\n", argv[0]);
        return 2;
    }
    const int want = strcmp(argv[2], "on") == 0 ? 1 : strcmp(argv[2], "off") == 0 ? 0 : -1;
    if (want < 0 && strcmp(argv[2], "state") != 0) {
        fprintf(stderr, "usage: %s caps on|off|state\n", argv[0]);
        return 2;
    }
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display *display = XkbOpenDisplay(NULL, NULL, NULL, &major, &minor, &reason);
    if (!display) {
        fprintf(stderr, "xkb-lock: cannot open the display with XKB (reason %d)\n", reason);
        return 2;
    }
    if (want >= 0) {
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, want ? LockMask : 0);
        XSync(display, False);
    }
    const int locked = capsLocked(display);
    XCloseDisplay(display);
    if (locked < 0) {
        fprintf(stderr, "xkb-lock: cannot read the keyboard state\n");
        return 2;
    }
    puts(locked ? "on" : "off");
    return want < 0 || locked == want ? 0 : 1;
}
