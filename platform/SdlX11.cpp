/*
 * Talks to the X server directly about windows that SDL created, using the display connection SDL
 * reports for them. PrepareMap writes the type and state properties before a window is shown, and
 * FocusIfViewable asks for the focus once it is mapped. Their requests can fail later, when the
 * server handles them, so InstallErrorHandler puts OnXError in place to absorb such errors.
 */
#include "platform/SdlX11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace platform::sdlx11 {

namespace {

XErrorHandler previousHandler = nullptr;

// Chooses by request code alone, whichever window or caller the request came from. Xlib ignores
// the returned value.
int OnXError(Display* display, XErrorEvent* error) {
    switch (error->request_code) {
    case X_SetInputFocus:
    case X_ConfigureWindow:
    case X_ChangeProperty:
    case X_DeleteProperty:
    case X_GetProperty:
    case X_GetWindowAttributes:
    case X_GetGeometry:
    case X_TranslateCoords:
    case X_SendEvent:
        return 0;
    default:
        return previousHandler != nullptr ? previousHandler(display, error) : 0;
    }
}

bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL needs the caller's version in the structure before it will fill it in.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

// An empty list deletes the property, so states from an earlier showing do not linger. Format 32
// means an array of C longs to Xlib, which is what Atom is, so the atoms pass unconverted even
// where a long has 64 bits.
void SetAtoms(Display* display, Window window, const char* property, const Atom* atoms, int count) {
    const Atom name = XInternAtom(display, property, False);
    if (count == 0) {
        XDeleteProperty(display, window, name);
        return;
    }
    XChangeProperty(display, window, name, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

} // namespace

bool Running() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

void InstallErrorHandler() {
    if (!Running()) {
        return;
    }
    const XErrorHandler previous = XSetErrorHandler(OnXError);
    // A second call gets OnXError itself back; storing that would make the handler call itself
    // without end.
    if (previous != OnXError) {
        previousHandler = previous;
    }
}

void PrepareMap(SDL_Window* window, bool dialog, bool skipTaskbar) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!Running() || !XWindowOf(window, display, xwindow)) {
        return;
    }
    const Atom type = XInternAtom(
        display, dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    SetAtoms(display, xwindow, "_NET_WM_WINDOW_TYPE", &type, 1);
    // A window not yet mapped carries its initial states in the property itself.
    Atom states[3];
    int count = 0;
    if (dialog) {
        states[count++] = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    }
    if (skipTaskbar) {
        states[count++] = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
        states[count++] = XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False);
    }
    SetAtoms(display, xwindow, "_NET_WM_STATE", states, count);
    XFlush(display);
}

// Returns true under other drivers too, since there is nothing to wait for; false means the caller
// may try again later.
bool FocusIfViewable(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!Running() || !XWindowOf(window, display, xwindow)) {
        return true;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    // Should the window manager unmap it meanwhile, the error goes to OnXError.
    XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    // Sends the buffered request now instead of with some later Xlib call.
    XFlush(display);
    return true;
}

} // namespace platform::sdlx11
