"""tanglepath.exe under Wine: the Linux game's end-to-end tests run again against the Windows
build, and what only Windows could get wrong (text-mode bytes in the score file, the end of
the session).

The whole ring shares one Xvfb and one persistent wineserver in its own prefix: a Wine start
costs about 0.35 s that way instead of 2 s. Both are stopped when the ring ends, and nothing
may be left running on the display.
"""

import os
import signal
import subprocess
import tempfile
import unittest

import harness
import test_about
import test_main_window
import test_recording

PREFIX = os.environ.get("TANGLEPATH_WINE_PREFIX", "")
PREFIX_SCRIPT = os.environ.get("TANGLEPATH_WINE_PREFIX_SCRIPT", "")
_display = None


def _wine_environment(extra=None):
    # No session bus, so none is autolaunched to outlive the ring.
    env = {"WINEPREFIX": PREFIX, "DBUS_SESSION_BUS_ADDRESS": "disabled:"}
    env.update(extra or {})
    return env


def _prefix(action):
    result = subprocess.run([PREFIX_SCRIPT, action], env=_display.environment(_wine_environment()),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=180)
    if result.returncode != 0:
        raise RuntimeError(f"wine-prefix.sh {action} failed: "
                           f"{result.stderr.decode(errors='replace')}")


def setUpModule():
    global _display
    if not PREFIX or not PREFIX_SCRIPT:
        raise RuntimeError("run the Wine ring through ctest")
    _display = harness.Display().__enter__()
    try:
        _prefix("start")
    except BaseException:
        _display.__exit__(None, None, None)
        raise


def tearDownModule():
    try:
        _prefix("stop")
        left = harness.processes_on_display(_display.name, _display.process.pid)
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if left:
            raise AssertionError("processes left behind on the ring's display: " +
                                 "; ".join(command for _, command in left))
    finally:
        _display.__exit__(None, None, None)


class UnderWine:
    """Put before an end-to-end test class: the ring's display, and programs run by wine."""

    def setUp(self):
        unittest.TestCase.setUp(self)
        self.display = _display
        self.workdir = self.enterContext(tempfile.TemporaryDirectory(prefix="tanglepath-wine-"))

    def start(self, args, cwd=None, env=None):
        return super().start(["wine"] + list(args), cwd, _wine_environment(env))


class MainWindow(UnderWine, test_main_window.MainWindow):
    pass


class AboutWindow(UnderWine, test_about.AboutWindow):
    pass


class Recording(UnderWine, test_recording.Recording):
    pass


class WindowsOnly(UnderWine, harness.E2ETestCase):
    def start_game(self):
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        window = self.display.find_window(name="^Tanglepath$")
        return program, window

    def score_file(self):
        return os.path.join(self.workdir, "hsco.dat")

    def prepared_table(self):
        """Every byte that a text-mode file would change: CR LF, ^Z (end of file) and FF FF,
        in names and in points (2573 is 0D 0A, 26 is 1A 00)."""
        names = [b"\r\n\x1a\xff\xff\r\n\x1a\xff\x00", b"A\x1aB\r\nC\x00\x00\x00\x00",
                 b"\n\n\n\n\n\n\n\n\n\n", b"\xff" * 10, b"Ada\x00\x00\x00\x00\x00\x00\x00",
                 b"\r" * 10, b"\x1a" * 10, b"Z\x00\x00\x00\x00\x00\x00\x00\x00\x00"]
        points = [65535, 2573, 2570, 2573, 26, 13, 10, 1]
        return b"".join(name + p.to_bytes(2, "little") for name, p in zip(names, points))

    def test_escape_leaves_the_table_byte_for_byte(self):
        table = self.prepared_table()
        self.assertEqual(len(table), 96)
        with open(self.score_file(), "wb") as f:
            f.write(table)
        program, window = self.start_game()
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        with open(self.score_file(), "rb") as f:
            self.assertEqual(f.read(), table)
        self.assertEqual(sorted(os.listdir(self.workdir)), ["hsco.dat"])

    def test_the_high_score_window_lists_a_table_with_every_odd_byte(self):
        with open(self.score_file(), "wb") as f:
            f.write(self.prepared_table())
        program, window = self.start_game()
        self.display.click(window, 527 + 35, 289 + 20)
        scores = self.display.find_window(name="^Form3$")
        self.assertEqual(self.display.geometry(scores), harness.Geometry.centred(250, 300))
        image = self.display.wait_for_screen(
            scores, lambda image: image.count((255, 0, 0), 180, 60, 60, 16) > 0)
        self.save_screenshot(image, "high-scores")
        self.assertGreater(image.count((255, 0, 0), 180, 60, 60, 16), 0, "65535 shows")
        self.display.key("Escape")
        self.display.wait_gone(scores)
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)

    def test_the_end_of_the_session_ends_the_game_and_writes_nothing(self):
        table = self.prepared_table()
        with open(self.score_file(), "wb") as f:
            f.write(table)
        program, window = self.start_game()
        subprocess.run(["wine", "wineboot", "--end-session"],
                       env=self.display.environment(_wine_environment()),
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=30, check=True)
        self.assertEqual(program.wait(), 0)
        with open(self.score_file(), "rb") as f:
            self.assertEqual(f.read(), table)
        self.assertEqual(sorted(os.listdir(self.workdir)), ["hsco.dat"])


if __name__ == "__main__":
    unittest.main()
