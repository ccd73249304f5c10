"""The real game under Xvfb presents only the cells that changed at each tick: what the window
shows then equals what a present of the whole frame shows, at a display scale of 1 and 2."""

import signal
import subprocess
import unittest

import harness
import score_table
from game_screen import (BOARD_LEFT, BOARD_TOP, CROSSING, GAME_OVER_BANNER, load_bmp,
                         scaled_mismatch)

ABOUT_BUTTON = (527, 329)


def first_difference(image, other):
    """The first (x, y) where two screenshots of the same size differ, or None."""
    for i in range(0, len(image.rgb), 3):
        if image.rgb[i:i + 3] != other.rgb[i:i + 3]:
            return (i // 3 % image.width, i // 3 // image.width)
    return None


class PartialPresents(harness.E2ETestCase):
    def cover_and_uncover(self, window):
        """Puts another client's window over the whole game window and takes it away. X keeps
        no copy of a covered window here, so the game presents its whole frame again."""
        place = self.display.geometry(window)
        cover = subprocess.Popen(
            ["xev", "-name", "Cover", "-geometry",
             f"{place.width + 20}x{place.height + 20}+{place.x - 10}+{place.y - 10}"],
            env=self.display.environment(), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            covering = self.display.find_window(name="^Cover$")
            covered = self.display.screenshot(window)
        finally:
            cover.terminate()
            cover.wait()
        self.display.wait_gone(covering)
        return covered

    def test_the_window_after_many_ticks_a_modal_and_game_over_is_a_whole_present(self):
        score_table.write_full(self.workdir)
        for scale in (1, 2):
            with self.subTest(scale=scale):
                program = self.start([harness.binary("TANGLEPATH_BINARY"), "--scale", str(scale)])
                try:
                    self.check_partial_presents(program, scale)
                finally:
                    if program.running():
                        program.signal(signal.SIGTERM)
                        program.wait()

    def check_partial_presents(self, program, scale):
        window = self.display.find_window(pid=program.pid, name="^Tanglepath$")
        # Ticks, some of them under the About box, whose closing exposes the board.
        self.display.wait_for_screen(window, lambda image: False, timeout=1.0)
        self.display.click(window, (ABOUT_BUTTON[0] + 35) * scale, (ABOUT_BUTTON[1] + 20) * scale)
        about = self.display.find_window(pid=program.pid, name="^About$")
        self.display.wait_for_screen(window, lambda image: False, timeout=0.5)
        self.display.key("Escape")
        self.display.wait_gone(about)
        self.display.wait_for_screen(window, lambda image: False, timeout=1.0)
        # Up then Left within one tick turns the head onto its neck: game over. The keys reach
        # the game one by one, so a tick may come between them: then the snake runs on to the
        # wall, perhaps eating, and the full table asks for no name, whose window would cover
        # the banner.
        self.display.key("Up", "Left", delay_ms=0)
        banner = load_bmp("GAMEOVER")

        def over(image):
            return scaled_mismatch(image, BOARD_LEFT + GAME_OVER_BANNER[0],
                                   BOARD_TOP + GAME_OVER_BANNER[1], banner, scale) is None

        shown = self.display.wait_for_screen(window, over,
                                             timeout=harness.DEFAULT_TIMEOUT + CROSSING)
        self.assertTrue(over(shown), "the game-over banner")
        covered = self.cover_and_uncover(window)
        self.assertIsNotNone(first_difference(covered, shown), "the cover was seen")
        whole = self.display.wait_for_screen(
            window, lambda image: first_difference(image, shown) is None)
        self.save_screenshot(shown, f"partial-scale-{scale}")
        self.assertIsNone(first_difference(whole, shown),
                          "what the partial presents left differs from a whole present")
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
