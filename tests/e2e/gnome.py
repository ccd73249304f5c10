"""A headless GNOME Shell for the end-to-end tests: the shell runs in buses of its own (a session
bus, and a system bus standing in for the machine's, without which it ends at start), input
comes through mutter's remote-desktop interface, pictures through the shell's screenshot
interface, as GNOME's own screen sharing and screenshot tools get them.

    with gnome.Session(xwayland=False) as session:
        game = session.start([binary], cwd)
        image = session.screenshot()
        session.click(x, y)
"""

import os
import shutil
import subprocess
import time

import desktop_scenario
import harness
import privatebus

from privatebus import Variant

SOCKET = "tanglepath-gnome"
# The shell lets callers that own one of these names take screenshots and list windows.
SCREENSHOT_NAME = "org.gnome.Screenshot"
INTROSPECT_NAME = "org.freedesktop.impl.portal.desktop.gnome"
# A shell outside a systemd unit, or in one while IBus has none, starts ibus-daemon itself: it
# forks and runs JavaScript in the child before the exec, and waits for the exec. Under load
# the child can block for good on a lock another thread of the shell held at the fork, and the
# shell answers nothing. So the shell is told it runs in a unit (tests/e2e/shell_unit.c), and
# the test's connection stands in for the user's systemd, as in a GNOME session: IBus has a
# unit, and the units the shell starts and stops (the X11 services when Xwayland starts) are
# done at once.
SYSTEMD_NAME = "org.freedesktop.systemd1"
SYSTEMD_PATH = "/org/freedesktop/systemd1"
SYSTEMD_MANAGER = "org.freedesktop.systemd1.Manager"
IBUS_UNIT = "org.freedesktop.IBus.session.GNOME.service"


def stand_in_for_systemd(connection):
    jobs = iter(range(1, 1 << 31))

    def job_done(args):
        number = next(jobs)
        job = f"{SYSTEMD_PATH}/job/{number}"
        return ("o", (job,), [(SYSTEMD_PATH, SYSTEMD_MANAGER, "JobRemoved", "uoss",
                               (number, job, args[0], "done"))])

    connection.handlers[(SYSTEMD_MANAGER, "GetUnit")] = (
        lambda args: ("o", (f"{SYSTEMD_PATH}/unit/ibus",)) if args == (IBUS_UNIT,) else None)
    connection.handlers[(SYSTEMD_MANAGER, "StartUnit")] = job_done
    connection.handlers[(SYSTEMD_MANAGER, "StopUnit")] = job_done
# How long the shell may take to start, up to its overview and its answers about it: on a
# loaded machine that took longer than the usual wait.
SHELL_START = 3 * harness.DEFAULT_TIMEOUT
LEFT_BUTTON = 0x110  # BTN_LEFT, as evdev names it
KEYSYMS = {"Shift_L": 0xFFE1, "Escape": 0xFF1B, "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53,
           "Down": 0xFF54}


class Window:
    def __init__(self, title, width, height, client_type):
        self.title = title
        self.width = width
        self.height = height
        self.client_type = client_type  # 0 Wayland, 1 X11


class Session:
    def __init__(self, xwayland=False):
        self.xwayland = xwayland
        self.home = None
        self.system_bus = None
        self.bus = None
        self.shell = None
        self.x_display = None
        self.x_authority = None
        self._processes = []
        self._remote = None
        self._stream = None
        self._shots = 0
        self.left_behind = []

    def __enter__(self):
        self.home = harness.private_folder("tanglepath-gnome-")
        # The shell tells once, in a notification over the top of the screen, that it cannot
        # lock the screen without GNOME's display manager: told already.
        data = os.path.join(self.home, ".local", "share", "gnome-shell")
        os.makedirs(data)
        open(os.path.join(data, "lock-warning-shown"), "w").close()
        try:
            self.system_bus = privatebus.Bus(self.home, "system").__enter__()
            self.bus = privatebus.Bus(self.home, "session").__enter__()
            # Owned before the shell starts, which reads who owns them then.
            self.bus.own(SCREENSHOT_NAME)
            self.bus.own(INTROSPECT_NAME)
            stand_in_for_systemd(self.bus.connection)
            self.bus.own(SYSTEMD_NAME)
            # The screen cast that carries the remote desktop's pointer needs a PipeWire.
            pipewire = self._spawn(["pipewire"])
            deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
            while not os.path.exists(os.path.join(self.home, "pipewire-0")):
                if pipewire.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("pipewire did not start")
                time.sleep(0.02)
            self.shell = self._spawn(
                ["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                 f"{harness.SCREEN_WIDTH}x{harness.SCREEN_HEIGHT}", "--wayland-display", SOCKET]
                + ([] if self.xwayland else ["--no-x11"]),
                {"LD_PRELOAD": harness.binary("TANGLEPATH_E2E_SHELL_UNIT")})
            for name in ("org.gnome.Shell", "org.gnome.Mutter.RemoteDesktop",
                         "org.gnome.Shell.Screenshot", "org.gnome.Shell.Introspect"):
                self.bus.wait_for_name(name, self.shell, timeout=SHELL_START)
            self._close_overview()
            if self.xwayland:
                self.x_display, self.x_authority = desktop_scenario.find_xwayland(
                    self.shell)
            self._start_remote_desktop()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        harness.stop_processes(self._processes)
        self._processes = []
        if self.home is not None:
            # What the shell started and left running (Xwayland, say) is stopped, and named.
            self.left_behind = desktop_scenario.stop_processes_in(self.home)
        for bus in (self.bus, self.system_bus):
            if bus is not None:
                bus.__exit__(None, None, None)
        self.bus = self.system_bus = None
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None
        return False

    def environment(self, extra=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_RUNTIME_DIR": self.home, "DBUS_SESSION_BUS_ADDRESS": self.bus.address,
               "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus.address,
               # Settings kept in memory: no dconf service to write them.
               "GSETTINGS_BACKEND": "memory", "NO_AT_BRIDGE": "1"}
        env.update(extra or {})
        return env

    def _spawn(self, args, extra=None, cwd=None, stderr=subprocess.DEVNULL):
        process = subprocess.Popen(list(args), env=self.environment(extra), cwd=cwd or self.home,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=stderr, start_new_session=True)
        self._processes.append(process)
        return process

    def _close_overview(self):
        """The shell's start-up ends by showing the overview, which covers every window: once
        it shows, it is closed."""
        properties = ("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties")

        def wait(active):
            deadline = time.monotonic() + SHELL_START
            while self.bus.call(*properties, "Get", "ss", ("org.gnome.Shell", "OverviewActive"),
                                timeout=SHELL_START)[0] != active:
                if self.shell.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError(f"the overview did not {'open' if active else 'close'}")
                time.sleep(0.02)

        wait(True)
        self.bus.call(*properties, "Set", "ssv",
                      ("org.gnome.Shell", "OverviewActive", Variant("b", False)))
        wait(False)

    def _start_remote_desktop(self):
        remote, = self.bus.call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                "org.gnome.Mutter.RemoteDesktop", "CreateSession")
        session_id, = self.bus.call("org.gnome.Mutter.RemoteDesktop", remote,
                                    "org.freedesktop.DBus.Properties", "Get", "ss",
                                    ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId"))
        cast, = self.bus.call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                              "org.gnome.Mutter.ScreenCast", "CreateSession", "a{sv}",
                              ({"remote-desktop-session-id": Variant("s", session_id)},))
        # Absolute pointer motion is given in the pixels of a screen cast stream.
        self._stream, = self.bus.call("org.gnome.Mutter.ScreenCast", cast,
                                      "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                                      "sa{sv}", ("", {}))
        self._remote = remote
        self._remote_call("Start")
        # The first key of a new session is lost: a Shift takes that place.
        self._key_event("Shift_L")

    def _remote_call(self, method, signature="", args=()):
        return self.bus.call("org.gnome.Mutter.RemoteDesktop", self._remote,
                             "org.gnome.Mutter.RemoteDesktop.Session", method, signature, args)

    def start(self, args, cwd, env=None):
        """Starts a program on the shell's Wayland display, or with `xwayland` on its X
        display; its stderr is collected."""
        extra = {"WAYLAND_DISPLAY": SOCKET}
        if self.xwayland:
            extra = {"DISPLAY": self.x_display}
            if self.x_authority:
                extra["XAUTHORITY"] = self.x_authority
        extra.update(env or {})
        process = self._spawn(args, extra, cwd=cwd, stderr=subprocess.PIPE)
        return harness.collect_errors(process)

    # Windows and pixels.

    def windows(self):
        found, = self.bus.call("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect",
                               "org.gnome.Shell.Introspect", "GetWindows")
        return [Window(w.get("title", ""), w["width"], w["height"], w["client-type"])
                for w in found.values()]

    def screenshot(self, area=None):
        """What the whole screen shows, or an area of it (x, y, width, height)."""
        self._shots += 1
        path = os.path.join(self.home, f"shot-{self._shots}.png")
        shell = ("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                 "org.gnome.Shell.Screenshot")
        if area is None:
            ok, used = self.bus.call(*shell, "Screenshot", "bbs", (False, False, path))
        else:
            ok, used = self.bus.call(*shell, "ScreenshotArea", "iiiibs", (*area, False, path))
        if not ok:
            raise RuntimeError("the shell took no screenshot")
        try:
            data = subprocess.run(["convert", used, "-depth", "8", "ppm:-"], check=True,
                                  capture_output=True, timeout=harness.DEFAULT_TIMEOUT).stdout
        finally:
            os.unlink(used)
        return harness.Image.from_ppm(data)

    # Input.

    def _key_event(self, name, press=None):
        for state in ((True, False) if press is None else (press,)):
            self._remote_call("NotifyKeyboardKeysym", "ub", (KEYSYMS[name], state))

    def key(self, *names):
        """Presses and releases keys (X keysym names), one after another."""
        for name in names:
            self._key_event(name)

    def click(self, x, y, arrived=None):
        """A left click at a point of the screen. Mutter moves the pointer's focus to the
        window under it some time after the motion, and a press that comes first goes where the
        pointer was: `arrived` says when the window under it has it."""
        self._remote_call("NotifyPointerMotionAbsolute", "sdd", (self._stream, x, y))
        if arrived is not None:
            deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
            while not arrived():
                if time.monotonic() > deadline:
                    raise AssertionError(f"the pointer did not reach ({x}, {y})")
                time.sleep(0.01)
        self._remote_call("NotifyPointerButton", "ib", (LEFT_BUTTON, True))
        self._remote_call("NotifyPointerButton", "ib", (LEFT_BUTTON, False))
