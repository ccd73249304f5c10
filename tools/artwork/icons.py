"""The program's icon for menus and software centres, drawn afresh at every size it is installed
in: a snake of golden beads with a red head winding in an S over a navy tile, as the 32 x 32
window icon shows it. Small sizes get fewer, bigger beads so the S still reads; large ones get
the head's face, the beads' rings and a soft shadow."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from drawing import vertical_gradient
from sprites import sphere

SIZES = (16, 24, 32, 48, 64, 128, 256)
# The web page's manifest icons, for a phone's home screen and splash screen.
WEB_SIZES = (192, 512)

# The S in units of a 32-unit tile, from the tail at the lower left to the neck at the upper right.
_PATH = [(6, 26), (10.5, 26.5), (15, 26), (19.5, 24.5), (22.5, 21), (20.5, 17), (16, 16),
         (11.5, 15), (8.5, 11.5), (10, 7.5), (14, 6)]


def _along(path, count):
    """count points spread evenly by length along a polyline, both ends included."""
    lengths = [math.dist(a, b) for a, b in zip(path, path[1:])]
    total = sum(lengths)
    points = []
    for i in range(count):
        target = total * i / (count - 1)
        for (a, b), length in zip(zip(path, path[1:]), lengths):
            if target <= length or (a, b) == (path[-2], path[-1]):
                t = min(1.0, target / length)
                points.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            target -= length
    return points


def along_the_s(count):
    """count places spread evenly along the S, in units of the 32-unit tile, tail first."""
    return _along(_PATH, count)


def detail(size):
    """Beads, bead diameter and head diameter in units: the fewer pixels, the bolder."""
    if size <= 16:
        return 7, 8.0, 13.0
    if size <= 24:
        return 9, 7.0, 11.5
    return 11, 6.0, 10.0


def _disc(diameter, colour_at, specular):
    image = sphere(diameter, colour_at, specular=specular, supersample=1)
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).ellipse((0, 0, diameter - 1, diameter - 1), fill=255)
    return image, mask


def _tile(big, unit, supersample):
    """The rounded navy tile with a lit edge, and its mask."""
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, big - 1, big - 1), 6 * unit, fill=255)
    edge = vertical_gradient((big, big), (70, 88, 164), (30, 40, 92))
    inner = vertical_gradient((big, big), (18, 26, 66), (8, 12, 36))
    border = max(unit, supersample)
    inner_mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(inner_mask).rounded_rectangle(
        (border, border, big - 1 - border, big - 1 - border), 6 * unit - border, fill=255)
    return Image.composite(inner, edge, inner_mask), mask


def _face(draw, cx, cy, radius, unit, detailed):
    """Eyes of the board's head sprite; with room, its heavy brows and its bent-down mouth."""
    ink = (20, 24, 96)
    if not detailed:
        for ex in (cx - 0.36 * radius, cx + 0.36 * radius):
            draw.ellipse((ex - 0.16 * radius, cy - 0.36 * radius, ex + 0.16 * radius,
                          cy + 0.08 * radius), fill=ink)
        return
    width = max(1, round(0.09 * radius))
    for side in (-1, 1):
        ex = cx + side * 0.36 * radius
        draw.ellipse((ex - 0.15 * radius, cy - 0.42 * radius, ex + 0.15 * radius,
                      cy + 0.10 * radius), fill=(250, 246, 236))
        draw.ellipse((ex - 0.10 * radius + side * 0.03 * radius, cy - 0.28 * radius,
                      ex + 0.10 * radius + side * 0.03 * radius, cy + 0.06 * radius), fill=ink)
        draw.ellipse((ex - 0.05 * radius, cy - 0.24 * radius, ex + 0.01 * radius,
                      cy - 0.16 * radius), fill=(255, 255, 255))
        # Brows slant down towards the middle: a frown.
        draw.line([(ex - side * 0.20 * radius, cy - 0.62 * radius),
                   (ex + side * 0.20 * radius, cy - 0.52 * radius)], fill=ink,
                  width=width * 2)
        draw.line([(ex + side * 0.20 * radius, cy - 0.52 * radius),
                   (ex + side * 0.02 * radius, cy - 0.46 * radius)], fill=ink, width=width)
    draw.arc((cx - 0.30 * radius, cy + 0.28 * radius, cx + 0.30 * radius, cy + 0.72 * radius),
             200, 340, fill=ink, width=width * 2)


def layout(size):
    """Where the snake lies on the icon of size x size pixels, in its pixels: the beads' and the
    head's top-left corners and diameters. Whole-pixel discs at whole-pixel places, so that
    small sizes stay crisp."""
    unit_px = size / 32
    count, bead_units, head_units = detail(size)
    bead_px = max(3, round(bead_units * unit_px))
    head_px = max(5, round(head_units * unit_px))
    centres = along_the_s(count)
    # The head sits beyond the last bead, facing on along the S, clear of the tile's edge.
    (nx, ny), (px, py) = centres[-1], centres[-2]
    heading = math.atan2(ny - py, nx - px)
    reach = (bead_units + head_units) / 2 * 0.8
    hx, hy = nx + reach * math.cos(heading), ny + reach * math.sin(heading)

    def corner(cx, cy, diameter):
        return (round(cx * unit_px - diameter / 2), round(cy * unit_px - diameter / 2))

    edge = max(1, round(unit_px)) + 1
    head_x, head_y = corner(hx, hy, head_px)
    head_at = (min(head_x, size - (head_px + edge)), max(head_y, edge))
    return {"beads": [corner(cx, cy, bead_px) for cx, cy in centres], "bead": bead_px,
            "head_at": head_at, "head": head_px}


def icon(size):
    """The icon at size x size pixels, RGBA, transparent outside the tile."""
    unit_px = size / 32
    supersample = max(2, min(8, 1024 // size))
    unit = unit_px * supersample
    big = size * supersample
    image, tile_mask = _tile(big, round(unit), supersample)
    place = layout(size)
    bead_px, head_px = place["bead"], place["head"]

    def bead_colour(u, v, r):
        if size >= 48 and 0.50 < r < 0.70:
            return (110, 104, 30)
        return (104, 100, 28) if r > 0.80 else (232, 184, 52)

    bead, bead_mask = _disc(bead_px * supersample, bead_colour, 0.45)
    head, head_mask = _disc(head_px * supersample, lambda u, v, r: (214, 36, 30), 0.55)
    head_at = (place["head_at"][0] * supersample, place["head_at"][1] * supersample)
    bead_at = [(x * supersample, y * supersample) for x, y in place["beads"]]

    snake = Image.new("L", (big, big), 0)
    for at in bead_at:
        snake.paste(bead_mask, at, bead_mask)
    snake.paste(head_mask, head_at, head_mask)
    if size >= 48:
        shadow = Image.new("L", (big, big), 0)
        shadow.paste(snake, (round(0.7 * unit), round(0.9 * unit)))
        shadow = shadow.filter(ImageFilter.GaussianBlur(0.8 * unit))
        shadow = ImageChops.multiply(shadow, tile_mask).point(lambda v: int(v * 0.55))
        image = Image.composite(Image.new("RGB", image.size, (0, 0, 0)), image, shadow)
    for at in bead_at:
        image.paste(bead, at, bead_mask)
    image.paste(head, head_at, head_mask)
    radius = head_px * supersample / 2
    if size >= 32:
        _face(ImageDraw.Draw(image), head_at[0] + radius, head_at[1] + radius + 0.05 * radius,
              radius, unit, size >= 48)

    image = image.resize((size, size), Image.Resampling.BOX)
    if size < 32:
        # Averaged down, eyes this small fade into the red: set them as whole pixels.
        cx = head_at[0] // supersample + head_px / 2
        cy = head_at[1] // supersample + head_px / 2
        for ex in (cx - head_px * 0.22, cx + head_px * 0.22):
            image.putpixel((int(ex), int(cy - 0.5)), (20, 24, 96))
            if size > 16:
                image.putpixel((int(ex), int(cy + 0.5)), (20, 24, 96))
    alpha = tile_mask.resize((size, size), Image.Resampling.BOX)
    image.putalpha(alpha)
    return image
