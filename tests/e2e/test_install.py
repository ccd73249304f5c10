"""The game installed into a fresh prefix, as `cmake --install` puts it there: every file is in
place and passes its validator, and the installed binary runs as the menu and a shell start it."""

import os
import re
import shlex
import shutil
import stat
import subprocess
import tempfile
import unittest

import harness
from png import read_png

APP_ID = "org.tanglepath.tanglepath"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

EXPECTED_FILES = {
    "bin/tanglepath",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/man/man6/tanglepath.6",
    "share/doc/tanglepath/LICENSE",
    "share/doc/tanglepath/copyright",
    "share/doc/tanglepath/changelog",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    f"share/icons/hicolor/symbolic/apps/{APP_ID}-symbolic.svg",
} | {f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                          timeout=120, **kwargs)


class Installed(harness.E2ETestCase):
    @classmethod
    def setUpClass(cls):
        cls._prefix_dir = tempfile.TemporaryDirectory(prefix="tanglepath-prefix-")
        cls.prefix = cls._prefix_dir.name
        result = run(["cmake", "--install", os.environ["TANGLEPATH_BUILD_DIR"], "--prefix",
                      cls.prefix])
        if result.returncode != 0:
            cls._prefix_dir.cleanup()
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)
        cls.binary = os.path.join(cls.prefix, "bin", "tanglepath")

    @classmethod
    def tearDownClass(cls):
        cls._prefix_dir.cleanup()

    def installed(self, relative):
        return os.path.join(self.prefix, relative)

    def desktop_entry(self):
        with open(self.installed(f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
            return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)

    def test_every_file_and_nothing_else(self):
        found = set()
        for folder, _, files in os.walk(self.prefix):
            found |= {os.path.relpath(os.path.join(folder, name), self.prefix) for name in files}
        self.assertEqual(found, EXPECTED_FILES)
        self.assertTrue(os.stat(self.binary).st_mode & stat.S_IXOTH)

    def test_desktop_entry_validates_without_a_word(self):
        path = self.installed(f"share/applications/{APP_ID}.desktop")
        result = run(["desktop-file-validate", path])
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        entry = self.desktop_entry()
        self.assertEqual(entry["Categories"], "Game;ArcadeGame;")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["StartupWMClass"], APP_ID)
        self.assertTrue(entry["Comment"])

    def test_metainfo_validates_without_a_word(self):
        path = self.installed(f"share/metainfo/{APP_ID}.metainfo.xml")
        result = run(["appstreamcli", "validate", "--no-net", "--pedantic", path])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.strip(), "✔ Validation was successful.", result.stdout)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        version = run([self.binary, "--version"]).stdout.split()[-1]
        for needed in (f"<id>{APP_ID}</id>",
                       f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>',
                       "<project_license>MIT AND OFL-1.1</project_license>",
                       '<content_rating type="oars-1.1"/>', f'<release version="{version}"',
                       "<summary>", "<description>", "<screenshot type=\"default\">",
                       "<control>keyboard</control>", "<control>pointing</control>"):
            self.assertIn(needed, text)

    def test_icons_are_drawn_at_their_size(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                width, height, rows = read_png(
                    self.installed(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"))
                self.assertEqual((width, height), (size, size))
                self.assertLess(rows[0][0][3], 32, "transparent outside the rounded tile")
                self.assertEqual(rows[size // 2][size // 2][3], 255, "an opaque tile")
                # A picture scaled up from a smaller one is made of equal blocks; count the
                # pixels that differ from their left neighbour inside such a block.
                block = size // 16
                if block > 1:
                    inside = sum(1 for row in rows for x in range(1, size)
                                 if x % block and row[x] != row[x - 1])
                    self.assertGreater(inside, size * size // 8)

    def render_svg(self, relative, size):
        out = os.path.join(self.workdir, f"rendered-{size}.png")
        result = run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out,
                      self.installed(relative)])
        self.assertEqual(result.returncode, 0, result.stderr)
        width, height, rows = read_png(out)
        self.assertEqual((width, height), (size, size))
        return rows

    def test_the_scalable_icon_renders_as_the_pngs_at_their_sizes(self):
        def difference(a, b):
            """Mean difference per channel, alpha included, 0 to 255."""
            return sum(abs(x - y) for row_a, row_b in zip(a, b) for pa, pb in zip(row_a, row_b)
                       for x, y in zip(pa, pb)) / (len(a) * len(a[0]) * 4)

        for size in (32, 64, 256):
            with self.subTest(size=size):
                rendered = self.render_svg(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                                           size)
                _, _, drawn = read_png(
                    self.installed(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"))
                self.assertLess(difference(rendered, drawn), 12)
                # The bound tells pictures apart: the same icon mirrored is far beyond it.
                self.assertGreater(difference([row[::-1] for row in drawn], drawn), 20)

    def test_the_symbolic_icon_is_the_snakes_silhouette_in_one_colour(self):
        size = 16
        rendered = self.render_svg(f"share/icons/hicolor/symbolic/apps/{APP_ID}-symbolic.svg",
                                   size)
        # One colour, for the theme to recolour; where shapes meet, the renderer may round a
        # level off.
        opaque = {pixel[:3] for row in rendered for pixel in row if pixel[3] == 255}
        self.assertTrue(opaque)
        for colour in opaque:
            self.assertLessEqual(max(abs(a - b) for a, b in zip(colour, (0x2E, 0x34, 0x36))), 2,
                                 colour)
        for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
            self.assertEqual(rendered[y][x][3], 0, "no tile behind the snake")
        # Against the 16 px icon's snake, its gold beads and red head (the tile is navy).
        _, _, drawn = read_png(self.installed(f"share/icons/hicolor/16x16/apps/{APP_ID}.png"))
        snake = {(x, y) for y, row in enumerate(drawn) for x, p in enumerate(row) if p[0] > 110}
        shape = {(x, y) for y, row in enumerate(rendered) for x, p in enumerate(row)
                 if p[3] >= 128}
        mirrored = {(size - 1 - x, y) for x, y in shape}

        def overlap(a, b):
            return len(a & b) / len(a | b)

        self.assertGreater(overlap(shape, snake), 0.55)
        self.assertGreater(overlap(shape, snake), overlap(mirrored, snake) + 0.1)

    def test_man_page_renders_cleanly_and_covers_every_option(self):
        page = self.installed("share/man/man6/tanglepath.6")
        result = run(["man", "--warnings", "-l", page],
                     env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        text = re.sub(r".\x08", "", result.stdout)
        flowing = " ".join(text.split())
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "OPTIONS", "FILES",
                        "EXIT STATUS"):
            self.assertRegex(text, rf"(?m)^{section}$")
        usage = run([self.binary, "--help"]).stdout
        for option in re.findall(r"(?m)^  (--[a-z-]+)", usage):
            self.assertIn(option, text)
        for fact in ("hsco.dat", "96 bytes", "~/.local/share/tanglepath/hsco.dat", "0700",
                     "Cannot open output file."):
            self.assertIn(fact, flowing)

    def test_help_version_and_refusal_need_no_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        with tempfile.TemporaryDirectory() as cwd:
            for args, status, out, err in (
                    (["--help"], 0, "Usage: tanglepath [OPTION]...", ""),
                    (["--version"], 0, "Tanglepath ", ""),
                    (["--nope"], 2, "", "tanglepath: unknown option '--nope'\n"
                                        "Try 'tanglepath --help' for more information.\n")):
                with self.subTest(args=args):
                    result = run([self.binary] + args, cwd=cwd, env=env)
                    self.assertEqual(result.returncode, status)
                    self.assertTrue(result.stdout.startswith(out), result.stdout)
                    self.assertEqual(result.stderr, err)
            self.assertEqual(os.listdir(cwd), [])

    def start_and_quit(self, args, start, env):
        program = self.start(args, cwd=start, env=env)
        window = self.display.find_window(pid=program.pid)
        self.assertEqual(self.display.property(window, "WM_CLASS"),
                         f'WM_CLASS(STRING) = "{APP_ID}", "{APP_ID}"')
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0, program.stderr())

    def test_menu_start_keeps_the_table_in_the_data_folder(self):
        exec_line = shlex.split(self.desktop_entry()["Exec"])
        self.assertFalse(any(arg.startswith("%") for arg in exec_line), exec_line)
        program = shutil.which(exec_line[0], path=os.path.join(self.prefix, "bin"))
        self.assertEqual(program, self.binary)
        start = os.path.join(self.workdir, "start")
        data = os.path.join(self.workdir, "data")
        os.mkdir(start)
        self.start_and_quit([program] + exec_line[1:], start,
                            {"XDG_DATA_HOME": data, "HOME": os.path.join(self.workdir, "home")})
        with open(os.path.join(data, "tanglepath", "hsco.dat"), "rb") as f:
            self.assertEqual(len(f.read()), 96)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.join(data, "tanglepath")).st_mode), 0o700)
        self.assertEqual(os.listdir(start), [])
        self.assertFalse(os.path.exists(os.path.join(self.workdir, "home")))

    def test_plain_start_keeps_the_table_in_its_starting_folder(self):
        data = os.path.join(self.workdir, "data")
        self.start_and_quit([self.binary], self.workdir, {"XDG_DATA_HOME": data})
        self.assertEqual(os.path.getsize(os.path.join(self.workdir, "hsco.dat")), 96)
        self.assertFalse(os.path.exists(data))


if __name__ == "__main__":
    unittest.main()
