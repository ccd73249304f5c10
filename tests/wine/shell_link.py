"""Windows shortcut (.lnk) files read as the shell reads them: the target's path, the
arguments, the working folder and the icon, from the Shell Link binary format."""

import struct

_HAS_ID_LIST = 0x01
_HAS_LINK_INFO = 0x02
_STRINGS = ((0x04, "name"), (0x08, "relative_path"), (0x10, "working_dir"),
            (0x20, "arguments"), (0x40, "icon_location"))
_IS_UNICODE = 0x80
_LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def _c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    # The ANSI code page's bytes; the paths of the tests are ASCII.
    return data[at:data.index(b"\0", at)].decode("latin-1")


def read(path):
    """A dict with "target" (the local path the link points at, from its LinkInfo) and each
    string the link carries: "name", "relative_path", "working_dir", "arguments",
    "icon_location"; plus "icon_index"."""
    with open(path, "rb") as f:
        data = f.read()
    header_size, clsid, flags = struct.unpack_from("<I16sI", data)
    if header_size != 0x4C or clsid != _LINK_CLSID:
        raise ValueError(f"{path}: not a shell link")
    icon_index = struct.unpack_from("<i", data, 0x38)[0]
    at = header_size
    if flags & _HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    link = {"icon_index": icon_index}
    if flags & _HAS_LINK_INFO:
        size, info_header, _, _, base, _, suffix = struct.unpack_from("<7I", data, at)
        if info_header >= 0x24:
            base, suffix = struct.unpack_from("<2I", data, at + 28)
        wide = info_header >= 0x24
        link["target"] = _c_string(data, at + base, wide) + _c_string(data, at + suffix, wide)
        at += size
    for bit, key in _STRINGS:
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            if flags & _IS_UNICODE:
                text = data[at:at + 2 * count].decode("utf-16-le")
                at += 2 * count
            else:
                text = data[at:at + count].decode("latin-1")
                at += count
            # Wine counts the terminating NUL in, Windows does not.
            link[key] = text.rstrip("\0")
    return link
