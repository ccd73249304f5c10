"""The About window of the real game under Xvfb."""

import unittest

import harness
import score_table
from game_screen import NEW_POINT, GameOver, Sprite


class AboutWindow(harness.E2ETestCase):
    def test_opens_centred_closes_with_escape_and_the_game_goes_on(self):
        # A snake that reaches the wall while the window is up may have eaten on its way.
        table = score_table.write_full(self.workdir)
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        window = self.display.find_window(name="^Tanglepath$")
        head, over = Sprite("HEAD"), GameOver()

        def heads(image):
            return head.find(image)

        # A new game, whose snake runs under the About window however long the start took.
        self.display.click(window, *NEW_POINT)
        before = heads(self.display.wait_for_screen(window, heads))
        self.assertTrue(before, "the new game's snake")
        self.display.click(window, 527 + 35, 329 + 20)
        about = self.display.find_window(name="^About$")
        self.assertEqual(self.display.geometry(about), harness.Geometry.centred(450, 300))
        self.save_screenshot(self.display.wait_for_screen(about, lambda image: True), "about")
        self.display.key("Escape")
        self.display.wait_gone(about)
        self.assertTrue(program.running(), "Escape closed the About window, not the game")

        # The board ticked on under the About window: the head is further on, or has reached
        # the wall.
        def went_on(image):
            return heads(image) and heads(image) != before or over.shown(image)

        self.assertTrue(went_on(self.display.wait_for_screen(window, went_on)),
                        "the game ran on under the About window")
        # And the main window plays on: a new game there ticks.
        self.display.click(window, *NEW_POINT)
        first = heads(self.display.wait_for_screen(window, heads))
        after = self.display.wait_for_screen(
            window, lambda image: heads(image) and heads(image) != first)
        self.assertTrue(first, "the snake of a game started after the About window")
        self.assertTrue(heads(after) and heads(after) != first, "the game is still running")
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertTrue(score_table.saved_again(table), "the table written")


if __name__ == "__main__":
    unittest.main()
