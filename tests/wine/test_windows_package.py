"""What a Windows player downloads, as files: the portable zip holds the game, a README for
Windows players and the licences, and nothing of a Linux desktop; the installer asks for no
administrator. Under Wine, test_wine_game installs, plays and removes them."""

import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

import downloads
import pe_resources

EXE = os.environ.get("TANGLEPATH_BINARY", "")
WINDOWS_FILES = {"tanglepath.exe", "README.txt", "LICENSE.txt", "OFL.txt"}


class Downloads(downloads.MadeOnce, unittest.TestCase):
    def test_the_zip_holds_one_folder_with_the_game_its_readme_and_licences(self):
        with zipfile.ZipFile(self.zip) as archive:
            names = {info.filename for info in archive.infolist() if not info.is_dir()}
            self.assertEqual(names, {f"{downloads.PACKAGE}/{name}" for name in WINDOWS_FILES})
            with tempfile.TemporaryDirectory() as folder:
                game = archive.extract(f"{downloads.PACKAGE}/tanglepath.exe", folder)
                resources = [(r.kind, r.name, r.data) for r in pe_resources.read(game)]
        self.assertEqual(resources, [(r.kind, r.name, r.data) for r in pe_resources.read(EXE)])

    def test_the_readme_is_a_windows_text_file_that_tells_a_player_what_to_do(self):
        with zipfile.ZipFile(self.zip) as archive:
            texts = {name: archive.read(f"{downloads.PACKAGE}/{name}")
                     for name in ("README.txt", "LICENSE.txt", "OFL.txt")}
        for name, text in texts.items():
            with self.subTest(name=name):
                # Notepad before Windows 10 shows a file of bare line feeds as one line.
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
                self.assertGreater(text.count(b"\r\n"), 10)
        readme = texts["README.txt"].decode("ascii")
        flowing = " ".join(readme.split())
        for fact in (f"Tanglepath {downloads.VERSION}", "Arrow keys", "Escape", "hsco.dat",
                     "--user-scores", r"%APPDATA%\Tanglepath\hsco.dat",
                     r"%LOCALAPPDATA%\Programs\Tanglepath", f"{downloads.PACKAGE}.exe /S",
                     "Uninstall.exe\" /S", "LICENSE.txt", "OFL.txt"):
            self.assertIn(fact, flowing)

    def test_a_windows_install_holds_no_linux_file(self):
        with tempfile.TemporaryDirectory() as prefix:
            result = subprocess.run(["cmake", "--install", downloads.BUILD, "--prefix", prefix],
                                    capture_output=True, text=True, stdin=subprocess.DEVNULL,
                                    timeout=120)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            found = {os.path.relpath(os.path.join(folder, name), prefix)
                     for folder, _, files in os.walk(prefix) for name in files}
        self.assertEqual(found, WINDOWS_FILES)

    def test_the_installer_asks_for_no_administrator(self):
        resources = pe_resources.read(self.installer)
        (manifest,) = [r for r in resources if r.kind == pe_resources.RT_MANIFEST]
        (level,) = ElementTree.fromstring(manifest.data).iter(
            "{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")
        self.assertEqual(level.attrib["level"], "asInvoker")
        (version,) = [r for r in resources if r.kind == pe_resources.RT_VERSION]
        _, _, children = pe_resources.version_info(version.data)
        strings = {name: value for block in children if block[0] == "StringFileInfo"
                   for table in block[2] for name, value, _ in table[2]}
        self.assertEqual((strings["ProductName"], strings["ProductVersion"]),
                         ("Tanglepath", downloads.VERSION))


if __name__ == "__main__":
    unittest.main()
