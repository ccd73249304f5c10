"""Playing in the browser: a result entered at game over, typed partly through an input
method, listed in the high-score window, saved to the origin's storage on Escape and still
there after a reload; a reload writes nothing; a save that fails says so and the game ends."""

import time
import unittest

from game_page import RED, SCORES, GameTestCase, canvas_image

ENDED = "document.body.dataset.ended === 'true'"


class Play(GameTestCase):
    def high_score_names(self):
        self.page.click("Tanglepath", *SCORES)
        self.page.wait_window("Form3")
        self.page.wait_for("true")
        deadline = time.monotonic() + 10
        while canvas_image(self.page, "Form3", 35, 60, 120, 16).count(RED) == 0:
            self.assertLess(time.monotonic(), deadline, "the high-score window shows names")
            time.sleep(0.05)
        image = canvas_image(self.page, "Form3", 0, 0, 250, 300)
        self.page.key("Escape")
        self.page.wait_gone("Form3")
        return image

    def test_a_result_is_entered_listed_saved_and_kept_after_a_reload(self):
        main = self.start_game()
        self.play_until_a_food_is_eaten()
        prompt = self.page.wait_window("Form4", timeout=60)
        self.assertEqual((prompt["left"], prompt["top"]), (main["left"] + 175, main["top"] + 185))
        self.page.key("a", modifiers=2)  # Ctrl+A
        self.page.insert_text("Ada ")
        self.page.compose("Zoë")
        self.page.compose("中")  # not in the names' code page: refused
        self.save_screenshot(self.page.screenshot("Form4"), "name-prompt")
        self.page.click("Form4", 168 + 33, 41 + 12)
        self.page.wait_gone("Form4")

        listed = self.high_score_names()
        self.save_screenshot(listed, "high-scores")
        # The list is drawn on black: every other pixel of a name's box is its ink.
        self.assertGreater(120 * 16 - listed.count((0, 0, 0), 35, 60, 120, 16), 60,
                           "the name shows")
        self.assertEqual(listed.count((0, 0, 0), 35, 80, 120, 16), 120 * 16, "entry 1 is empty")

        self.page.key("Escape")
        self.page.wait_for(ENDED, what="the page to say the game has ended")
        table = bytes(self.page.stored_file("hsco.dat"))
        self.assertEqual(len(table), 96)
        self.assertEqual(table[:8], b"Ada Zo\xeb\0")
        self.assertGreaterEqual(int.from_bytes(table[10:12], "little"), 4, "at least one food")
        self.assertEqual(table[12:], bytes(84))

        self.page.reload()
        self.start_game()
        again = self.high_score_names()
        self.assertEqual(again.crop(0, 60, 250, 20).rgb, listed.crop(0, 60, 250, 20).rgb,
                         "the same name and points after a reload")

    def test_a_reload_writes_nothing_and_escape_saves_and_ends_the_page(self):
        self.start_game()
        self.page.reload()
        self.start_game()
        self.assertIsNone(self.page.stored_file("hsco.dat"), "a close request writes nothing")
        self.page.key("Escape")
        self.page.wait_for(ENDED, what="the end of the game")
        self.assertEqual(bytes(self.page.stored_file("hsco.dat")), bytes(96))
        self.assertEqual(self.page.evaluate("document.querySelectorAll('canvas').length"), 0)
        status = self.page.evaluate("document.getElementById('tp-status').innerText")
        self.assertIn("The game has ended.", status)
        link = self.page.evaluate(
            "(() => { const a = document.querySelector('#tp-status a'); "
            "const r = a.getBoundingClientRect(); return [a.innerText, r.x + 2, r.y + 2]; })()")
        self.assertEqual(link[0], "Play again")
        self.page.evaluate("window.tanglepathOldDocument = true")
        self.page.mouse("mousePressed", link[1], link[2])
        self.page.mouse("mouseReleased", link[1], link[2], buttons=0)
        self.page.wait_for("!window.tanglepathOldDocument && document.readyState === 'complete'")
        self.start_game()


class FailedSave(GameTestCase):
    # A browser that refuses the page any storage, as some privacy settings do.
    before_load = ("Object.defineProperty(window, 'indexedDB', {get() { return {open() { "
                   "throw new DOMException('storage is off', 'SecurityError'); }}; }});")

    def test_a_failed_save_reports_on_the_console_and_the_game_ends(self):
        self.start_game()
        self.page.key("Escape")
        self.page.wait_for(ENDED, what="the end of the game")
        self.page.drain_events()
        self.assertIn(("error", "Cannot open output file."), self.page.console)
        self.assertIn("The game has ended.",
                      self.page.evaluate("document.getElementById('tp-status').innerText"))


if __name__ == "__main__":
    unittest.main()
