"""The real game played with a gamepad under Xvfb, the pads stood in for by virtual SDL game
controllers (virtual_pads.py says what that covers and what it does not)."""

import os
import unittest

import harness
from game_screen import FoodSeeker, Sprite, load_bmp, scaled_mismatch
from virtual_pads import VirtualPads

# D-pad buttons, by heading.
DPAD = {(1, 0): "dpright", (-1, 0): "dpleft", (0, 1): "dpdown", (0, -1): "dpup"}

NEW = (527, 248)
OK = (52, 234)            # About
SCORES_OK = (82, 232)     # high scores
PROMPT_OK = (168, 41)     # name prompt


def shows(image, picture, at):
    return scaled_mismatch(image, at[0], at[1], load_bmp(picture), 1) is None


class PadCase(harness.E2ETestCase):
    def start_game(self, attach=True):
        self.pads = VirtualPads(self.workdir)
        self.addCleanup(self.pads.close)
        self.program = self.start([harness.binary("TANGLEPATH_BINARY")],
                                  env=self.pads.environment())
        self.window = self.display.find_window(name="^Tanglepath$")
        self.pads.connect()
        if attach:
            self.pads.attach(1)
        return self.program, self.window

    def visible(self, name):
        return self.display.find_windows(name=f"^{name}$", timeout=0, count=0)

    def wait_visible(self, name):
        return self.display.find_window(name=f"^{name}$")

    def held_shows(self, window, button, picture, at, pad=1):
        """Holds a button: whether the window shows `picture` meanwhile; then releases it."""
        self.pads.down(pad, button)
        image = self.display.wait_for_screen(window, lambda image: shows(image, picture, at))
        self.pads.up(pad, button)
        return shows(image, picture, at)

    def head(self, image):
        found = Sprite("HEAD").find(image)
        return found[0] if len(found) == 1 else None


class Pad(PadCase):
    def test_buttons_on_the_main_window_and_the_dialogs(self):
        # A full table: a food eaten on the way asks for no name.
        full = (b"Full".ljust(10, b"\0") + (65535).to_bytes(2, "little")) * 8
        with open(os.path.join(self.workdir, "hsco.dat"), "wb") as f:
            f.write(full)
        written = os.stat(os.path.join(self.workdir, "hsco.dat")).st_ino
        program, window = self.start_game()
        # Start shows New pressed while held and starts a new game: the head goes back.
        before = self.display.wait_for_screen(
            window, lambda image: (self.head(image) or (0,))[0] > 14)
        self.assertTrue(self.held_shows(window, "start", "NEW2", NEW))
        again = self.display.wait_for_screen(
            window, lambda image: self.head(image) is not None and self.head(image)[0] < 14)
        self.assertLess(self.head(again)[0], self.head(before)[0], "a new game")

        # The stick past half its range steers as the arrow keys do.
        self.pads.axis(1, "lefty", 30000)
        down = self.display.wait_for_screen(
            window, lambda image: self.head(image) is not None and self.head(image)[1] > 12)
        self.assertGreater(self.head(down)[1], 12, "the stick turned the snake down")
        self.pads.axis(1, "lefty", 0)

        # X opens About, whose OK picture A presses, and releasing A closes it.
        self.pads.press(1, "x")
        about = self.wait_visible("About")
        self.assertTrue(self.held_shows(about, "a", "OK2", OK), "OK pressed while A is held")
        self.display.wait_gone(about)

        # The main window's buttons do nothing on About; B closes it, as Escape does.
        self.pads.press(1, "x")
        about = self.wait_visible("About")
        for button in ("y", "start", "back", "x"):
            self.pads.press(1, button)
        self.assertTrue(self.visible("About"), "About stayed open")
        self.assertFalse(self.visible("Form3"), "Y did not open the scores over it")
        self.pads.press(1, "b")
        self.display.wait_gone(about)

        # Y opens the high scores, which A and B close the same way.
        self.pads.press(1, "y")
        scores = self.wait_visible("Form3")
        self.assertTrue(self.held_shows(scores, "a", "SCOK2", SCORES_OK))
        self.display.wait_gone(scores)
        self.pads.press(1, "y")
        scores = self.wait_visible("Form3")
        self.pads.press(1, "b")
        self.display.wait_gone(scores)

        # B on the main window is not Escape: the game goes on.
        self.pads.press(1, "b")
        self.pads.press(1, "a")
        self.assertTrue(program.running())

        # Back is Exit: the table is saved and the game ends.
        self.pads.press(1, "back")
        self.assertEqual(program.wait(), 0)
        with open(os.path.join(self.workdir, "hsco.dat"), "rb") as f:
            self.assertEqual(f.read(), full, "saved")
        self.assertNotEqual(os.stat(os.path.join(self.workdir, "hsco.dat")).st_ino, written,
                            "the save put a new file in place")

    def test_steered_by_the_dpad_to_a_food_then_a_at_once_takes_the_name_prompt(self):
        program, window = self.start_game()
        seeker = FoodSeeker()
        zero_ink = self.display.wait_for_screen(
            window, lambda image: image.count((0, 0, 128), 532, 216, 49, 13) > 0).count(
                (0, 0, 128), 532, 216, 49, 13)
        for _ in range(900):
            image = self.display.screenshot(window)
            if image.count((0, 0, 128), 532, 216, 49, 13) not in (0, zero_ink):
                break
            move = seeker.step(image)
            if move == FoodSeeker.NEW_GAME:
                self.pads.press(1, "start")
                seeker.restart()
            elif move:
                self.pads.down(1, DPAD[move])
                self.pads.up(1, DPAD[move])
        else:
            self.fail("no food eaten")
        # A the moment the prompt shows: not lost while the focus moves to it.
        prompt = self.display.find_window(name="^Form4$", timeout=30)
        self.assertTrue(self.held_shows(prompt, "a", "ENOK2", PROMPT_OK))
        self.display.wait_gone(prompt)
        self.pads.press(1, "back")
        self.assertEqual(program.wait(), 0)
        with open(os.path.join(self.workdir, "hsco.dat"), "rb") as f:
            table = f.read()
        self.assertEqual(table[:10], b"Kettlebug\0")
        self.assertGreaterEqual(int.from_bytes(table[10:12], "little"), 4)

    def test_pads_plugged_in_and_out_while_it_runs_and_after_the_game(self):
        program, window = self.start_game(attach=False)
        self.pads.attach(2)
        self.pads.press(2, "x")
        about = self.wait_visible("About")
        self.pads.attach(3)  # a second pad works beside the first
        self.pads.detach(2)  # and unplugging one changes nothing else
        self.assertTrue(self.visible("About"))
        self.pads.press(3, "b")
        self.display.wait_gone(about)
        self.pads.detach(3)

        # The game over, the loop waits for input alone: a pad plugged in then works at once.
        gameover = load_bmp("GAMEOVER")
        over = self.display.wait_for_screen(
            window, lambda image: scaled_mismatch(image, 10 + 28, 10 + 138, gameover, 1) is None,
            timeout=30)
        self.assertIsNone(scaled_mismatch(over, 10 + 28, 10 + 138, gameover, 1), "game over")
        self.pads.attach(4)
        self.pads.press(4, "y")
        scores = self.wait_visible("Form3")
        self.pads.press(4, "b")
        self.display.wait_gone(scores)
        self.assertTrue(program.running())
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)

    def test_a_pad_does_nothing_while_another_program_has_the_focus(self):
        program, window = self.start_game()
        other = self.start([harness.binary("TANGLEPATH_E2E_DEMO")])
        demo = self.display.find_window(pid=other.pid)
        self.display.run("xdotool", "windowfocus", "--sync", str(demo))
        self.pads.press(1, "x")
        self.pads.press(1, "x")
        self.assertFalse(self.visible("About"), "the pad reached a game in the background")
        self.display.run("xdotool", "windowfocus", "--sync", str(window))
        self.pads.press(1, "x")
        about = self.wait_visible("About")
        self.pads.press(1, "b")
        self.display.wait_gone(about)
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
