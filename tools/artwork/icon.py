"""Windows icon files for the executable's icon resources: the 8-bit "MAINICON" bitmap wrapped
alone, and the desktop icons at the sizes Explorer asks for.

Run alone after the pictures changed:  python3 tools/artwork/icon.py
"""

import os
import struct

from PIL import Image

# What Explorer and the shell pick from, at 100 % to 200 % and in the large views.
APP_ICON_SIZES = (16, 24, 32, 48, 64, 256)


def _icon_file(images):
    """images: (width, height, colour count, bits, data) of each image, in order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, bodies = b"", b""
    for width, height, colours, bits, data in images:
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, colours, 0, 1, bits,
                               len(data), offset)
        bodies += data
        offset += len(data)
    return header + entries + bodies


def write_ico(ico_path, bmp_path):
    """One 8-bit image: the bitmap's own header, palette and rows, at double height for the AND
    mask, which follows all clear (every pixel opaque)."""
    with open(bmp_path, "rb") as f:
        bmp = f.read()
    dib = bytearray(bmp[14:])
    size, width, height, _, bits = struct.unpack_from("<IiiHH", dib)
    if size != 40 or bits != 8 or height <= 0:
        raise ValueError(f"{bmp_path}: not a bottom-up 8-bit bitmap")
    struct.pack_into("<i", dib, 8, height * 2)
    mask_stride = ((width + 31) // 32) * 4
    image = bytes(dib) + bytes(mask_stride * height)
    with open(ico_path, "wb") as out:
        out.write(_icon_file([(width, height, 0, bits, image)]))


def _bgra_image(png_path):
    """A 32-bit image with its alpha, rows bottom-up, and an AND mask set where it is clear, for
    programs that draw icons without alpha."""
    picture = Image.open(png_path).convert("RGBA")
    width, height = picture.size
    pixels = picture.load()
    rows, mask_rows = [], []
    mask_stride = ((width + 31) // 32) * 4
    for y in range(height - 1, -1, -1):
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = pixels[x, y]
            row += bytes((b, g, r, a))
            if a < 128:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return width, height, 32, info + b"".join(rows) + b"".join(mask_rows)


def write_app_ico(ico_path, png_path_of_size):
    """The desktop icon at every size of APP_ICON_SIZES, each drawn at its own size. The 256 px
    image is the PNG file itself, as Windows Vista and later read it; the others are 32-bit
    bitmaps, which every Windows reads."""
    images = []
    for size in APP_ICON_SIZES:
        path = png_path_of_size(size)
        if size >= 256:
            with open(path, "rb") as f:
                images.append((size, size, 0, 32, f.read()))
        else:
            width, height, bits, data = _bgra_image(path)
            if (width, height) != (size, size):
                raise ValueError(f"{path}: {width} x {height}, not {size} x {size}")
            images.append((width, height, 0, bits, data))
    with open(ico_path, "wb") as out:
        out.write(_icon_file(images))


if __name__ == "__main__":
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    windows = os.path.join(assets, "windows")
    write_ico(os.path.join(windows, "MainIcon.ico"), os.path.join(windows, "MainIcon.bmp"))
    write_app_ico(os.path.join(windows, "AppIcon.ico"),
                  lambda size: os.path.join(assets, "icons", f"Icon{size}.png"))
