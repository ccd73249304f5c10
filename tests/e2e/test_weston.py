"""The real game on Weston, the reference Wayland compositor and no wlroots one: Weston runs as
a window of its own Xvfb, which gives it a seat with the X server's keyboard and pointer, and
its output is read off that window. Weston places new windows where it likes, so the game's
main window is found on the screen by its New button."""

import os
import subprocess
import time
import unittest

import harness
import score_table
from game_screen import NEW_POINT, Sprite, find_window, load_bmp

OUTPUT = (1024, 768)  # Weston's output, drawn at the top left of the X screen
NEW = (527, 248)  # the New button's top-left pixel, client coordinates


class Weston(harness.E2ETestCase):
    def setUp(self):
        super().setUp()
        env = self.display.environment()
        runtime = env["XDG_RUNTIME_DIR"]
        socket = "wayland-tanglepath"
        log = self.enterContext(open(os.path.join(self.workdir, "weston.log"), "wb"))
        self.compositor = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={OUTPUT[0]}",
             f"--height={OUTPUT[1]}", f"--socket={socket}", "--idle-time=0"],
            env=dict(env, HOME=self.workdir), cwd=self.workdir, stdin=subprocess.DEVNULL,
            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.addCleanup(harness._kill_group, self.compositor)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while not os.path.exists(os.path.join(runtime, socket + ".lock")) or not any(
                title == "Weston Compositor - screen0" for _, title in self.display.windows()):
            if self.compositor.poll() is not None or time.monotonic() > deadline:
                self.fail("weston did not start")
            time.sleep(0.05)
        self.socket = socket
        # The pointer rests on the output, whose X window then has the keyboard too.
        self.display.run("xdotool", "mousemove", "5", str(OUTPUT[1] - 5))

    def start_game(self):
        return self.start([harness.binary("TANGLEPATH_BINARY")],
                          env={"WAYLAND_DISPLAY": self.socket, "SDL_VIDEODRIVER": "wayland"})

    @staticmethod
    def main_window(image):
        """The main window's top-left corner on the screen; None while it does not show."""
        return find_window(image, "NEW1", NEW)

    def test_shows_its_pictures_is_steered_and_writes_the_table(self):
        # The steered snake reaches the wall soon, perhaps after a food.
        table = score_table.write_full(self.workdir)
        game = self.start_game()
        first = self.display.wait_for_screen(
            None, lambda image: self.main_window(image) is not None)
        origin = self.main_window(first)
        self.assertIsNotNone(origin, "the main window shows")
        new = load_bmp("NEW1")
        self.assertTrue(all(first.pixel(origin[0] + NEW[0] + x, origin[1] + NEW[1] + y) ==
                            new[y][x] for y in range(40) for x in range(70)),
                        "the New button, pixel for pixel")
        head = Sprite("HEAD")

        def heads(image):
            return head.find(image, *origin)

        # A new game, steered while its snake is young however long the start took.
        self.display.run("xdotool", "mousemove", str(origin[0] + NEW_POINT[0]),
                         str(origin[1] + NEW_POINT[1]), "click", "1")
        running = self.display.wait_for_screen(None, lambda image: len(heads(image)) == 1)
        self.save_screenshot(running, "running")
        (column, row), = heads(running)
        self.assertEqual(row, 10, "heading right along row 10")
        self.display.key("Down")
        turned = self.display.wait_for_screen(
            None, lambda image: len(heads(image)) == 1 and heads(image)[0][1] > 11)
        self.assertGreater(heads(turned)[0][1], 11, "the snake went down")
        self.display.key("Escape")
        self.assertEqual(game.wait(), 0, game.stderr())
        self.assertEqual(game.stderr(), "", "nothing said on the way")
        self.assertTrue(score_table.saved_again(table), "the table written")


if __name__ == "__main__":
    unittest.main()
