"""The window-system layer on a real X server, through the demo program e2e_demo_window."""

import os
import signal
import subprocess
import tempfile
import unittest

import harness
from harness import Geometry

MAIN_COLOUR = (0x20, 0x40, 0x80)
PICTURE_COLOUR = (0xF0, 0xC0, 0x10)
MODAL_COLOUR = (0x30, 0xA0, 0x50)
PICTURE = (50, 50, 200, 100)  # left, top, width, height in the main window


def demo():
    return harness.binary("TANGLEPATH_E2E_DEMO")


def fully_painted(image):
    return (image.count(PICTURE_COLOUR, *PICTURE) == PICTURE[2] * PICTURE[3] and
            image.count(MAIN_COLOUR) == image.width * image.height - PICTURE[2] * PICTURE[3])


class DemoWindowTest(harness.E2ETestCase):

    def start_demo(self):
        program = self.start([demo()])
        window = self.display.find_window(pid=program.pid)
        program.expect("activate main")
        return program, window

    def test_opens_centred_takes_keys_and_clicks_and_ends_on_a_close_request(self):
        program, window = self.start_demo()
        self.assertEqual(self.display.geometry(window), Geometry.centred(300, 200))
        self.assertEqual(self.display.title(window), "E2E Demo")
        image = self.display.wait_for_screen(window, fully_painted)
        self.save_screenshot(image, "main")
        self.assertTrue(fully_painted(image), "the window does not show its fill and picture")

        # Keys through the real keyboard path reach the window that was given the focus.
        self.display.key("Left")
        program.expect("key 37")
        self.display.key("a")
        program.expect("key 65")

        # Presses arrive in the control's coordinates; the click comes before the release.
        self.display.click(window, 60, 70)
        program.expect("down left 10 20")
        program.expect("click")
        program.expect("up left 10 20")
        self.display.click(window, 249, 149, button=3)
        program.expect("down right 199 99")
        program.expect("up right 199 99")
        self.display.click(window, 10, 10)

        self.display.close_request(window)
        self.assertEqual(program.wait(), 0, program.stderr())
        program.expect("exit")
        self.assertEqual(program.unread(), [], "input outside the picture or a click on the "
                         "right button was reported")

    def test_modal_window_takes_the_input_and_gives_the_focus_back(self):
        program, main = self.start_demo()
        self.display.key("m")
        program.expect("key 77")
        program.expect("activate modal")
        modal = self.display.find_window(name="^E2E Demo modal$")
        self.assertEqual(self.display.geometry(modal), Geometry.centred(120, 80))
        image = self.display.wait_for_screen(
            modal, lambda im: im.count(MODAL_COLOUR) == 120 * 80)
        self.save_screenshot(self.display.screenshot(), "modal")
        self.assertEqual(image.count(MODAL_COLOUR), 120 * 80)

        # Only the main window has a taskbar entry and the icon; the modal one stays above it.
        self.assertIn("_NET_WM_ICON", self.display.property(main, "_NET_WM_ICON"))
        self.assertNotIn("SKIP_TASKBAR", self.display.property(main, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.display.property(modal, "_NET_WM_STATE"))
        self.assertIn(hex(main), self.display.property(modal, "WM_TRANSIENT_FOR"))

        # The main window is disabled: X still delivers its clicks, the layer drops them.
        self.display.click(main, 60, 60)
        self.display.key("Left")
        program.expect("modal key 37")
        self.assertEqual(program.unread(), [])

        self.display.key("Escape")
        program.expect("modal key 27")
        program.expect("activate main")
        program.expect("modal result 2")
        self.display.wait_gone(modal)
        # With no window manager, X hands the focus to nobody; the layer must take it back.
        self.display.key("Left")
        program.expect("key 37")
        # The part the modal window covered is painted again.
        image = self.display.wait_for_screen(main, fully_painted)
        self.assertTrue(fully_painted(image), "the main window was not repainted")

        # A close request on a modal window closes only that window.
        self.display.key("m")
        program.expect("activate modal")
        modal = self.display.find_window(name="^E2E Demo modal$")
        self.display.close_request(modal)
        program.expect("activate main")
        program.expect("modal result 2")
        self.display.key("Right")
        program.expect("key 39")
        self.assertTrue(program.running())

        self.display.close_request(main)
        self.assertEqual(program.wait(), 0, program.stderr())

    def test_session_end_unwinds_a_modal_window_and_exits_with_status_0(self):
        program, _ = self.start_demo()
        self.display.key("m")
        program.expect("activate modal")
        program.signal(signal.SIGTERM)
        self.assertEqual(program.wait(), 0, program.stderr())
        program.expect("modal result 0")
        program.expect("exit")


class NoDisplayTest(unittest.TestCase):

    def test_without_a_display_it_says_so_in_one_line_and_fails(self):
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
        with tempfile.TemporaryDirectory() as empty_runtime:
            cases = {
                "nothing set": {},
                "a runtime folder without a compositor": {"XDG_RUNTIME_DIR": empty_runtime},
                "an X display nobody serves": {"DISPLAY": ":4093"},
            }
            for label, extra in cases.items():
                with self.subTest(label):
                    result = subprocess.run([demo()], env={**base, **extra},
                                            capture_output=True, timeout=30,
                                            stdin=subprocess.DEVNULL)
                    self.assertEqual(result.returncode, 1)
                    lines = result.stderr.decode().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertIn("no X11 or Wayland display could be opened", lines[0])
                    self.assertIn("DISPLAY", lines[0])
                    self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    unittest.main()
