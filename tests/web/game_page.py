"""The game's page for the browser tests: its windows, the board read from the main window's
canvas, and the pictures it must show."""

import base64
import os
import sys
import time
import unittest

import browser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from game_screen import FoodSeeker, Sprite, load_bmp  # noqa: E402

WINDOWS = {"Tanglepath": (600, 450), "About": (450, 300), "Form3": (250, 300),
           "Form4": (250, 80)}
# Client points of the main window's picture buttons.
NEW, SCORES, ABOUT, EXIT = (562, 268), (562, 308), (562, 348), (562, 389)
NAVY, RED = (0, 0, 128), (255, 0, 0)
# Headings, as the arrow keys set them.
KEYS = {(1, 0): "ArrowRight", (-1, 0): "ArrowLeft", (0, 1): "ArrowDown", (0, -1): "ArrowUp"}


def canvas_image(page, title, left, top, width, height):
    """A rectangle of a window's picture as the page holds it, one pixel per CSS pixel (a
    scaled backing store is read back nearest-neighbour)."""
    data = page.evaluate(f"""(() => {{
        const c = document.querySelector('canvas[title="{title}"]');
        const s = c.width / {WINDOWS[title][0]};
        const copy = document.createElement("canvas");
        copy.width = {width};
        copy.height = {height};
        const context = copy.getContext("2d");
        context.imageSmoothingEnabled = false;
        context.drawImage(c, {left} * s, {top} * s, {width} * s, {height} * s, 0, 0, {width},
                          {height});
        const d = context.getImageData(0, 0, {width}, {height}).data;
        let text = "";
        for (let i = 0; i < d.length; i += 8192) {{
            text += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
        }}
        return btoa(text);
    }})()""")
    rgba = base64.b64decode(data)
    rgb = bytearray(len(rgba) // 4 * 3)
    for channel in range(3):
        rgb[channel::3] = rgba[channel::4]
    return browser.Image(width, height, bytes(rgb))


def board(page):
    """The main window's client area, read from its canvas at one pixel per CSS pixel."""
    return canvas_image(page, "Tanglepath", 0, 0, 600, 450)


class GameTestCase(unittest.TestCase):
    """Each test gets a browser of its own, with a fresh profile, showing the game's page."""

    scale = 1
    hidden = ()
    before_load = None
    device = None  # (width, height, device scale, touch) to emulate
    types = None  # content types the server sends in place of its own, by file extension

    def setUp(self):
        self.page = browser.Page(self.page_folder(), self.scale, self.hidden, self.before_load,
                                 self.device, self.types)
        self.page.__enter__()
        self.addCleanup(self.page.__exit__, None, None, None)

    def page_folder(self):
        """The folder the page is served from: the web build's."""
        return browser.web_dir()

    def save_screenshot(self, image, name):
        folder = os.environ.get("TANGLEPATH_WEB_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            image.save_png(os.path.join(folder, f"{self.id()}.{name}.png"))

    def start_game(self):
        main = self.page.wait_window("Tanglepath")
        # The first repaint has reached the canvas once the score read-out shows.
        self.wait_screen(lambda image: image.count(NAVY, 532, 216, 49, 13) > 0)
        return main

    def page_point(self, title, x, y):
        """Where a pixel of a window (its centre) lies on the page, however the window is
        scaled."""
        win = self.page.window(title)
        width, height = WINDOWS[title]
        return (win["left"] + (x + 0.5) * win["width"] / width,
                win["top"] + (y + 0.5) * win["height"] / height)

    def tap(self, title, x, y):
        self.page.tap(*self.page_point(title, x, y))

    def play_until_a_food_is_eaten(self):
        """Steers the head to the food, reading the board from the canvas; New starts again
        when a stale reading steered the snake into a wall."""
        seeker = FoodSeeker()
        zero_ink = board(self.page).count(NAVY, 532, 216, 49, 13)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            image = board(self.page)
            if image.count(NAVY, 532, 216, 49, 13) not in (0, zero_ink):
                return
            move = seeker.step(image)
            if move == FoodSeeker.NEW_GAME:
                self.press_new()
                seeker.restart()
            elif move:
                self.page.key(KEYS[move])
        self.fail("no food eaten within 120 s")

    def press_new(self):
        if self.device and self.device[3]:
            self.tap("Tanglepath", *NEW)
        else:
            self.page.click("Tanglepath", *NEW)

    def wait_screen(self, condition, timeout=browser.DEFAULT_TIMEOUT, what="the screen"):
        deadline = time.monotonic() + timeout
        while True:
            image = board(self.page)
            if condition(image):
                return image
            if time.monotonic() > deadline:
                self.fail(f"timed out waiting for {what}")
            time.sleep(0.03)

    def head(self, image=None):
        heads = Sprite("HEAD").find(image or board(self.page))
        return heads[0] if len(heads) == 1 else None

    def wait_head(self, condition, what, timeout=browser.DEFAULT_TIMEOUT):
        found = []

        def check(image):
            head = self.head(image)
            if head is not None and condition(head):
                found.append(head)
                return True
            return False

        self.wait_screen(check, timeout, what)
        return found[0]

    def assertShowsPicture(self, image, name, left, top, scale=1):
        """The picture, pixel for pixel, at a point of the image (each pixel a scale x scale
        block)."""
        rows = load_bmp(name) if "/" not in name else load_window_bmp(name)
        mismatches = [(x, y) for y, row in enumerate(rows) for x, colour in enumerate(row)
                      for dy in range(scale) for dx in range(scale)
                      if image.pixel((left + x) * scale + dx, (top + y) * scale + dy) != colour]
        self.assertEqual(mismatches[:5], [], f"{name} at {left}, {top}: {len(mismatches)} pixels "
                                             "differ")


def load_window_bmp(name):
    """A window picture (assets/windows), by "windows/Name"."""
    import game_screen
    folder = game_screen.ASSETS
    try:
        game_screen.ASSETS = os.path.join(folder, "..", "windows")
        return load_bmp(name.split("/", 1)[1])
    finally:
        game_screen.ASSETS = folder
