"""The page shows the game's windows as the desktop does: canvases of the windows' sizes, the
main one centred, its pictures pixel for pixel, a modal window centred above it, crisp on a
high-density screen; the board ticks, the arrow keys steer, the mouse rule holds."""

import time
import unittest

from game_page import ABOUT, EXIT, NEW, WINDOWS, GameTestCase, board

# The main window's controls over its background picture, as (left, top, width, height).
FORM1_CONTROLS = [(8, 8, 504, 404), (527, 369, 70, 40), (534, 196, 42, 16), (532, 216, 49, 13),
                  (527, 329, 70, 39), (527, 248, 70, 40), (527, 289, 70, 39)]


class Page(GameTestCase):
    def test_windows_are_canvases_and_the_main_one_shows_its_pictures(self):
        main = self.start_game()
        width, height = self.page.viewport()
        self.assertEqual((main["left"], main["top"], main["width"], main["height"]),
                         ((width - 600) // 2, (height - 450) // 2, 600, 450))
        titles = self.page.evaluate(
            "Array.from(document.querySelectorAll('canvas')).map(c => "
            "[c.title, c.getBoundingClientRect().width || Number(c.style.width.slice(0, -2)),"
            " Number(c.style.height.slice(0, -2)), c.hidden])")
        self.assertEqual([(t, w, h) for t, w, h, _ in titles],
                         [(t, w, h) for t, (w, h) in WINDOWS.items()])
        self.assertEqual([hidden for *_, hidden in titles], [False, True, True, True])

        image = self.page.screenshot("Tanglepath")
        self.save_screenshot(image, "main")
        self.assertShowsPicture(image, "NEW1", 527, 248)
        self.assertShowsPicture(image, "SCORE1", 527, 289)
        self.assertShowsPicture(image, "ABOUT1", 527, 329)
        self.assertShowsPicture(image, "EXIT1", 527, 369)
        self.assertShowsPicture(image, "windows/Form1ScoreCaption", 534, 196)
        self.assertShowsBackground(image)

    def assertShowsBackground(self, image):
        from game_page import load_window_bmp
        rows = load_window_bmp("windows/Form1Background")
        outside = [(x, y) for y in range(450) for x in range(600)
                   if not any(l <= x < l + w and t <= y < t + h for l, t, w, h in FORM1_CONTROLS)]
        wrong = [(x, y) for x, y in outside if image.pixel(x, y) != rows[y][x]]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} background pixels differ")

    def test_the_board_ticks_and_the_arrow_keys_steer(self):
        self.start_game()
        # A listener of the page's own, after the game's: what the browser does with the key.
        self.page.evaluate("window.addEventListener('keydown', (e) => { "
                           "window.pageKeys = (window.pageKeys || []).concat([[e.key, "
                           "e.defaultPrevented]]); })")
        first = self.wait_head(lambda head: True, "the snake's head")
        moved = self.wait_head(lambda head: head[0] > first[0], "a tick to move the head")
        self.assertEqual(moved[1], first[1], "the snake starts heading right")
        self.page.key("ArrowDown")
        turned = self.wait_head(lambda head: head[1] > moved[1], "the head to go down")
        self.page.key("ArrowLeft")
        self.wait_head(lambda head: head[0] < turned[0], "the head to go left")
        self.assertEqual(self.page.evaluate("window.pageKeys"),
                         [["ArrowDown", True], ["ArrowLeft", True]],
                         "the arrow keys do not scroll the page")

    def test_about_opens_centred_over_the_main_window_and_closes_on_escape(self):
        main = self.start_game()
        self.page.click("Tanglepath", *ABOUT)
        about = self.page.wait_window("About")
        self.assertEqual((about["left"], about["top"], about["width"], about["height"]),
                         (main["left"] + 75, main["top"] + 75, 450, 300))
        self.assertGreater(about["zIndex"], self.page.window("Tanglepath")["zIndex"])
        image = self.page.screenshot("About")
        self.save_screenshot(image, "about")
        # The owner takes no input meanwhile: New does not restart the game, and the snake
        # keeps going, unsteered, while About is up.
        before = self.wait_head(lambda head: True, "the head")
        self.page.key("ArrowDown")
        self.page.click("Tanglepath", *NEW)
        later = self.wait_head(lambda head: head[0] > before[0] + 2, "the snake to move on")
        self.assertEqual(later[1], before[1])
        self.page.key("Escape")
        self.page.wait_gone("About")
        self.assertIsNotNone(self.page.window("Tanglepath"), "Escape closed only About")
        self.page.key("ArrowDown")
        self.wait_head(lambda head: head[1] > later[1], "the main window to take keys again")

    def test_a_press_released_off_the_window_is_still_released(self):
        main = self.start_game()
        x, y = main["left"] + EXIT[0], main["top"] + EXIT[1]
        self.page.mouse("mousePressed", x, y)
        self.wait_screen(lambda image: not self.shows(image, "EXIT1", 527, 369),
                         what="the pressed Exit picture")
        self.page.mouse("mouseMoved", 3, 3)  # off the canvas, in the page's corner
        self.page.mouse("mouseReleased", 3, 3, buttons=0)
        self.wait_screen(lambda image: self.shows(image, "EXIT1", 527, 369),
                         what="the released Exit picture")
        before = self.wait_head(lambda head: True, "the head")
        self.wait_head(lambda head: head != before, "the game to go on")
        self.assertIsNone(self.page.evaluate("document.body.dataset.ended || null"))

    def shows(self, image, name, left, top):
        from game_screen import load_bmp
        rows = load_bmp(name)
        return all(image.pixel(left + x, top + y) == colour
                   for y, row in enumerate(rows) for x, colour in enumerate(row))

    def test_a_drag_on_the_background_moves_the_window_and_about_opens_over_it(self):
        main = self.start_game()
        x, y = main["left"] + 560, main["top"] + 30  # the background, right of the board
        self.page.mouse("mousePressed", x, y)
        for step in range(1, 5):
            self.page.mouse("mouseMoved", x - 10 * step, y + 5 * step)
        self.page.wait_for(f"document.querySelector('canvas[title=Tanglepath]')"
                           f".getBoundingClientRect().left === {main['left'] - 40}",
                           what="the window to follow the pointer")
        self.page.mouse("mouseReleased", x - 40, y + 20, buttons=0)
        moved = self.page.window("Tanglepath")
        self.assertEqual((moved["left"], moved["top"]), (main["left"] - 40, main["top"] + 20))
        before = self.wait_head(lambda head: True, "the head")
        self.wait_head(lambda head: head != before, "the game to go on")

        self.page.click("Tanglepath", *ABOUT)
        about = self.page.wait_window("About")
        self.assertEqual((about["left"], about["top"]), (moved["left"] + 75, moved["top"] + 75))
        self.page.key("Escape")
        self.page.wait_gone("About")
        self.assertEqual(self.page.window("Tanglepath")["left"], moved["left"], "it stays put")


class PlainServer(GameTestCase):
    # A server that knows nothing of WebAssembly: browsers refuse to compile a stream of
    # another type.
    types = {".wasm": "application/octet-stream"}

    def test_the_program_is_compiled_from_its_bytes_and_the_game_runs(self):
        self.start_game()
        first = self.wait_head(lambda head: True, "the snake's head")
        self.wait_head(lambda head: head[0] > first[0], "a tick to move the head")
        # What the page had to work around: a stream of that type does not compile.
        refused = self.page.evaluate(
            "WebAssembly.compileStreaming(fetch('tanglepath.wasm')).then(() => 'compiled',"
            " (error) => error.name)", await_promise=True)
        self.assertEqual(refused, "TypeError")


class HighDensityPage(GameTestCase):
    scale = 2

    def test_the_backing_store_follows_the_device_pixel_ratio(self):
        main = self.start_game()
        self.assertEqual((main["width"], main["height"], main["backingWidth"],
                          main["backingHeight"]), (600, 450, 1200, 900))
        image = self.page.screenshot("Tanglepath")
        self.assertEqual((image.width, image.height), (1200, 900))
        self.save_screenshot(image, "main-at-2x")
        self.assertShowsPicture(image, "NEW1", 527, 248, scale=2)
        self.assertShowsPicture(image, "ABOUT1", 527, 329, scale=2)


if __name__ == "__main__":
    unittest.main()
