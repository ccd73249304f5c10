"""Wraps the 8-bit icon bitmap as a Windows icon file, for the executable's icon resource.

Run alone after the bitmap changed:  python3 tools/artwork/icon.py
"""

import os
import struct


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
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits, len(image), 6 + 16)
    with open(ico_path, "wb") as out:
        out.write(header + entry + image)


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "windows")
    write_ico(os.path.join(root, "MainIcon.ico"), os.path.join(root, "MainIcon.bmp"))
