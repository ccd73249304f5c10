"""tanglepath.exe as a file: statically linked, so it imports only what every Windows has, and
carrying the resources Explorer and the taskbar read: its icons, its version information and
its manifest."""

import os
import re
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import pe_resources
from png import read_png

EXE = os.environ.get("TANGLEPATH_BINARY", "")
OBJDUMP = os.environ.get("TANGLEPATH_OBJDUMP", "")
WINDRES = os.environ.get("TANGLEPATH_WINDRES", "")
VERSION = os.environ.get("TANGLEPATH_VERSION", "")
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ICON = os.path.join(ASSETS, "windows", "MainIcon.ico")

# Part of Windows itself; no C or C++ runtime DLL of the compiler's.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "imm32.dll", "msvcrt.dll"}


class Executable(unittest.TestCase):
    def test_imports_only_system_libraries(self):
        out = subprocess.run([OBJDUMP, "-p", EXE], capture_output=True, check=True).stdout
        imported = {name.lower() for name in re.findall(rb"DLL Name: (\S+)", out)}
        self.assertIn(b"kernel32.dll", imported)
        self.assertEqual({name.decode() for name in imported} - SYSTEM_DLLS, set())

    def test_carries_the_icon_as_a_windows_resource(self):
        with tempfile.TemporaryDirectory() as folder:
            res = os.path.join(folder, "resources.res")
            subprocess.run([WINDRES, "-i", EXE, "-O", "res", "-o", res], check=True)
            with open(res, "rb") as f:
                resources = f.read()
        with open(ICON, "rb") as f:
            icon = f.read()
        # An icon file: a 6-byte header, one 16-byte entry, then the image itself.
        self.assertEqual(int.from_bytes(icon[4:6], "little"), 1)
        self.assertIn(icon[22:], resources, "the image of MainIcon.ico")
        self.assertIn("MAINICON".encode("utf-16-le"), resources, "named MAINICON")



def bgra_icon_pixels(data):
    """(width, height, rows of RGBA tuples) of a 32-bit icon image, top row first."""
    size, width, double_height, _, bits = struct.unpack_from("<IiiHH", data)
    assert (size, bits) == (40, 32), (size, bits)
    height = double_height // 2
    rows = []
    for y in range(height - 1, -1, -1):
        at = size + y * width * 4
        rows.append([(data[x + 2], data[x + 1], data[x], data[x + 3])
                     for x in range(at, at + width * 4, 4)])
    return width, height, rows


class Resources(unittest.TestCase):
    """What Explorer's views, its Details tab and the loader read, straight from the file."""

    @classmethod
    def setUpClass(cls):
        cls.resources = pe_resources.read(EXE)

    def of_kind(self, kind):
        return [r for r in self.resources if r.kind == kind]

    def test_the_first_icon_group_is_the_desktop_icon_at_every_size_explorer_shows(self):
        first = self.of_kind(pe_resources.RT_GROUP_ICON)[0]
        images = pe_resources.icon_group(self.resources, first)
        self.assertEqual([(w, h, bits) for w, h, bits, _ in images],
                         [(n, n, 32) for n in (16, 24, 32, 48, 64, 256)])
        for width, _, _, data in images:
            with self.subTest(size=width):
                png = os.path.join(ASSETS, "icons", f"Icon{width}.png")
                if data.startswith(b"\x89PNG"):
                    with open(png, "rb") as f:
                        self.assertEqual(data, f.read())
                else:
                    # Each size is the desktop icon drawn at that size, alpha and all.
                    self.assertEqual(bgra_icon_pixels(data), read_png(png))

    def test_mainicon_keeps_its_one_image_of_256_colours(self):
        groups = {r.name: r for r in self.of_kind(pe_resources.RT_GROUP_ICON)}
        images = pe_resources.icon_group(self.resources, groups["MAINICON"])
        self.assertEqual([(w, h, bits) for w, h, bits, _ in images], [(32, 32, 8)])
        with open(ICON, "rb") as f:
            self.assertEqual(images[0][3], f.read()[22:])

    def test_version_information_names_the_game_and_its_version(self):
        (info,) = self.of_kind(pe_resources.RT_VERSION)
        key, fixed, children = pe_resources.version_info(info.data)
        self.assertEqual(key, "VS_VERSION_INFO")
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        major, minor = (int(part) for part in VERSION.split("."))
        self.assertEqual((file_ms, file_ls, product_ms, product_ls),
                         ((major << 16) | minor, 0, (major << 16) | minor, 0))
        blocks = {block[0]: block for block in children}
        (table,) = blocks["StringFileInfo"][2]
        self.assertEqual(table[0], "040904B0")
        strings = {name: value for name, value, _ in table[2]}
        with open(os.path.join(ASSETS, "..", "LICENSE"), encoding="utf-8") as f:
            copyright_line = next(line.strip() for line in f if line.startswith("Copyright "))
        self.assertEqual(strings, {
            "CompanyName": "The Tanglepath developers", "FileDescription": "Tanglepath",
            "FileVersion": VERSION, "InternalName": "tanglepath",
            "LegalCopyright": copyright_line, "OriginalFilename": "tanglepath.exe",
            "ProductName": "Tanglepath", "ProductVersion": VERSION})
        (translation,) = blocks["VarFileInfo"][2]
        self.assertEqual(translation[:2], ("Translation", struct.pack("<HH", 0x0409, 1200)))

    def test_the_manifest_asks_for_no_elevation_and_real_pixels_on_every_monitor(self):
        (manifest,) = self.of_kind(pe_resources.RT_MANIFEST)
        self.assertEqual(manifest.name, 1, "the manifest the loader reads for a process")
        root = ElementTree.fromstring(manifest.data)
        v1, v3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
        compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
        self.assertEqual(root.tag, f"{v1}assembly")
        (level,) = root.iter(f"{v3}requestedExecutionLevel")
        self.assertEqual(level.attrib, {"level": "asInvoker", "uiAccess": "false"})
        self.assertEqual({os.attrib["Id"] for os in root.iter(f"{compatibility}supportedOS")}, {
            "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
            "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
            "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
            "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
        })
        (aware,) = root.iter("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
        self.assertEqual(aware.text.strip(), "true/pm")
        (awareness,) = root.iter(
            "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
        self.assertEqual([part.strip() for part in awareness.text.split(",")],
                         ["PerMonitorV2", "PerMonitor"])


if __name__ == "__main__":
    unittest.main()
