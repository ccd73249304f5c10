"""The real game under Xvfb: its main window, ticks, quitting and the score file."""

import os
import unittest

import harness
import score_table
from game_screen import BOARD_LEFT, BOARD_TOP, GameOver, Sprite


class MainWindow(harness.E2ETestCase):
    def start_game(self, cwd=None):
        program = self.start([harness.binary("TANGLEPATH_BINARY")], cwd=cwd)
        window = self.display.find_window(name="^Tanglepath$")
        return program, window

    def score_file(self, cwd=None):
        return os.path.join(cwd or self.workdir, "hsco.dat")

    def test_opens_centred_and_the_board_moves(self):
        # A start-up slower than the snake's run to the wall finds the game over there: one
        # that ate on its way must not be asked for a name.
        table = score_table.write_full(self.workdir)
        program, window = self.start_game()
        self.assertEqual(self.display.geometry(window), harness.Geometry.centred(600, 450))
        head, over = Sprite("HEAD"), GameOver()

        def head_at(image):
            return head.find(image)

        # The snake appears on the first tick and moves on along row 10, or, had the window
        # taken longer to show than the snake takes to reach the wall, the game ticked its
        # way there on its own.
        first = self.display.wait_for_screen(
            window, lambda image: head_at(image) or over.shown(image))
        self.assertTrue(head_at(first) or over.shown(first), "the snake appears on the first tick")
        later = self.display.wait_for_screen(
            window, lambda image: head_at(image) and head_at(image) != head_at(first) or
            over.shown(image))
        if not over.shown(later):
            self.assertNotEqual(head_at(later), head_at(first), "the head moved on the next tick")
            (column, row), = head_at(later)
            self.assertEqual(row, 10, "heading right along row 10")
            self.assertGreater(column, 10)
        self.save_screenshot(later, "running")
        self.assertTrue(program.running())
        with open(table, "rb") as f:
            self.assertEqual(f.read(), score_table.FULL)
        self.assertEqual(os.stat(table).st_mtime, score_table.OLD_TIME,
                         "nothing written while playing")

    def test_escape_quits_and_writes_the_table(self):
        program, window = self.start_game()
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        with open(self.score_file(), "rb") as f:
            self.assertEqual(f.read(), bytes(96), "a fresh table: eight empty entries")
        self.assertEqual(program.stderr(), "")

    def test_close_request_writes_nothing(self):
        for existing in (None, bytes(range(96))):
            with self.subTest(existing=existing is not None):
                folder = os.path.join(self.workdir, "with" if existing else "without")
                os.mkdir(folder)
                if existing is not None:
                    with open(self.score_file(folder), "wb") as f:
                        f.write(existing)
                program, window = self.start_game(cwd=folder)
                self.display.close_request(window)
                self.assertEqual(program.wait(), 0, program.stderr())
                if existing is None:
                    self.assertFalse(os.path.exists(self.score_file(folder)))
                else:
                    with open(self.score_file(folder), "rb") as f:
                        self.assertEqual(f.read(), existing)

    def test_unwritable_score_file_is_reported_and_quitting_goes_on(self):
        os.mkdir(self.score_file())
        program, window = self.start_game()
        self.display.key("Escape")
        self.assertEqual(program.wait(), 0)
        self.assertEqual(program.stderr().strip(), "Cannot open output file.")

    def test_exit_button_quits_and_writes_the_table(self):
        # A slow start may give the snake time to eat; a name prompt would take the click.
        table = score_table.write_full(self.workdir)
        program, window = self.start_game()
        self.display.click(window, 527 + 35, 369 + 20)
        self.assertEqual(program.wait(), 0)
        self.assertTrue(score_table.saved_again(table), "the table written")


if __name__ == "__main__":
    unittest.main()
