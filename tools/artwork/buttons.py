"""The picture buttons, released and pressed."""

import random

from PIL import Image, ImageDraw, ImageFilter

import drawing
import textures

PLAQUE_SIZE = (62, 28)
PLAQUE_LEFT = 4
PLAQUE_TOP = 5
PRESS_DEPTH = 2


def grey_plaque(rng, word):
    """A grey stone plaque with its word cut in, as an RGB picture and its mask."""
    w, h = PLAQUE_SIZE
    mask = drawing.rounded_mask(PLAQUE_SIZE, (0, 0, w, h), 5)
    stone = textures.stone(w, h, rng, [(0.0, (132, 132, 138)), (0.5, (158, 158, 164)),
                                       (1.0, (184, 184, 190))], cell=24, bump=0.1, speckle=5)
    plaque = drawing.bevel(stone, mask, 2, (236, 236, 240), (56, 56, 62), 0.85)
    letters = drawing.text_mask(PLAQUE_SIZE, word, drawing.font(drawing.CONDENSED_BOLD, 15),
                                (w // 2, h // 2), anchor="mm")
    plaque = drawing.engrave(plaque, letters, (22, 24, 38), (236, 236, 240), (70, 70, 76))
    return plaque, mask


def main_button(ground, plaque, mask, pressed):
    """The plaque over the golden ground; pressed, it sits two pixels lower with less shadow."""
    image = ground.copy()
    top = PLAQUE_TOP + (PRESS_DEPTH if pressed else 0)
    placed = Image.new("L", image.size, 0)
    placed.paste(mask, (PLAQUE_LEFT, top))
    outline = drawing.dilate(placed, 1)
    if pressed:
        image = drawing.drop_shadow(image, outline, 0, 1, 1.0, 0.45, (40, 24, 0))
        face = drawing.darken(plaque, 0.92)
    else:
        image = drawing.drop_shadow(image, outline, 2, 2, 1.5, 0.65, (40, 24, 0))
        face = plaque
    image = drawing.paint(image, (40, 36, 30), outline)
    layer = Image.new("RGB", image.size)
    layer.paste(face, (PLAQUE_LEFT, top))
    return drawing.paint(image, layer, placed)


def about_ok(ground, pressed):
    """Ok in large black letters on the grey marble; pushed in, the frame turns sunken and the
    ground dims while the letters stay where they are."""
    w, h = ground.size
    image = ground.copy()
    if pressed:
        image = drawing.darken(image, 0.86)
        image = drawing.frame_bevel(image, (0, 0, w, h), 1, (30, 30, 34), (250, 250, 252), 1.0)
        image = drawing.frame_bevel(image, (1, 1, w - 1, h - 1), 2, (72, 72, 80), (200, 200, 206),
                                    0.8)
    else:
        image = drawing.frame_bevel(image, (0, 0, w, h), 1, (250, 250, 252), (30, 30, 34), 1.0)
        image = drawing.frame_bevel(image, (1, 1, w - 1, h - 1), 2, (232, 232, 236), (90, 90, 98),
                                    0.8)
    letters = drawing.text_mask(ground.size, "Ok", drawing.font(drawing.SANS_BOLD, 26),
                                (w // 2, h // 2), anchor="mm")
    if pressed:
        image = drawing.paint(image, (200, 200, 206), drawing.scale_mask(drawing.shift(letters, 1, 1), 0.5))
    else:
        image = drawing.drop_shadow(image, letters, 2, 2, 1.0, 0.45)
    return drawing.paint(image, (0, 0, 0), letters)


def high_score_ok(ground, pressed):
    """OK in gold on a red cushion: lit from above at rest, dimmed and hollowed when pressed."""
    w, h = ground.size
    image = ground.copy()
    box = (3, 3, w - 3, h - 3)
    cushion = drawing.rounded_mask(ground.size, box, 13)
    height = cushion.filter(ImageFilter.GaussianBlur(5))
    # Pressed, the cushion is flattened: its edges catch less light and shadow.
    light = textures.relief(height, 0.45 if pressed else 0.9)
    red = drawing.vertical_gradient(ground.size, (208, 44, 40), (128, 16, 18), box[1], box[3])
    if pressed:
        red = drawing.vertical_gradient(ground.size, (120, 16, 18), (170, 30, 30), box[1], box[3])
    face = textures.shade(red, light, 1.0)
    if not pressed:
        # A soft sheen across the upper part of the cushion.
        sheen = Image.new("L", ground.size, 0)
        ImageDraw.Draw(sheen).ellipse((12, 5, w - 12, 18), fill=90)
        sheen = sheen.filter(ImageFilter.GaussianBlur(3))
        face = drawing.paint(face, (255, 200, 190), sheen)
    image = drawing.paint(image, (40, 4, 6), drawing.dilate(cushion, 1))
    image = drawing.paint(image, face, cushion)
    letters = drawing.text_mask(ground.size, "OK", drawing.font(drawing.SERIF_BOLD, 22),
                                (w // 2, h // 2 + 1), anchor="mm")
    box_letters = letters.getbbox()
    if pressed:
        fill = drawing.vertical_gradient(ground.size, (232, 196, 100), (160, 104, 18),
                                         box_letters[1], box_letters[3])
    else:
        fill = drawing.vertical_gradient(ground.size, (255, 242, 160), (196, 132, 24),
                                         box_letters[1], box_letters[3])
    image = drawing.paint(image, (60, 20, 4), drawing.dilate(letters, 1))
    return drawing.paint(image, fill, letters)


def name_ok(ground, pressed):
    """OK in yellow on a blue rounded bar; at rest the bar has a glossy shine, pressed it has none
    and sits in shadow."""
    w, h = ground.size
    image = ground.copy()
    box = (2, 2, w - 2, h - 2)
    bar = drawing.rounded_mask(ground.size, box, 10)
    image = drawing.paint(image, (10, 20, 70), drawing.dilate(bar, 1))
    if pressed:
        face = drawing.vertical_gradient(ground.size, (18, 40, 120), (44, 84, 178), box[1], box[3])
    else:
        face = drawing.vertical_gradient(ground.size, (66, 118, 232), (24, 56, 170), box[1], box[3])
    image = drawing.paint(image, face, bar)
    if pressed:
        # Shadow along the top inside edge of the pushed-in bar.
        top = drawing.subtract(bar, drawing.shift(bar, 0, 2))
        image = drawing.paint(image, (6, 12, 50), drawing.scale_mask(top, 0.7))
    else:
        shine = drawing.rounded_mask(ground.size, (6, 3, w - 6, 12), 5)
        shine_fill = drawing.vertical_gradient(ground.size, (240, 246, 255), (130, 170, 250), 3, 12)
        image = drawing.paint(image, shine_fill, drawing.scale_mask(shine, 0.75))
    letters = drawing.text_mask(ground.size, "OK", drawing.font(drawing.SANS_BOLD, 13),
                                (w // 2, h // 2 + 1), anchor="mm")
    image = drawing.paint(image, (20, 20, 40), drawing.dilate(letters, 1))
    ink = (226, 200, 30) if pressed else (255, 236, 40)
    return drawing.paint(image, ink, letters)
