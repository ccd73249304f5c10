"""The two downloads of the Windows build, the portable zip and the installer, made by cpack
from the build under test into a folder of the test's."""

import os
import subprocess
import tempfile

BUILD = os.environ.get("TANGLEPATH_BUILD_DIR", "")
CPACK = os.environ.get("TANGLEPATH_CPACK", "cpack")
VERSION = os.environ.get("TANGLEPATH_VERSION", "")
# The folder inside the zip, and both file names without their extension.
PACKAGE = f"tanglepath-{VERSION}-win32"


def make(folder):
    """(zip path, installer path), both made in folder."""
    if not BUILD or not VERSION:
        raise RuntimeError("run the Windows package tests through ctest")
    result = subprocess.run([CPACK, "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                             "-G", "ZIP;NSIS", "-B", folder], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL, timeout=240)
    made = (os.path.join(folder, PACKAGE + ".zip"), os.path.join(folder, PACKAGE + ".exe"))
    if result.returncode != 0 or not all(os.path.isfile(path) for path in made):
        raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
    return made


class MadeOnce:
    """Put before a test case class: the zip and the installer (cls.zip, cls.installer), made
    once for the class in a folder of their own, removed with it."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls._folder = tempfile.TemporaryDirectory(prefix="tanglepath-windows-")
        try:
            cls.zip, cls.installer = make(cls._folder.name)
        except BaseException:
            cls._folder.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()
        super().tearDownClass()
