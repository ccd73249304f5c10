"""One short scenario of the real game on a full desktop (GNOME Shell, KDE's KWin), shared by
their rings: the main window's size and pictures, the board's ticks, a steered snake, the About
window over the main window (and there again when shown again) while the main window takes no
clicks, and a clean exit that writes the table. A desktop module gives a session with `start`,
`windows`, `screenshot`, `key` and `click`; the screen is read for where the windows are, as a
player sees them."""

import os
import re
import time

import harness
import score_table
from game_screen import GameOver, Sprite, find_window, load_bmp

# Client points and pictures of the main window.
PICTURES = {"NEW1": (527, 248), "SCORE1": (527, 289), "ABOUT1": (527, 329), "EXIT1": (527, 369)}
NEW = (562, 268)
ABOUT = (562, 349)
EXIT = (562, 389)
OK_CORNER = (52, 234)  # the OK picture's top-left pixel in the About window
MAIN_SIZE = (600, 450)
ABOUT_SIZE = (450, 300)

# Lines of the Wayland client library's own log (WAYLAND_DEBUG), which the game's stderr
# carries when a test asks for it.
CLIENT_LOG = re.compile(r"\[\s*\d+\.\d+\] ")


def crop(image, area):
    """The part of a screenshot that an area (x, y, width, height) covers."""
    if area is None:
        return image
    x, y, width, height = area
    stride = image.width * 3
    rows = (image.rgb[(y + row) * stride + x * 3:(y + row) * stride + (x + width) * 3]
            for row in range(height))
    return harness.Image(width, height, b"".join(rows))


def shows_picture(image, origin, picture, corner):
    rows = load_bmp(picture)
    return all(image.pixel(origin[0] + corner[0] + x, origin[1] + corner[1] + y) == colour
               for y, row in enumerate(rows) for x, colour in enumerate(row))


class Scenario:
    """Mixed into a test case: `make_session` gives the desktop's session, entered for each
    test, whose home holds the game's working directory."""

    # Where the compositor puts the About window over the main window: centred, or (GNOME's
    # modal dialogs, which programs do not place themselves) centred across only.
    ABOUT_CENTRED_DOWN = True
    # How far from the exact centre the compositor's own arithmetic may put it.
    CENTRE_SLACK = 0

    def make_session(self):
        raise NotImplementedError

    def setUp(self):
        self.session = self.make_session().__enter__()
        self.addCleanup(self.stop_session)
        self.workdir = os.path.join(self.session.home, "work")
        os.mkdir(self.workdir)
        self.write_table()

    def stop_session(self):
        self.session.__exit__(None, None, None)
        self.assertEqual(self.session.left_behind, [], "processes left behind")

    def arrived(self, game, x, y, origin):
        """A condition that holds once the compositor has the pointer at screen point (x, y)
        over the window at `origin`; None when its clicks need no wait."""
        return None

    def wait_for(self, what, condition, timeout=harness.DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                self.fail(f"{what} after {timeout} s")
            time.sleep(0.02)

    def wait_for_screen(self, what, condition, area=None):
        """Screenshots (of the whole screen, or of an area of it: x, y, width, height) until
        `condition(image)` holds; returns (image, its result)."""
        found = []

        def check():
            image = self.session.screenshot(area)
            result = condition(image)
            if result:
                found.append((image, result))
            return result

        self.wait_for(what, check)
        return found[0]

    def window_sizes(self):
        """The size of each window shown (listed, and given its size) by title."""
        return {w.title: (w.width, w.height) for w in self.session.windows() if w.width > 0}

    def click(self, game, origin, point, wait=True):
        x, y = origin[0] + point[0], origin[1] + point[1]
        self.session.click(x, y, self.arrived(game, x, y, origin) if wait else None)

    def save(self, image, label):
        folder = os.environ.get("TANGLEPATH_E2E_ARTIFACTS") or os.path.join(
            os.path.dirname(self.workdir), "tanglepath-e2e-screenshots")
        os.makedirs(folder, exist_ok=True)
        image.save_png(os.path.join(folder, f"{self.id()}.{label}.png"))

    def run_scenario(self, game):
        """Plays the scenario on a game started in `self.workdir`."""
        head, over = Sprite("HEAD"), GameOver()
        sizes = self.wait_for("no main window", lambda: "Tanglepath" in self.window_sizes()
                              and self.window_sizes())
        self.assertEqual(sizes["Tanglepath"], MAIN_SIZE, "the main window at its size")
        first, origin = self.wait_for_screen(
            "the main window does not show",
            lambda image: find_window(image, "NEW1", PICTURES["NEW1"]))
        for picture, corner in PICTURES.items():
            self.assertTrue(shows_picture(first, origin, picture, corner),
                            f"{picture}, pixel for pixel")

        # From here on, pictures of the main window alone, which take a desktop less time.
        area = (origin[0], origin[1], MAIN_SIZE[0], MAIN_SIZE[1])

        def heads(image):
            return head.find(image)

        # The game ticks from the start: the head moves on, or, when the desktop took longer
        # to show the window than the snake takes to reach the wall, the game is over there.
        running, seen = self.wait_for_screen(
            "no snake", lambda image: heads(image) or over.shown(image), area)
        if seen is not True:
            self.wait_for_screen(
                "the board does not tick",
                lambda image: heads(image) and heads(image) != seen or over.shown(image), area)
        self.save(running, "running")

        # A new game, whose snake runs under the About window whatever all that took.
        self.click(game, origin, NEW)
        _, start = self.wait_for_screen("no snake in the new game", heads, area)

        # The About window, over the main window; a click on the main window's Exit picture
        # meanwhile does nothing.
        self.click(game, origin, ABOUT)
        sizes = self.wait_for("no About window", lambda: "About" in self.window_sizes()
                              and self.window_sizes())
        self.assertEqual(sizes["About"], ABOUT_SIZE)
        shown, about = self.wait_for_screen(
            "the About window does not show over the main window",
            lambda image: find_window(image, "OK1", OK_CORNER), area)
        self.save(shown, "about")
        self.assertTrue(shows_picture(shown, about, "OK1", OK_CORNER))
        inside = (0 <= about[0] <= MAIN_SIZE[0] - ABOUT_SIZE[0] and
                  0 <= about[1] <= MAIN_SIZE[1] - ABOUT_SIZE[1])
        self.assertTrue(inside, f"About at {about} in the main window")
        centre = ((MAIN_SIZE[0] - ABOUT_SIZE[0]) // 2, (MAIN_SIZE[1] - ABOUT_SIZE[1]) // 2)
        self.assertLessEqual(abs(about[0] - centre[0]), self.CENTRE_SLACK,
                             f"About at {about} in the main window, centred would be {centre}")
        if self.ABOUT_CENTRED_DOWN:
            self.assertLessEqual(abs(about[1] - centre[1]), self.CENTRE_SLACK,
                                 f"About at {about} in the main window, centred would be "
                                 f"{centre}")
        # Not waited for: a compositor may keep the pointer from a window under a modal one.
        self.click(game, origin, EXIT, wait=False)
        self.session.key("Escape")
        self.wait_for("the About window stays", lambda: "About" not in self.window_sizes())
        # The board went on ticking: the head is further on, or it has reached the wall.
        self.wait_for_screen(
            "the board stopped after the About window",
            lambda image: heads(image) and heads(image)[0][0] > start[0][0] + 2 or
            over.shown(image), area)
        self.assertIsNone(game.poll(), "the click on Exit under the About window did nothing")

        # Steered down in a new game, at once: the key comes after the click, which starts
        # the game before the key is read.
        self.click(game, origin, NEW)
        self.session.key("Down")
        turned, _ = self.wait_for_screen(
            "the snake did not turn",
            lambda image: len(heads(image)) == 1 and heads(image)[0][1] > 10, area)
        self.save(turned, "steered")

        # Shown again, the About window is a modal dialog again, in the same place.
        self.click(game, origin, ABOUT)
        again, at = self.wait_for_screen(
            "the About window does not show again over the main window",
            lambda image: find_window(image, "OK1", OK_CORNER), area)
        self.assertEqual(at, about, "the About window shown again where it was")
        self.session.key("Escape")
        self.wait_for("the About window stays", lambda: "About" not in self.window_sizes())

        self.session.key("Escape")
        try:
            status = game.wait(timeout=harness.DEFAULT_TIMEOUT)
        except Exception:
            self.fail("the game did not end")
        game.reader.join(timeout=5)
        self.assertEqual(status, 0)
        said = [line for line in game.errors if not CLIENT_LOG.match(line)]
        self.assertEqual(said, [], "nothing on stderr")
        self.assertTrue(score_table.saved_again(self.table), "the table written")

    def write_table(self):
        """Puts the full table in the working directory: the snakes of this scenario run into
        walls now and then, and one that ate on its way must not be asked for a name."""
        self.table = score_table.write_full(self.workdir)


def stop_processes_in(folder):
    """Kills every live process whose runtime directory is `folder`; returns their command
    lines."""
    return harness.kill_found(harness.processes_with("XDG_RUNTIME_DIR=" + folder))


def find_xwayland(parent):
    """The X display and the authority file of the Xwayland that a compositor started, from
    its command line."""
    deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
    while True:
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/stat", "rb") as f:
                    ppid = int(f.read().rsplit(b")", 1)[1].split()[1])
                if ppid != parent.pid:
                    continue
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    args = f.read().decode(errors="replace").split("\0")
            except (FileNotFoundError, ProcessLookupError, ValueError, IndexError):
                continue
            if os.path.basename(args[0]) == "Xwayland" and len(args) > 1:
                display = next((a for a in args[1:] if a.startswith(":")), None)
                authority = args[args.index("-auth") + 1] if "-auth" in args else None
                if display:
                    return display, authority
        if parent.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("the compositor started no Xwayland")
        time.sleep(0.02)
