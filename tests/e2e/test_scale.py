"""The real game at a display scale of 2 under Xvfb: twice the size, every pixel doubled, input
mapped back."""

import unittest

import harness
import score_table
from game_screen import (BOARD_LEFT, BOARD_TOP, CROSSING, GAME_OVER_BANNER, load_bmp,
                         scaled_mismatch)

SCALE = 2
NEW_BUTTON = (527, 248)
ABOUT_BUTTON = (527, 329)


def doubled_matches(image, left, top, rows):
    """Whether the image shows `rows` at logical (left, top), every pixel doubled; returns the
    first window pixel that differs, or None."""
    return scaled_mismatch(image, left, top, rows, SCALE)


class ScaledGame(harness.E2ETestCase):
    def start_game(self, *args, env=None):
        program = self.start([harness.binary("TANGLEPATH_BINARY"), *args], env=env)
        window = self.display.find_window(name="^Tanglepath$")
        return program, window

    def wait_shows(self, window, left, top, rows, timeout=harness.DEFAULT_TIMEOUT):
        image = self.display.wait_for_screen(
            window, lambda image: doubled_matches(image, left, top, rows) is None, timeout)
        return image, doubled_matches(image, left, top, rows)

    def test_twice_the_size_centred_with_the_new_button_doubled_and_pressed(self):
        program, window = self.start_game("--scale", "2")
        self.assertEqual(self.display.geometry(window), harness.Geometry.centred(1200, 900))
        image, differs = self.wait_shows(window, *NEW_BUTTON, load_bmp("NEW1"))
        self.assertIsNone(differs, "NEW1 with every pixel doubled")
        self.save_screenshot(image, "scale-2")

        # Held down on the button's last window pixel, bottom right: still the button.
        x, y = (NEW_BUTTON[0] + 70) * SCALE - 1, (NEW_BUTTON[1] + 40) * SCALE - 1
        self.display.run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                         "mousedown", "1")
        try:
            _, differs = self.wait_shows(window, *NEW_BUTTON, load_bmp("NEW2"))
            self.assertIsNone(differs, "NEW2 while held")
        finally:
            self.display.run("xdotool", "mouseup", "1")
        _, differs = self.wait_shows(window, *NEW_BUTTON, load_bmp("NEW1"))
        self.assertIsNone(differs, "NEW1 again once released")

        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertEqual(program.stderr(), "")

    def test_the_variable_scales_and_the_option_wins_over_it(self):
        for args, size in ((["--scale", "1"], (600, 450)), ([], (1200, 900))):
            with self.subTest(args=args):
                program, window = self.start_game(*args, env={"TANGLEPATH_SCALE": "2"})
                self.assertEqual(self.display.geometry(window), harness.Geometry.centred(*size))
                self.display.key("Escape")
                self.assertEqual(program.wait(), 0)

    def test_the_board_is_whole_after_play_a_closed_window_and_game_over(self):
        # Only what changes is presented; whatever was missed would leave a bead or a food
        # behind on the game-over board, which must be exactly the background and the banner.
        score_table.write_full(self.workdir)
        program, window = self.start_game("--scale", "2")
        self.display.wait_for_screen(window, lambda image: False, timeout=1.5)
        self.display.click(window, (ABOUT_BUTTON[0] + 35) * SCALE, (ABOUT_BUTTON[1] + 20) * SCALE)
        about = self.display.find_window(name="^About$")
        self.assertEqual(self.display.geometry(about), harness.Geometry.centred(900, 600))
        self.display.key("Escape")
        self.display.wait_gone(about)
        # Up then Left within one tick turns the head onto its neck: game over. A tick may come
        # between the two keys: then the snake runs on to the wall, perhaps eating, and the
        # full table asks for no name, whose window would cover the board.
        self.display.key("Up", "Left", delay_ms=0)
        board = load_bmp("BSNAKE")
        banner = load_bmp("GAMEOVER")
        for y, row in enumerate(banner):
            board[GAME_OVER_BANNER[1] + y][GAME_OVER_BANNER[0]:GAME_OVER_BANNER[0] + len(row)] = row
        image, differs = self.wait_shows(window, BOARD_LEFT, BOARD_TOP, board,
                                         harness.DEFAULT_TIMEOUT + CROSSING)
        self.save_screenshot(image, "game-over")
        self.assertIsNone(differs, "the game-over board, every pixel doubled")
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
