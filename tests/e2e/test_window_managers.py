"""The real game under real window managers, each on its own Xvfb: the screen shows the game
and its ticks, start-up and modal windows survive the manager's timing, modal windows are
dialogs that keep the keyboard, open centred over a main window the player moved, and a drag on
a window's frame moves it."""

import os
import time
import unittest

import desktops
import harness
import score_table
from game_screen import Sprite, load_bmp

# Client points of the main window.
FRAME = (3, 3)
BOARD = (250, 200)
NEW = (562, 268)
SCORES = (562, 309)
ABOUT = (562, 349)
NEW_CORNER = (527, 248)  # the New button's top-left pixel


class Desktop(harness.E2ETestCase):
    MANAGER = None
    # Starts per run of the start-up test; fluxbox lost this race in two starts out of three.
    STARTS = 4
    # Whether the manager lets a program move its window partly off the screen.
    MOVES_OFF_SCREEN = True

    def setUp(self):
        super().setUp()
        self.manager = self.enterContext(desktops.WindowManager(self.display, self.MANAGER))
        # A manager's start-up can outlast the snake's run to the wall, and one that ate on its
        # way must not be asked for a name.
        score_table.write_full(self.workdir)

    def start_game(self):
        program = self.start([harness.binary("TANGLEPATH_BINARY")])
        # The first window waits for the manager to finish its own start-up (fonts, theme),
        # which on a loaded machine took longer than the usual wait once.
        return program, desktops.find_client(self.display, "Tanglepath",
                                             timeout=3 * harness.DEFAULT_TIMEOUT)

    def open_modal(self, main, button, title):
        self.display.click(main, *button)
        return desktops.find_client(self.display, title)

    def wait_focus(self, window):
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while self.display.focused_window() != window:
            if time.monotonic() > deadline:
                self.fail(f"window {window:#x} never got the focus "
                          f"(it is on {self.display.focused_window():#x})")
            time.sleep(0.05)

    def wait_geometry(self, window, wanted):
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while self.display.geometry(window) != wanted:
            if time.monotonic() > deadline:
                self.assertEqual(self.display.geometry(window), wanted)
            time.sleep(0.05)

    def move_main(self, main, x, y):
        """Moves the main window as a program may: through the window manager."""
        self.display.run("xdotool", "windowmove", "--sync", str(main), str(x), str(y))
        geometry = self.display.geometry(main)
        self.wait_geometry(main, harness.Geometry(x, y, geometry.width, geometry.height))

    def quit(self, program):
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0, program.stderr())
        self.assertNotIn("X Error", program.stderr())

    def test_the_screen_shows_the_window_whole_and_each_tick(self):
        # What the screen shows through the manager (xfwm4 composites it), not only what the
        # window holds.
        program, main = self.start_game()
        g = self.display.geometry(main)
        head = Sprite("HEAD")
        new = load_bmp("NEW1")

        def heads(image):
            return head.find(image, g.x, g.y)

        def shows_new(image):
            return all(image.pixel(g.x + NEW_CORNER[0] + x, g.y + NEW_CORNER[1] + y) ==
                       new[y][x] for y in range(40) for x in range(70))

        self.assertTrue(shows_new(self.display.wait_for_screen(None, shows_new)),
                        "the New button, pixel for pixel")
        # A new game, whose snake runs on the screen however long the manager took to show
        # the window.
        self.display.click(main, *NEW)
        first = self.display.wait_for_screen(None, heads)
        self.assertEqual(len(heads(first)), 1, "the snake's head on the screen")
        later = self.display.wait_for_screen(
            None, lambda image: heads(image) and heads(image) != heads(first))
        self.assertTrue(heads(later) and heads(later) != heads(first),
                        "the head moved on the screen")
        self.save_screenshot(later, "screen")
        self.quit(program)

    def test_start_up_and_modal_openings_survive(self):
        for run in range(self.STARTS):
            with self.subTest(run=run):
                program, main = self.start_game()
                for _ in range(2):
                    about = self.open_modal(main, ABOUT, "About")
                    self.wait_focus(about)
                    self.display.key("Escape")
                    self.display.wait_gone(about)
                self.wait_focus(main)
                self.quit(program)

    def test_modal_windows_are_dialogs_at_every_showing(self):
        program, main = self.start_game()
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR",
                         desktops.atoms(self.display, main, "_NET_WM_STATE"))
        for showing in (1, 2):
            for button, title in ((ABOUT, "About"), (SCORES, "Form3")):
                with self.subTest(window=title, showing=showing):
                    modal = self.open_modal(main, button, title)
                    self.assertEqual(desktops.atoms(self.display, modal, "_NET_WM_WINDOW_TYPE"),
                                     ["_NET_WM_WINDOW_TYPE_DIALOG"])
                    states = desktops.atoms(self.display, modal, "_NET_WM_STATE")
                    for state in ("_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_SKIP_PAGER"):
                        self.assertIn(state, states)
                    self.assertIn(f"{main:#x}",
                                  desktops.prop(self.display, modal, "WM_TRANSIENT_FOR"))
                    if showing == 2:
                        # fluxbox's toolbar lists the windows that have a taskbar entry.
                        self.save_screenshot(self.display.screenshot(), f"{title}-again")
                    self.display.key("Escape")
                    self.display.wait_gone(modal)
        self.quit(program)

    def test_a_click_on_the_main_window_leaves_the_keyboard_with_the_modal_one(self):
        program, main = self.start_game()
        about = self.open_modal(main, ABOUT, "About")
        self.wait_focus(about)
        self.display.click(main, *FRAME)
        # The manager has taken the click (and perhaps focused the main window), the game has
        # handed the keyboard back, and the manager knows it.
        desktops.sync_with_manager(self.manager, main)
        self.wait_focus(about)
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while desktops.active_window(self.display) != about:
            if time.monotonic() > deadline:
                self.fail("the window manager does not see the About window active")
            time.sleep(0.05)
        # The window manager's own close key now closes the About window, not the game.
        self.display.key("alt+F4")
        self.display.wait_gone(about)
        self.assertTrue(program.running(), "the game still runs")
        self.wait_focus(main)
        self.quit(program)

    def test_a_modal_window_opens_centred_over_the_moved_main_window(self):
        program, main = self.start_game()
        area = desktops.work_area(self.display)
        start = self.display.geometry(main)
        # Moved 200 px, then partly off the screen, where the About window must stay inside.
        places = [(start.x + 200, start.y)]
        if self.MOVES_OFF_SCREEN:
            places.append((area[0] - 200, area[1] + 20))
        for x, y in places:
            with self.subTest(main_at=(x, y)):
                self.move_main(main, x, y)
                about = self.open_modal(main, ABOUT, "About")
                self.assertEqual(self.display.geometry(about),
                                 desktops.centred_over(self.display.geometry(main), 450, 300,
                                                       area))
                self.display.key("Escape")
                self.display.wait_gone(about)
        self.quit(program)

    def drag(self, window, point, dx, dy):
        """Presses the left button at a client point, moves the pointer by (dx, dy) and
        releases it."""
        geometry = self.display.geometry(window)
        x, y = geometry.x + point[0], geometry.y + point[1]
        self.display.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1",
                         "mousemove", str(x + dx // 2), str(y + dy // 2),
                         "mousemove", str(x + dx), str(y + dy), "mouseup", "1")
        self.display._last_click = time.monotonic()

    def drag_to_move(self, window, point, dx, dy):
        """A drag that the window manager turns into a move of the window. The manager takes
        the move over some time after the press: the pointer creeps on in 2 px steps until the
        window follows, so that the release cannot overtake it. Returns the creep, which the
        window may or may not have followed."""
        start = self.display.geometry(window)
        x, y = start.x + point[0], start.y + point[1]
        self.display.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        creep = 0
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while self.display.geometry(window) == start:
            if time.monotonic() > deadline:
                self.display.run("xdotool", "mouseup", "1")
                self.fail("the window did not follow the drag")
            creep += 2
            self.display.run("xdotool", "mousemove", str(x + creep), str(y + creep))
        self.display.run("xdotool", "mousemove", str(x + dx), str(y + dy), "mouseup", "1")
        self.display._last_click = time.monotonic()
        # The move ends when the manager has taken the release and let go of the pointer: a
        # wait of its own, whatever the creep took.
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while desktops.pointer_grabbed(self.display):
            if time.monotonic() > deadline:
                self.fail("the window manager still holds the pointer after the drag")
            time.sleep(0.05)
        return creep

    def test_a_drag_on_the_frame_moves_the_main_window_and_nowhere_else(self):
        program, main = self.start_game()
        start = self.display.geometry(main)
        self.drag(main, BOARD, 150, 100)
        self.drag(main, NEW, -150, -100)
        creep = self.drag_to_move(main, FRAME, 200, 120)

        # The window followed the pointer from where the manager took the move on, the same
        # in both directions; the drags before it, which went through first, moved nothing.
        def moved_by_the_last_drag():
            now = self.display.geometry(main)
            lost_x, lost_y = start.x + 200 - now.x, start.y + 120 - now.y
            return lost_x == lost_y and 0 <= lost_x <= creep

        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while not moved_by_the_last_drag():
            if time.monotonic() > deadline:
                self.fail(f"moved from {start} to {self.display.geometry(main)}, "
                          f"creep {creep}")
            time.sleep(0.05)
        self.save_screenshot(self.display.screenshot(), "moved")
        # The press on New, released off it, was no click: the game goes on.
        self.assertTrue(program.running())
        about = self.open_modal(main, ABOUT, "About")
        self.assertEqual(self.display.geometry(about),
                         desktops.centred_over(self.display.geometry(main), 450, 300,
                                               desktops.work_area(self.display)))
        self.display.key("Escape")
        self.display.wait_gone(about)
        self.quit(program)


class Openbox(Desktop):
    MANAGER = "openbox"


class Fluxbox(Desktop):
    MANAGER = "fluxbox"
    STARTS = 15


class IceWM(Desktop):
    MANAGER = "icewm"
    # It keeps every window it is asked to move inside the screen.
    MOVES_OFF_SCREEN = False


class Xfwm4(Desktop):
    MANAGER = "xfwm4"


del Desktop

if __name__ == "__main__":
    unittest.main()
