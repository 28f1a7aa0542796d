"""End-to-end tests of the screen's size: every window fits the desktop at
80x24, Tile lays out every window, and a smaller terminal shows only a line
saying so until it grows.

Usage: python3 test_sizes.py <path of the ferret binary> [unittest options]
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import FerretSession  # noqa: E402

FERRET = None
TOO_SMALL = "Terminal too small (need 80\u00d724)"
MENU_BAR = " \u2261  File  Edit  Question  Sources  Windows"
STATUS_LINE = " F1 Help  Alt-X Exit  Alt-F3 Close  Alt-C Copy'n'Save"


class SizesTest(unittest.TestCase):
    def session(self, width, height):
        session = FerretSession(FERRET, width=width, height=height)
        self.addCleanup(session.close)
        session.start()
        return session

    def resize(self, session, width, height):
        session.tmux("resize-window", "-t", "ferret", "-x", str(width), "-y", str(height))
        session.width, session.height = width, height


class At80x24(SizesTest):
    def test_the_question_window_fits_between_menu_bar_and_status_line(self):
        session = self.session(80, 24)
        lines = session.wait_until(lambda lines: lines[-1].startswith(STATUS_LINE) and "Available" in "\n".join(lines)
                                   and lines[-2].lstrip("\u2591").startswith("\u2514"),
                                   "the question window's bottom border above the status line")
        self.assertTrue(lines[0].startswith(MENU_BAR))
        self.assertIn("New Question", lines[1])  # its title right below the menu bar

    def test_dialogs_fit(self):
        session = self.session(80, 24)
        session.wait_for("Available")
        for keys, title in ((["F3"], "Open file"), (["M-o", "c"], "Create Source")):
            with self.subTest(dialog=title):
                for key in keys:
                    session.press(key)
                lines = session.wait_for(title)
                self.assertTrue(lines[-1].startswith(STATUS_LINE))
                self.assertTrue(lines[0].startswith(MENU_BAR))
                session.press("Escape", lambda lines: title not in "\n".join(lines))


class Shrinking(SizesTest):
    def test_a_window_opened_larger_moves_in_when_the_terminal_shrinks(self):
        session = self.session(100, 30)
        lines = session.wait_until(lambda lines: "Available" in "\n".join(lines) and lines[-1].startswith(STATUS_LINE),
                                   "the question window at 100x30")
        bottom = max(row for row, line in enumerate(lines) if line.lstrip("\u2591").startswith("\u2514"))
        self.assertGreater(bottom, 21, "the window would fit at 80x24 without moving:\n" + "\n".join(lines))
        self.resize(session, 80, 24)
        lines = session.wait_until(lambda lines: len(lines) == 24 and lines[-1].startswith(STATUS_LINE)
                                   and lines[-2].lstrip("\u2591").startswith("\u2514"),
                                   "the question window's bottom border above the status line")
        self.assertTrue(lines[0].startswith(MENU_BAR))
        self.assertIn("Available", "\n".join(lines))
        self.assertTrue(all(len(line.rstrip()) <= 80 for line in lines))


class Tile(SizesTest):
    def test_tile_lays_out_the_question_window_too(self):
        session = self.session(80, 24)
        session.wait_for("Available")
        session.press("M-f")
        session.wait_for("DOS shell")
        session.press("n")
        session.wait_for("Untitled")
        session.press("M-w")
        session.wait_for("Cascade")
        # Two windows, one above the other, the one in front (the editor) below.
        lines = session.press("t", lambda lines: "Untitled" in lines[12] and "New Question" in lines[1])
        self.assertTrue(lines[1].startswith(" -"), lines[1])  # the question window at the left edge
        self.assertTrue(lines[12].startswith(" -"), lines[12])


class TooSmall(SizesTest):
    def test_only_a_line_until_the_terminal_grows(self):
        session = self.session(40, 12)
        lines = session.wait_until(lambda lines: lines[0].startswith(TOO_SMALL), "the too-small line")
        self.assertTrue(all(line.strip() == "" for line in lines[1:]), "\n".join(lines))
        session.keys("F3")  # keys do nothing meanwhile
        self.resize(session, 80, 24)
        shade = "\u2591" * 4
        lines = session.wait_until(lambda lines: lines[0].startswith(MENU_BAR) and lines[-1].startswith(STATUS_LINE)
                                   and "Available" in "\n".join(lines)
                                   and all(line.startswith(shade) for line in lines[1:23]),
                                   "the whole screen drawn anew")
        self.assertNotIn(TOO_SMALL, "\n".join(lines))
        self.assertNotIn("Open file", "\n".join(lines))
        self.resize(session, 60, 24)
        session.wait_until(lambda lines: lines[0].startswith(TOO_SMALL), "the too-small line again")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_sizes.py <ferret binary> [unittest options]")
    FERRET = sys.argv.pop(1)
    unittest.main(verbosity=2)
