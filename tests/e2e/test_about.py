"""The About window of the real game under Xvfb."""

import unittest

import harness
from game_screen import Sprite


class AboutWindow(harness.E2ETestCase):
    def test_opens_centred_closes_with_escape_and_the_game_goes_on(self):
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        window = self.display.find_window(name="^Tanglepath$")
        self.display.click(window, 527 + 35, 329 + 20)
        about = self.display.find_window(name="^About$")
        self.assertEqual(self.display.geometry(about), harness.Geometry.centred(450, 300))
        self.save_screenshot(self.display.wait_for_screen(about, lambda image: True), "about")
        self.display.key("Escape")
        self.display.wait_gone(about)
        self.assertTrue(program.running(), "Escape closed the About window, not the game")

        head = Sprite("HEAD")
        before = self.display.wait_for_screen(window, lambda image: head.find(image))
        after = self.display.wait_for_screen(
            window, lambda image: head.find(image) and head.find(image) != head.find(before))
        self.assertNotEqual(head.find(after), head.find(before), "the game is still running")
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
