"""Runs real programs under Xvfb and drives them as a user would.

Python standard library only. The X tools it calls: Xvfb, xdotool, xwininfo, xprop, ImageMagick's
import, and the e2e_close_window helper built next to the tests.

    class MyTest(harness.E2ETestCase):
        def test_something(self):
            program = self.start([harness.binary("TANGLEPATH_E2E_DEMO")])
            window = self.display.find_window(pid=program.pid)
            self.display.key("Left")
            program.expect("key 37")
            self.display.close_request(window)
            self.assertEqual(program.wait(), 0)

Every test case gets its own Xvfb on a free display and a fresh working directory, and every
process it starts is killed when the test ends, whether it passed or not.
"""

import atexit
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024

# How long a test waits for something the program should do at once. Generous, because ctest -j
# runs many programs and X servers side by side.
DEFAULT_TIMEOUT = 10.0

# The layer counts a second press within 500 ms as a double click; keep test clicks apart.
CLICK_SPACING = 0.6


def _children():
    """This process's living children, from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] != "Z" and int(fields[1]) == os.getpid():
            found.append(int(entry))
    return found


def _stop_children():
    """Kills every process this one started that still runs, with the session it leads: the
    servers, desktops and games of a run stopped before its tests could end them."""
    for pid in _children():
        for kill in (os.killpg, os.kill):
            try:
                kill(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass


def _interrupted(signum, frame):
    raise KeyboardInterrupt(f"stopped by signal {signum}")


# A run stopped from outside (a timeout's SIGTERM, a closed terminal) unwinds as an interrupt,
# and on the way out nothing it started is left running.
atexit.register(_stop_children)
for _signal in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(_signal, _interrupted)


def binary(variable):
    """The path of a built program, passed by CTest in an environment variable."""
    path = os.environ.get(variable)
    if not path:
        raise RuntimeError(f"{variable} is not set; run the end-to-end tests through ctest")
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"{variable}={path} is not an executable")
    return path


def _kill_group(process, grace=2.0):
    """Ends a process started in its own session, and everything it started."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def stop_processes(processes):
    """Ends processes started in sessions of their own, the last started first, and closes the
    pipes to them."""
    for process in reversed(processes):
        _kill_group(process)
        for stream in (process.stdin, process.stdout, process.stderr):
            if stream is not None:
                stream.close()


def collect_errors(process):
    """Gathers the lines a process started with stderr=PIPE writes there, as they come, in
    process.errors; process.reader is the thread that reads them. Returns the process."""
    process.errors = []

    def read():
        for line in process.stderr:
            process.errors.append(line.decode(errors="replace").rstrip("\n"))

    process.reader = threading.Thread(target=read, daemon=True)
    process.reader.start()
    return process


def start_server(command, name, detail=lambda: "", **popen):
    """Starts a server in a session of its own that writes one line to a descriptor once it
    serves: `command(fd)` gives its command line. Returns the process and that line, stripped;
    raises, with `detail()` in the message, when the server ends or says nothing in time."""
    ready_read, ready_write = os.pipe()
    process = None
    try:
        process = subprocess.Popen(command(ready_write), pass_fds=(ready_write,),
                                   stdin=subprocess.DEVNULL, start_new_session=True, **popen)
        os.close(ready_write)
        ready_write = None
        line = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not line.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([ready_read], [], [], remaining)[0]:
                raise RuntimeError(f"{name} did not start{detail()}")
            part = os.read(ready_read, 256)
            if not part:
                raise RuntimeError(f"{name} exited{detail()}")
            line += part
        return process, line.decode().strip()
    except BaseException:
        if process is not None:
            _kill_group(process)
        raise
    finally:
        os.close(ready_read)
        if ready_write is not None:
            os.close(ready_write)


def private_folder(prefix):
    """A new temporary folder that only this user may enter: a session's home and runtime
    directory."""
    folder = tempfile.mkdtemp(prefix=prefix)
    os.chmod(folder, 0o700)
    return folder


class Image:
    """A screenshot: rows of (r, g, b) bytes."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1  # the single whitespace byte before the samples
        magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6":
            raise ValueError(f"not a binary PPM: {magic!r}")
        samples = data[pos:]
        if maxval > 255:
            wide = struct.unpack(f">{width * height * 3}H", samples[:width * height * 6])
            samples = bytes(v * 255 // maxval for v in wide)
        elif maxval != 255:
            samples = bytes(v * 255 // maxval for v in samples[:width * height * 3])
        if len(samples) < width * height * 3:
            raise ValueError("PPM data is short")
        return cls(width, height, bytes(samples[:width * height * 3]))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, colour, left=0, top=0, width=None, height=None):
        """How many pixels of a rectangle have exactly this (r, g, b) colour."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        wanted = bytes(colour)
        found = 0
        for y in range(top, top + height):
            row = self.rgb[(y * self.width + left) * 3:(y * self.width + left + width) * 3]
            found += sum(1 for i in range(0, len(row), 3) if row[i:i + 3] == wanted)
        return found

    def save_png(self, path):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (other.x, other.y, other.width,
                                                              other.height)

    def __repr__(self):
        return f"Geometry(x={self.x}, y={self.y}, width={self.width}, height={self.height})"

    @classmethod
    def centred(cls, width, height):
        """Where a window of this size sits when centred on the test screen."""
        return cls((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2, width, height)


def _state_and_start(pid):
    """A process's state letter and its start time, in clock ticks since boot."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        fields = f.read().rsplit(b")", 1)[1].split()
    return fields[0], int(fields[19])


def processes_with(setting, since=0, skip=()):
    """(pid, command line) of every live process but this one and those in `skip`, started at
    or after `since` (clock ticks since boot), whose environment holds `setting`
    ("NAME=value")."""
    wanted = setting.encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in (*skip, os.getpid()):
            continue
        try:
            state, started = _state_and_start(entry)
            if state == b"Z" or started < since:
                continue  # ended and waiting for its parent, or not ours
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except (FileNotFoundError, ProcessLookupError, PermissionError, IndexError):
            continue
        found.append((int(entry), command))
    return found


def kill_found(found):
    """Kills the processes of a processes_with list; returns their command lines."""
    for pid, _ in found:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return [command for _, command in found]


def processes_on_display(name, server):
    """(pid, command line) of every live process started since the X server `server` whose
    environment names its display. Older ones belong to an earlier server of the same
    number."""
    return processes_with("DISPLAY=" + name, _state_and_start(server)[1], (server,))


def stop_processes_on_display(name, server):
    """Kills every process that processes_on_display finds; returns their command lines."""
    return kill_found(processes_on_display(name, server))


class Display:
    """An Xvfb server of its own, and the X tools pointed at it."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.width = width
        self.height = height
        self.name = None
        self.process = None
        self._runtime = None
        self._log = None
        self._last_click = 0.0

    def __enter__(self):
        self._runtime = private_folder("tanglepath-e2e-run-")
        self._log = tempfile.TemporaryFile()
        try:
            # -displayfd lets the server pick a free display itself, without a race between
            # parallel tests, and tells us which one once it accepts connections. -noreset:
            # otherwise the server resets when its last client leaves, and a program started
            # next finds no display while it does.
            self.process, number = start_server(
                lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0",
                            f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
                "Xvfb", lambda: ": " + self.server_log(), stdout=self._log,
                stderr=subprocess.STDOUT)
            self.name = ":" + number
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.process is not None:
            _kill_group(self.process)
            self.process = None
        if self._log is not None:
            self._log.close()
            self._log = None
        if self._runtime is not None:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None
        return False

    def server_log(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def environment(self, extra=None):
        """The environment of a program on this display: SDL left to find X by itself."""
        env = dict(os.environ)
        # No session bus, as on a bare X server: the game must not start one of its own.
        # Nor a display scale from the machine the tests run on.
        for name in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                     "TANGLEPATH_SCALE", "GDK_SCALE"):
            env.pop(name, None)
        env["DISPLAY"] = self.name
        env["XDG_RUNTIME_DIR"] = self._runtime
        env.update(extra or {})
        return env

    def run(self, *command, timeout=DEFAULT_TIMEOUT, check=True):
        result = subprocess.run(list(command), env=self.environment(), capture_output=True,
                                timeout=timeout, stdin=subprocess.DEVNULL)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result

    # Windows.

    def windows(self):
        """(id, title) of every top-level window, bottom of the stack first. Titles are read by
        xwininfo, which, unlike this machine's xdotool, also reads UTF-8 ones (SDL's message
        boxes have those)."""
        out = self.run("xwininfo", "-root", "-children").stdout.decode(errors="replace")
        return [(int(m.group(1), 16), m.group(2) or "")
                for m in re.finditer(r'^\s+(0x[0-9a-fA-F]+) (?:"(.*)"|\(has no name\)):', out,
                                     re.M)]

    def pid_of(self, window):
        # The window may be gone by now; that is no error here.
        result = self.run("xprop", "-id", str(window), "_NET_WM_PID", check=False)
        match = re.search(rb"= (\d+)", result.stdout)
        return int(match.group(1)) if match else None

    def find_windows(self, pid=None, name=None, timeout=DEFAULT_TIMEOUT, count=1):
        """Visible top-level windows of a process and / or whose title matches a regular
        expression, waiting until there are at least `count` of them."""
        if pid is None and name is None:
            raise ValueError("find_windows needs a pid or a name")
        deadline = time.monotonic() + timeout
        while True:
            found = [window for window, title in self.windows()
                     if (name is None or re.search(name, title)) and
                     (pid is None or self.pid_of(window) == pid) and self.is_viewable(window)]
            if len(found) >= count:
                return found
            if time.monotonic() > deadline:
                raise AssertionError(f"no {count} visible window(s) for pid={pid} name={name!r} "
                                     f"after {timeout} s (found {found}); windows: "
                                     f"{self.windows()}")
            time.sleep(0.05)

    def find_window(self, pid=None, name=None, timeout=DEFAULT_TIMEOUT):
        windows = self.find_windows(pid=pid, name=name, timeout=timeout)
        if len(windows) != 1:
            raise AssertionError(f"expected one window for pid={pid} name={name!r}, "
                                 f"found {windows}")
        return windows[0]

    def wait_gone(self, window, timeout=DEFAULT_TIMEOUT):
        """Waits until a window is no longer viewable (hidden or destroyed)."""
        deadline = time.monotonic() + timeout
        while self.is_viewable(window):
            if time.monotonic() > deadline:
                raise AssertionError(f"window {window} still shown after {timeout} s")
            time.sleep(0.05)

    def is_viewable(self, window):
        result = self.run("xwininfo", "-id", str(window), check=False)
        return result.returncode == 0 and b"IsViewable" in result.stdout

    def geometry(self, window):
        out = self.run("xwininfo", "-id", str(window)).stdout.decode()

        def field(label):
            return int(re.search(rf"^\s*{label}:\s*(-?\d+)", out, re.M).group(1))

        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                        field("Width"), field("Height"))

    def title(self, window):
        out = self.run("xwininfo", "-id", str(window)).stdout.decode(errors="replace")
        match = re.search(r'^xwininfo: Window id: \S+ "(.*)"$', out, re.M)
        return match.group(1) if match else ""

    def property(self, window, name):
        """xprop's text for one property of a window, e.g. "_NET_WM_STATE(ATOM) = ...", or ""
        when the window does not have it."""
        out = self.run("xprop", "-id", str(window), name).stdout.decode().strip()
        return "" if "not found" in out or "no such atom" in out else out

    def focused_window(self):
        return int(self.run("xdotool", "getwindowfocus", "-f").stdout.split()[0])

    # Input.

    def key(self, *keysyms, window=None, delay_ms=50):
        """Presses and releases keys (X keysym names such as "Left", "Escape", "a"), `delay_ms`
        apart.

        Without `window` the keys go through XTEST to whichever window has the X focus, exactly
        as a real keyboard's would; that is what shows the program keeps its focus right. With
        `window` they are sent to that window directly (XSendEvent), whatever has the focus.
        """
        command = ["xdotool", "key", "--delay", str(delay_ms)]
        if window is not None:
            command += ["--window", str(window)]
        self.run(*command, *keysyms)

    def click(self, window, x, y, button=1):
        """Moves the pointer to (x, y) of the window and presses and releases a button there.
        Clicks are kept far enough apart that none becomes a double click."""
        wait = self._last_click + CLICK_SPACING - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                 "click", str(button))
        self._last_click = time.monotonic()

    def close_request(self, window):
        """Asks the window to close as a window manager would (WM_DELETE_WINDOW)."""
        self.run(binary("TANGLEPATH_E2E_CLOSE_WINDOW"), str(window))

    # Pixels.

    def screenshot(self, window=None):
        """What the screen shows of a window (or the whole screen)."""
        target = "root" if window is None else str(window)
        data = self.run("import", "-silent", "-window", target, "-depth", "8", "ppm:-").stdout
        return Image.from_ppm(data)

    def wait_for_screen(self, window, condition, timeout=DEFAULT_TIMEOUT):
        """Takes screenshots until `condition(image)` holds (the first paint may lag the
        window's appearance); returns the last one."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.screenshot(window)
            if condition(image):
                return image
            if time.monotonic() > deadline:
                return image
            time.sleep(0.05)


class Program:
    """A program running on a display, with its output collected line by line."""

    def __init__(self, display, args, cwd, env=None):
        self.display = display
        self.args = list(args)
        self.cwd = cwd
        self.env = env
        self.process = None
        self._lines = []
        self._stderr = []
        self._cursor = 0
        self._changed = threading.Condition()
        self._readers = []

    def __enter__(self):
        self.process = subprocess.Popen(
            self.args, cwd=self.cwd, env=self.display.environment(self.env),
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            start_new_session=True)
        for stream, sink in ((self.process.stdout, self._lines),
                             (self.process.stderr, self._stderr)):
            reader = threading.Thread(target=self._read, args=(stream, sink), daemon=True)
            reader.start()
            self._readers.append(reader)
        return self

    def __exit__(self, *exc):
        if self.process is not None:
            _kill_group(self.process)
            for reader in self._readers:
                reader.join(timeout=5)
            self.process.stdout.close()
            self.process.stderr.close()
        return False

    def _read(self, stream, sink):
        for raw in stream:
            with self._changed:
                sink.append(raw.decode(errors="replace").rstrip("\n"))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    @property
    def pid(self):
        return self.process.pid

    def lines(self):
        with self._changed:
            return list(self._lines)

    def stderr(self):
        with self._changed:
            return "\n".join(self._stderr)

    def expect(self, pattern, timeout=DEFAULT_TIMEOUT):
        """Waits for the next output line, after the last one expected, that matches the
        regular expression in full; returns the match."""
        compiled = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                while self._cursor < len(self._lines):
                    line = self._lines[self._cursor]
                    self._cursor += 1
                    match = compiled.fullmatch(line)
                    if match:
                        return match
                remaining = deadline - time.monotonic()
                if remaining <= 0 or (self.process.poll() is not None and
                                      not any(r.is_alive() for r in self._readers)):
                    raise AssertionError(
                        f"no output line matching {pattern!r} within {timeout} s; output:\n" +
                        "\n".join(self._lines) + "\nstderr:\n" + "\n".join(self._stderr))
                self._changed.wait(min(remaining, 0.1))

    def unread(self):
        """Output lines after the last one expected."""
        with self._changed:
            return list(self._lines[self._cursor:])

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """The exit status, once the program has ended (negative: killed by that signal)."""
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.args[0]} still running after {timeout} s") from None
        for reader in self._readers:
            reader.join(timeout=5)
        return status

    def signal(self, number):
        self.process.send_signal(number)


class E2ETestCase(unittest.TestCase):
    """A test case with its own X server (`self.display`) and working directory
    (`self.workdir`). Programs started with `start` are killed when the test ends."""

    def setUp(self):
        super().setUp()
        self.display = self.enterContext(Display())
        # Runs after every program of the test has been stopped, before the display goes.
        self.addCleanup(self._no_process_left_behind)
        self.workdir = self.enterContext(tempfile.TemporaryDirectory(prefix="tanglepath-e2e-"))

    def enterContext(self, manager):
        # unittest's own enterContext arrived in Python 3.11; this works on older ones too.
        result = manager.__enter__()
        self.addCleanup(manager.__exit__, None, None, None)
        return result

    def start(self, args, cwd=None, env=None):
        program = self.enterContext(Program(self.display, args, cwd or self.workdir, env))
        # Runs before the program is killed: what it said, for the log of a failed test.
        self.addCleanup(self._report, program)
        return program

    def _no_process_left_behind(self):
        """A test stops what it started, and what that started: anything still running on
        this test's display (an autolaunched dbus-daemon, say) is stopped and fails the test."""
        left = stop_processes_on_display(self.display.name, self.display.process.pid)
        if left:
            raise AssertionError("processes left behind on the test's display: " +
                                 "; ".join(left))

    @staticmethod
    def _report(program):
        status = program.process.poll()
        sys.stderr.write(f"[{os.path.basename(program.args[0])}: "
                         f"{'running' if status is None else f'exit status {status}'}]\n")
        if program.stderr():
            sys.stderr.write(program.stderr() + "\n")

    def save_screenshot(self, image, label):
        """Keeps a screenshot as a PNG for people to look at; returns its path."""
        folder = os.environ.get("TANGLEPATH_E2E_ARTIFACTS") or os.path.join(
            tempfile.gettempdir(), "tanglepath-e2e-screenshots")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"{self.id()}.{label}.png")
        image.save_png(path)
        return path
