"""The page played with a gamepad in headless Chromium. The pads are scripted:
navigator.getGamepads is replaced before the page loads by one that returns the test's pads, and
the test sends gamepadconnected itself. This covers the page's reading of pads (only while one
is connected, once a frame), the standard mapping, the focus rule and hot-plug, and the game's
mapping above; it does not cover a browser's own Gamepad API or a real pad's mapping."""

import time
import unittest

from game_page import ABOUT, GameTestCase, canvas_image
from game_screen import load_bmp, scaled_mismatch

# Standard mapping: A 0, B 1, X 2, Y 3, Back 8, Start 9, D-pad 12 to 15; left stick axes 0, 1.
A, B, X, Y, BACK = 0, 1, 2, 3, 8

SCRIPTED_PADS = """
(() => {
    const pads = [null, null, null, null];
    const state = {calls: 0};
    Object.defineProperty(navigator, "getGamepads", {configurable: true, value: () => {
        state.calls += 1;
        return pads.map((pad) => pad && {...pad, buttons: pad.buttons.map((down) =>
            ({pressed: down, touched: down, value: down ? 1 : 0}))});
    }});
    window.testPads = {
        state,
        plug(index) {
            pads[index] = {index, id: "Test pad", connected: true, mapping: "standard",
                           timestamp: 0, axes: [0, 0, 0, 0], buttons: new Array(17).fill(false)};
            window.dispatchEvent(new Event("gamepadconnected"));
        },
        unplug(index) {
            pads[index] = null;
            window.dispatchEvent(new Event("gamepaddisconnected"));
        },
        button(index, button, down) { pads[index].buttons[button] = down; },
        axis(index, axis, value) { pads[index].axes[axis] = value; },
    };
})();
"""

# More than a frame of the page, at which it reads the pads.
SPACING = 0.15


class Pad(GameTestCase):
    before_load = SCRIPTED_PADS

    def js(self, expression):
        result = self.page.evaluate(expression)
        time.sleep(SPACING)
        return result

    def press(self, pad, button):
        self.js(f"testPads.button({pad}, {button}, true)")
        self.js(f"testPads.button({pad}, {button}, false)")

    def calls(self):
        return self.page.evaluate("testPads.state.calls")

    def held_shows(self, title, pad, button, picture, left, top):
        self.js(f"testPads.button({pad}, {button}, true)")
        rows = load_bmp(picture)
        deadline = time.monotonic() + 10
        while scaled_mismatch(canvas_image(self.page, title, left, top, len(rows[0]),
                                           len(rows)), 0, 0, rows, 1) is not None:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        self.js(f"testPads.button({pad}, {button}, false)")
        return True

    def test_buttons_stick_and_hot_plug(self):
        self.start_game()
        self.page.wait_for("document.hasFocus()", what="the page to have the focus")
        time.sleep(0.5)
        self.assertEqual(self.calls(), 0, "no pad connected: the page reads none")

        self.js("testPads.plug(1)")
        self.page.wait_for("testPads.state.calls > 0", what="the page to read the pad")
        self.js("testPads.axis(1, 1, 0.9)")  # the stick down, past half its range
        self.wait_head(lambda head: head[1] > 11, "the stick to turn the snake down")
        self.js("testPads.axis(1, 1, 0)")

        self.press(1, X)
        self.page.wait_window("About")
        self.assertTrue(self.held_shows("About", 1, A, "OK2", 52, 234), "OK pressed while held")
        self.page.wait_gone("About")

        # A second pad beside the first; the first unplugged changes nothing else.
        self.js("testPads.plug(2)")
        self.press(2, Y)
        self.page.wait_window("Form3")
        self.js("testPads.unplug(1)")
        self.press(2, B)
        self.page.wait_gone("Form3")

        # No pad left: the page stops reading them.
        self.js("testPads.unplug(2)")
        time.sleep(0.3)
        before = self.calls()
        time.sleep(0.5)
        self.assertEqual(self.calls(), before, "the page went on reading pads")

        self.js("testPads.plug(0)")
        self.press(0, BACK)
        self.page.wait_for("document.body.dataset.ended === 'true'", what="the game to end")
        self.assertEqual(bytes(self.page.stored_file("hsco.dat") or b"?"), bytes(96))

    def test_a_pad_does_nothing_while_the_page_has_not_the_focus(self):
        self.start_game()
        self.js("testPads.plug(0)")
        self.page.wait_for("testPads.state.calls > 0", what="the page to read the pad")
        self.page.evaluate("window.realHasFocus = document.hasFocus.bind(document); "
                           "document.hasFocus = () => false")
        self.press(0, X)
        self.press(0, X)
        self.assertIsNone(self.page.window("About"), "the pad reached a page in the background")
        self.page.evaluate("document.hasFocus = window.realHasFocus")
        self.press(0, X)
        self.page.wait_window("About")


if __name__ == "__main__":
    unittest.main()
