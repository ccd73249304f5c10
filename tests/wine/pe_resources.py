"""The resources of a PE file (an .exe) as Windows looks them up: read from the file's resource
section, in the order of its resource directory, with no tool of the toolchain in between."""

import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


class Resource:
    def __init__(self, kind, name, language, data):
        self.kind, self.name, self.language, self.data = kind, name, language, data

    def __repr__(self):
        return f"Resource({self.kind!r}, {self.name!r}, {self.language}, {len(self.data)} bytes)"


def read(path):
    """Every resource of the file, as a list of Resource in directory order: named entries
    before numbered ones at every level, as the format keeps them."""
    with open(path, "rb") as f:
        image = f.read()
    if image[:2] != b"MZ":
        raise ValueError(f"{path}: not an executable")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path}: no PE header")
    sections, optional_size = struct.unpack_from("<2xH12xH", image, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, _ = struct.unpack_from("<II", image, directories + 2 * 8)
    if resource_rva == 0:
        return []

    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, raw_size, raw_offset = struct.unpack_from("<8xIIII", image, table + 40 * i)
        spans.append((rva, max(size, raw_size), raw_offset))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} lies in no section")

    base = offset(resource_rva)

    def name_of(field):
        if field & 0x80000000:
            at = base + (field & 0x7FFFFFFF)
            length = struct.unpack_from("<H", image, at)[0]
            return image[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        return field

    def entries(at):
        named, numbered = struct.unpack_from("<12xHH", image, base + at)
        for i in range(named + numbered):
            field, target = struct.unpack_from("<II", image, base + at + 16 + 8 * i)
            yield name_of(field), target

    found = []
    for kind, kinds in entries(0):
        for name, names in entries(kinds & 0x7FFFFFFF):
            for language, leaf in entries(names & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", image, base + leaf)
                at = offset(rva)
                found.append(Resource(kind, name, language, image[at:at + size]))
    return found


def icon_group(resources, group):
    """The images of an icon group: (width, height, bits, image data) per entry."""
    icons = {r.name: r.data for r in resources if r.kind == RT_ICON}
    _, kind, count = struct.unpack_from("<HHH", group.data)
    if kind != 1:
        raise ValueError(f"{group.name}: not an icon group")
    images = []
    for i in range(count):
        width, height, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", group.data,
                                                                    6 + 14 * i)
        images.append((width or 256, height or 256, bits, icons[ident]))
    return images


def _version_block(data, at):
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if text else value_length
    value = data[value_at:value_at + value_size]
    if text:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < at + length:
        block, size = _version_block(data, child)
        children.append(block)
        child = (child + size + 3) & ~3
    return (key, value, children), length


def version_info(data):
    """A VERSIONINFO resource as nested (key, value, [children]); the value of a text entry is
    its UTF-16 string without the terminating NUL, any other value its bytes."""
    return _version_block(data, 0)[0]
