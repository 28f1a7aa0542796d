"""End-to-end tests of the application shell: menus, status line, quit,
About, help, the mouse filter, fatal start-up errors, the gadgets, the shell
escape and the change-directory dialog.

Usage: python3 test_shell.py <path of the ferret binary> [unittest options]
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import FerretSession  # noqa: E402

FERRET = None
HELP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "WAISHELP.HLP")
MENU_BAR = " \u2261  File  Edit  Question  Sources  Windows"
STATUS_LINE = " F1 Help  Alt-X Exit  Alt-F3 Close  Alt-C Copy'n'Save"
SPOOL_FILE = "wais.$$$"
CLOCK = re.compile(r"^\d\d:\d\d:\d\d $")


def padded(line, width=80):
    """capture-pane drops trailing blanks; put them back."""
    return line.ljust(width)


def shipped_help():
    with open(HELP_FILE, encoding="utf-8") as source:
        return source.read()


class ShellTest(unittest.TestCase):
    def session(self, **options):
        session = FerretSession(FERRET, **options)
        self.addCleanup(session.close)
        return session

    def started(self, **options):
        session = self.session(**options).start()
        session.wait_for("Copy'n'Save")
        return session

    def emptied(self, **options):
        """Started, with the question window that opens by itself closed again."""
        session = self.started(**options)
        session.wait_for("New Question")
        session.keys("M-w")
        session.wait_for("Cascade")
        session.keys("c")  # Close
        session.wait_gone("Cascade")  # the open menu hides the window's title
        session.wait_gone("New Question")
        return session

    def quit(self, session):
        session.keys("M-x")
        session.wait_for("Do you really want to exit?")
        session.keys("Enter")
        return session.wait_exit()


class MenusAndStatusLine(ShellTest):
    def test_menu_bar_status_line_and_gadgets(self):
        session = self.started()
        # The free-memory figure: twelve columns, right-aligned, and one blank.
        heap = re.compile(r"^ +\d+ $")
        lines = session.wait_until(lambda lines: CLOCK.match(padded(lines[0])[71:80]) is not None
                                   and heap.match(padded(lines[session.height - 1])[67:80]) is not None,
                                   "the clock and the free-memory figure")
        self.assertTrue(lines[0].startswith(MENU_BAR), lines[0])
        last = padded(lines[session.height - 1])
        self.assertTrue(last.startswith(STATUS_LINE), last)
        self.assertIn("\u2591", lines[5])  # the desktop's shade

    def test_file_and_windows_menus_as_tabled(self):
        session = self.started()
        session.keys("M-f")
        text = "\n".join(session.wait_for("DOS shell"))
        for item in ("Open       F3", "New", "Save       F2", "Save as...", "Change dir...", "Exit    Alt-X"):
            self.assertIn(item, text)
        session.keys("Escape")
        session.wait_gone("DOS shell")
        session.keys("M-w")
        text = "\n".join(session.wait_for("Cascade"))
        for item in ("Size/move  Ctrl-F5", "Zoom            F5", "Next            F6",
                     "Previous  Shift-F6", "Close       Alt-F3"):
            self.assertIn(item, text)
        session.keys("Escape")
        session.wait_gone("Cascade")
        session.keys("M-e")
        text = "\n".join(session.wait_for("Search again"))
        # The key names stand right-aligned in one column.
        for item in ("Cut        Shift-Del", "Copy        Ctrl-Ins", "Paste      Shift-Ins", "Clear       Ctrl-Del",
                     "Search again  Ctrl-L"):
            self.assertIn(item, text)

    def test_arguments_are_ignored(self):
        # The harness starts ferret with "extra-argument --no-mouse --bogus": neither
        # ferret nor the toolkit acts on them (--help and --version would print).
        session = self.started()
        self.assertNotIn("Usage", session.text())
        self.assertEqual(self.quit(session), 0)

    def test_f10_opens_the_menu_bar_after_every_drop_down_closed_with_esc(self):
        session = self.started()
        # (key that opens a drop-down, a text only that drop-down shows)
        drop_downs = [("M-f", "DOS shell"), ("M-Space", "About..."), ("M-w", "Cascade"), ("M-e", "Search again")]
        for round in range(12):
            key, shown = drop_downs[round % len(drop_downs)]
            with self.subTest(round=round, key=key):
                session.keys(key)
                session.wait_for(shown)
                session.keys("Escape")
                session.wait_gone(shown)
                # F10 selects the system menu's title; Enter opens its drop-down.
                at_rest = session.styled_line(0)
                session.keys("F10")
                session.wait_styled_change(0, at_rest)
                session.keys("Enter")
                session.wait_for("About...")
                session.keys("Escape")
                session.wait_gone("About...")
        self.assertEqual(self.quit(session), 0)

    def test_esc_leaves_the_menu_bar_opened_with_f10_and_gives_the_focus_back(self):
        def titles():
            """The menu titles of line 0 with their highlighting, the clock left out."""
            return session.styled_line(0).split("indows")[0]

        # With the question window the keys go back to it; on the empty
        # desktop the menu bar must let go of them all the same.
        for with_window in (True, False):
            with self.subTest(with_window=with_window):
                session = self.started() if with_window else self.emptied()
                at_rest = titles()
                for _ in range(3):
                    session.keys("F10")
                    session.wait_until(lambda lines: titles() != at_rest, "the menu bar to be selected")
                    session.keys("Escape")
                    session.wait_until(lambda lines: titles() == at_rest, "the menu bar to be left")
                if with_window:
                    # Text goes into the question's field instead of picking a menu by its letter.
                    session.type("fox")
                    session.wait_for("fox")
                else:
                    # A letter no longer picks a menu: the next Alt+letter is the first to open one.
                    session.type("f")
                    session.keys("M-w")
                    session.wait_for("Cascade")
                    self.assertNotIn("DOS shell", session.text())
                    session.keys("Escape")
                    session.wait_gone("Cascade")
                self.assertEqual(self.quit(session), 0)

    def test_alt_f3_closes_the_window_in_front_whatever_the_terminal_calls_it(self):
        # xterm-like descriptions send Alt-F3 as their function key 51,
        # screen's as the toolkit's own Meta+F3.
        for term in ("tmux-256color", "xterm-256color", "screen"):
            with self.subTest(term=term):
                session = self.started(env={"TERM": term})
                session.wait_for("New Question")
                session.keys("M-F3")
                session.wait_gone("New Question")
                self.assertTrue(session.running())
                session.close()


class Quitting(ShellTest):
    def test_escape_keeps_running_yes_quits_and_deletes_the_spool_file(self):
        session = self.session()
        session.write(SPOOL_FILE, "a document\n")
        session.start()
        session.wait_for("Copy'n'Save")
        session.keys("M-x")
        session.wait_for("Do you really want to exit?")
        session.keys("Escape")
        session.wait_gone("Do you really want to exit?")
        self.assertTrue(session.running())
        self.assertEqual(self.quit(session), 0)
        self.assertFalse(session.exists(SPOOL_FILE))

    def test_a_terminal_that_hangs_up_ends_the_program(self):
        # Started from a script that traps SIGHUP (as the demo is), the
        # program gets no signal when the terminal goes, only a dead input.
        session = self.session()
        session.write(SPOOL_FILE, "a document\n")
        session.start(trap_hangup=True)
        session.wait_for("Copy'n'Save")
        session.tmux("kill-server")
        self.assertEqual(session.wait_exit(), 129)
        self.assertFalse(session.exists(SPOOL_FILE))

    def test_exit_from_the_file_menu(self):
        session = self.started()
        session.keys("M-f")
        session.wait_for("Exit    Alt-X")
        session.keys("x")
        session.wait_for("Do you really want to exit?")
        session.keys("Enter")
        self.assertEqual(session.wait_exit(), 0)

    def test_missing_type_table_is_fatal_with_status_255(self):
        session = self.session(type_table=None).start()
        session.wait_for("Fatal Error: Cannot open")
        session.wait_for('file "ferret.typ", aborting...')
        session.keys("Enter")
        self.assertEqual(session.wait_exit(), 255)


class AboutBox(ShellTest):
    def test_about_from_the_system_menu(self):
        session = self.started()
        session.keys("M-Space")
        session.wait_for("About...")
        session.keys("Enter")
        lines = session.wait_for("Version 0.04")
        row = next(line for line in lines if "Version 0.04" in line)
        inner = row.split("\u2502")[1]  # between the box's borders
        self.assertLessEqual(abs(len(inner) - len(inner.lstrip()) - (len(inner) - len(inner.rstrip()))), 1)
        session.keys("Enter")
        session.wait_gone("Version 0.04")
        self.assertTrue(session.running())


class Help(ShellTest):
    def test_help_of_a_menu_item_and_cross_references(self):
        session = self.started(help_file=shipped_help())
        session.keys("M-f")
        session.wait_for("Change dir...")
        session.keys("F1")  # "Open" is selected: help context 6
        session.wait_for("Open (F3)")
        session.keys("Enter")  # the first cross-reference starts selected
        session.wait_for("Editor windows")
        session.keys("BSpace")
        session.wait_for("Open (F3)")
        session.keys("Tab", "Enter")  # Tab selects the next one
        session.wait_for("Changes the current directory")
        session.keys("F1")  # no second help window over the first
        session.keys("BSpace")  # back to the topic before
        session.wait_for("Open (F3)")
        self.assertNotIn("No help available", session.text())
        titles = [line for line in session.screen() if " - " in line and "Help" in line]
        self.assertEqual(len(titles), 1, session.text())
        session.keys("Escape")
        session.wait_gone("Open (F3)")
        self.assertTrue(session.running())

    def test_mouse_follows_a_cross_reference(self):
        session = self.started(help_file=shipped_help())
        session.keys("M-w")
        session.wait_for("Cascade")
        session.keys("Down")  # from Size/move to Zoom
        session.keys("F1")
        lines = session.wait_for("Enlarges the window")
        row = next(i for i, line in enumerate(lines) if "See the Windows" in line)
        column = lines[row].index("See the Windows") + 10
        session.click(column, row + 1)
        session.wait_for("Commands that arrange the windows")

    def test_no_topic_for_the_desktop(self):
        session = self.emptied(help_file=shipped_help())
        session.keys("F1")
        session.wait_for("No help available in this context.")
        session.keys("Escape")
        session.wait_gone("No help available in this context.")

    def test_missing_help_file(self):
        session = self.started()
        session.keys("F1")
        session.wait_for("Could not open help file")
        session.keys("Enter")
        session.wait_gone("Could not open help file")
        self.assertTrue(session.running())

    def test_file_that_is_not_a_help_file(self):
        session = self.started(help_file="just some text\n.topic 6 Open\n")
        session.keys("M-f")
        session.wait_for("Change dir...")
        session.keys("F1")
        session.wait_for("No help available in this context.")


class Mouse(ShellTest):
    def test_right_click_on_a_menu_does_nothing(self):
        session = self.emptied(help_file=shipped_help())
        session.click(6, 1, button="right")
        session.click(6, 1, button="middle")
        # Were the File menu open now, F1 would show its help.
        session.keys("F1")
        session.wait_for("No help available in this context.")
        session.keys("Escape")
        session.wait_gone("No help available")
        session.click(6, 1)  # the left button opens it
        session.wait_for("Change dir...")

    def test_status_line_click_runs_its_command(self):
        session = self.started()
        session.click(13, session.height)  # "Alt-X Exit"
        session.wait_for("Do you really want to exit?")
        session.keys("Escape")
        session.wait_gone("Do you really want to exit?")
        session.click(13, session.height, button="right")
        session.click(3, session.height)  # "F1 Help" without a help file
        session.wait_for("Could not open help file")
        self.assertNotIn("Do you really want to exit?", session.text())


class Gadgets(ShellTest):
    def test_clock_moves(self):
        session = self.started()
        first = session.wait_until(lambda lines: CLOCK.match(padded(lines[0])[71:80]) is not None,
                                   "the clock")[0][71:80]
        later = session.wait_until(lambda lines: CLOCK.match(padded(lines[0])[71:80]) is not None
                                   and padded(lines[0])[71:80] != padded(first, 9), "the clock to move",
                                   timeout=10)
        self.assertNotEqual(padded(later[0])[71:80], padded(first, 9))

    def test_gadgets_follow_a_resize(self):
        session = self.started()
        session.tmux("resize-window", "-t", "ferret", "-x", "100", "-y", "30")
        session.height = 30
        lines = session.wait_until(lambda lines: CLOCK.match(padded(lines[0], 100)[91:100]) is not None
                                   and lines[29].startswith(STATUS_LINE)
                                   and re.match(r"^ +\d+ $", padded(lines[29], 100)[87:100]) is not None,
                                   "gadgets in the new corners")
        self.assertTrue(lines[0].startswith(MENU_BAR))

    def test_desktop_redrawn_after_a_resize_without_input(self):
        session = self.emptied()
        for width, height in ((90, 26), (100, 30), (80, 24)):
            session.tmux("resize-window", "-t", "ferret", "-x", str(width), "-y", str(height))
            session.height = height
            # No key is sent: every desktop row must come back by itself.
            shade = "\u2591" * width
            session.wait_until(lambda lines: lines[-1].startswith(STATUS_LINE)
                               and all(line == shade for line in lines[1:height - 1]),
                               "the whole %dx%d desktop drawn" % (width, height))

    def test_next_and_previous_window_keep_the_desktop_background(self):
        session = self.started()
        session.wait_for("New Question")
        session.click(10, 12)  # the first window's Query line
        session.wait_cursor_row(12)
        session.type("marker")  # only the first window shows it
        session.wait_for("marker")
        session.keys("F7")  # a second, empty window in front of it
        session.wait_gone("marker")
        shade = "\u2591" * 80
        for key, shown in (("F6", True), ("S-F6", False), ("F6", True)):
            with self.subTest(key=key):
                session.keys(key)
                lines = session.wait_until(lambda lines: ("marker" in "\n".join(lines)) == shown,
                                           "the other window in front")
                self.assertEqual(lines[1], shade)  # the row above every window
                self.assertTrue(all(line.startswith("\u2591" * 4) for line in lines[1:24]), session.text())


class ShellEscape(ShellTest):
    def test_shell_runs_and_returns(self):
        session = self.started(env={"SHELL": "/bin/sh"})
        session.keys("M-f")
        session.wait_for("DOS shell")
        session.keys("d")
        session.wait_for("Type exit to return...")
        session.type("echo marker-$((40 + 2)); pwd\n")
        session.wait_for("marker-42")
        self.assertIn(session.directory, session.text())
        session.type("exit\n")
        lines = session.wait_until(lambda lines: lines[0].startswith(MENU_BAR) and "\u2591" in lines[3]
                                   and lines[session.height - 1].startswith(STATUS_LINE), "the desktop again")
        self.assertNotIn("marker-42", "\n".join(lines))
        self.assertEqual(self.quit(session), 0)

    def test_without_shell_nothing_runs(self):
        session = self.started(env={"SHELL": None})
        session.keys("M-f")
        session.wait_for("DOS shell")
        session.keys("d")
        session.wait_until(lambda lines: lines[0].startswith(MENU_BAR) and "DOS shell" not in "\n".join(lines)
                           and "\u2591" in lines[3], "the desktop again")
        self.assertEqual(self.quit(session), 0)


class ChangeDirectory(ShellTest):
    def test_spool_file_follows_the_new_directory(self):
        session = self.session()
        os.mkdir(session.path("docs"))
        session.write(SPOOL_FILE, "stays\n")
        session.write(os.path.join("docs", SPOOL_FILE), "goes\n")
        session.start()
        session.wait_for("Copy'n'Save")
        session.keys("M-f")
        session.wait_for("Change dir...")
        session.keys("c")
        session.wait_for("Directories of")
        lines = session.screen()
        row = next(i for i, line in enumerate(lines) if " docs " in line)
        column = lines[row].index(" docs ") + 2
        session.click(column, row + 1)
        session.click(column, row + 1)  # a double click goes into it
        session.wait_for("Directories of %s/docs" % os.path.realpath(session.directory))
        lines = session.screen()
        row = next(i for i, line in enumerate(lines) if " OK " in line)
        session.click(lines[row].index(" OK ") + 2, row + 1)
        session.wait_gone("Directories of")
        self.assertEqual(self.quit(session), 0)
        self.assertTrue(session.exists(SPOOL_FILE))
        self.assertFalse(session.exists(os.path.join("docs", SPOOL_FILE)))

    def test_invalid_directory_keeps_the_dialog(self):
        session = self.started()
        session.keys("M-f")
        session.wait_for("Change dir...")
        session.keys("c")
        session.wait_for("Directories of")
        lines = session.screen()
        input_row = next(i for i, line in enumerate(lines) if "Directory name" in line) + 2
        session.keys("BTab")  # back from the list to the input line
        # Keys that reach the program in one read are not all told apart by
        # the toolkit; wait until the input line has the cursor.
        session.wait_cursor_row(input_row)
        session.type("/no/such/directory")
        lines = session.screen()
        row = next(i for i, line in enumerate(lines) if " OK " in line)
        session.click(lines[row].index(" OK ") + 2, row + 1)
        session.wait_for("Invalid directory")
        session.keys("Enter")
        session.wait_gone("Invalid directory")
        self.assertIn("Directories of", session.text())
        session.keys("Escape")
        session.wait_gone("Directories of")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_shell.py <ferret binary> [unittest options]")
    FERRET = sys.argv.pop(1)
    unittest.main(verbosity=2)
