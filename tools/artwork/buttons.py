"""The picture buttons, released and pressed."""

import random

from PIL import Image

import drawing
import textures

PLAQUE_SIZE = (62, 28)
PLAQUE_LEFT = 4
PLAQUE_TOP = 5
PRESS_DEPTH = 2


def grey_plaque(rng, word, size=PLAQUE_SIZE, letter_size=15):
    """A grey stone plaque with its word cut in, as an RGB picture and its mask."""
    w, h = size
    mask = drawing.rounded_mask(size, (0, 0, w, h), 5)
    stone = textures.stone(w, h, rng, [(0.0, (132, 132, 138)), (0.5, (158, 158, 164)),
                                       (1.0, (184, 184, 190))], cell=24, bump=0.1, speckle=5)
    plaque = drawing.bevel(stone, mask, 2, (236, 236, 240), (56, 56, 62), 0.85)
    letters = drawing.text_mask(size, word, drawing.font(drawing.CONDENSED_BOLD, letter_size),
                                (w // 2, h // 2), anchor="mm")
    plaque = drawing.engrave(plaque, letters, (22, 24, 38), (236, 236, 240), (70, 70, 76))
    return plaque, mask


def main_button(ground, plaque, mask, pressed, left=PLAQUE_LEFT, top=PLAQUE_TOP,
                shadow=(40, 24, 0)):
    """The plaque over its ground; pressed, it sits two pixels lower with less shadow."""
    image = ground.copy()
    top = top + (PRESS_DEPTH if pressed else 0)
    placed = Image.new("L", image.size, 0)
    placed.paste(mask, (left, top))
    outline = drawing.dilate(placed, 1)
    if pressed:
        image = drawing.drop_shadow(image, outline, 0, 1, 1.0, 0.45, shadow)
        face = drawing.darken(plaque, 0.92)
    else:
        image = drawing.drop_shadow(image, outline, 2, 2, 1.5, 0.65, shadow)
        face = plaque
    image = drawing.paint(image, (40, 36, 30), outline)
    layer = Image.new("RGB", image.size)
    layer.paste(face, (left, top))
    return drawing.paint(image, layer, placed)


def ok_button(ground, pressed, seed, letter_size, shadow, top=PLAQUE_TOP):
    """The OK of every window: the main window's grey stone plaque with OK cut in, over that
    window's own ground, so the three windows' OK buttons are one family. The plaque leaves the
    margins of the main buttons: room for its shadow and for sinking when pressed."""
    w, h = ground.size
    size = (w - 2 * PLAQUE_LEFT - 4, h - top - 7)
    plaque, mask = grey_plaque(random.Random(seed), "OK", size, letter_size)
    return main_button(ground, plaque, mask, pressed, PLAQUE_LEFT + 2, top, shadow)


def about_ok(ground, pressed):
    """On the About window's grey marble."""
    return ok_button(ground, pressed, 601, 18, (20, 20, 26))


def high_score_ok(ground, pressed):
    """On the high-score window's black panel: the plaque's shadow falls on black, so the edge
    it stands out by is its own light bevel."""
    return ok_button(ground, pressed, 602, 18, (0, 0, 0))


def name_ok(ground, pressed):
    """On the name window's golden ground, as small as the window allows."""
    return ok_button(ground, pressed, 603, 12, (40, 24, 0), top=3)
