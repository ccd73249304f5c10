"""The real game's command line: help, version and refusals without a display, and the option
that keeps the table in the user's data folder."""

import os
import stat
import subprocess
import tempfile
import unittest

import harness


def without_display(extra=None):
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env.update(extra or {})
    return env


def run(args, env):
    with tempfile.TemporaryDirectory(prefix="tanglepath-cli-") as cwd:
        result = subprocess.run([harness.binary("TANGLEPATH_BINARY")] + args, cwd=cwd, env=env,
                                capture_output=True, text=True, timeout=harness.DEFAULT_TIMEOUT,
                                stdin=subprocess.DEVNULL)
        return result, os.listdir(cwd)


class WithoutDisplay(unittest.TestCase):
    def test_help_and_version_print_on_standard_output_and_exit_zero(self):
        for option, start in (("--help", "Usage: tanglepath [OPTION]...\n"),
                              ("--version", "Tanglepath ")):
            with self.subTest(option=option):
                result, left = run([option], without_display())
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(start), result.stdout)
                self.assertEqual(result.stderr, "")
                self.assertEqual(left, [])

    def test_unknown_option_gives_a_line_and_a_hint_and_status_two(self):
        result, _ = run(["--bogus"], without_display())
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr, "tanglepath: unknown option '--bogus'\n"
                                        "Try 'tanglepath --help' for more information.\n")

    def test_a_refusal_shows_the_control_bytes_of_an_argument_escaped(self):
        for args, shown in ((["--scale", "2\x1b[31m"], "not '2\\x1b[31m'"),
                            (["--bell\x07"], "unknown option '--bell\\x07'")):
            with self.subTest(args=args):
                result, _ = run(args, without_display())
                self.assertEqual(result.returncode, 2)
                self.assertIn(shown, result.stderr)
                self.assertFalse(any(ord(c) < 0x20 and c != "\n" for c in result.stderr),
                                 repr(result.stderr))

    def test_user_scores_without_a_home_fails_clearly(self):
        env = without_display()
        env.pop("HOME", None)
        env["XDG_DATA_HOME"] = "relative/data"
        result, left = run(["--user-scores"], env)
        self.assertEqual(result.returncode, 1)
        self.assertIn("XDG_DATA_HOME or HOME", result.stderr)
        self.assertEqual(left, [])


class UserScores(harness.E2ETestCase):
    def test_escape_keeps_the_table_in_the_data_folder_only(self):
        data = os.path.join(self.workdir, "data")
        start = os.path.join(self.workdir, "start")
        os.mkdir(start)
        program = self.start([harness.binary("TANGLEPATH_BINARY"), "--user-scores"], cwd=start,
                             env={"XDG_DATA_HOME": data})
        self.display.find_window(name="^Tanglepath$")
        self.assertFalse(os.path.exists(data), "nothing is created at start-up")
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0, program.stderr())
        folder = os.path.join(data, "tanglepath")
        self.assertEqual(stat.S_IMODE(os.stat(data).st_mode), 0o700)
        self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
        with open(os.path.join(folder, "hsco.dat"), "rb") as f:
            self.assertEqual(f.read(), bytes(96))
        self.assertEqual(os.listdir(start), [])

    def test_a_table_there_is_read_and_written_back(self):
        folder = os.path.join(self.workdir, "home", ".local", "share", "tanglepath")
        os.makedirs(folder)
        table = bytes(range(96))
        with open(os.path.join(folder, "hsco.dat"), "wb") as f:
            f.write(table)
        program = self.start([harness.binary("TANGLEPATH_BINARY"), "--user-scores"],
                             env={"HOME": os.path.join(self.workdir, "home"),
                                  "XDG_DATA_HOME": ""})
        self.display.find_window(name="^Tanglepath$")
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0, program.stderr())
        with open(os.path.join(folder, "hsco.dat"), "rb") as f:
            self.assertEqual(f.read(), table, "loaded and saved unchanged")
        self.assertNotIn("hsco.dat", os.listdir(self.workdir))


if __name__ == "__main__":
    unittest.main()
