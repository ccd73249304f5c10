"""Writes uncompressed Windows bitmaps: 8 bits with a full 256-entry colour table, or 24 bits."""

import struct

from PIL import Image


def _headers(width, height, bits, image_size, colours):
    offset = 14 + 40 + colours * 4
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info_header = struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835, colours, colours
    )
    return file_header + info_header


def write_bmp8(path, image):
    """Quantised palette image -> 8-bit BMP, rows bottom-up and padded to four bytes."""
    if image.mode != "P":
        raise ValueError("8-bit BMP needs a palette image")
    width, height = image.size
    palette = image.getpalette() or []
    palette = (palette + [0] * 768)[:768]
    stride = (width + 3) & ~3
    pixels = image.tobytes()
    rows = []
    for y in range(height - 1, -1, -1):
        row = pixels[y * width:(y + 1) * width]
        rows.append(row + b"\0" * (stride - width))
    data = b"".join(rows)
    table = b"".join(
        bytes((palette[i * 3 + 2], palette[i * 3 + 1], palette[i * 3], 0)) for i in range(256)
    )
    with open(path, "wb") as out:
        out.write(_headers(width, height, 8, len(data), 256) + table + data)


def write_bmp24(path, image):
    image = image.convert("RGB")
    width, height = image.size
    stride = (width * 3 + 3) & ~3
    pixels = image.tobytes()
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    with open(path, "wb") as out:
        out.write(_headers(width, height, 24, len(data), 0) + data)


def quantise(image):
    """RGB -> palette image. A picture of at most 256 colours keeps them exactly; others get a
    median-cut palette refined by one k-means pass, without dithering so that flat areas stay
    flat."""
    image = image.convert("RGB")
    colours = image.getcolors(256)
    if colours is None:
        return image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE,
                              kmeans=1)
    index = {colour: i for i, (_, colour) in enumerate(colours)}
    result = Image.new("P", image.size)
    result.putdata([index[pixel] for pixel in image.getdata()])
    palette = [channel for _, colour in colours for channel in colour]
    result.putpalette(palette + [0] * (768 - len(palette)))
    return result
