"""A headless KWin for the end-to-end tests: kwin_wayland on a virtual output in a session bus
of its own, keys and clicks through its fake-input protocol (e2e_kwin_input), pictures through
its ScreenShot2 D-Bus interface, and the window list from a KWin script; and kwin_x11 on an
Xvfb.

    with kwin.Session(xwayland=False) as session:
        game = session.start([binary], cwd)
        image = session.screenshot()
"""

import json
import os
import shutil
import subprocess
import threading
import time

import desktop_scenario
import desktops
import harness
import privatebus

SOCKET = "tanglepath-kwin"


class Window:
    def __init__(self, title, x, y, width, height):
        self.title = title
        self.x, self.y, self.width, self.height = x, y, width, height


# Prints every window KWin manages, between markers, on KWin's log.
WINDOW_SCRIPT = """
const found = workspace.clientList().map(c => ({title: c.caption, x: c.frameGeometry.x,
    y: c.frameGeometry.y, width: c.frameGeometry.width, height: c.frameGeometry.height}));
print("tanglepath-windows %d " + JSON.stringify(found));
"""


class Session:
    def __init__(self, xwayland=False):
        self.xwayland = xwayland
        self.home = None
        self.bus = None
        self.compositor = None
        self.input = None
        self.x_display = None
        self.x_authority = None
        self.left_behind = []
        self._processes = []
        self._log = None
        self._log_lines = []
        self._log_changed = threading.Condition()
        self._scripts = 0

    def __enter__(self):
        self.home = harness.private_folder("tanglepath-kwin-")
        try:
            self.bus = privatebus.Bus(self.home, "session").__enter__()
            # The installed binary carries a file capability (to raise its own limits), which a
            # sandbox without that capability refuses to start; a plain copy starts anywhere.
            compositor = os.path.join(self.home, "kwin_wayland")
            shutil.copy(shutil.which("kwin_wayland"), compositor)
            self.compositor = self._spawn(
                [compositor, "--virtual", "--width", str(harness.SCREEN_WIDTH), "--height",
                 str(harness.SCREEN_HEIGHT), "--socket", SOCKET, "--no-lockscreen",
                 "--no-global-shortcuts", "--no-kactivities"] +
                (["--xwayland"] if self.xwayland else []), stderr=subprocess.PIPE)
            threading.Thread(target=self._read_log, daemon=True).start()
            self.bus.wait_for_name("org.kde.KWin", self.compositor)
            deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
            while not os.path.exists(os.path.join(self.home, SOCKET + ".lock")):
                if self.compositor.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("kwin_wayland did not start")
                time.sleep(0.02)
            if self.xwayland:
                self.x_display, self.x_authority = desktop_scenario.find_xwayland(
                    self.compositor)
            self.input = self._spawn([harness.binary("TANGLEPATH_E2E_KWIN_INPUT")],
                                     {"WAYLAND_DISPLAY": SOCKET}, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=None)
            if self.input.stdout.readline() != b"ready\n":
                raise RuntimeError("the fake input did not start")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        harness.stop_processes(self._processes)
        self._processes = []
        if self.home is not None:
            self.left_behind = desktop_scenario.stop_processes_in(self.home)
        if self.bus is not None:
            self.bus.__exit__(None, None, None)
            self.bus = None
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None
        return False

    def environment(self, extra=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_RUNTIME_DIR": self.home, "DBUS_SESSION_BUS_ADDRESS": self.bus.address,
               # Programs may use fake input and take screenshots without asking the user.
               "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1", "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"}
        env.update(extra or {})
        return env

    def _spawn(self, args, extra=None, cwd=None, stdin=subprocess.DEVNULL,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL):
        process = subprocess.Popen(list(args), env=self.environment(extra), cwd=cwd or self.home,
                                   stdin=stdin, stdout=stdout, stderr=stderr,
                                   start_new_session=True)
        self._processes.append(process)
        return process

    def _read_log(self):
        for raw in self.compositor.stderr:
            with self._log_changed:
                self._log_lines.append(raw.decode(errors="replace").rstrip("\n"))
                self._log_changed.notify_all()

    def start(self, args, cwd, env=None):
        extra = {"WAYLAND_DISPLAY": SOCKET}
        if self.xwayland:
            extra = {"DISPLAY": self.x_display, "XAUTHORITY": self.x_authority or ""}
        extra.update(env or {})
        process = self._spawn(args, extra, cwd=cwd, stderr=subprocess.PIPE)
        return harness.collect_errors(process)

    # Windows and pixels.

    def windows(self):
        self._scripts += 1
        marker = f"tanglepath-windows {self._scripts} "
        path = os.path.join(self.home, f"windows-{self._scripts}.js")
        with open(path, "w") as f:
            f.write(WINDOW_SCRIPT.replace("%d", str(self._scripts)))
        self.bus.call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                "loadScript", "ss", (path, f"tanglepath-{self._scripts}"))
        # Runs the scripts loaded and not yet running: this one.
        self.bus.call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start")
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        with self._log_changed:
            while True:
                line = next((line for line in self._log_lines if marker in line), None)
                if line is not None:
                    break
                if time.monotonic() > deadline:
                    raise RuntimeError("the window script printed nothing")
                self._log_changed.wait(0.1)
        self.bus.call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                      "s", (f"tanglepath-{self._scripts}",))
        os.unlink(path)
        return [Window(w["title"], w["x"], w["y"], w["width"], w["height"])
                for w in json.loads(line.split(marker, 1)[1])]

    def screenshot(self, area=None):
        """What the whole screen shows, as KWin's workspace picture gives it, or an area of
        it (x, y, width, height)."""
        read_end, write_end = os.pipe()
        try:
            try:
                results, = self.bus.call("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                         "org.kde.KWin.ScreenShot2", "CaptureWorkspace", "a{sv}h",
                                         ({}, write_end))
            finally:
                os.close(write_end)
            chunks = []
            while True:
                chunk = os.read(read_end, 1 << 20)
                if not chunk:
                    break
                chunks.append(chunk)
        finally:
            os.close(read_end)
        data = b"".join(chunks)
        width, height, stride = results["width"], results["height"], results["stride"]
        # 32-bit pixels of QImage's formats, in memory blue, green, red, alpha.
        rgb = bytearray(width * height * 3)
        rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
        rgb[0::3], rgb[1::3], rgb[2::3] = rows[2::4], rows[1::4], rows[0::4]
        return desktop_scenario.crop(harness.Image(width, height, bytes(rgb)), area)

    # Input.

    def _send(self, command):
        self.input.stdin.write(f"{command}\n".encode())
        self.input.stdin.flush()
        if self.input.stdout.readline() != b"ok\n":
            raise RuntimeError(f"the fake input stopped at {command!r}")

    def key(self, *names):
        self._send("key " + " ".join(names))

    def click(self, x, y, arrived=None):
        """A left click at a point of the screen; KWin moves the pointer's focus as it takes
        the motion, before the press."""
        self._send(f"click {x} {y}")


class X11Session:
    """kwin_x11 managing an Xvfb of its own, in a session bus of its own, without compositing:
    the pictures are the X server's, the keys and clicks XTEST's."""

    def __init__(self):
        self.display = None
        self.bus = None
        self.home = None
        self.manager = None
        self.left_behind = []
        self._processes = []

    def __enter__(self):
        self.home = harness.private_folder("tanglepath-kwin-x11-")
        try:
            self.display = harness.Display().__enter__()
            self.bus = privatebus.Bus(self.home, "session").__enter__()
            self.manager = self._spawn(["kwin_x11"], {"KWIN_COMPOSE": "N"})
            self.bus.wait_for_name("org.kde.KWin", self.manager)
            # Announced is not yet managing: a window it lists shows that it takes new ones.
            desktops.WindowManager(self.display, "kwin_x11")._probe()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        harness.stop_processes(self._processes)
        self._processes = []
        if self.display is not None:
            self.left_behind = harness.stop_processes_on_display(self.display.name,
                                                                 self.display.process.pid)
        if self.bus is not None:
            self.bus.__exit__(None, None, None)
            self.bus = None
        if self.display is not None:
            self.display.__exit__(None, None, None)
            self.display = None
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None
        return False

    def _spawn(self, args, extra=None, cwd=None, stderr=subprocess.DEVNULL):
        env = self.display.environment({"HOME": self.home,
                                        "DBUS_SESSION_BUS_ADDRESS": self.bus.address,
                                        **(extra or {})})
        process = subprocess.Popen(list(args), env=env, cwd=cwd or self.home,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=stderr, start_new_session=True)
        self._processes.append(process)
        return process

    def start(self, args, cwd, env=None):
        process = self._spawn(args, env, cwd=cwd, stderr=subprocess.PIPE)
        return harness.collect_errors(process)

    def windows(self):
        found = []
        for window, title in desktops.clients(self.display):
            try:
                g = self.display.geometry(window)
            except RuntimeError:
                continue  # gone meanwhile
            found.append(Window(title, g.x, g.y, g.width, g.height))
        return found

    def screenshot(self, area=None):
        return desktop_scenario.crop(self.display.screenshot(), area)

    def key(self, *names):
        self.display.key(*names)

    def click(self, x, y, arrived=None):
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1")
