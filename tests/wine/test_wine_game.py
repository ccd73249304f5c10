"""tanglepath.exe under Wine: the Linux game's end-to-end tests run again against the Windows
build, and what only Windows could get wrong (text-mode bytes in the score file, the end of
the session).

The whole ring shares one Xvfb and one persistent wineserver in its own prefix: a Wine start
costs about 0.35 s that way instead of 2 s. Both are stopped when the ring ends, and nothing
may be left running on the display.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest
import zipfile

import downloads
import harness
import score_table
import shell_link
from game_screen import NEW_POINT, Sprite, load_bmp, scaled_mismatch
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
        left = harness.stop_processes_on_display(_display.name, _display.process.pid)
        if left:
            raise AssertionError("processes left behind on the ring's display: " +
                                 "; ".join(left))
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
    def test_a_name_pasted_from_the_clipboard_is_cut_to_the_box(self):
        program, window = self.start_game()
        self.assertTrue(self.play_until_a_food_is_eaten(window), "a food eaten")
        prompt = self.display.find_window(name="^Form4$", timeout=30)
        # The X clipboard, which Wine hands to the game as CF_UNICODETEXT.
        text = os.path.join(self.workdir, "clipboard.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write("Zo\u00eb Quokka-Smith")
        self.enterContext(harness.Program(
            self.display, ["xclip", "-quiet", "-selection", "clipboard", "-i", text],
            self.workdir))
        self.display.key("ctrl+a", "ctrl+v")
        self.save_screenshot(self.display.screenshot(prompt), "name-pasted")
        self.display.click(prompt, 168 + 33, 41 + 12)
        self.display.wait_gone(prompt)
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        with open(self.score_file(), "rb") as f:
            self.assertEqual(f.read()[:10], b"Zo\xeb Quokka")

    def score_file(self):
        return os.path.join(self.workdir, "hsco.dat")


class WindowsOnly(UnderWine, harness.E2ETestCase):
    def start_game(self):
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        window = self.display.find_window(name="^Tanglepath$")
        return program, window

    def score_file(self):
        return os.path.join(self.workdir, "hsco.dat")

    def prepared_table(self):
        """Every byte that a text-mode file would change: CR LF, ^Z (end of file) and FF FF,
        in names and in points (2573 is 0D 0A, 6682 is 1A 1A, 3354 is 1A 0D). Every entry holds
        more points than a snake left alone can score on its way to the wall, so a game that
        ends by itself neither asks for a name nor changes the table."""
        names = [b"\r\n\x1a\xff\xff\r\n\x1a\xff\x00", b"A\x1aB\r\nC\x00\x00\x00\x00",
                 b"\n\n\n\n\n\n\n\n\n\n", b"\xff" * 10, b"Ada\x00\x00\x00\x00\x00\x00\x00",
                 b"\r" * 10, b"\x1a" * 10, b"Z\x00\x00\x00\x00\x00\x00\x00\x00\x00"]
        points = [65535, 2573, 2570, 2573, 6682, 3354, 3338, 2586]
        return b"".join(name + p.to_bytes(2, "little") for name, p in zip(names, points))

    def shows_picture(self, image, name, left, top):
        rows = load_bmp(name)
        return all(image.pixel(left + x, top + y) == colour
                   for y, row in enumerate(rows) for x, colour in enumerate(row))

    def test_buttons_show_their_pictures_and_a_press_dragged_away_is_no_click(self):
        # The snake of the start reaches the wall meanwhile, perhaps after a food.
        table = score_table.write_full(self.workdir)
        program, window = self.start_game()
        buttons = {"NEW": 248, "SCORE": 289, "ABOUT": 329, "EXIT": 369}
        image = self.display.wait_for_screen(
            window, lambda image: all(self.shows_picture(image, name + "1", 527, top)
                                      for name, top in buttons.items()))
        for name, top in buttons.items():
            self.assertTrue(self.shows_picture(image, name + "1", 527, top), name)

        # The press captures the mouse: the pressed picture shows, and a release away from
        # the button is no click.
        self.display.run("xdotool", "mousemove", "--window", str(window), "562", "349",
                         "mousedown", "1")
        pressed = self.display.wait_for_screen(
            window, lambda image: self.shows_picture(image, "ABOUT2", 527, 329))
        self.assertTrue(self.shows_picture(pressed, "ABOUT2", 527, 329))
        self.display.run("xdotool", "mousemove", "--window", str(window), "200", "200",
                         "mouseup", "1")
        released = self.display.wait_for_screen(
            window, lambda image: self.shows_picture(image, "ABOUT1", 527, 329))
        self.assertTrue(self.shows_picture(released, "ABOUT1", 527, 329))
        self.assertEqual(self.display.find_windows(name="^About$", timeout=0, count=0), [])
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertTrue(score_table.saved_again(table), "the table written")

    def test_a_drag_on_the_frame_moves_the_window_and_the_about_box_follows(self):
        # The snake of the start reaches the wall meanwhile, perhaps after a food.
        table = score_table.write_full(self.workdir)
        program, window = self.start_game()
        start = self.display.geometry(window)
        x, y = start.x + 3, start.y + 3  # the frame around the board
        self.display.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1",
                         "mousemove", str(x + 60), str(y + 40), "mousemove", str(x + 120),
                         str(y + 80), "mouseup", "1")
        moved = harness.Geometry(start.x + 120, start.y + 80, 600, 450)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while self.display.geometry(window) != moved and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.display.geometry(window), moved)
        self.display.click(window, 527 + 35, 329 + 20)
        about = self.display.find_window(name="^About$")
        self.assertEqual(self.display.geometry(about),
                         harness.Geometry(moved.x + 75, moved.y + 75, 450, 300))
        self.display.key("Escape")
        self.display.wait_gone(about)
        self.assertTrue(program.running())
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertTrue(score_table.saved_again(table), "the table written")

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

    def windows_path(self, path):
        return subprocess.run(["winepath", "-w", path], env=self.display.environment(
            _wine_environment()), capture_output=True, check=True).stdout.decode().strip()

    def test_without_a_console_the_failure_shows_in_a_message_box(self):
        # Started as Explorer starts it: by the shell, with no standard handles at all.
        os.mkdir(self.score_file())
        exe = self.windows_path(harness.binary("TANGLEPATH_BINARY"))
        subprocess.run(["wine", "start", "/d", self.windows_path(self.workdir), exe],
                       env=self.display.environment(_wine_environment()),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30, check=True)
        window = self.display.find_window(name="^Tanglepath$")
        self.display.key("Escape")
        box = self.display.find_window(name="^tanglepath$")
        self.save_screenshot(self.display.screenshot(), "message-box")
        self.display.key("Return")
        self.display.wait_gone(box)
        self.display.wait_gone(window)

    def test_alt_f4_closes_as_the_window_system_would_and_writes_nothing(self):
        table = self.prepared_table()
        with open(self.score_file(), "wb") as f:
            f.write(table)
        program, window = self.start_game()
        self.display.click(window, 527 + 35, 329 + 20)
        about = self.display.find_window(name="^About$")
        self.display.key("alt+F4")
        self.display.wait_gone(about)
        self.assertTrue(program.running(), "Alt+F4 closed the About window, not the game")
        self.display.key("alt+F4")
        self.assertEqual(program.wait(), 0)
        with open(self.score_file(), "rb") as f:
            self.assertEqual(f.read(), table)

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



class Downloads(downloads.MadeOnce, UnderWine, harness.E2ETestCase):
    """The zip and the installer of a Windows player's download, unpacked, installed, played and
    removed again in the ring's prefix."""

    UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tanglepath"

    def wine(self, *args, check=True):
        result = subprocess.run(["wine"] + list(args),
                                env=self.display.environment(_wine_environment()),
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if check and result.returncode != 0:
            raise AssertionError(f"wine {' '.join(args)}: exit status {result.returncode}: "
                                 f"{result.stderr.decode(errors='replace')}")
        return result

    def unix_path(self, windows_path):
        return subprocess.run(["winepath", "-u", windows_path], env=self.display.environment(
            _wine_environment()), capture_output=True, check=True).stdout.decode().strip()

    def known_folder(self, variable):
        """A folder of the prefix's user as Windows names it (%APPDATA%, say)."""
        out = self.wine("cmd", "/c", "echo", f"%{variable}%").stdout.decode().strip()
        self.assertNotIn("%", out)
        return out

    def key_values(self):
        """The Uninstall key's values as {name: (type, data)}, or None when it is missing."""
        result = self.wine("reg", "query", self.UNINSTALL_KEY, check=False)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode(errors="replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return values

    def clear_install(self):
        """The prefix outlives the ring: take away what an earlier, broken run left."""
        self.wine("reg", "delete", self.UNINSTALL_KEY, "/f", check=False)
        for path in (self.install_dir, self.table_dir):
            shutil.rmtree(path, ignore_errors=True)
        if os.path.exists(self.shortcut):
            os.remove(self.shortcut)

    def setUp(self):
        super().setUp()
        self.install_windows = self.known_folder("LOCALAPPDATA") + r"\Programs\Tanglepath"
        self.install_dir = self.unix_path(self.install_windows)
        self.table_dir = self.unix_path(self.known_folder("APPDATA") + r"\Tanglepath")
        self.shortcut = self.unix_path(
            self.known_folder("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs"
            r"\Tanglepath.lnk")
        self.clear_install()
        self.addCleanup(self.clear_install)

    def play_and_quit(self, args, cwd):
        program = self.start(args, cwd=cwd)
        window = self.display.find_window(name="^Tanglepath$")
        self.assertEqual(self.display.geometry(window), harness.Geometry.centred(600, 450))
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)

    def test_the_portable_game_keeps_its_table_in_its_own_folder(self):
        with zipfile.ZipFile(self.zip) as archive:
            archive.extractall(self.workdir)
        folder = os.path.join(self.workdir, downloads.PACKAGE)
        self.play_and_quit([os.path.join(folder, "tanglepath.exe")], folder)
        self.assertEqual(os.path.getsize(os.path.join(folder, "hsco.dat")), 96)
        self.assertFalse(os.path.exists(self.table_dir))

    def test_install_play_and_remove_without_a_window_leaves_only_the_table(self):
        self.wine(self.installer, "/S")
        self.assertEqual(sorted(os.listdir(self.install_dir)),
                         ["LICENSE.txt", "OFL.txt", "README.txt", "Uninstall.exe",
                          "tanglepath.exe"])

        link = shell_link.read(self.shortcut)
        game = self.install_windows + r"\tanglepath.exe"
        self.assertEqual((link["target"], link["arguments"], link["working_dir"]),
                         (game, "--user-scores", self.install_windows))
        self.assertEqual((link["icon_location"], link["icon_index"]), (game, 0))
        self.assertEqual(link["name"], "Steer a growing snake to food and mystery prizes")

        uninstaller = f'"{self.install_windows}\\Uninstall.exe"'
        values = self.key_values()
        self.assertEqual({name: data for name, (_, data) in values.items() if name in (
            "DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "UninstallString",
            "QuietUninstallString")}, {
            "DisplayName": "Tanglepath", "DisplayVersion": downloads.VERSION,
            "Publisher": "The Tanglepath developers", "DisplayIcon": game + ",0",
            "UninstallString": uninstaller, "QuietUninstallString": uninstaller + " /S"})

        # Started as the shortcut starts it, from anywhere: the table goes to %APPDATA%.
        self.play_and_quit([os.path.join(self.install_dir, "tanglepath.exe"),
                            link["arguments"]], self.workdir)
        table = os.path.join(self.table_dir, "hsco.dat")
        self.assertEqual(os.path.getsize(table), 96)
        self.assertEqual(os.listdir(self.workdir), [])
        with open(table, "rb") as f:
            saved = f.read()

        # The uninstaller hands its work to a copy of itself in %TEMP% and returns at once, as
        # on Windows; what it removes is gone when that copy is done.
        self.wine(os.path.join(self.install_dir, "Uninstall.exe"), "/S")
        deadline = time.monotonic() + 60
        while (os.path.exists(self.install_dir) or os.path.exists(self.shortcut) or
               self.key_values() is not None) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(self.install_dir))
        self.assertFalse(os.path.exists(self.shortcut))
        self.assertIsNone(self.key_values())
        with open(table, "rb") as f:
            self.assertEqual(f.read(), saved)


class XInputPads(UnderWine, harness.E2ETestCase):
    """A copy of the game beside a test-only xinput1_4.dll whose pads the test scripts
    (xinput_stub.c says what that covers and what it does not)."""

    A, B, X, Y, BACK = 0x1000, 0x2000, 0x4000, 0x8000, 0x0020

    def setUp(self):
        super().setUp()
        self.states = os.path.join(self.workdir, "pads.txt")
        self.slots = [[0, 0, 0, 0, 0] for _ in range(4)]
        self.write()

    def write(self, slot=None, buttons=None, x=None, y=None, connected=None):
        if slot is not None:
            state = self.slots[slot]
            state[1] += 1  # XInput's packet number: the state changed
            for i, value in ((0, connected), (2, buttons), (3, x), (4, y)):
                if value is not None:
                    state[i] = int(value)
        with open(self.states + ".new", "w") as f:
            f.write("".join(f"{c} {p} {b:x} {x} {y}\n" for c, p, b, x, y in self.slots))
        os.replace(self.states + ".new", self.states)

    def hold_until_shown(self, window, slot, button, picture, corner):
        """Holds a button until the window shows its pressed picture at `corner`, then lets it
        go: the game has read the press, however long the machine took to run it."""
        pressed = load_bmp(picture)
        self.write(slot, buttons=button)
        held = self.display.wait_for_screen(
            window, lambda image: scaled_mismatch(image, *corner, pressed, 1) is None)
        self.assertIsNone(scaled_mismatch(held, *corner, pressed, 1), picture + " while held")
        self.write(slot, buttons=0)

    def start_game(self):
        folder = os.path.join(self.workdir, "game")
        os.mkdir(folder)
        shutil.copy(harness.binary("TANGLEPATH_BINARY"), folder)
        shutil.copy(harness.binary("TANGLEPATH_XINPUT_STUB"), folder)
        overrides = os.environ.get("WINEDLLOVERRIDES", "")
        program = self.start(
            [os.path.join(folder, "tanglepath.exe")],
            env={"WINEDLLOVERRIDES": overrides + ";xinput1_4=n,b",
                 "TANGLEPATH_TEST_XINPUT": "Z:" + self.states.replace("/", "\\")})
        return program, self.display.find_window(name="^Tanglepath$")

    def test_buttons_and_the_stick_of_a_pad_connected_at_start(self):
        # The steered snake reaches the wall soon, perhaps after a food.
        table = score_table.write_full(self.workdir)
        self.write(0, connected=1)
        program, window = self.start_game()
        # A new game, steered while its snake is young however long the start took.
        head = Sprite("HEAD")
        self.display.click(window, *NEW_POINT)
        self.display.wait_for_screen(window, lambda image: len(head.find(image)) == 1)
        self.write(0, y=-30000)  # down, as XInput's up-positive stick has it
        turned = self.display.wait_for_screen(
            window, lambda image: len(head.find(image)) == 1 and head.find(image)[0][1] > 11)
        self.assertGreater(head.find(turned)[0][1], 11, "the stick turned the snake down")
        self.write(0, y=0)

        self.hold_until_shown(window, 0, self.X, "ABOUT2", (527, 329))
        about = self.display.find_window(name="^About$")
        self.write(0, buttons=self.A)
        ok = load_bmp("OK2")
        held = self.display.wait_for_screen(
            about, lambda image: scaled_mismatch(image, 52, 234, ok, 1) is None)
        self.assertIsNone(scaled_mismatch(held, 52, 234, ok, 1), "OK pressed while A is held")
        self.write(0, buttons=0)
        self.display.wait_gone(about)
        self.hold_until_shown(window, 0, self.BACK, "EXIT2", (527, 369))
        self.assertEqual(program.wait(), 0)
        self.assertTrue(score_table.saved_again(table), "the table written")

    def test_a_pad_plugged_in_later_and_one_unplugged(self):
        # The snake of the start reaches the wall meanwhile, perhaps after a food.
        table = score_table.write_full(self.workdir)
        program, window = self.start_game()
        # Empty slots are looked at every few seconds; a button held when the pad is first
        # seen counts as pressed then.
        self.write(2, connected=1)
        self.hold_until_shown(window, 2, self.Y, "SCORE2", (527, 289))
        scores = self.display.find_window(name="^Form3$")
        self.write(2, connected=0)  # unplugged: nothing else changes
        time.sleep(0.3)
        self.assertTrue(self.display.find_windows(name="^Form3$", timeout=0, count=0),
                        "the high-score window stays when a pad goes")
        self.write(3, connected=1, buttons=self.B)
        self.display.wait_gone(scores)
        self.write(3, buttons=0)
        self.assertTrue(program.running())
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertTrue(score_table.saved_again(table), "the table written")


if __name__ == "__main__":
    unittest.main()
