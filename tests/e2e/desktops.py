"""Window managers for the end-to-end tests: each test starts one on its own Xvfb, as a
player's desktop would have, and reads the windows it manages.

    with desktops.WindowManager(self.display, "openbox"):
        ...

Under a reparenting window manager the top-level windows are its frames; the program's own
windows are found through the manager's client list instead.
"""

import contextlib
import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import harness


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_XLIB = None


def _xlib():
    """libX11, with the signatures of the calls the tests make, loaded once."""
    global _XLIB
    if _XLIB is None:
        xlib = ctypes.CDLL("libX11.so.6")
        display, window = ctypes.c_void_p, ctypes.c_ulong
        xlib.XOpenDisplay.restype = display
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XCloseDisplay.argtypes = [display]
        xlib.XSync.argtypes = [display, ctypes.c_int]
        xlib.XDefaultRootWindow.restype = window
        xlib.XDefaultRootWindow.argtypes = [display]
        xlib.XCreateSimpleWindow.restype = window
        xlib.XCreateSimpleWindow.argtypes = [display, window, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_ulong, ctypes.c_ulong]
        xlib.XMapWindow.argtypes = [display, window]
        xlib.XDestroyWindow.argtypes = [display, window]
        xlib.XGrabPointer.argtypes = [display, window, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_int, window, ctypes.c_ulong, ctypes.c_ulong]
        xlib.XUngrabPointer.argtypes = [display, ctypes.c_ulong]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [display, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [display, window, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(_Event)]
        _XLIB = xlib
    return _XLIB


@contextlib.contextmanager
def x_connection(display):
    """(libX11, a connection of our own to the test's display), closed afterwards."""
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.name.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display.name}")
    try:
        yield xlib, connection
    finally:
        xlib.XCloseDisplay(connection)

COMMANDS = {
    "openbox": ["openbox", "--sm-disable"],
    "fluxbox": ["fluxbox", "-no-slit"],
    "icewm": ["icewm"],
    # Its settings come from xfconfd over a session bus of its own, without which it runs on
    # missing defaults and does not composite.
    "xfwm4": ["dbus-run-session", "--", "xfwm4"],
}

# Variables of the manager's environment beyond the display's.
ENVIRONMENTS = {
    "xfwm4": {"NO_AT_BRIDGE": "1"},  # no accessibility bus beside it
}

# Helpers a manager starts that leave its process group (xfconfd runs as a daemon): stopped
# with the manager, being part of the desktop and not of the program under test.
HELPERS = {
    "xfwm4": ["/xfconfd"],
}

# Managers that drop and take again their key grabs when the keyboard map they see changes,
# which the first synthetic key after they start does: a binding pressed as that first key
# (openbox's Alt+F4) can slip past them to the focused window. A shift key makes that change
# before any window is there.
FIRST_KEY_REMAPS = {"openbox"}

# Files in the manager's home. fluxbox otherwise sets a wallpaper through a helper that fails
# on this machine and says so in a message window in the middle of the screen.
CONFIGS = {
    "fluxbox": {".fluxbox/overlay": "background: none\n"},
}


class WindowManager:
    def __init__(self, display, name):
        self.display = display
        self.name = name
        self.process = None
        self._home = None
        self._log = None

    def __enter__(self):
        self._home = tempfile.mkdtemp(prefix=f"tanglepath-e2e-{self.name}-")
        for path, text in CONFIGS.get(self.name, {}).items():
            os.makedirs(os.path.dirname(os.path.join(self._home, path)), exist_ok=True)
            with open(os.path.join(self._home, path), "w") as f:
                f.write(text)
        self._log = tempfile.TemporaryFile()
        env = self.display.environment({"HOME": self._home, **ENVIRONMENTS.get(self.name, {})})
        self.process = subprocess.Popen(COMMANDS[self.name], env=env, cwd=self._home,
                                        stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while not self.running():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.__exit__(None, None, None)
                raise RuntimeError(f"{self.name} did not start")
            time.sleep(0.05)
        # Announced is not yet managing: a window mapped too early stays unmanaged. A probe
        # window that the manager lists shows it takes new windows (and that it has handled a
        # new keyboard map, which came first).
        try:
            if self.name in FIRST_KEY_REMAPS:
                self.display.key("shift")
            self._probe()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _probe(self):
        # A probe mapped while the manager still starts up may be passed over for good; each
        # attempt maps a new one, until the manager takes one.
        with x_connection(self.display) as (xlib, connection):
            deadline = time.monotonic() + 3 * harness.DEFAULT_TIMEOUT
            while True:
                probe = xlib.XCreateSimpleWindow(connection,
                                                 xlib.XDefaultRootWindow(connection), 0, 0, 10,
                                                 10, 0, 0, 0)
                xlib.XMapWindow(connection, probe)
                xlib.XSync(connection, 0)
                attempt = time.monotonic() + 1
                managed = False
                while not managed and time.monotonic() < attempt:
                    managed = probe in [window for window, _ in clients(self.display)]
                    time.sleep(0.05)
                xlib.XDestroyWindow(connection, probe)
                xlib.XSync(connection, 0)
                if managed:
                    return
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{self.name} manages no new window")

    def _stop_helpers(self):
        names = HELPERS.get(self.name, [])
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while True:
            helpers = [pid for pid, command in
                       harness.processes_on_display(self.display.name, self.display.process.pid)
                       if any(name in command.split(" ", 1)[0] for name in names)]
            if not helpers or time.monotonic() > deadline:
                return
            for pid in helpers:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.02)

    def running(self):
        """The manager announces itself on the root window once it manages the screen."""
        check = prop(self.display, "root", "_NET_SUPPORTING_WM_CHECK")
        return "window id" in check

    def __exit__(self, *exc):
        if self.process is not None:
            harness._kill_group(self.process)
            self._stop_helpers()
            self.process = None
        if self._log is not None:
            self._log.close()
            self._log = None
        if self._home is not None:
            shutil.rmtree(self._home, ignore_errors=True)
            self._home = None
        return False


def prop(display, window, name):
    """xprop's text for one property of a window or of the root window ("root"); "" when the
    window does not have it."""
    target = ["-root"] if window == "root" else ["-id", str(window)]
    result = display.run("xprop", *target, name, check=False)
    out = result.stdout.decode(errors="replace").strip()
    return "" if result.returncode != 0 or "not found" in out or "no such atom" in out else out


def atoms(display, window, name):
    """The atom names of an ATOM-list property ([] when it is not set)."""
    text = prop(display, window, name)
    return re.findall(r"_NET_WM_[A-Z_]+", text.split("=", 1)[1]) if "=" in text else []


def clients(display):
    """(id, title) of the windows the manager maps, oldest first. A window destroyed between
    the list and the look at its title (a readiness probe, say) is left out."""
    text = prop(display, "root", "_NET_CLIENT_LIST")
    found = []
    for window in (int(m, 16) for m in re.findall(r"0x[0-9a-fA-F]+", text)):
        try:
            found.append((window, display.title(window)))
        except RuntimeError:
            continue  # xwininfo: the window is gone
    return found


def find_client(display, name, timeout=harness.DEFAULT_TIMEOUT):
    """The viewable managed window whose title matches a regular expression in full."""
    deadline = time.monotonic() + timeout
    while True:
        found = [window for window, title in clients(display)
                 if re.fullmatch(name, title) and display.is_viewable(window)]
        if len(found) == 1:
            return found[0]
        if time.monotonic() > deadline:
            tree = display.run("xwininfo", "-root", "-tree").stdout.decode(errors="replace")
            raise AssertionError(f"no single viewable client {name!r} after {timeout} s: "
                                 f"{clients(display)}; windows named so: " +
                                 "; ".join(line.strip() for line in tree.splitlines()
                                           if re.search(name, line)))
        time.sleep(0.05)


def work_area(display):
    """(x, y, width, height) of the current desktop's work area."""
    values = [int(v) for v in re.findall(r"\d+", prop(display, "root", "_NET_WORKAREA")
                                         .split("=", 1)[1])]
    return tuple(values[:4])


def centred_over(owner, width, height, area):
    """Where a window of this size goes when centred over `owner` and kept in `area`."""
    x = owner.x + (owner.width - width) // 2
    y = owner.y + (owner.height - height) // 2
    left, top, area_width, area_height = area
    x = max(left, min(x, left + area_width - width))
    y = max(top, min(y, top + area_height - height))
    return harness.Geometry(x, y, width, height)


def pointer_grabbed(display):
    """Whether some client holds an active grab of the pointer (a window manager moving a
    window does): our own grab attempt on the root window fails then."""
    with x_connection(display) as (xlib, connection):
        root = xlib.XDefaultRootWindow(connection)
        status = xlib.XGrabPointer(connection, root, 0, 0, 1, 1, 0, 0, 0)
        if status == 0:  # GrabSuccess
            xlib.XUngrabPointer(connection, 0)
        return status == 1  # AlreadyGrabbed


def request_state(display, window, state, add):
    """Asks the window manager to add or remove one _NET_WM_STATE of a window, as a pager
    would (a client message to the root window)."""
    with x_connection(display) as (xlib, connection):
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(connection, b"_NET_WM_STATE", 0)
        event.xclient.format = 32
        event.xclient.data[0] = 1 if add else 0
        event.xclient.data[1] = xlib.XInternAtom(connection, state.encode(), 0)
        event.xclient.data[3] = 1  # from an application
        mask = (1 << 19) | (1 << 20)  # SubstructureNotify, SubstructureRedirect
        xlib.XSendEvent(connection, xlib.XDefaultRootWindow(connection), 0, mask,
                        ctypes.byref(event))
        xlib.XSync(connection, 0)


# A state each manager shows in the property as soon as it grants it, and that changes
# nothing the tests look at.
SYNC_STATES = {
    "openbox": "_NET_WM_STATE_DEMANDS_ATTENTION",
    "fluxbox": "_NET_WM_STATE_STICKY",
    "icewm": "_NET_WM_STATE_DEMANDS_ATTENTION",
    "xfwm4": "_NET_WM_STATE_DEMANDS_ATTENTION",
}


def sync_with_manager(manager, window):
    """Returns once the window manager has handled all the input sent before: it handles its
    events in order, and answers a state request on `window` last."""
    display, state = manager.display, SYNC_STATES[manager.name]
    for add in (True, False):
        request_state(display, window, state, add)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while (state in atoms(display, window, "_NET_WM_STATE")) != add:
            if time.monotonic() > deadline:
                raise AssertionError("the window manager did not answer a state request")
            time.sleep(0.02)


def active_window(display):
    match = re.search(r"0x[0-9a-fA-F]+", prop(display, "root", "_NET_ACTIVE_WINDOW"))
    return int(match.group(0), 16) if match else None
