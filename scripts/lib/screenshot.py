"""Starts the game under Xvfb, chases the food with the arrow keys for a few seconds so that the
snake has grown, and saves the main window as a PNG.

    python3 scripts/lib/screenshot.py BINARY OUTPUT.png
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))

import harness  # noqa: E402
from game_screen import Sprite  # noqa: E402

KEYS = {(1, 0): "Right", (-1, 0): "Left", (0, 1): "Down", (0, -1): "Up"}


def chase(display, window, seconds):
    """Steers the head towards the food, never straight back; returns the last screenshot."""
    head, food, body = Sprite("HEAD"), Sprite("HUNDRED"), Sprite("BODY")
    heading = (1, 0)
    deadline = time.monotonic() + seconds
    image = display.screenshot(window)
    while time.monotonic() < deadline:
        image = display.screenshot(window)
        heads, foods = head.find(image), food.find(image)
        if len(heads) != 1 or not foods:
            continue
        (hx, hy), (fx, fy) = heads[0], foods[0]
        taken = set(body.find(image))
        wanted = []
        if fx != hx:
            wanted.append((1 if fx > hx else -1, 0))
        if fy != hy:
            wanted.append((0, 1 if fy > hy else -1))
        wanted += [heading, (heading[1], heading[0]), (-heading[1], -heading[0])]
        for step in wanted:
            ahead = (hx + step[0], hy + step[1])
            if step != (-heading[0], -heading[1]) and ahead not in taken and \
                    0 <= ahead[0] < 50 and 0 <= ahead[1] < 40:
                if step != heading:
                    display.key(KEYS[step])
                    heading = step
                break
        time.sleep(0.05)
    return image


def main():
    binary, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with harness.Display() as display, tempfile.TemporaryDirectory() as cwd, \
            harness.Program(display, [binary], cwd) as program:
        window = display.find_window(pid=program.pid)
        chase(display, window, 30)
        display.screenshot(window).save_png(output)
        display.key("Escape")
        program.wait()
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
