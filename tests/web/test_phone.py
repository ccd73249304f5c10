"""The page on a phone, emulated by DevTools with touch, in portrait and in landscape: the whole
main window on screen at one scale, 4:3, nothing to scroll; taps click the picture buttons, a
swipe on the board steers, About opens and closes by taps and fits over its owner. The desktop
page keeps the game at 1:1, centred."""

import time
import unittest

from game_page import ABOUT, NEW, WINDOWS, GameTestCase


def inside(box, outer, slack=0.01):
    return (box["left"] >= outer["left"] - slack and box["top"] >= outer["top"] - slack and
            box["left"] + box["width"] <= outer["left"] + outer["width"] + slack and
            box["top"] + box["height"] <= outer["top"] + outer["height"] + slack)


def rectangle(page, selector):
    return page.evaluate(f"""(() => {{ const r = document.querySelector('{selector}')
        .getBoundingClientRect(); return {{left: r.left + scrollX, top: r.top + scrollY,
        width: r.width, height: r.height}}; }})()""")


def overlap(a, b):
    return (a["left"] < b["left"] + b["width"] and b["left"] < a["left"] + a["width"] and
            a["top"] < b["top"] + b["height"] and b["top"] < a["top"] + a["height"])


class Phone:
    """What holds on every phone viewport; mixed into a GameTestCase with a device."""

    def test_the_whole_main_window_is_on_screen_and_nothing_scrolls(self):
        main = self.start_game()
        view = self.page.visual_viewport()
        width, height = self.device[:2]
        self.assertEqual((view["layout"]["clientWidth"], view["layout"]["clientHeight"]),
                         (width, height), "the layout viewport is the phone's")
        self.assertLessEqual(view["content"]["width"], width)
        self.assertLessEqual(view["content"]["height"], height)
        self.assertTrue(inside(main, view), f"{main} on screen {view}")
        self.assertAlmostEqual(main["width"] / main["height"], 600 / 450, places=3)
        # As large as fits beside or above the page's words, which it does not cover.
        self.assertGreater(max(main["width"] / width, main["height"] / height), 0.8)
        header = rectangle(self.page, "#tp-header")
        self.assertTrue(inside(header, view))
        self.assertFalse(overlap(header, main), f"{header} covers {main}")
        self.assertEqual(self.page.evaluate(
            "getComputedStyle(document.querySelector('canvas[title=Tanglepath]')).touchAction"),
            "none")
        self.assertEqual(self.page.evaluate(
            "getComputedStyle(document.querySelector('canvas[title=Tanglepath]'))"
            ".imageRendering"), "pixelated")
        image = self.page.screenshot()
        self.save_screenshot(image, "page")
        # The screenshot holds the phone's device pixels: the New button is on it, as drawn.
        x, y = self.page_point("Tanglepath", *NEW)
        self.assertNotEqual(image.pixel(int(x * self.device[2]), int(y * self.device[2])),
                            (31, 42, 54), "New is drawn where the page says")

    def test_taps_open_and_close_about_over_its_owner(self):
        main = self.start_game()
        self.tap("Tanglepath", *ABOUT)
        about = self.page.wait_window("About")
        view = self.page.visual_viewport()
        self.assertTrue(inside(about, view))
        scale = main["width"] / 600
        self.assertAlmostEqual(about["width"], 450 * scale, places=3)
        self.assertAlmostEqual(about["left"] + about["width"] / 2,
                               main["left"] + main["width"] / 2, delta=1)
        self.assertAlmostEqual(about["top"] + about["height"] / 2,
                               main["top"] + main["height"] / 2, delta=1)
        self.save_screenshot(self.page.screenshot(), "about")
        self.tap("About", 52 + 37, 234 + 19)  # its OK picture
        self.page.wait_gone("About")

    def test_a_swipe_up_turns_the_snake_up_and_new_by_tap_restarts(self):
        self.start_game()
        first = self.wait_head(lambda head: True, "the snake's head")
        moved = self.wait_head(lambda head: head[0] > first[0], "the head to move right")
        x, y = self.page_point("Tanglepath", 250, 300)
        _, up = self.page_point("Tanglepath", 250, 240)
        self.page.swipe(x, y, x, up)
        turned = self.wait_head(lambda head: head[1] < moved[1] - 1, "the head to go up")
        self.assertLessEqual(abs(turned[0] - moved[0]), 4, "it turned (cells), not went on")
        self.tap("Tanglepath", *NEW)
        # Heading up from there, the snake meets the top wall: back on the first row it is a
        # new game.
        self.wait_head(lambda head: head[1] == first[1], "a new game from the start")

    def test_about_follows_its_owner_when_the_phone_turns(self):
        """Turned either way, the page re-scales while the modal loop waits and the program places
        About again; the browser keeps its zoom at 1 though the windows of the old layout
        overflowed the turned screen for a moment."""
        owner = self.start_game()
        self.tap("Tanglepath", *ABOUT)
        self.page.wait_window("About")
        width, height, scale, touch = self.device
        self.page.emulate(height, width, scale, touch)
        deadline = time.time() + 10
        while self.page.viewport() != [height, width] and time.time() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.page.viewport(), [height, width], "the phone turned")

        def centred():
            main, about = self.page.window("Tanglepath"), self.page.window("About")
            return (abs(about["left"] + about["width"] / 2 - main["left"] - main["width"] / 2)
                    <= 1 and abs(about["top"] + about["height"] / 2 - main["top"] -
                                 main["height"] / 2) <= 1 and main != owner)
        deadline = time.time() + 10
        while not centred() and time.time() < deadline:
            time.sleep(0.05)
        main, about = self.page.window("Tanglepath"), self.page.window("About")
        self.assertTrue(centred(), f"About {about} over the turned page's {main}")
        self.assertTrue(inside(about, self.page.visual_viewport()))
        self.tap("About", 52 + 37, 234 + 19)
        self.page.wait_gone("About")


class PhonePortrait(Phone, GameTestCase):
    device = (390, 844, 3, True)

    def test_a_tap_on_the_name_box_focuses_the_text_input_in_the_tap(self):
        self.start_game()
        self.play_until_a_food_is_eaten()
        self.page.wait_window("Form4", timeout=60)
        # The program focuses the page's text input when the prompt opens, outside any tap, and
        # a phone brings up no keyboard for that: the focus a tap gives is what counts.
        focused = "document.activeElement && document.activeElement.className"
        self.page.evaluate("document.activeElement.blur()")
        self.assertNotEqual(self.page.evaluate(focused), "tp-text")
        self.tap("Form4", 10, 10)  # the prompt's background: no box there
        self.assertNotEqual(self.page.evaluate(focused), "tp-text")
        self.tap("Form4", 20 + 100, 44 + 10)
        self.assertEqual(self.page.evaluate(focused), "tp-text")
        # The tap put the caret after the name, as a click there would. A phone keyboard's
        # Backspace is no key event but an edit of the (empty) text input.
        self.page.evaluate("document.activeElement.dispatchEvent(new InputEvent('beforeinput', "
                           "{inputType: 'deleteContentBackward', cancelable: true}))")
        self.page.insert_text("Zo")
        self.tap("Form4", 168 + 33, 41 + 12)
        self.page.wait_gone("Form4")
        self.page.key("Escape")
        self.page.wait_for("document.body.dataset.ended === 'true'", what="the end")
        self.assertEqual(bytes(self.page.stored_file("hsco.dat"))[:10], b"KettlebuZo",
                         "one character taken back, then typed after the tap")


class FullScreenPhone(GameTestCase):
    """What headless Chromium cannot do itself, given to the page as a phone's browser would:
    full screen, and an orientation that can be locked; the test sees what the page asks."""

    device = (390, 844, 3, True)
    before_load = """
        window.asked = [];
        Object.defineProperty(document, 'fullscreenEnabled', {get: () => true});
        let element = null;
        Object.defineProperty(document, 'fullscreenElement', {get: () => element});
        Element.prototype.requestFullscreen = function () {
            window.asked.push('fullscreen'); element = this;
            document.dispatchEvent(new Event('fullscreenchange'));
            return Promise.resolve(); };
        document.exitFullscreen = function () {
            window.asked.push('exit'); element = null;
            document.dispatchEvent(new Event('fullscreenchange'));
            return Promise.resolve(); };
        screen.orientation.lock = (o) => { window.asked.push('lock ' + o); return Promise.resolve(); };
    """

    def test_the_full_screen_button_asks_for_the_screen_turned_sideways(self):
        self.start_game()
        button = rectangle(self.page, "#tp-fullscreen")
        self.page.tap(button["left"] + button["width"] / 2, button["top"] + button["height"] / 2)
        self.page.wait_for("window.asked.length >= 2", what="the requests")
        self.assertEqual(self.page.evaluate("window.asked"), ["fullscreen", "lock landscape"])
        self.assertEqual(self.page.evaluate("document.getElementById('tp-fullscreen')"
                                            ".textContent"), "Leave full screen")
        self.page.tap(button["left"] + button["width"] / 2, button["top"] + button["height"] / 2)
        self.page.wait_for("window.asked.length >= 3", what="the way back")
        self.assertEqual(self.page.evaluate("window.asked")[2], "exit")


class PhoneLandscape(Phone, GameTestCase):
    device = (844, 390, 3, True)


class Desktop(GameTestCase):
    device = (1280, 1024, 1, False)

    def test_the_game_stays_at_one_to_one_centred(self):
        main = self.start_game()
        self.assertEqual((main["left"], main["top"], main["width"], main["height"],
                          main["backingWidth"], main["backingHeight"]),
                         ((1280 - 600) // 2, (1024 - 450) // 2, 600, 450, 600, 450))
        self.assertFalse(overlap(rectangle(self.page, "#tp-header"), main))
        self.save_screenshot(self.page.screenshot(), "page")


if __name__ == "__main__":
    unittest.main()
