"""End-to-end tests of keys: Home and End whatever TERM says inside tmux,
Enter on a check box of Replace, Ctrl-L for Search again, and F1 in every
dialog showing its own help topic.

Usage: python3 test_keys.py <path of the ferret binary> [unittest options]
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import FerretSession  # noqa: E402

FERRET = None
HELP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "WAISHELP.HLP")

# tmux sends Home and End as ESC [1~ and ESC [4~; xterm-256color's description
# promises ESC OH and ESC OF, tmux-256color's the tmux forms.
TERMINALS = ("xterm-256color", "tmux-256color")


class KeysTest(unittest.TestCase):
    def started(self, **options):
        session = FerretSession(FERRET, **options)
        self.addCleanup(session.close)
        session.start()
        session.wait_for("Copy'n'Save")
        return session

    @staticmethod
    def row_of(session, text):
        """1-based row of the first line holding text."""
        lines = session.wait_for(text)
        return next(i for i, line in enumerate(lines) if text in line) + 1

    def open_file(self, session, name, text):
        session.write(name, text)
        session.keys("F3")
        session.wait_for("Open file")
        session.wait_cursor_row(self.row_of(session, "Name") + 1)
        session.type(name)
        session.keys("Enter")
        session.wait_for(session.path(name))
        session.wait_match(r" 1:1 ")

    def edit_menu(self, session, item_key):
        session.keys("M-e")
        session.wait_for("Search again")
        session.keys(item_key)


class HomeAndEnd(KeysTest):
    def test_home_and_end_in_an_input_line(self):
        for term in TERMINALS:
            with self.subTest(term=term):
                session = self.started(env={"TERM": term})
                session.wait_for("Available")
                row = session.wait_cursor_row(12)  # the question's Query line has the focus
                self.assertGreater(row, 0)
                session.type_shown("abc def")
                session.press("Home")
                session.type_shown("X")
                session.wait_for("Xabc def")
                session.press("End")
                session.type_shown("Y")
                session.wait_for("Xabc defY")
                session.close()

    def test_home_and_end_in_the_editor(self):
        for term in TERMINALS:
            with self.subTest(term=term):
                session = self.started(env={"TERM": term})
                session.wait_for("Available")
                session.keys("M-f")
                session.wait_for("DOS shell")
                session.keys("n")
                session.wait_for("Untitled")
                session.wait_match(r" 1:1 ")
                session.type_shown("one two")
                session.wait_match(r" 1:8 ")
                session.press("Home")
                session.wait_match(r" 1:1 ")
                session.type_shown("<")
                session.press("End")
                session.wait_match(r" 1:9 ")
                session.type_shown(">")
                session.wait_for("<one two>")
                session.close()


class DialogKeys(KeysTest):
    def test_enter_on_a_check_box_of_replace_runs_the_replace(self):
        session = self.started()
        self.open_file(session, "pets.txt", "cat dog cat\n")
        self.edit_menu(session, "r")
        session.wait_for("New text")
        find_row = self.row_of(session, "Text to find") + 1
        session.wait_cursor_row(find_row)
        session.type("cat")
        session.keys("Tab")
        session.wait_cursor_row(find_row + 3)
        session.type("bird")
        session.keys("Tab")  # to "Case sensitive"
        session.wait_cursor_row(find_row + 5)
        session.keys("Enter")
        session.wait_gone("New text")
        session.keys("F2")
        session.wait_file("pets.txt", b"bird dog cat\n")

    def test_ctrl_l_repeats_the_search(self):
        session = self.started()
        self.open_file(session, "pets.txt", "cat dog cat\n")
        session.keys("M-e")
        session.wait_match(r"Search again +Ctrl-L")
        session.keys("f")
        session.wait_for("Text to find")
        session.wait_cursor_row(self.row_of(session, "Text to find") + 1)
        session.type("cat")
        session.keys("Enter")
        session.wait_match(r" 1:4 ")
        session.keys("C-l")
        session.wait_match(r" 1:12 ")


def flowed(lines):
    """The screen's text as one line, frames and runs of blanks taken out."""
    return re.sub(r"\s+", " ", " ".join(line.strip("\u2502 ") for line in lines))


def new_editor(session):
    session.keys("M-f")
    session.wait_for("DOS shell")
    session.keys("n")
    session.wait_for("Untitled")
    session.wait_match(r" 1:1 ")


def select_a_word(session):
    new_editor(session)
    session.type_shown("abc")
    session.press("S-Home")


# Each dialog: what opens it (a setup step, then keys), a text of the dialog,
# and a text of its own help topic.
DIALOGS = [
    ("Open file", None, ["F3"], "Open file", "Open (F3)"),
    ("Open Question", None, ["F8"], "Open Question", "Open Question (F8)"),
    ("Save Question", None, ["M-v"], "Save Question", "Choose the question file"),
    ("Create Source", None, ["M-o", "c"], "Create Source", "Describe a new source"),
    ("Edit a source", None, ["M-o", "e"], "Enter Local Source Datafile Name", "Choose one of your source files"),
    ("Change dir", None, ["M-f", "c"], "Change Directory", "Changes the current directory"),
    ("About", None, ["M-Space", "a"], "Version 0.04", "Shows a box with the version"),
    ("Exit question", None, ["M-x"], "Do you really want to exit?", "Messages and questions"),
    ("Editor window", new_editor, [], "Untitled", "Editor windows"),
    ("Find", new_editor, ["M-e", "f"], "Text to find", "Whole words only skips"),
    ("Replace", new_editor, ["M-e", "r"], "New text", "Prompt on replace asks"),
    ("Save as", new_editor, ["M-f", "a"], "Save file as", "Choose the name under which"),
    ("Copy'n'Save", select_a_word, ["M-c"], "Enter Filename to Save Selection", "Choose the file that collects"),
]


class HelpInDialogs(KeysTest):
    def test_f1_in_each_dialog_shows_its_topic(self):
        with open(HELP_FILE) as source:
            help_text = source.read()
        for name, setup, keys, shown, topic in DIALOGS:
            with self.subTest(dialog=name):
                session = self.started(help_file=help_text)
                session.wait_for("Available")
                if setup is not None:
                    setup(session)
                for key in keys:
                    session.press(key)
                session.wait_for(shown)
                session.keys("F1")
                # The topic's text is wrapped to the help window: compare it flowed.
                lines = session.wait_until(lambda lines: topic in flowed(lines), "the topic %r" % topic)
                self.assertNotIn("No help available", "\n".join(lines))
                session.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_keys.py <ferret binary> [unittest options]")
    FERRET = sys.argv.pop(1)
    unittest.main(verbosity=2)
