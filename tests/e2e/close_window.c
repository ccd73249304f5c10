/* Asks a window to close as a window manager does: a WM_DELETE_WINDOW client message.
 * Usage: e2e_close_window WINDOW-ID   (DISPLAY names the server)
 * Exits 0 when the message was sent, 2 when the window does not take WM_DELETE_WINDOW. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

static int xError = 0;

static int OnXError(Display* display, XErrorEvent* error) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "e2e_close_window: X error: %s\n", text);
    xError = 1;
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: e2e_close_window WINDOW-ID\n");
        return 1;
    }
    char* end = NULL;
    const Window window = (Window)strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0) {
        fprintf(stderr, "e2e_close_window: not a window id: %s\n", argv[1]);
        return 1;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "e2e_close_window: cannot open display %s\n", XDisplayName(NULL));
        return 1;
    }
    XSetErrorHandler(OnXError);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    /* A window manager sends the message only to windows that ask for it. */
    Atom* offered = NULL;
    int count = 0;
    int takesDelete = 0;
    if (XGetWMProtocols(display, window, &offered, &count)) {
        for (int i = 0; i < count; ++i) {
            takesDelete |= offered[i] == deleteWindow;
        }
        XFree(offered);
    }
    if (xError) {
        XCloseDisplay(display);
        return 1;
    }
    if (!takesDelete) {
        fprintf(stderr, "e2e_close_window: window 0x%lx does not take WM_DELETE_WINDOW\n",
                (unsigned long)window);
        XCloseDisplay(display);
        return 2;
    }

    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return xError;
}
