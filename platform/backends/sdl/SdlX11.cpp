/*
 * Works on SDL's windows directly through Xlib, to set their properties, move the focus, wait for
 * input and draw. The functions given a window first check the driver, then take the display and X
 * window from SDL's window info, and off X11 they return a neutral answer. Requests gather in
 * Xlib's buffer: PrepareMap and FocusIfViewable flush their own, while PutRects leaves its puts to
 * WaitForInput or Flush. A request's error may arrive well after the call that made it, so
 * OnXError judges it by request and error code alone.
 */
#include "platform/backends/sdl/SdlX11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace platform::sdlx11 {

namespace {

// Where OnXError passes the errors it does not swallow; set by InstallErrorHandler.
XErrorHandler previousHandler = nullptr;

} // namespace

// Both codes must match: X_SetInputFocus with BadMatch is a race, with BadValue it is not.
// Requests of X extensions have opcodes outside this list and so are never taken for one.
bool IsRaceWithTheWindowManager(int requestCode, int errorCode) {
    switch (requestCode) {
    case X_SetInputFocus:
    case X_ConfigureWindow:
    case X_ChangeProperty:
    case X_DeleteProperty:
    case X_GetProperty:
    case X_GetWindowAttributes:
    case X_GetGeometry:
    case X_TranslateCoords:
    case X_SendEvent:
        return errorCode == BadWindow || errorCode == BadMatch || errorCode == BadDrawable;
    default:
        return false;
    }
}

namespace {

int OnXError(Display* display, XErrorEvent* error) {
    if (IsRaceWithTheWindowManager(error->request_code, error->error_code)) {
        // Xlib ignores the returned value. If the failed request was waiting for a reply, its own
        // call reports the failure, as XGetWindowAttributes does by returning 0.
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

void SetAtoms(Display* display, Window window, const char* property, const Atom* atoms, int count) {
    const Atom name = XInternAtom(display, property, False);
    // With no atoms the property is removed, so that states from an earlier showing do not linger.
    if (count == 0) {
        XDeleteProperty(display, window, name);
        return;
    }
    // Format 32 means an array of C longs to Xlib, even where a long has 64 bits. Atom is an
    // unsigned long, so the array can be passed as it is.
    XChangeProperty(display, window, name, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

// The surface's pixels as an image in this machine's byte order; Xlib swaps them for a server
// of the other order.
XImage ImageOf(SDL_Surface* surface, int depth) {
    XImage image{};
    image.width = surface->w;
    image.height = surface->h;
    image.format = ZPixmap;
    // Borrowed, not copied: the image is good only while the surface's pixels are, and must not go
    // to XDestroyImage, which would free them.
    image.data = static_cast<char*>(surface->pixels);
    image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = surface->pitch;
    image.bits_per_pixel = 32;
    image.red_mask = surface->format->Rmask;
    image.green_mask = surface->format->Gmask;
    image.blue_mask = surface->format->Bmask;
    return image;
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
    // On a second call the previous handler is OnXError itself; storing it would make it call
    // itself without end.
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
    // A dialog that skips the taskbar fills all three places; a plain window leaves count at 0,
    // which deletes the property.
    SetAtoms(display, xwindow, "_NET_WM_STATE", states, count);
    XFlush(display);
}

Wait WaitForInput(SDL_Window* window, int64_t timeoutUs, std::span<const int> also) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!Running() || !XWindowOf(window, display, xwindow)) {
        return Wait::NotX11;
    }
    // Xlib may have read events off the connection while it waited for a reply.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) {
        // When nothing was queued, the same check has already sent the buffered requests, so they
        // do not sit out the sleep.
        return Wait::Input;
    }
    // The connection and a few pads.
    constexpr std::size_t kMostFiles = 16;
    pollfd files[kMostFiles];
    files[0] = {ConnectionNumber(display), POLLIN, 0};
    nfds_t count = 1;
    for (int file : also) {
        // The connection holds the first place, leaving 15 for `also`; files beyond those are not
        // watched.
        if (count < kMostFiles) {
            files[count++] = {file, POLLIN, 0};
        }
    }
    // For example, 2500000 us becomes 2 s and 500000000 ns. The timeout must not be negative:
    // ppoll would fail at once, and a failure counts as Input.
    const timespec timeout{static_cast<time_t>(timeoutUs / 1000000),
                           static_cast<long>(timeoutUs % 1000000) * 1000};
    return ppoll(files, count, &timeout, nullptr) == 0 ? Wait::TimedOut : Wait::Input;
}

bool PutRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count,
              PutTarget& target) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (surface->format->format != SDL_PIXELFORMAT_RGB888 || !Running() ||
        !XWindowOf(window, display, xwindow)) {
        return false;
    }
    // XWindowOf never yields 0, so a fresh target always differs. So does one whose SDL window has
    // since got another X window, and its context is then made anew.
    if (target.Window != xwindow) {
        if (target.Gc != nullptr) {
            XFreeGC(display, static_cast<GC>(target.Gc));
        }
        // Emptied before the query, so that a failure leaves no freed context behind and the next
        // call tries again.
        target = PutTarget{};
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, xwindow, &attributes) == 0) {
            return false;
        }
        target.Gc = XCreateGC(display, xwindow, 0, nullptr);
        target.Depth = attributes.depth;
        target.Window = xwindow;
    }
    XImage image = ImageOf(surface, target.Depth);
    // An image filled in by hand lacks Xlib's pixel functions until this call sets them; it also
    // rejects a layout it cannot use.
    if (XInitImage(&image) == 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Clipped to the surface so that no pixels outside it are read: x = -8 with a width of 40
        // becomes 0 to 32. A rectangle wholly outside ends up with right <= left or bottom <= top
        // and is skipped.
        const int left = std::max(rects[i].x, 0);
        const int top = std::max(rects[i].y, 0);
        const int right = std::min(rects[i].x + rects[i].w, surface->w);
        const int bottom = std::min(rects[i].y + rects[i].h, surface->h);
        if (right > left && bottom > top) {
            XPutImage(display, xwindow, static_cast<GC>(target.Gc), &image, left, top, left, top,
                      static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
        }
    }
    return true;
}

void FreePutTarget(SDL_Window* window, PutTarget& target) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (target.Gc != nullptr && Running() && XWindowOf(window, display, xwindow)) {
        XFreeGC(display, static_cast<GC>(target.Gc));
    }
    // Reset even when nothing could be freed, so a second call does nothing.
    target = PutTarget{};
}

void Flush(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (Running() && XWindowOf(window, display, xwindow)) {
        XFlush(display);
    }
}

unsigned long FocusedXWindow(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!Running() || !XWindowOf(window, display, xwindow)) {
        return 0;
    }
    Window focus = None;
    int revert = 0;
    // This waits for the server's reply, and events read meanwhile stay in Xlib's queue, where
    // WaitForInput looks first. The answer can be another program's window.
    XGetInputFocus(display, &focus, &revert);
    return focus == PointerRoot || focus == DefaultRootWindow(display) ? 0 : focus;
}

unsigned long XWindowOf(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    return Running() && XWindowOf(window, display, xwindow) ? xwindow : 0;
}

bool FocusIfViewable(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!Running() || !XWindowOf(window, display, xwindow)) {
        // Off X11 there is nothing to retry, so this counts as done.
        return true;
    }
    XWindowAttributes attributes;
    // The server answers a focus request for an unviewable window with BadMatch, so the caller is
    // told to try again instead.
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    // Should the window manager unmap it meanwhile, the error goes to OnXError.
    XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    XFlush(display);
    // True means the request was sent, not that the focus has arrived.
    return true;
}

} // namespace platform::sdlx11
