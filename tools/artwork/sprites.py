"""The four 10 x 10 board sprites and the program icon: shaded discs on black."""

import math

from PIL import Image, ImageDraw

SUPERSAMPLE = 8
LIGHT = (-0.45, -0.55, 0.70)


def _normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def sphere(size, colour_at, ambient=0.38, diffuse=0.72, specular=0.55, shininess=18,
           supersample=SUPERSAMPLE, flatness=0.0):
    """A lit disc filling a size x size square, black outside. colour_at(u, v, r) gives the
    surface colour at disc coordinates u, v in -1..1. flatness > 0 flattens the dome into a
    coin-like face."""
    light = _normalised(LIGHT)
    half = (light[0], light[1], light[2] + 1.0)
    half = _normalised(half)
    big = size * supersample
    image = Image.new("RGB", (big, big), (0, 0, 0))
    pixels = image.load()
    for py in range(big):
        v = (py + 0.5) / big * 2.0 - 1.0
        for px in range(big):
            u = (px + 0.5) / big * 2.0 - 1.0
            r2 = u * u + v * v
            if r2 > 1.0:
                continue
            nz = math.sqrt(1.0 - r2)
            if flatness:
                nz = nz + flatness * (1.0 - nz)
            normal = _normalised((u * (1.0 - flatness), v * (1.0 - flatness), nz))
            lambert = max(0.0, sum(a * b for a, b in zip(normal, light)))
            highlight = max(0.0, sum(a * b for a, b in zip(normal, half))) ** shininess
            base = colour_at(u, v, math.sqrt(r2))
            pixels[px, py] = tuple(
                int(max(0, min(255, c * (ambient + diffuse * lambert) + 255 * specular * highlight)))
                for c in base)
    return image.resize((size, size), Image.Resampling.BOX)


def _black_corners(image):
    """The corner pixels lie wholly outside the disc; make sure they are pure black."""
    w, h = image.size
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        image.putpixel((x, y), (0, 0, 0))
    return image


def _plot(image, points, colour):
    for x, y in points:
        image.putpixel((x, y), colour)


def head():
    image = sphere(10, lambda u, v, r: (214, 36, 30))
    face = (20, 24, 96)
    eyes = (14, 16, 70)
    # Heavy brows over tall eyes, and a mouth bent down at the ends.
    _plot(image, [(2, 2), (3, 2), (6, 2), (7, 2)], face)
    _plot(image, [(3, 3), (3, 4), (6, 3), (6, 4)], eyes)
    _plot(image, [(4, 6), (5, 6), (3, 7), (6, 7)], face)
    return _black_corners(image)


def body():
    def colour(u, v, r):
        if 0.48 < r < 0.78:
            return (96, 94, 24)
        return (232, 184, 52)
    return _black_corners(sphere(10, colour, specular=0.45))


def _star_polygon(cx, cy, outer, inner):
    points = []
    for i in range(8):
        angle = -math.pi / 2 + i * math.pi / 4
        radius = outer if i % 2 == 0 else inner
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def hundred():
    big = 10 * SUPERSAMPLE
    star = Image.new("L", (big, big), 0)
    centre = big / 2
    ImageDraw.Draw(star).polygon(_star_polygon(centre, centre, big * 0.47, big * 0.13), fill=255)
    star_pixels = star.load()

    def colour(u, v, r):
        px = min(big - 1, int((u + 1.0) / 2.0 * big))
        py = min(big - 1, int((v + 1.0) / 2.0 * big))
        if star_pixels[px, py]:
            return (40, 86, 232)
        return (236, 238, 250)
    return _black_corners(sphere(10, colour, ambient=0.45, diffuse=0.62, specular=0.35))


def prize():
    """An emerald coin with a white question mark: green, so that at 10 pixels it is told from
    the red head, the gold beads and the blue-and-white food at a glance."""
    def colour(u, v, r):
        if r > 0.80:
            return (10, 92, 40)
        if r > 0.72:
            return (120, 236, 150)
        return (34, 178, 78)
    image = sphere(10, colour, ambient=0.5, diffuse=0.6, specular=0.5, flatness=0.5)
    ink = (250, 252, 244)
    _plot(image, [(4, 2), (5, 2), (3, 3), (6, 3), (6, 4), (5, 5), (4, 6), (4, 8)], ink)
    return _black_corners(image)


def icon():
    """32 x 32: a snake of golden beads with a red head winding across a navy tile, drawn like
    the board's own sprites."""
    s = SUPERSAMPLE
    big = 32 * s
    image = Image.new("RGB", (big, big), (0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, big - 1, big - 1), 6 * s, fill=(44, 58, 120))
    draw.rounded_rectangle((s, s, big - 1 - s, big - 1 - s), 5 * s, fill=(12, 18, 48))
    bead = sphere(6 * s, lambda u, v, r: (104, 100, 28) if r > 0.74 else (232, 184, 52),
                  specular=0.45, supersample=1)
    bead_mask = Image.new("L", bead.size, 0)
    ImageDraw.Draw(bead_mask).ellipse((0, 0, bead.width - 1, bead.height - 1), fill=255)
    # Bead centres along an S from the tail at the lower left to the head at the upper right.
    centres = [(6, 26), (10.5, 26.5), (15, 26), (19.5, 24.5), (22.5, 21), (20.5, 17),
               (16, 16), (11.5, 15), (8.5, 11.5), (10, 7.5), (14, 6)]
    for cx, cy in centres:
        x = int((cx - 3) * s)
        y = int((cy - 3) * s)
        image.paste(bead, (x, y), bead_mask)
    head_image = sphere(10 * s, lambda u, v, r: (214, 36, 30), supersample=1)
    head_mask = Image.new("L", head_image.size, 0)
    ImageDraw.Draw(head_mask).ellipse((0, 0, head_image.width - 1, head_image.height - 1), fill=255)
    hx, hy = 16, 2
    image.paste(head_image, (int(hx * s), int(hy * s)), head_mask)
    eye = (20, 24, 96)
    for ex in (hx + 3.2, hx + 6.8):
        draw.ellipse(((ex - 0.8) * s, (hy + 3.2) * s, (ex + 0.8) * s, (hy + 5.4) * s), fill=eye)
    return image.resize((32, 32), Image.Resampling.BOX)
