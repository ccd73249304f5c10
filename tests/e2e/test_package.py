"""The Debian package cpack makes from a build: its files, its Depends, lintian's verdict, and
the binary it carries, unpacked into a temporary root."""

import os
import subprocess
import tempfile
import unittest

APP_ID = "org.tanglepath.tanglepath"


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                          timeout=240, **kwargs)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._work = tempfile.TemporaryDirectory(prefix="tanglepath-deb-")
        build = os.environ["TANGLEPATH_BUILD_DIR"]
        result = run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB",
                      "-B", cls._work.name])
        debs = [name for name in os.listdir(cls._work.name) if name.endswith(".deb")]
        if result.returncode != 0 or len(debs) != 1:
            cls._work.cleanup()
            raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
        cls.deb = os.path.join(cls._work.name, debs[0])

    @classmethod
    def tearDownClass(cls):
        cls._work.cleanup()

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def test_files_under_usr_with_the_game_in_games(self):
        listing = run(["dpkg-deb", "-c", self.deb]).stdout
        files = {line.split()[-1].lstrip(".") for line in listing.splitlines()
                 if not line.startswith("d")}
        self.assertEqual(files, {
            "/usr/games/tanglepath",
            f"/usr/share/applications/{APP_ID}.desktop",
            f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
            "/usr/share/man/man6/tanglepath.6.gz",
            "/usr/share/doc/tanglepath/LICENSE",
            "/usr/share/doc/tanglepath/copyright",
            "/usr/share/doc/tanglepath/changelog.gz",
            f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            f"/usr/share/icons/hicolor/symbolic/apps/{APP_ID}-symbolic.svg",
        } | {f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"
             for n in (16, 24, 32, 48, 64, 128, 256)})

    def test_depends_come_from_the_shared_libraries(self):
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        self.assertIn("libsdl2-2.0-0", depends)
        self.assertIn("libc6", depends)
        self.assertEqual(self.field("Package"), "tanglepath")
        self.assertEqual(self.field("Section"), "games")

    def test_lintian_finds_nothing(self):
        result = run(["lintian", "--pedantic", self.deb])
        findings = [line for line in result.stdout.splitlines() if line[:2] in
                    ("E:", "W:", "I:", "P:", "X:")]
        self.assertEqual(findings, [])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_lintian_finds_the_binary_hardened(self):
        # Experimental and informational tags too: some hardening tags are of those kinds.
        result = run(["lintian", "-EI", "--pedantic", "--tag-display-limit", "0", self.deb])
        self.assertNotIn("hardening-no-", result.stdout + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_unpacked_binary_runs(self):
        with tempfile.TemporaryDirectory(prefix="tanglepath-root-") as root:
            self.assertEqual(run(["dpkg-deb", "-x", self.deb, root]).returncode, 0)
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            result = run([os.path.join(root, "usr/games/tanglepath"), "--version"], env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout, f"Tanglepath {self.field('Version')}\n")


if __name__ == "__main__":
    unittest.main()
