"""A headless sway for the end-to-end tests: the compositor and the game run as an
unprivileged player (sway will not run as root), screenshots come from grim, clicks and keys
from a virtual pointer and keyboard that last the whole session, as a Wayland desktop would
give them.

    with sway.Session() as session:
        game = session.start([binary], cwd)
        window = session.find_window("Tanglepath")
        image = session.screenshot(window)
"""

import json
import os
import pwd
import re
import shutil
import subprocess
import time

import harness


class Window:
    """A shown window: its title and its place on the output, in pixels."""

    def __init__(self, title, x, y, width, height, floating, border):
        self.title = title
        self.geometry = harness.Geometry(x, y, width, height)
        self.floating = floating
        self.border = border


class Session:
    def __init__(self, keyboard=True):
        """Without a keyboard, the seat has none until a program makes one (wtype does)."""
        self.keyboard = keyboard
        self.home = None
        self.input = None
        self.compositor = None
        self.socket = None
        self.ipc = None
        self._prefix = []
        self._owner = None
        self._processes = []

    def __enter__(self):
        if os.getuid() == 0:
            player = pwd.getpwnam("nobody")
            self._owner = (player.pw_uid, player.pw_gid)
            self._prefix = ["setpriv", f"--reuid={player.pw_uid}", f"--regid={player.pw_gid}",
                            "--clear-groups"]
        # Home and runtime directory in one, private to the player.
        self.home = harness.private_folder("tanglepath-sway-")
        config = os.path.join(self.home, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
        self.own(self.home, config)
        try:
            self.compositor = self._spawn(
                ["sway", "-c", config],
                {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                 "WLR_RENDERER": "pixman"})
            deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
            while self.socket is None or self.ipc is None:
                names = os.listdir(self.home)
                self.socket = next((n for n in names if re.fullmatch(r"wayland-\d+", n)), None)
                self.ipc = next((os.path.join(self.home, n) for n in names
                                 if n.startswith("sway-ipc.")), None)
                if self.compositor.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("sway did not start")
                time.sleep(0.05)
            # The output exists once sway answers for it.
            while not self.message("get_outputs"):
                if time.monotonic() > deadline:
                    raise RuntimeError("sway shows no output")
                time.sleep(0.05)
            # The pointer and keyboard come before any program, which finds the seat with
            # them then.
            output = self.message("get_outputs")[0]["rect"]
            helper = self.copy_in(harness.binary("TANGLEPATH_E2E_WAYLAND_INPUT"))
            self.input = self._spawn([helper, str(output["width"]), str(output["height"])] +
                                     ([] if self.keyboard else ["--no-keyboard"]),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=None)
            if self.input.stdout.readline() != b"ready\n":
                raise RuntimeError("the virtual pointer and keyboard did not start")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        harness.stop_processes(self._processes)
        self._processes = []
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None
        return False

    def copy_in(self, program):
        """A copy of a program that the player may run (the build tree may be closed to
        them); returns its path."""
        copy = os.path.join(self.home, os.path.basename(program))
        shutil.copy(program, copy)
        os.chmod(copy, 0o755)
        self.own(copy)
        return copy

    def own(self, *paths):
        """Hands files to the player, who must read or write them."""
        if self._owner is not None:
            for path in paths:
                os.chown(path, *self._owner)

    def environment(self, extra=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_RUNTIME_DIR": self.home}
        if self.socket is not None:
            env["WAYLAND_DISPLAY"] = self.socket
        env.update(extra or {})
        return env

    def _spawn(self, args, extra=None, cwd=None, stdin=subprocess.DEVNULL,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL):
        process = subprocess.Popen(self._prefix + list(args), env=self.environment(extra),
                                   cwd=cwd or self.home, stdin=stdin, stdout=stdout,
                                   stderr=stderr, start_new_session=True)
        self._processes.append(process)
        return process

    def run(self, *command, timeout=harness.DEFAULT_TIMEOUT):
        result = subprocess.run(self._prefix + list(command), env=self.environment(),
                                capture_output=True, timeout=timeout, stdin=subprocess.DEVNULL,
                                cwd=self.home)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout

    def message(self, kind, payload=None):
        command = ["swaymsg", "-s", self.ipc, "-r", "-t", kind]
        return json.loads(self.run(*command, *([payload] if payload else [])))

    def start(self, args, cwd, env=None):
        """Starts a program as the player, in a session with no X display, as a Wayland
        desktop without Xwayland has; its stderr is collected."""
        return harness.collect_errors(self._spawn(args, env, cwd=cwd, stderr=subprocess.PIPE))

    # Windows.

    def windows(self):
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                rect, inner = node["rect"], node.get("window_rect") or {}
                found.append(Window(node.get("name") or "", rect["x"] + inner.get("x", 0),
                                    rect["y"] + inner.get("y", 0),
                                    inner.get("width", rect["width"]),
                                    inner.get("height", rect["height"]),
                                    node["type"] == "floating_con", node.get("border")))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.message("get_tree"))
        return found

    def find_window(self, title, timeout=harness.DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            found = [w for w in self.windows() if re.fullmatch(title, w.title)]
            if len(found) == 1:
                return found[0]
            if time.monotonic() > deadline:
                raise AssertionError(f"no window {title!r} after {timeout} s; windows: "
                                     f"{[w.title for w in self.windows()]}")
            time.sleep(0.05)

    def wait_gone(self, title, timeout=harness.DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while any(re.fullmatch(title, w.title) for w in self.windows()):
            if time.monotonic() > deadline:
                raise AssertionError(f"window {title!r} still shown after {timeout} s")
            time.sleep(0.05)

    # Pixels and input.

    def screenshot(self, window=None):
        """What the output shows of a window (or the whole output)."""
        region = []
        if window is not None:
            g = self.find_window(window.title).geometry
            region = ["-g", f"{g.x},{g.y} {g.width}x{g.height}"]
        return harness.Image.from_ppm(self.run("grim", *region, "-t", "ppm", "-"))

    def send(self, command):
        """A command to the virtual pointer and keyboard; returns once sway has its input."""
        self.input.stdin.write(f"{command}\n".encode())
        self.input.stdin.flush()
        if self.input.stdout.readline() != b"ok\n":
            raise RuntimeError(f"the virtual pointer and keyboard stopped at {command!r}")

    def key(self, *keysyms):
        """Presses and releases keys (X keysym names) on the session's keyboard."""
        self.send("key " + " ".join(keysyms))

    def click(self, window, x, y):
        """A left click at a client point of a window, through the virtual pointer."""
        g = self.find_window(window.title).geometry
        self.send(f"click {g.x + x} {g.y + y}")

    def type(self, text):
        self.send("text " + text)
