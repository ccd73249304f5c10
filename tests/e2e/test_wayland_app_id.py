"""On a Wayland desktop the game's window carries the desktop entry's name as its app ID, so
that docks group it with its launcher. Checked in the requests the game sends to a headless
sway, as the Wayland client library logs them."""

import os
import pwd
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import harness

APP_ID = "org.tanglepath.tanglepath"


def as_player():
    """sway will not run as root: under root, compositor and game run as nobody."""
    if os.getuid() != 0:
        return [], None
    nobody = pwd.getpwnam("nobody")
    return ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
            "--clear-groups"], nobody


class WaylandAppId(unittest.TestCase):
    def setUp(self):
        self.prefix, nobody = as_player()
        self.home = tempfile.mkdtemp(prefix="tanglepath-wayland-")
        self.addCleanup(shutil.rmtree, self.home, True)
        os.chmod(self.home, 0o700)
        game = os.path.join(self.home, "tanglepath")
        shutil.copy(harness.binary("TANGLEPATH_BINARY"), game)
        os.chmod(game, 0o755)
        config = os.path.join(self.home, "config")
        with open(config, "w") as f:
            f.write("swaybg_command -\nxwayland disable\n")
        if nobody is not None:
            for path in (self.home, game, config):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
        self.game = game
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.home}
        self.compositor = self.spawn(
            ["sway", "-c", config],
            {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
             "WLR_RENDERER": "pixman"}, subprocess.DEVNULL)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while not any(re.fullmatch(r"wayland-\d+", n) for n in os.listdir(self.home)):
            if self.compositor.poll() is not None or time.monotonic() > deadline:
                self.fail("sway did not start")
            time.sleep(0.05)
        self.display = next(n for n in os.listdir(self.home) if re.fullmatch(r"wayland-\d+", n))

    def spawn(self, args, extra, stderr):
        process = subprocess.Popen(self.prefix + args, env=dict(self.env, **extra),
                                   cwd=self.home, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr,
                                   start_new_session=True)
        self.addCleanup(harness._kill_group, process)
        return process

    def test_the_window_asks_for_the_desktop_entry_as_its_app_id(self):
        game = self.spawn([self.game],
                          {"WAYLAND_DISPLAY": self.display, "SDL_VIDEODRIVER": "wayland",
                           "WAYLAND_DEBUG": "client"}, subprocess.PIPE)
        found = threading.Event()
        app_ids = []

        def read():
            for line in game.stderr:
                match = re.search(rb'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', line)
                if match:
                    app_ids.append(match.group(1).decode())
                    found.set()
            found.set()

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        self.assertTrue(found.wait(harness.DEFAULT_TIMEOUT), "no window within the time")
        self.assertEqual(app_ids[:1], [APP_ID])
        harness._kill_group(game)
        reader.join(timeout=5)
        game.stderr.close()


if __name__ == "__main__":
    unittest.main()
