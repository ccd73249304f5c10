"""A page that cannot start says why, in place of the game, and hangs nothing."""

import unittest

from game_page import GameTestCase

FAILED = "document.body.dataset.ended === 'true' && document.getElementById('tp-status').innerText"


class NoWebAssembly(GameTestCase):
    before_load = "delete window.WebAssembly;"

    def test_the_page_says_the_browser_cannot_run_the_game(self):
        text = self.page.wait_for(FAILED, what="the failure text")
        self.assertIn("does not run WebAssembly", text)
        self.assertEqual(self.page.evaluate("document.querySelectorAll('canvas').length"), 0)


class MissingProgram(GameTestCase):
    hidden = ("tanglepath.wasm",)

    def test_the_page_shows_the_error_instead_of_the_game(self):
        text = self.page.wait_for(FAILED, what="the failure text")
        self.assertIn("Tanglepath cannot start", text)
        self.assertEqual(self.page.evaluate("document.getElementById('tp-status').role"), "alert")
        self.assertEqual(self.page.evaluate("document.querySelectorAll('canvas').length"), 0)


class BrokenCanvas(GameTestCase):
    # A browser whose canvases give no drawing context, as when it is out of graphics memory.
    before_load = "HTMLCanvasElement.prototype.getContext = function () { return null; };"

    def test_an_unexpected_failure_shows_on_the_page_and_nothing_waits(self):
        text = self.page.wait_for(FAILED, what="the failure text")
        self.assertIn("Tanglepath cannot start", text)
        self.assertEqual(self.page.evaluate("document.querySelectorAll('canvas:not([hidden])')"
                                            ".length"), 0)


if __name__ == "__main__":
    unittest.main()
