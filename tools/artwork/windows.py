"""The window pictures: backgrounds, the Score caption and the credits."""

from PIL import ImageDraw, ImageFilter

import drawing
import textures

GOLD = [(0.0, (134, 94, 36)), (0.5, (192, 150, 68)), (1.0, (230, 198, 118))]
GOLD_LIGHT = (252, 232, 170)
GOLD_DARK = (92, 60, 18)

MAIN_SIZE = (600, 450)
BOARD_PANEL = (8, 8, 512, 412)
# The same as left, top, width, height: what the opaque panel always covers.
BOARD_PANEL_AREA = (8, 8, 504, 404)
SCORE_CAPTION_BOX = (534, 196, 576, 212)
# A calm recess behind the caption and the score read-out beneath it (532, 216, 49 x 13).
SCORE_PATCH = (528, 192, 586, 233)
MAIN_BUTTONS = {
    "NEW": (527, 248, 70, 40),
    "SCORE": (527, 289, 70, 39),
    "ABOUT": (527, 329, 70, 39),
    "EXIT": (527, 369, 70, 40),
}

HIGH_SCORE_SIZE = (250, 300)
HIGH_SCORE_CLOSE = (82, 232, 80, 40)
HIGH_SCORE_FRAME = 14

NAME_SIZE = (250, 80)
NAME_EDIT_BOX = (20, 44, 150, 64)
NAME_OK = (168, 41, 66, 25)
NAME_FRAME = 7

ABOUT_SIZE = (450, 300)
ABOUT_OK = (52, 234, 75, 39)


def gold_stone(size, rng):
    return textures.stone(size[0], size[1], rng, GOLD, cell=56, bump=0.22, speckle=9)


def main_background(rng):
    """Golden stone with a thin bevelled edge. The board panel covers its place; the stone
    around it carries the panel's soft shadow."""
    image = gold_stone(MAIN_SIZE, rng)
    board = drawing.rect_mask(MAIN_SIZE, BOARD_PANEL)
    shadow = drawing.shift(board, 3, 3).filter(ImageFilter.GaussianBlur(2.0))
    shadow = drawing.subtract(shadow, board)
    image = drawing.paint(image, (40, 24, 0), drawing.scale_mask(shadow, 0.6))
    image = score_patch(image)
    return drawing.frame_bevel(image, (0, 0) + MAIN_SIZE, 2, GOLD_LIGHT, GOLD_DARK, 0.9)


def score_patch(image):
    """A smooth pale recess for the score: the digits change on every food, and on the busy
    stone they were hard to read at a glance."""
    patch = drawing.rounded_mask(MAIN_SIZE, SCORE_PATCH, 5)
    # One flat colour: a gradient this short bands into steps once reduced to 256 colours.
    image = drawing.paint(image, (232, 214, 164), patch)
    # Sunken: shadowed along the top and left inside edge, lit along the bottom and right.
    return drawing.bevel(image, patch, 1, GOLD_DARK, GOLD_LIGHT, 0.8)


def score_caption(background):
    """The word Score in blue, on a copy of the background under it so the two join seamlessly."""
    image = background.crop(SCORE_CAPTION_BOX)
    size = image.size
    letters = drawing.text_mask(size, "Score", drawing.font(drawing.SANS_BOLD, 13),
                                (size[0] // 2, size[1] // 2), anchor="mm")
    image = drawing.paint(image, GOLD_LIGHT, drawing.scale_mask(drawing.shift(letters, 1, 1), 0.8))
    return drawing.paint(image, (22, 44, 168), letters)


def red_marble(size, rng):
    return textures.marble_colour(
        size[0], size[1], rng,
        ground=[(0.0, (112, 14, 16)), (0.5, (160, 30, 30)), (1.0, (204, 64, 54))],
        vein=(58, 4, 8),
        vein_sets=((70.0, 0.9, 1.0, 0.65), (40.0, -0.7, 0.8, 0.3)),
        sharpness=4.0)


def gold_letters(image, mask):
    """Gold lettering: a warm gradient from pale top to deep bottom, outlined in dark brown."""
    box = mask.getbbox()
    fill = drawing.vertical_gradient(image.size, (255, 240, 150), (186, 122, 22), box[1], box[3])
    return drawing.emboss_letters(image, mask, fill, (70, 40, 4), highlight=(255, 252, 220),
                                  shadow_opacity=0.0)


def high_score_background(rng):
    w, h = HIGH_SCORE_SIZE
    f = HIGH_SCORE_FRAME
    image = red_marble(HIGH_SCORE_SIZE, rng)
    image = drawing.frame_bevel(image, (0, 0, w, h), 2, (236, 128, 110), (52, 4, 6), 0.9)
    panel = (f, f, w - f, h - f)
    image = drawing.frame_bevel(image, (f - 2, f - 2, w - f + 2, h - f + 2), 2, (60, 4, 6),
                                (226, 116, 100), 0.9)
    image.paste((0, 0, 0), panel)
    title = drawing.text_mask(HIGH_SCORE_SIZE, "High Score", drawing.font(drawing.SERIF_BOLD, 25),
                              (w // 2, f + 21), anchor="mm")
    image = gold_letters(image, title)
    # A thin gold rule under the title, fading towards its ends.
    draw = ImageDraw.Draw(image)
    for x in range(44, w - 44):
        t = 1.0 - abs(x - w / 2) / (w / 2 - 44)
        level = min(1.0, t * 2.0)
        draw.point((x, 51), fill=tuple(int(c * level) for c in (214, 168, 60)))
    return image


def blue_stone(size, rng):
    stops = [(0.0, (18, 32, 92)), (0.5, (36, 66, 150)), (1.0, (84, 122, 204))]
    return textures.stone(size[0], size[1], rng, stops, cell=20, bump=0.25, speckle=10)


def name_background(rng):
    """Golden panel in a blue stone frame, the prompt and a white box under the edit box. The
    released OK button is laid over it where the picture button lies."""
    w, h = NAME_SIZE
    f = NAME_FRAME
    image = blue_stone(NAME_SIZE, rng)
    image = drawing.frame_bevel(image, (0, 0, w, h), 2, (150, 180, 240), (8, 14, 50), 0.9)
    image.paste(gold_stone((w - 2 * f, h - 2 * f), rng), (f, f))
    image = drawing.frame_bevel(image, (f - 2, f - 2, w - f + 2, h - f + 2), 2, (8, 14, 50),
                                (150, 180, 240), 0.9)
    prompt = drawing.text_mask(NAME_SIZE, "Enter Your name:", drawing.font(drawing.SANS_BOLD, 20),
                               (w // 2, f + 14), anchor="mm")
    image = drawing.engrave(image, prompt, (40, 24, 8), GOLD_LIGHT, GOLD_DARK)
    box = NAME_EDIT_BOX
    image = drawing.frame_bevel(image, (box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2), 2,
                                GOLD_DARK, GOLD_LIGHT, 0.85)
    image.paste((255, 255, 255), box)
    return image


def grey_marble(size, rng):
    return textures.marble_colour(
        size[0], size[1], rng,
        ground=[(0.0, (150, 150, 156)), (0.5, (182, 182, 188)), (1.0, (212, 212, 216))],
        vein=(98, 98, 108),
        vein_sets=((110.0, -0.7, 1.0, 0.55), (60.0, 0.6, 0.7, 0.25)),
        sharpness=5.0)


def about_ground(rng):
    w, h = ABOUT_SIZE
    image = grey_marble(ABOUT_SIZE, rng)
    return drawing.frame_bevel(image, (0, 0, w, h), 2, (240, 240, 244), (70, 70, 80), 0.9)


def _lines(image, lines, x, y, font_object, colour, step, shadow=(236, 236, 240)):
    for text in lines:
        mask = drawing.text_mask(image.size, text, font_object, (x, y), anchor="ls")
        image = drawing.paint(image, shadow, drawing.scale_mask(drawing.shift(mask, 1, 1), 0.6))
        image = drawing.paint(image, colour, mask)
        y += step
    return image


def about_credits(ground, rng):
    """Title plaque at the top, a notice on the left and the credits on the right. The lower left,
    where the OK button lies, keeps the plain ground."""
    w, h = ABOUT_SIZE
    image = ground.copy()
    plaque_box = (16, 14, w - 16, 74)
    plaque = drawing.rounded_mask(ABOUT_SIZE, plaque_box, 8)
    image = drawing.drop_shadow(image, plaque, 3, 3, 2.0, 0.55)
    slate = textures.stone(w, h, rng,
                           [(0.0, (18, 20, 24)), (0.5, (30, 33, 38)), (1.0, (44, 48, 56))],
                           cell=40, bump=0.05, speckle=3)
    image = drawing.paint(image, slate, plaque)
    image = drawing.bevel(image, plaque, 2, (120, 126, 136), (8, 8, 10), 0.9)
    title = drawing.text_mask(ABOUT_SIZE, "Tanglepath", drawing.font(drawing.SERIF_BOLD, 30),
                              (w // 2, 40), anchor="mm")
    image = drawing.drop_shadow(image, title, 2, 2, 1.0, 0.8)
    image = drawing.paint(image, (96, 226, 104), title)
    image = drawing.bevel(image, title, 1, (190, 255, 190), (30, 110, 40), 0.6)
    version = drawing.text_mask(ABOUT_SIZE, "Version 1.0", drawing.font(drawing.SANS_BOLD, 13),
                                (w // 2, 63), anchor="mm")
    image = drawing.paint(image, (84, 204, 96), version)

    # What LICENSE says, and that the lettering's fonts are under licences of their own.
    notice = ["Tanglepath is free software", "under the MIT licence: use,",
              "copy, change, share or sell", "it. Its fonts keep their own", "licences.", "",
              "Thank you for playing!"]
    image = _lines(image, notice, 26, 104, drawing.font(drawing.SANS_BOLD, 12), (14, 104, 34), 17)

    # An engraved rule between the notice and the credits.
    draw = ImageDraw.Draw(image)
    draw.line([(232, 92), (232, 282)], fill=(110, 110, 118))
    draw.line([(233, 92), (233, 282)], fill=(232, 232, 236))

    heading = drawing.font(drawing.SANS_BOLD, 13)
    names = drawing.font(drawing.SANS_BOLD, 12)
    y = 104
    # Only who made each part: the pictures come from the generator, their lettering from the
    # DejaVu fonts and the labels' from Liberation Sans.
    for title_text, credited in (("Code", ["The Tanglepath team"]),
                                 ("Algorithms", ["The Tanglepath team"]),
                                 ("Graphics", ["The Tanglepath team,", "lettering from the DejaVu",
                                               "and Liberation fonts"])):
        image = _lines(image, [title_text], 252, y, heading, (176, 20, 22), 18)
        y += 18
        image = _lines(image, credited, 264, y, names, (24, 44, 160), 16)
        y += 16 * len(credited) + 14
    return image
