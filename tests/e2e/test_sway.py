"""The real game on a Wayland desktop, under a headless sway: the pictures on the screen, a
steered snake, the score file, keys from a brand-new virtual keyboard."""

import os
import re
import shutil
import time
import unittest

import harness
import score_table
import sway
import test_recording
from game_screen import NEW_POINT, Sprite, load_bmp, scaled_mismatch
from virtual_pads import VirtualPads

NEW = (527, 248)  # the New button's top-left corner, client coordinates


class SwayCase(unittest.TestCase):
    """A game under its own sway, with the session's keyboard unless told otherwise."""

    keyboard = True

    def setUp(self):
        self.session = sway.Session(keyboard=self.keyboard).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.game = self.session.copy_in(harness.binary("TANGLEPATH_BINARY"))
        self.workdir = os.path.join(self.session.home, "work")
        os.mkdir(self.workdir)
        self.session.own(self.workdir)
        # What the recording test's player does, on this desktop.
        self.display = self.session

    def start_game(self):
        process = self.session.start([self.game], self.workdir)
        self.addCleanup(self.report, process)
        return process, self.session.find_window("Tanglepath")

    def report(self, process):
        # The Wayland client library's own log, when asked for, is read by the test instead.
        lines = [line for line in process.errors if not re.match(r"\[\s*\d+\.\d+\]", line)]
        if lines:
            print("\n".join(lines))

    def wait_exit(self, process):
        try:
            return process.wait(timeout=harness.DEFAULT_TIMEOUT)
        except Exception:
            self.fail("the game did not end")

    def wait_for_screen(self, window, condition):
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while True:
            image = self.session.screenshot(window)
            if condition(image) or time.monotonic() > deadline:
                return image
            time.sleep(0.05)

    def save(self, image, label):
        folder = os.environ.get("TANGLEPATH_E2E_ARTIFACTS") or os.path.join(
            os.path.dirname(self.session.home), "tanglepath-e2e-screenshots")
        os.makedirs(folder, exist_ok=True)
        image.save_png(os.path.join(folder, f"{self.id()}.{label}.png"))


class Sway(SwayCase):
    def test_shows_its_pictures_is_steered_and_writes_the_table(self):
        # The steered snake reaches the wall soon, perhaps after a food.
        table = score_table.write_full(self.workdir)
        self.session.own(table)
        process, window = self.start_game()
        self.assertEqual((window.geometry.width, window.geometry.height), (600, 450))
        self.assertTrue(window.floating, "a fixed-size window floats at its size")
        self.assertIn(window.border, ("none", "csd"), "no title bar")

        head = Sprite("HEAD")
        new = load_bmp("NEW1")

        def shows_new(image):
            return all(image.pixel(NEW[0] + x, NEW[1] + y) == new[y][x]
                       for y in range(0, 40, 3) for x in range(0, 70, 3))

        self.assertTrue(shows_new(self.wait_for_screen(window, shows_new)),
                        "the New button shows its picture")

        # A new game, steered while its snake is young however long the start took.
        self.session.click(window, *NEW_POINT)
        first = self.wait_for_screen(window, lambda image: len(head.find(image)) == 1)
        self.save(first, "running")
        (column, row), = head.find(first)
        self.assertEqual(row, 10, "heading right along row 10")
        self.session.key("Down")
        turned = self.wait_for_screen(
            window, lambda image: len(head.find(image)) == 1 and head.find(image)[0][1] > 11)
        self.save(turned, "steered")
        self.assertGreater(head.find(turned)[0][1], 11, "the snake went down")

        self.session.key("Escape")
        self.assertEqual(self.wait_exit(process), 0, process.errors)
        self.assertTrue(score_table.saved_again(table), "the table written")

    # The recording test's player: steers to the food by the screen, reads the score.
    play_until_a_food_is_eaten = test_recording.Recording.play_until_a_food_is_eaten
    score_shows_points = test_recording.Recording.score_shows_points

    def test_a_result_is_recorded_under_a_typed_name(self):
        process, window = self.start_game()
        first = self.wait_for_screen(
            window, lambda image: image.count((0, 0, 128), 532, 216, 49, 13) > 0)
        self.zero_ink = first.count((0, 0, 128), 532, 216, 49, 13)
        self.play_until_a_food_is_eaten(window)

        # Left alone, the snake runs into a wall and the game asks for a name.
        prompt = self.session.find_window("Form4", timeout=30)
        self.session.type("Ada Quokka")
        # For people to look at; the keys and the click below reach the game in their order.
        self.save(self.session.screenshot(prompt), "name-prompt")
        self.session.click(prompt, 168 + 33, 41 + 12)
        self.session.wait_gone("Form4")
        self.session.key("Escape")
        self.assertEqual(self.wait_exit(process), 0, process.errors)
        with open(os.path.join(self.workdir, "hsco.dat"), "rb") as f:
            table = f.read()
        self.assertEqual(table[:10], b"Ada Quokka")
        self.assertGreaterEqual(int.from_bytes(table[10:12], "little"), 4, "at least the food")

    def test_a_tile_of_another_size_shows_the_picture_whole_and_the_rest_plain(self):
        process, window = self.start_game()
        self.session.message("command", '[title="^Tanglepath$"] floating disable')
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while not self.session.find_window("Tanglepath").geometry.width > 600:
            if time.monotonic() > deadline:
                self.fail("sway kept the window floating")
            time.sleep(0.05)
        tile = self.session.find_window("Tanglepath")
        new = load_bmp("NEW1")

        def whole_and_plain(image):
            return (all(image.pixel(NEW[0] + x, NEW[1] + y) == new[y][x]
                        for y in range(0, 40, 3) for x in range(0, 70, 3)) and
                    image.count((0, 0, 0), 600, 0, tile.geometry.width - 600, 450) ==
                    (tile.geometry.width - 600) * 450)

        image = self.wait_for_screen(tile, whole_and_plain)
        self.save(image, "tiled")
        self.assertTrue(whole_and_plain(image))
        self.session.key("Escape")
        self.assertEqual(self.wait_exit(process), 0, process.errors)

    def test_on_a_doubled_output_the_window_gets_buffers_of_the_output_pixels(self):
        # A compositor that enlarges a small buffer may blur it; a buffer of the output's own
        # pixels, each of the game's pixels a block of four, needs no enlarging.
        self.session.message("command", "output * resolution 2560x1800 scale 2")
        process = self.session.start([self.game], self.workdir, {"WAYLAND_DEBUG": "client"})
        self.addCleanup(self.report, process)
        window = self.session.find_window("Tanglepath")
        self.assertEqual((window.geometry.width, window.geometry.height), (600, 450),
                         "the window keeps its size in the output's logical pixels")
        new = load_bmp("NEW1")

        def doubled(image):
            return image.width == 1200 and all(
                image.pixel(2 * (NEW[0] + x) + dx, 2 * (NEW[1] + y) + dy) == new[y][x]
                for y in range(40) for x in range(70) for dy in (0, 1) for dx in (0, 1))

        image = self.wait_for_screen(window, doubled)
        self.save(image, "doubled-output")
        self.assertTrue(doubled(image), "the New button, each pixel a block of four")
        self.session.key("Escape")
        self.assertEqual(self.wait_exit(process), 0)
        requests = [line for line in process.errors if " -> " in line]
        self.assertTrue(any(re.search(r"\.set_buffer_scale\(2\)", line) for line in requests))
        self.assertTrue(any(re.search(r"\.create_buffer\(.*, 1200, 900, \d+, \d+\)", line)
                            for line in requests), "a buffer of the main window's 1200 x 900")

    # Told from outside to draw without SDL's renderer, which Wayland windows need.
    NO_SURFACE = {"SDL_FRAMEBUFFER_ACCELERATION": "0"}
    MESSAGE = 'cannot draw in the window "Tanglepath"'

    def test_a_window_that_cannot_draw_stops_the_start_up_with_an_error_box(self):
        # SDL shows its error box on Wayland through zenity, as a desktop with GTK has it.
        self.assertIsNotNone(shutil.which("zenity"), "scripts/test installs zenity")
        process = self.session.start([self.game], self.workdir, self.NO_SURFACE)
        self.addCleanup(self.report, process)
        box = self.session.find_window("Tanglepath")
        node = self.wait_for_node(lambda node: node.get("pid") and node.get("focused"))
        self.assertEqual(node.get("app_id"), "zenity")
        with open(f"/proc/{node['pid']}/cmdline", "rb") as f:
            arguments = f.read().decode(errors="replace").split("\0")
        self.assertTrue(any(self.MESSAGE in argument for argument in arguments), arguments)
        self.save(self.session.screenshot(box), "error-box")
        self.assertIsNone(process.poll(), "the game waits for the box to be dismissed")

        self.session.key("Return")
        self.assertEqual(self.wait_exit(process), 1)
        self.assertEqual(self.session.windows(), [], "no window of the game was shown")

    def test_a_window_that_cannot_draw_stops_the_start_up_with_a_line_without_a_box(self):
        env = dict(self.NO_SURFACE, PATH=self.path_without("zenity"))
        process = self.session.start([self.game], self.workdir, env)
        self.addCleanup(self.report, process)
        self.assertEqual(self.wait_exit(process), 1)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while not any(self.MESSAGE in line for line in process.errors):
            if time.monotonic() > deadline:
                self.fail(f"no line on stderr: {process.errors}")
            time.sleep(0.05)
        self.assertEqual(self.session.windows(), [], "no window was shown")

    def wait_for_node(self, condition):
        """The first window in sway's tree that meets the condition, once there is one."""
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while True:
            found = []

            def walk(node):
                if condition(node):
                    found.append(node)
                for child in node.get("nodes", []) + node.get("floating_nodes", []):
                    walk(child)

            walk(self.session.message("get_tree"))
            if found:
                return found[0]
            if time.monotonic() > deadline:
                self.fail("no such window")
            time.sleep(0.05)

    def path_without(self, program):
        """A PATH that finds every program the session's PATH finds but one."""
        folder = os.path.join(self.session.home, "without-" + program)
        os.mkdir(folder)
        for directory in os.environ.get("PATH", "/usr/bin:/bin").split(os.pathsep):
            if not os.path.isdir(directory):
                continue
            for name in os.listdir(directory):
                link = os.path.join(folder, name)
                if name != program and not os.path.lexists(link):
                    os.symlink(os.path.join(directory, name), link)
        return folder


class Pad(SwayCase):
    """The game played with a pad on Wayland, the pad a test-only virtual SDL game controller
    (virtual_pads.py says what that covers and what it does not)."""

    def test_the_stick_steers_and_the_buttons_open_and_close_the_windows(self):
        # The steered snake reaches the wall soon, perhaps after a food.
        table = score_table.write_full(self.workdir)
        self.session.own(table)
        pads = VirtualPads(self.session.home,
                           self.session.copy_in(harness.binary("TANGLEPATH_E2E_VIRTUAL_PAD")))
        self.session.own(pads.path)
        self.addCleanup(pads.close)
        process = self.session.start([self.game], self.workdir, pads.environment())
        self.addCleanup(self.report, process)
        window = self.session.find_window("Tanglepath")
        pads.connect()
        pads.attach(1)

        # A new game, steered while its snake is young however long the start took.
        head = Sprite("HEAD")
        self.session.click(window, *NEW_POINT)
        self.wait_for_screen(window, lambda image: len(head.find(image)) == 1)
        pads.axis(1, "lefty", 32767)
        turned = self.wait_for_screen(
            window, lambda image: len(head.find(image)) == 1 and head.find(image)[0][1] > 11)
        self.assertGreater(head.find(turned)[0][1], 11, "the stick turned the snake down")
        pads.axis(1, "lefty", 0)

        # X opens About; A shows its OK pressed while held and closes it; Y, then B.
        pads.press(1, "x")
        about = self.session.find_window("About")
        pads.down(1, "a")
        ok = load_bmp("OK2")
        held = self.wait_for_screen(about, lambda image: scaled_mismatch(image, 52, 234, ok, 1)
                                    is None)
        self.assertIsNone(scaled_mismatch(held, 52, 234, ok, 1), "OK pressed while A is held")
        pads.up(1, "a")
        self.session.wait_gone("About")
        pads.press(1, "y")
        self.session.find_window("Form3")
        pads.press(1, "b")
        self.session.wait_gone("Form3")

        pads.press(1, "back")
        self.assertEqual(self.wait_exit(process), 0, process.errors)
        self.assertTrue(score_table.saved_again(table), "the table written")


class NewKeyboard(SwayCase):
    """No keyboard until wtype makes one: the game's first keymap comes with the first keys."""

    keyboard = False

    def test_keys_from_a_new_keyboard_at_once(self):
        # Each wtype call is a new virtual keyboard whose keys follow its keymap at once. The
        # game must not fall over on them, so Escape is sent again until one ends it. The
        # snake steered down meanwhile may reach the wall after a food.
        self.session.own(score_table.write_full(self.workdir))
        for run in range(8):
            with self.subTest(run=run):
                process, window = self.start_game()
                self.session.run("wtype", "-k", "Down", "-k", "Left")
                deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
                while process.poll() is None and time.monotonic() < deadline:
                    self.session.run("wtype", "-k", "Escape")
                    try:
                        process.wait(timeout=1)
                    except Exception:
                        pass
                self.assertEqual(process.poll(), 0, process.errors)


if __name__ == "__main__":
    unittest.main()
