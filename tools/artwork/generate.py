#!/usr/bin/python3
"""Draws every picture of the game and writes them as BMP files into assets/, the desktop icon
at every installed size and the web page's icons as PNG files and the icon as scalable and
symbolic SVG into assets/icons/, the Windows icon files, and cuts the label font down to the
characters the game draws into assets/fonts/.

Run with a Python that has PIL and fontTools:  /usr/bin/python3 tools/artwork/generate.py [--preview DIR]
--preview also writes every picture as PNG into DIR, with sample screens composed from them.
The output is the same on every run: each picture draws from its own fixed random seed.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import fonts  # noqa: E402
import icon  # noqa: E402
import buttons  # noqa: E402
import icons  # noqa: E402
import preview as preview_screens  # noqa: E402
import sprites  # noqa: E402
import svgicons  # noqa: E402
import windows  # noqa: E402
from bmpwrite import quantise, write_bmp8, write_bmp24  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def crop(image, box):
    x, y, w, h = box
    return image.crop((x, y, x + w, y + h))


class Output:
    def __init__(self, root, preview=None):
        self.root = root
        self.preview = preview

    def save8(self, relative, image, hidden=None):
        """Writes the quantised picture and returns it as RGB, exactly as the game will see it.
        `hidden` (left, top, width, height) is a part that a control always covers: it is
        written in one colour of the picture's palette, which costs the page nothing to load."""
        quantised = quantise(image)
        if hidden:
            left, top, width, height = hidden
            quantised.paste(quantised.getpixel((left, top)),
                            (left, top, left + width, top + height))
        write_bmp8(os.path.join(self.root, relative), quantised)
        self._preview(relative, quantised)
        return quantised.convert("RGB")

    def save24(self, relative, image):
        write_bmp24(os.path.join(self.root, relative), image)
        self._preview(relative, image)
        return image

    def save_png(self, relative, image):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        image.save(path, optimize=True)
        self._preview(relative, image)

    def _preview(self, relative, image):
        if self.preview:
            name = os.path.splitext(os.path.basename(relative))[0] + ".png"
            image.convert("RGBA" if image.mode == "RGBA" else "RGB").save(
                os.path.join(self.preview, name))


def board_pictures(out):
    background = out.save8("bitmaps/BSNAKE.bmp", board.board_background(random.Random(101)))
    out.save8("bitmaps/GAMEOVER.bmp", board.game_over(random.Random(102), background))
    out.save8("bitmaps/HEAD.bmp", sprites.head())
    out.save8("bitmaps/BODY.bmp", sprites.body())
    out.save8("bitmaps/HUNDRED.bmp", sprites.hundred())
    out.save24("bitmaps/RPRIZE.bmp", sprites.prize())


def main_window(out):
    background = out.save8("windows/Form1Background.bmp",
                           windows.main_background(random.Random(201)), windows.BOARD_PANEL_AREA)
    out.save8("windows/Form1ScoreCaption.bmp", windows.score_caption(background))
    plaque_rng = random.Random(202)
    for name, word in (("NEW", "New"), ("SCORE", "Scores"), ("ABOUT", "About"), ("EXIT", "Exit")):
        ground = crop(background, windows.MAIN_BUTTONS[name])
        plaque, mask = buttons.grey_plaque(plaque_rng, word)
        out.save8(f"bitmaps/{name}1.bmp", buttons.main_button(ground, plaque, mask, False))
        out.save8(f"bitmaps/{name}2.bmp", buttons.main_button(ground, plaque, mask, True))
    out.save8("windows/MainIcon.bmp", sprites.icon())
    icon.write_ico(os.path.join(out.root, "windows/MainIcon.ico"),
                   os.path.join(out.root, "windows/MainIcon.bmp"))


def high_score_window(out):
    background = out.save8("windows/Form3Background.bmp",
                           windows.high_score_background(random.Random(301)))
    ground = crop(background, windows.HIGH_SCORE_CLOSE)
    out.save8("bitmaps/SCOK1.bmp", buttons.high_score_ok(ground, False))
    out.save8("bitmaps/SCOK2.bmp", buttons.high_score_ok(ground, True))


def name_window(out):
    panel = windows.name_background(random.Random(401))
    ground = crop(panel, windows.NAME_OK)
    released = buttons.name_ok(ground, False)
    panel.paste(released, windows.NAME_OK[:2])
    background = out.save8("windows/Form4Background.bmp", panel)
    # Cut the released button from the written background so the two agree pixel for pixel.
    out.save8("bitmaps/ENOK1.bmp", crop(background, windows.NAME_OK))
    out.save8("bitmaps/ENOK2.bmp", buttons.name_ok(ground, True))


def about_window(out):
    ground = windows.about_ground(random.Random(501))
    credits = out.save8("windows/AboutCredits.bmp",
                        windows.about_credits(ground, random.Random(502)))
    ok_ground = crop(credits, windows.ABOUT_OK)
    out.save8("bitmaps/OK1.bmp", buttons.about_ok(ok_ground, False))
    out.save8("bitmaps/OK2.bmp", buttons.about_ok(ok_ground, True))


def desktop_icons(out):
    for size in icons.SIZES + icons.WEB_SIZES:
        out.save_png(f"icons/Icon{size}.png", icons.icon(size))
    for name, text in (("Icon.svg", svgicons.scalable()),
                       ("Icon-symbolic.svg", svgicons.symbolic())):
        with open(os.path.join(out.root, "icons", name), "w", encoding="utf-8") as f:
            f.write(text)
    # The executable's first icon group, for Explorer: the same pictures at Windows' sizes.
    icon.write_app_ico(os.path.join(out.root, "windows/AppIcon.ico"),
                       lambda size: os.path.join(out.root, f"icons/Icon{size}.png"))


def main():
    preview = None
    if len(sys.argv) > 2 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    out = Output(os.path.join(ROOT, "assets"), preview)
    board_pictures(out)
    main_window(out)
    high_score_window(out)
    name_window(out)
    about_window(out)
    desktop_icons(out)
    fonts.write_fonts(os.path.join(out.root, "fonts"))
    if preview:
        preview_screens.compose(preview)


if __name__ == "__main__":
    main()
