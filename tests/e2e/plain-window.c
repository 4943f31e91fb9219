/* An ordinary window of another program, for the end-to-end test to put in front of the
 * program's own windows: a top-level window of the given title that covers most of the screen
 * and stays until the process is ended.
 *
 *   plain-window TITLE
 *
 * Built by tests/e2e/run-e2e.sh: cc plain-window.c -lX11. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "plain-window: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const unsigned width = (unsigned)DisplayWidth(display, screen) - 40;
    const unsigned height = (unsigned)DisplayHeight(display, screen) - 80;
    Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 20, 20, width, height, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XSizeHints hints;
    memset(&hints, 0, sizeof hints);
    hints.flags = PPosition | PSize;
    hints.x = 20;
    hints.y = 20;
    hints.width = (int)width;
    hints.height = (int)height;
    XSetWMNormalHints(display, window, &hints);
    XStoreName(display, window, argv[1]);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, (const unsigned char *)argv[1], (int)strlen(argv[1]));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
