"""tanglepath.exe as a file: statically linked, so it imports only what every Windows has, and
carrying the icon resource that Explorer and the taskbar show."""

import os
import re
import subprocess
import tempfile
import unittest

EXE = os.environ.get("TANGLEPATH_BINARY", "")
OBJDUMP = os.environ.get("TANGLEPATH_OBJDUMP", "")
WINDRES = os.environ.get("TANGLEPATH_WINDRES", "")
ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "windows",
                    "MainIcon.ico")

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


if __name__ == "__main__":
    unittest.main()
