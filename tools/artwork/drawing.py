"""Drawing helpers shared by the pictures: masks, bevels, lettering, compositing."""

import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
LIBERATION = "/usr/share/fonts/truetype/liberation2/"
SANS_BOLD = DEJAVU + "DejaVuSans-Bold.ttf"
SANS = DEJAVU + "DejaVuSans.ttf"
SERIF_BOLD = DEJAVU + "DejaVuSerif-Bold.ttf"
CONDENSED_BOLD = DEJAVU + "DejaVuSansCondensed-Bold.ttf"
LIBERATION_SANS_BOLD = LIBERATION + "LiberationSans-Bold.ttf"
LIBERATION_SANS = LIBERATION + "LiberationSans-Regular.ttf"
LIBERATION_SERIF_BOLD = LIBERATION + "LiberationSerif-Bold.ttf"


_PACKAGES = {DEJAVU: "fonts-dejavu-core and fonts-dejavu-extra", LIBERATION: "fonts-liberation2"}


def font(path, size):
    if not os.path.exists(path):
        package = _PACKAGES.get(os.path.dirname(path) + "/", "its font package")
        raise SystemExit(f"missing font {path}: install {package}")
    return ImageFont.truetype(path, size)


def solid(size, colour):
    return Image.new("RGB", size, colour)


def paint(image, colour, mask):
    """Lays a colour (or an RGB image) over `image` through a grey mask."""
    layer = colour if isinstance(colour, Image.Image) else solid(image.size, colour)
    return Image.composite(layer, image, mask)


def rounded_mask(size, box, radius, supersample=4):
    """Antialiased mask of a rounded rectangle; box is (left, top, right, bottom), right and bottom
    exclusive."""
    w, h = size
    big = Image.new("L", (w * supersample, h * supersample), 0)
    l, t, r, b = (v * supersample for v in box)
    ImageDraw.Draw(big).rounded_rectangle((l, t, r - 1, b - 1), radius * supersample, fill=255)
    return big.resize(size, Image.Resampling.BOX)


def rect_mask(size, box):
    mask = Image.new("L", size, 0)
    l, t, r, b = box
    ImageDraw.Draw(mask).rectangle((l, t, r - 1, b - 1), fill=255)
    return mask


def shift(mask, dx, dy):
    """Moves a mask by whole pixels, filling the uncovered edge with 0."""
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def erode(mask, pixels):
    for _ in range(pixels):
        mask = mask.filter(ImageFilter.MinFilter(3))
    return mask


def dilate(mask, pixels):
    for _ in range(pixels):
        mask = mask.filter(ImageFilter.MaxFilter(3))
    return mask


def scale_mask(mask, factor):
    return mask.point(lambda v: int(v * factor))


def subtract(a, b):
    return ImageChops.subtract(a, b)


def bevel(image, mask, width, light, dark, strength=1.0):
    """Lights the top-left inner edge of a shape and darkens its bottom-right inner edge."""
    inner = erode(mask, width)
    edge_top_left = subtract(mask, shift(mask, width, width))
    edge_bottom_right = subtract(mask, shift(mask, -width, -width))
    edge_top_left = ImageChops.multiply(edge_top_left, ImageChops.invert(inner))
    edge_bottom_right = ImageChops.multiply(edge_bottom_right, ImageChops.invert(inner))
    image = paint(image, light, scale_mask(edge_top_left, strength))
    return paint(image, dark, scale_mask(edge_bottom_right, strength))


def frame_bevel(image, box, width, light, dark, strength=1.0):
    """A raised frame of `width` pixels along the inside of box: light top and left, dark bottom
    and right, mitred at the corners."""
    l, t, r, b = box
    top_left = Image.new("L", image.size, 0)
    bottom_right = Image.new("L", image.size, 0)
    level = int(255 * strength)
    draw_tl = ImageDraw.Draw(top_left)
    draw_br = ImageDraw.Draw(bottom_right)
    for i in range(width):
        draw_tl.line([(l + i, b - 1 - i), (l + i, t + i), (r - 1 - i, t + i)], fill=level)
        draw_br.line([(l + i + 1, b - 1 - i), (r - 1 - i, b - 1 - i), (r - 1 - i, t + i + 1)],
                     fill=level)
    image = paint(image, light, top_left)
    return paint(image, dark, bottom_right)


def text_mask(size, text, font_object, xy, anchor="mm", supersample=1, spacing=0):
    """Mask of a line of text placed with PIL's anchors."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    if spacing:
        x, y = xy
        widths = [draw.textlength(ch, font=font_object) for ch in text]
        total = sum(widths) + spacing * (len(text) - 1)
        if anchor[0] == "m":
            x -= total / 2
        elif anchor[0] == "r":
            x -= total
        for ch, w in zip(text, widths):
            draw.text((x, y), ch, fill=255, font=font_object, anchor="l" + anchor[1])
            x += w + spacing
        return mask
    draw.text(xy, text, fill=255, font=font_object, anchor=anchor)
    return mask


def drop_shadow(image, mask, dx, dy, blur, opacity, colour=(0, 0, 0)):
    shadow = shift(mask, dx, dy)
    if blur:
        shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    return paint(image, colour, scale_mask(shadow, opacity))


def vertical_gradient(size, top, bottom, y0=0, y1=None):
    w, h = size
    y1 = h if y1 is None else y1
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        t = 0.0 if y1 <= y0 else min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        draw.line([(0, y), (w - 1, y)], fill=tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)))
    return image


def darken(image, factor):
    return image.point(lambda v: int(v * factor))


def lighten(image, amount):
    return image.point(lambda v: int(v + (255 - v) * amount))


def engrave(image, mask, ink, light, dark, opacity=1.0):
    """Letters cut into the surface: a dark lip above and left, a light lip below and right."""
    image = paint(image, dark, scale_mask(subtract(shift(mask, -1, -1), mask), 0.8 * opacity))
    image = paint(image, light, scale_mask(subtract(shift(mask, 1, 1), mask), 0.7 * opacity))
    return paint(image, ink, scale_mask(mask, opacity))


def emboss_letters(image, mask, fill, outline, highlight=None, shadow=(0, 0, 0), shadow_opacity=0.6):
    """Raised letters: a soft shadow, a one-pixel outline, the fill and an optional highlight on
    the upper-left edges."""
    image = drop_shadow(image, dilate(mask, 1), 2, 2, 1.2, shadow_opacity, shadow)
    image = paint(image, outline, dilate(mask, 1))
    image = paint(image, fill, mask)
    if highlight is not None:
        rim = subtract(mask, shift(mask, 1, 1))
        image = paint(image, highlight, scale_mask(rim, 0.8))
    return image
