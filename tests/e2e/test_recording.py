"""Playing for real: eat a food, enter a name at game over, find it in the file and the
high-score window."""

import os
import time
import unittest

import harness
from game_screen import FoodSeeker

# Headings, as the arrow keys set them.
KEYS = {(1, 0): "Right", (-1, 0): "Left", (0, 1): "Down", (0, -1): "Up"}


class Recording(harness.E2ETestCase):
    def start_game(self):
        """Starts the game and waits for its first frame; returns the program and its window."""
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        window = self.display.find_window(name="^Tanglepath$")
        first = self.display.wait_for_screen(
            window, lambda image: image.count((0, 0, 128), 532, 216, 49, 13) > 0)
        self.zero_ink = first.count((0, 0, 128), 532, 216, 49, 13)
        return program, window

    def type_name_then_quit(self, program, prompt, name, label):
        """Types the name into the prompt, takes OK, quits with Escape; returns the file."""
        self.display.run("xdotool", "type", "--delay", "60", name)
        self.save_screenshot(self.display.screenshot(prompt), label)
        self.display.click(prompt, 168 + 33, 41 + 12)
        self.display.wait_gone(prompt)
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        with open(os.path.join(self.workdir, "hsco.dat"), "rb") as f:
            return f.read()

    def play_until_a_food_is_eaten(self, window, restart_with_new=True):
        """Steers the head to the food, one turn per tick, reading both from the screen. On a
        slow machine a stale screenshot can steer the snake into a wall: then it starts a new
        game with the New button and tries again, or, when the pointer must not move, returns
        False."""
        seeker = FoodSeeker()
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline:
            image = self.display.screenshot(window)
            if self.score_shows_points(image):
                return True
            move = seeker.step(image)
            if move == FoodSeeker.NEW_GAME:
                if not restart_with_new:
                    return False
                self.display.click(window, 527 + 35, 248 + 20)  # New
                seeker.restart()
            elif move:
                self.display.key(KEYS[move])
        self.fail("no food eaten within 90 s")

    def score_shows_points(self, image):
        # The read-out shows navy digits; "0" has ink in the middle column only when it is
        # wider: count navy pixels instead, a 4 has more of them than a 0.
        return image.count((0, 0, 128), 532, 216, 49, 13) > 0 and \
            image.count((0, 0, 128), 532, 216, 49, 13) != self.zero_ink

    def test_a_result_is_recorded_saved_and_listed(self):
        program, window = self.start_game()
        self.play_until_a_food_is_eaten(window)

        # Left alone, the snake runs into a wall and the game asks for a name.
        prompt = self.display.find_window(name="^Form4$", timeout=30)
        self.assertEqual(self.display.geometry(prompt), harness.Geometry.centred(250, 80))
        self.display.key("ctrl+a")
        table = self.type_name_then_quit(program, prompt, "Ada Quokka", "name-prompt")
        self.assertEqual(len(table), 96)
        self.assertEqual(table[:10], b"Ada Quokka")
        points = int.from_bytes(table[10:12], "little")
        self.assertGreaterEqual(points, 4, "at least the one food")
        self.assertEqual(table[12:], bytes(84))

        # Started again, the high-score window lists the name.
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        window = self.display.find_window(name="^Tanglepath$")
        self.display.click(window, 527 + 35, 289 + 20)
        scores = self.display.find_window(name="^Form3$")
        self.assertEqual(self.display.geometry(scores), harness.Geometry.centred(250, 300))
        image = self.display.wait_for_screen(
            scores, lambda image: image.count((255, 0, 0), 35, 60, 120, 16) > 25)
        self.save_screenshot(image, "high-scores")
        # Fully inked pixels of the unhinted bold name; an empty row has none.
        self.assertGreater(image.count((255, 0, 0), 35, 60, 120, 16), 25, "the name shows")
        self.assertEqual(image.count((255, 0, 0), 35, 80, 120, 16), 0, "entry 1 is empty")
        self.display.key("Escape")
        self.display.wait_gone(scores)
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)

    def test_a_name_typed_straight_into_the_first_prompt_is_kept_whole(self):
        # The pointer rests outside every window all through: no enter event, no click and no
        # focus change comes before the first key of the name.
        self.display.run("xdotool", "mousemove", "0", "0")
        for _ in range(5):
            program, window = self.start_game()
            if self.play_until_a_food_is_eaten(window, restart_with_new=False):
                break
            self.display.key("Escape")
            self.assertEqual(program.wait(), 0)
        else:
            self.fail("no food eaten in five games")

        prompt = self.display.find_window(name="^Form4$", timeout=30)
        table = self.type_name_then_quit(program, prompt, "zed", "name-typed-straight")
        self.assertEqual(table[:4], b"zed\0")


if __name__ == "__main__":
    unittest.main()
