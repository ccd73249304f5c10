"""The board background and the game-over banner."""

from PIL import Image

import drawing
import textures

BOARD_SIZE = (500, 400)
BANNER_SIZE = (455, 120)
BANNER_POSITION = (28, 138)

NAVY = [(0.0, (6, 9, 28)), (0.5, (13, 19, 50)), (1.0, (24, 33, 74))]


def board_background(rng):
    """Navy stone drawn at the board's full size, so no tile repeats across it; the fine grain
    is the old tile's, the slow swell beneath it faint enough to keep the sprites clear."""
    w, h = BOARD_SIZE
    image = textures.stone(w, h, rng, NAVY, cell=16, bump=0.07, speckle=3)
    swell = textures.fractal_noise(w, h, 160, 3, rng, 0.5, False)
    return textures.shade(image, swell.point(lambda v: 114 + v * 28 // 255), 1.0)


def game_over(rng, board):
    """A red marble plaque edged in dark blue with the words carved in dark blue. Its rounded
    corners and drop shadow show the board beneath, since the banner is always drawn over the
    board background at the same place."""
    w, h = BANNER_SIZE
    x0, y0 = BANNER_POSITION
    image = board.crop((x0, y0, x0 + w, y0 + h))
    plate_box = (2, 2, w - 5, h - 5)
    plate = drawing.rounded_mask(BANNER_SIZE, plate_box, 14)
    image = drawing.drop_shadow(image, plate, 4, 4, 2.5, 0.8)

    marble = textures.marble_colour(
        w, h, rng,
        ground=[(0.0, (118, 16, 18)), (0.5, (166, 34, 32)), (1.0, (206, 66, 56))],
        vein=(62, 6, 10),
        vein_sets=((90.0, 0.35, 1.0, 0.65), (50.0, -1.1, 0.8, 0.3)),
        sharpness=4.0)
    edge_dark = (10, 16, 64)
    edge_light = (70, 90, 180)
    image = drawing.paint(image, edge_dark, plate)
    inner = drawing.erode(plate, 5)
    image = drawing.paint(image, marble, inner)
    # A lighter lip on the blue edge and a shadowed lip where the marble meets it.
    image = drawing.bevel(image, plate, 2, edge_light, (4, 6, 30), 0.9)
    image = drawing.bevel(image, inner, 2, (40, 4, 8), (236, 120, 104), 0.7)

    letters = drawing.text_mask(BANNER_SIZE, "Game Over", drawing.font(drawing.SERIF_BOLD, 64),
                                ((plate_box[0] + plate_box[2]) // 2, (plate_box[1] + plate_box[3]) // 2 + 1),
                                anchor="mm")
    image = drawing.drop_shadow(image, letters, 3, 3, 1.5, 0.55, (40, 0, 4))
    image = drawing.paint(image, (16, 24, 96), letters)
    image = drawing.bevel(image, letters, 1, (92, 112, 210), (6, 8, 40), 0.8)
    return image
